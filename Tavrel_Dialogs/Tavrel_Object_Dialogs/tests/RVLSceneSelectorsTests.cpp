// The scene's selectors ("Camera Perturbation", "Color Map", "Default Texture", "Render Camera")
// and layer lists ("Pigment" of a sky sphere, "Scene Medias") on the offscreen platform, over real
// kernel objects and the real undo/redo manager.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLSceneLayerDialogs.h"
#include "RVLSceneSelectorDialogs.h"
#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;
using TransformTest::TRecordingHost;

std::vector<std::string> SelectorItems(const TRVLComboBox &Combo) {
  std::vector<std::string> Items;
  for (int I = 0; I < Combo.count(); ++I)
    Items.push_back(Combo.itemText(I).toStdString());
  return Items;
}

// Chooses an item as the user does: OnChanged follows the new selection.
void Pick(TRVLComboBox &Combo, int Item) {
  // The index is set first so that the handler run by Changed reads the new choice. Changed is
  // called even when the index stays the same, which is how the tests choose an item a second
  // time; setCurrentIndex alone reports nothing then.
  Combo.setCurrentIndex(Item);
  Combo.Changed();
}

// Fixture for one dialog at a time over a real scene. The dialog, its recording host and the undo
// manager are shared by the helpers, so a test can act on the form and compare the kernel object,
// the undo list and the host's log.
class SceneSelectors : public ::testing::Test {
protected:
  SceneSelectors() {
    // Has to come before the objects of the test, which are created by id.
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Scene = Session->Scene();
    Scene->SetName("World");
  }
  ~SceneSelectors() noexcept override {
    // The dialog goes first, while the scene it edits and the manager it points to still exist.
    Dialog.reset();
    // No event loop runs between the tests, so objects waiting on deleteLater would stay alive
    // unless their deferred deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  // Takes ownership of Made and destroys the dialog opened before, so a form from an earlier call
  // must not be used afterwards. Form has to be the class Made really builds, since the cast at
  // the end is unchecked. The host is new on each call, so its log holds nothing of an earlier
  // dialog.
  template <class Form> Form *Open(TRVLCustomObjectDialog *Made, PPersistent *Target) {
    Dialog.reset(Made);
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Dialog->UndoRedoManager = &Manager;
    // Both request callbacks write into the same log as the host's change entries. They reach the
    // log through the Host member when called, not through a copy taken here.
    Dialog->OnRequestOpticalSelection = [this](POptical *Optical) {
      Host->Log.push_back("open " + static_cast<POpticalAttribute *>(Optical)->Name());
    };
    Dialog->OnRequestObjectSelection = [this](PObject *Object) {
      Host->Log.push_back("select " + Object->Name());
    };
    // The target comes last, after the manager and the callbacks are in place, so that loading it
    // already runs with everything connected.
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Target);
    return static_cast<Form *>(Dialog->DialogForm());
  }
  // The object is only created and named; to appear as a candidate it still has to be added to the
  // matching list of the scene's attributes.
  template <class T> T *Named(std::uint32_t Id, const std::string &Name) {
    return TestSupport::CreateOptical<T>(Id, Name);
  }
  // The camera becomes a top-level object of the scene, which is what gives its dialog candidates
  // to list.
  PCamera *Camera(const std::string &Name) {
    return AddTopLevel(*Scene, CreateModel<PCamera>(idCamera, Name));
  }
  // Comparing the whole list checks the number of steps and their texts at once.
  std::vector<std::string> Undos() const {
    std::vector<std::string> List;
    Manager.LoadUndoList(&List);
    return List;
  }

  // Declared first and so destroyed last: the scene pointer, the manager's steps and the dialog
  // all depend on the session.
  std::unique_ptr<PSession> Session;
  PScene *Scene;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLCustomObjectDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

// Candidates sorted by name as bytes; a choice is one step, the attached item chosen again none;
// undo and redo swap it back and reselect it; a rename reported rebuilds the order.
TEST_F(SceneSelectors, CameraNormalChoicesUndoAndOrder) {
  // The names tell byte order from the alternatives: "W" is 0x57 and "b" is 0x62, so Wave1
  // precedes bravo, while ignoring case would put bravo first and order of adding would put zulu
  // first.
  auto *Bumps = Named<PNormal>(idNormal, "zulu");
  auto *Waves = Named<PNormal>(idNormal, "Wave1");
  auto *Agate = Named<PNormal>(idNormal, "bravo");
  for (PNormal *Normal : {Bumps, Waves, Agate})
    Scene->Attributes.Normals.Add(Normal);
  PCamera *Cam = Camera("Cam");
  auto *Form = Open<TRVLCameraNormalDialogForm>(new TRVLCameraNormalDialog, Cam);
  ASSERT_EQ(Form->objectName(), "RVLCameraNormalDialogForm");
  EXPECT_EQ(Form->Camera(), Cam);
  EXPECT_EQ(SelectorItems(*Form->RVLComboBox_Normal),
            (std::vector<std::string>{"<<none>>", "Wave1", "bravo", "zulu"}));
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 0);
  EXPECT_FALSE(Form->SpeedButton_EditAttribute->isEnabled());

  Pick(*Form->RVLComboBox_Normal, 2);
  EXPECT_EQ(Cam->Normal(), Agate);
  EXPECT_EQ(Undos(), (std::vector<std::string>{"edit camera normal"}));
  // A plain change without "redraw", unlike the entry a render camera choice leaves.
  EXPECT_EQ(Host->Log, (TransformTest::TLog{"change Cam"}));
  EXPECT_TRUE(Form->SpeedButton_EditAttribute->isEnabled());
  Form->SpeedButton_EditAttribute->click();
  EXPECT_EQ(Host->Log.back(), "open bravo");

  Pick(*Form->RVLComboBox_Normal, 2);
  EXPECT_EQ(Manager.UndoCount(), 1) << "the attached normal again is no step";
  Pick(*Form->RVLComboBox_Normal, 0);
  EXPECT_EQ(Cam->Normal(), nullptr);
  EXPECT_EQ(Manager.UndoCount(), 2);
  Pick(*Form->RVLComboBox_Normal, 0);
  EXPECT_EQ(Manager.UndoCount(), 2) << "none with nothing attached is no step";

  // Two steps are recorded, none to bravo and bravo to none. The first undo therefore brings bravo
  // back and the second leads to the empty start.
  Manager.Undo(1);
  EXPECT_EQ(Cam->Normal(), Agate);
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 2);
  Manager.Undo(1);
  EXPECT_EQ(Cam->Normal(), nullptr);
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 0);
  EXPECT_FALSE(Form->SpeedButton_EditAttribute->isEnabled());
  Manager.Redo(1);
  EXPECT_EQ(Cam->Normal(), Agate);
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 2);

  // The notification is passed to the form by hand after the rename. "Aaa" now sorts first and
  // pushes bravo from item 2 to item 3, so the selection has to follow the attached object and not
  // the old index.
  Bumps->SetName("Aaa");
  Form->DoOnChangeNotification(ChangeTypes{ctFlags});
  EXPECT_EQ(SelectorItems(*Form->RVLComboBox_Normal),
            (std::vector<std::string>{"<<none>>", "Aaa", "Wave1", "bravo"}));
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 3) << "the attached normal stays selected";
}

// Outside a scene a camera has only "<<none>>"; a rainbow's colour map works the same way.
TEST_F(SceneSelectors, WithoutSceneOnlyNoneAndColorMapChoice) {
  // Never added to the scene, so the test owns it. The scene does get a normal, which shows that
  // the list stays empty for want of a scene and not for want of candidates.
  std::unique_ptr<PCamera> Loose(CreateModel<PCamera>(idCamera, "Loose"));
  Scene->Attributes.Normals.Add(Named<PNormal>(idNormal, "zulu"));
  auto *Normals = Open<TRVLCameraNormalDialogForm>(new TRVLCameraNormalDialog, Loose.get());
  EXPECT_EQ(SelectorItems(*Normals->RVLComboBox_Normal), (std::vector<std::string>{"<<none>>"}));
  EXPECT_EQ(Normals->RVLComboBox_Normal->ItemIndex(), 0);
  // The dialog still edits Loose, which is freed when the test body ends, before the fixture's
  // destructor runs; so it is dropped here while Loose lives.
  Dialog.reset();

  auto *Map = Named<PColorMap>(idColorMap, "Spectrum");
  Scene->Attributes.ColorMaps.Add(Map);
  auto *Bow = AddTopLevel(*Scene, CreateModel<PRainbow>(idRainbow, "Bow"));
  auto *Form = Open<TRVLRainbowColorMapDialogForm>(new TRVLRainbowColorMapDialog, Bow);
  EXPECT_EQ(Form->SpeedButton_EditAttribute->toolTip(), "Edit Color Map");
  Pick(*Form->RVLComboBox_ColorMap, 1);
  EXPECT_EQ(Bow->ColorMap(), Map);
  EXPECT_EQ(Undos(), (std::vector<std::string>{"edit rainbow color map"}));
  Manager.Undo(1);
  EXPECT_EQ(Bow->ColorMap(), nullptr);
}

// The render camera records every choice, the same one again too, and asks for a redraw.
TEST_F(SceneSelectors, RenderCameraRecordsEveryChoice) {
  // Created before Back yet listed after it, so the order comes from the names: Front is item 2.
  PCamera *Front = Camera("Front");
  Camera("Back");
  auto *Form = Open<TRVLRenderCameraDialogForm>(new TRVLRenderCameraDialog, Scene);
  EXPECT_EQ(SelectorItems(*Form->RVLComboBox_Camera),
            (std::vector<std::string>{"<<none>>", "Back", "Front"}));
  Pick(*Form->RVLComboBox_Camera, 2);
  Pick(*Form->RVLComboBox_Camera, 2);
  EXPECT_EQ(Scene->RenderCamera(), Front);
  EXPECT_EQ(Undos(), (std::vector<std::string>{"Set render camera", "Set render camera"}));
  EXPECT_EQ(Host->Log, (TransformTest::TLog{"change World redraw", "change World redraw"}));
  Form->SpeedButton_EditRenderCamera->click();
  EXPECT_EQ(Host->Log.back(), "select Front");
  // Both steps have to go. Undoing just the second, Front to Front, would leave Front as the
  // render camera.
  Manager.Undo(2);
  EXPECT_EQ(Scene->RenderCamera(), nullptr);
  EXPECT_EQ(Form->RVLComboBox_Camera->ItemIndex(), 0);
}

// A 240 x 180 thumbnail of one colour, in the compressor's form.
void PaintSelectorThumbnail(PThumbnail &Thumbnail, std::uint8_t Blue, std::uint8_t Green,
                            std::uint8_t Red) {
  PBitmap Picture(240, 180, 24);
  for (int Y = 0; Y < 180; ++Y)
    for (int X = 0; X < 240; ++X) {
      // Three bytes per pixel at 24 bits, blue first: pixel 10 of a row starts at byte 30.
      std::uint8_t *Pixel = Picture.ScanLine(Y) + 3 * X;
      Pixel[0] = Blue;
      Pixel[1] = Green;
      Pixel[2] = Red;
    }
  // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
  ASSERT_TRUE(PThumbnailCompressor::ThumbnailCompressor().CopyBitmapToThumbnailBuffer(&Picture,
                                                                                      &Thumbnail));
}

// Only non-patterned textures are candidates; the UV-mapped and the layered ones are greyed; a
// stored thumbnail is the hint, a damaged one gives none.
TEST_F(SceneSelectors, DefaultTextureGreysAndHints) {
  auto *Plain = Named<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  PaintSelectorThumbnail(Plain->Thumbnail(), 20, 40, 200);
  auto *Mapped = Named<PNonPatternedTexture>(idNonPatternedTexture, "Mapped");
  // The mapping alone is what should grey this texture; otherwise it is as ordinary as Plain.
  Mapped->SetUVMapping(dynamic_cast<PUVMapping *>(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping)));
  auto *Layered = Named<PNonPatternedTexture>(idNonPatternedTexture, "Layered");
  Layered->SetTextureBody(TestSupport::CreateOptical<PLayeredTextureBody>(idLayeredTextureBody));
  auto *Damaged = Named<PNonPatternedTexture>(idNonPatternedTexture, "Damaged");
  PaintSelectorThumbnail(Damaged->Thumbnail(), 1, 2, 3);
  // The first half of the stored bytes is copied out before SetBuffer is called, because the
  // source is the very buffer being replaced. The size stays in bytes although the pointer is cast
  // to a pixel type.
  std::vector<std::uint8_t> Half(
      reinterpret_cast<const std::uint8_t *>(Damaged->Thumbnail().Buffer()),
      reinterpret_cast<const std::uint8_t *>(Damaged->Thumbnail().Buffer()) +
          Damaged->Thumbnail().BufferSize() / 2);
  Damaged->Thumbnail().SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>(Half.data()),
                                 static_cast<std::uint32_t>(Half.size()));
  for (PNonPatternedTexture *Texture : {Plain, Mapped, Layered, Damaged})
    Scene->Attributes.Textures.Add(Texture);
  // Goes into the same list as the others, so its absence from the combo shows that it was
  // filtered out by kind.
  Scene->Attributes.Textures.Add(
      TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Checks"));

  auto *Form = Open<TRVLDefaultTextureDialogForm>(new TRVLDefaultTextureDialog, Scene);
  TRVLComboBox &Combo = *Form->RVLComboBox_Texture;
  ASSERT_EQ(SelectorItems(Combo),
            (std::vector<std::string>{"<<none>>", "Damaged", "Layered", "Mapped", "Plain"}));
  // In item order: none, Damaged, Layered, Mapped, Plain. A damaged thumbnail costs a texture its
  // hint, not its place as a candidate.
  const bool Enabled[] = {true, true, false, false, true};
  for (int I = 0; I < 5; ++I)
    EXPECT_EQ(Combo.IsItemEnabled(I), Enabled[I]) << Combo.itemText(I).toStdString();
  EXPECT_FALSE(Combo.IsItemEnabled(5)) << "past the list";

  // Starts black, so the red read back below can only come from the drawn hint.
  QImage Hint(120, 90, QImage::Format_RGB32);
  Hint.fill(Qt::black);
  bool Shown = false;
  {
    // The inner block ends the painter before the pixels are read and before another painter opens
    // on the same image; an image takes one painter at a time.
    QPainter Canvas(&Hint);
    Form->ComboDrawHint(&Canvas, 4, Shown);
  }
  EXPECT_TRUE(Shown);
  // The centre of the 120 x 90 hint. The tolerance of 8 accepts red from 192 to 208, since the
  // colour has been through the compressor.
  EXPECT_NEAR(qRed(Hint.pixel(60, 45)), 200, 8);
  EXPECT_NEAR(qBlue(Hint.pixel(60, 45)), 20, 8);
  // Item 0 has no texture, 1 has half a thumbnail and 2 never got one. Shown is still true from
  // Plain, so the form has to set it to false itself.
  for (int Item : {0, 1, 2}) {
    QPainter Canvas(&Hint);
    Form->ComboDrawHint(&Canvas, Item, Shown);
    EXPECT_FALSE(Shown) << Item;
  }

  Pick(Combo, 4);
  EXPECT_EQ(Scene->DefaultTexture(), Plain);
  EXPECT_EQ(Undos(), (std::vector<std::string>{"edit scene default texture"}));
  EXPECT_EQ(Host->Log, (TransformTest::TLog{"change World"}));
  Manager.Undo(1);
  EXPECT_EQ(Scene->DefaultTexture(), nullptr);
  EXPECT_EQ(Combo.ItemIndex(), 0);
  Manager.Redo(1);
  EXPECT_EQ(Combo.ItemIndex(), 4);
}

// Detach clears the item only where it is attached, one step each, and undo attaches it again.
TEST_F(SceneSelectors, DetachClearsOnlyTheDependents) {
  auto *Bumps = Named<PNormal>(idNormal, "Bumps");
  auto *Dents = Named<PNormal>(idNormal, "Dents");
  Scene->Attributes.Normals.Add(Bumps);
  Scene->Attributes.Normals.Add(Dents);
  PCamera *A = Camera("A");
  PCamera *B = Camera("B");
  // Attached directly on the cameras, so the undo list is empty when the detaching starts.
  A->SetNormal(Bumps);
  B->SetNormal(Dents);
  auto *Form = Open<TRVLCameraNormalDialogForm>(new TRVLCameraNormalDialog, A);
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 1);
  Manager.StartGrouping("Clear Dependencies and Delete Object Bumps");
  // Only this call has something to clear. B holds Dents, and a null item or a null target is
  // ignored, so the log ends with the single entry for A.
  Dialog->Detach(Bumps, A);
  Dialog->Detach(Bumps, B);
  Dialog->Detach(nullptr, A);
  Dialog->Detach(Bumps, nullptr);
  Manager.FinishGrouping();
  EXPECT_EQ(A->Normal(), nullptr);
  EXPECT_EQ(B->Normal(), Dents);
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 0) << "the dialog editing A reloads";
  EXPECT_EQ(Host->Log, (TransformTest::TLog{"change A"}));
  // The group counts as one step, however many steps were recorded inside it.
  EXPECT_EQ(Manager.UndoCount(), 1);
  Manager.Undo(1);
  EXPECT_EQ(A->Normal(), Bumps);
  EXPECT_EQ(Form->RVLComboBox_Normal->ItemIndex(), 1);
}

// ------------------------------------------------------------------------------------------------
// The layer lists.

class SceneLayerLists : public SceneSelectors {
protected:
  // Runs after the base constructor, so the factories and the scene are ready. Pigments keeps the
  // order of creation while the combo sorts by name, so Red is index 0 here but item 3 there.
  SceneLayerLists() {
    for (const char *Name : {"Red", "Blue", "Green"}) {
      auto *Pigment = Named<PPigment>(idPigment, Name);
      Scene->Attributes.Pigments.Add(Pigment);
      Pigments.push_back(Pigment);
    }
    Sky = AddTopLevel(*Scene, CreateModel<PSkySphere>(idSkySphere, "Sky"));
  }
  // Combo items: 1 Blue, 2 Green, 3 Red.
  enum { Blue = 1, Green = 2, Red = 3 };
  std::vector<std::string> Layers() const {
    std::vector<std::string> Names;
    for (int I = 0; I < Sky->PigmentCount(); ++I)
      Names.push_back(Sky->Pigment(I)->Name());
    return Names;
  }
  // Takes indexes into Pigments, not combo items: {0, 1, 0} gives Red, Blue, Red. It writes to the
  // sky sphere without an undo step, so call it before Open, which loads the layers into the form.
  void Fill(std::initializer_list<int> Order) {
    for (int I : Order)
      Sky->AddPigment(Pigments[static_cast<std::size_t>(I)]);
  }
  // Delete, Clear, Insert, Edit, Replace.
  static std::string Buttons(const TRVLSkySphereDialogForm &Form) {
    // One digit per button in the order given above: "00110" means that only Insert and Edit are
    // enabled.
    std::string States;
    for (QToolButton *Button :
         {Form.SpeedButton_Delete, Form.SpeedButton_Clear, Form.SpeedButton_Insert,
          Form.SpeedButton_EditPigment, Form.SpeedButton_Replace})
      States += Button->isEnabled() ? '1' : '0';
    return States;
  }
  static void FocusRow(TRVLSkySphereDialogForm &Form, int Row) {
    // Rows count from 0 and match the pigment indexes of the sky sphere.
    Form.VirtualStringTree_Pigments->setCurrentIndex(Form.Model->index(Row));
  }

  std::vector<PPigment *> Pigments; // Red, Blue, Green
  PSkySphere *Sky;
};

// Insert goes before the focused entry (or at the end), Delete moves the focus back (or on),
// Replace is offered only for another pigment; every step is undone in turn.
TEST_F(SceneLayerLists, InsertDeleteReplaceAndTheirButtons) {
  auto *Form = Open<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, Sky);
  EXPECT_EQ(SelectorItems(*Form->RVLComboBox_Pigment),
            (std::vector<std::string>{"<<none>>", "Blue", "Green", "Red"}));
  EXPECT_EQ(Buttons(*Form), "00000");
  Pick(*Form->RVLComboBox_Pigment, Red);
  EXPECT_EQ(Buttons(*Form), "00110");
  // The list is empty, so Red goes to the end and takes the focus; Green is then inserted before
  // it, giving Green, Red.
  Form->SpeedButton_Insert->click();
  Pick(*Form->RVLComboBox_Pigment, Green);
  Form->SpeedButton_Insert->click();
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Green", "Red"}));
  EXPECT_EQ(Form->FocusedRow(), 0);
  // With Red focused in row 1, Blue lands in row 1 and Red moves down to row 2.
  FocusRow(*Form, 1);
  Pick(*Form->RVLComboBox_Pigment, Blue);
  Form->SpeedButton_Insert->click();
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Green", "Blue", "Red"}));
  EXPECT_EQ(Form->FocusedRow(), 1);
  EXPECT_EQ(Form->RVLComboBox_Pigment->ItemIndex(), Blue);
  // Replace is off because the combo still shows Blue, the pigment of the entry just inserted and
  // focused.
  EXPECT_EQ(Buttons(*Form), "11110");

  Pick(*Form->RVLComboBox_Pigment, Blue);
  EXPECT_FALSE(Form->SpeedButton_Replace->isEnabled()) << "the focused entry's own pigment";
  Pick(*Form->RVLComboBox_Pigment, Red);
  EXPECT_TRUE(Form->SpeedButton_Replace->isEnabled());
  // Puts Red in row 1 beside the Red in row 2: a sky sphere may hold the same pigment more than
  // once.
  Form->SpeedButton_Replace->click();
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Green", "Red", "Red"}));
  EXPECT_FALSE(Form->SpeedButton_Replace->isEnabled());

  Form->SpeedButton_Delete->click();
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Green", "Red"}));
  EXPECT_EQ(Form->FocusedRow(), 0) << "the entry before";
  Form->SpeedButton_Delete->click();
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Red"}));
  EXPECT_EQ(Form->FocusedRow(), 0) << "the first has no entry before: the next";
  Form->SpeedButton_Delete->click();
  EXPECT_TRUE(Layers().empty());
  EXPECT_EQ(Form->FocusedRow(), -1);
  EXPECT_EQ(Form->RVLComboBox_Pigment->currentText(), "Red") << "Insert puts it back";
  EXPECT_EQ(Buttons(*Form), "00110");
  // Three inserts, one replace and three deletes; choosing in the combo adds no step.
  EXPECT_EQ(Manager.UndoCount(), 7);
  EXPECT_EQ(Undos().front(), "edit sky sphere");

  // The lists expected after each single undo, latest step first: the deletes, the replace, then
  // the inserts back to the empty start.
  const std::vector<std::vector<std::string>> Back = {{"Red"},
                                                      {"Green", "Red"},
                                                      {"Green", "Red", "Red"},
                                                      {"Green", "Blue", "Red"},
                                                      {"Green", "Red"},
                                                      {"Red"},
                                                      {}};
  for (const auto &Expected : Back) {
    Manager.Undo(1);
    EXPECT_EQ(Layers(), Expected);
    // Checked beside the kernel's list, so that a form left stale by an undo shows up too.
    EXPECT_EQ(Form->Model->rowCount(), static_cast<int>(Expected.size()));
  }
  Manager.Redo(7);
  EXPECT_TRUE(Layers().empty());
}

// A clear keeps its pigments in order through undo, redo and undo again.
TEST_F(SceneLayerLists, ClearUndoneAndRedoneTwice) {
  // Red appears twice, so the restored list must keep duplicates as well as order.
  Fill({0, 1, 0});
  auto *Form = Open<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, Sky);
  EXPECT_EQ(Form->FocusedRow(), 0);
  EXPECT_EQ(Form->RVLComboBox_Pigment->ItemIndex(), Red);
  EXPECT_EQ(Buttons(*Form), "11110");
  Form->SpeedButton_Clear->click();
  EXPECT_TRUE(Layers().empty());
  // The combo keeps Red after the clear, so Insert and Edit stay available with no entry focused.
  EXPECT_EQ(Buttons(*Form), "00110");
  const std::vector<std::string> Full{"Red", "Blue", "Red"};
  // The second round matters: the redone clear must again hold what the next undo puts back.
  for (int Round = 0; Round < 2; ++Round) {
    Manager.Undo(1);
    EXPECT_EQ(Layers(), Full);
    EXPECT_EQ(Form->Model->rowCount(), 3);
    Manager.Redo(1);
    EXPECT_TRUE(Layers().empty());
  }
  Manager.Undo(1);
  EXPECT_EQ(Layers(), Full);
}

// Drops of the focused entry: where it lands, and the drops that would not move it.
TEST_F(SceneLayerLists, DropTable) {
  struct Case {
    // Rows before the drop; a Target of -1 stands for a drop on no entry.
    int Focused, Target;
    TRVLLayerDrop Position;
    std::vector<std::string> After;
  };
  const std::vector<std::string> Start{"Red", "Blue", "Green"};
  // Rows shift once the entry is lifted out. For 0 below 1, taking Red out leaves Blue, Green, and
  // Red goes in after Blue: Blue, Red, Green. Dropping 0 above 1 puts Red back where it was, so it
  // counts as no move.
  const Case Cases[] = {
      {0, 2, TRVLLayerDrop::Below, {"Blue", "Green", "Red"}},
      {2, 0, TRVLLayerDrop::Above, {"Green", "Red", "Blue"}},
      {0, 1, TRVLLayerDrop::Below, {"Blue", "Red", "Green"}},
      {2, 1, TRVLLayerDrop::Above, {"Red", "Green", "Blue"}},
      {0, 1, TRVLLayerDrop::Above, Start},
      {1, 0, TRVLLayerDrop::Below, Start},
      {1, 1, TRVLLayerDrop::On, Start},
      {1, 2, TRVLLayerDrop::On, Start},
      {1, -1, TRVLLayerDrop::Off, Start},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Focused << " onto " << C.Target);
    // A moved case ends with its redo, so the list is rebuilt from the start order for each case.
    while (Sky->PigmentCount() > 0)
      Sky->RemovePigment(0);
    Fill({0, 1, 2});
    // Steps of the previous case refer to the list just thrown away and would spoil the count
    // below.
    Manager.Clear();
    auto *Form = Open<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, Sky);
    FocusRow(*Form, C.Focused);
    Form->DragDrop(C.Target, C.Position);
    EXPECT_EQ(Layers(), C.After);
    const bool Moved = C.After != Start;
    EXPECT_EQ(Manager.UndoCount(), Moved ? 1 : 0);
    if (!Moved)
      continue;
    // Each name occurs once here, so the name of the focused row identifies the entry. In the
    // first case that is Red in row 2.
    EXPECT_EQ(Form->RVLComboBox_Pigment->currentText().toStdString(),
              Sky->Pigment(Form->FocusedRow())->Name())
        << "the moved entry stays focused";
    Manager.Undo(1);
    EXPECT_EQ(Layers(), Start);
    Manager.Redo(1);
    EXPECT_EQ(Layers(), C.After);
  }
  // The dialog of the last case is still open, and that case moved nothing, so the list is Red,
  // Blue, Green.
  auto *Form = static_cast<TRVLSkySphereDialogForm *>(Dialog->DialogForm());
  FocusRow(*Form, 1);
  // Hovering over the dragged entry itself is accepted although a drop there changes nothing. On
  // another entry only the edges accept, and outside the entries nothing does.
  EXPECT_TRUE(Form->DragOver(1, TRVLLayerDrop::On));
  EXPECT_FALSE(Form->DragOver(0, TRVLLayerDrop::On));
  EXPECT_TRUE(Form->DragOver(0, TRVLLayerDrop::Above));
  EXPECT_TRUE(Form->DragOver(2, TRVLLayerDrop::Below));
  EXPECT_FALSE(Form->DragOver(-1, TRVLLayerDrop::Off));
}

// A pigment held twice leaves with two steps inside the host's group; one undo puts both back.
TEST_F(SceneLayerLists, DetachTakesOutEveryOccurrence) {
  Fill({0, 1, 0});
  auto *Form = Open<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, Sky);
  Manager.StartGrouping("Clear Dependencies and Delete Object Red");
  Dialog->Detach(Pigments[0], Sky);
  // Green is not in the list, so this call adds neither a step nor a log entry.
  Dialog->Detach(Pigments[2], Sky);
  Manager.FinishGrouping();
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Blue"}));
  EXPECT_EQ(Form->Model->rowCount(), 1);
  // A single entry although two occurrences were taken out.
  EXPECT_EQ(Host->Log, (TransformTest::TLog{"change Sky"}));
  EXPECT_EQ(Manager.UndoCount(), 1);
  Manager.Undo(1);
  // Both Reds return to rows 0 and 2, on either side of Blue, not side by side.
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Red", "Blue", "Red"}));
  Manager.Redo(1);
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Blue"}));
}

// The attribute space switch is a step; the buttons follow its undo.
TEST_F(SceneLayerLists, SpaceSwitch) {
  auto *Form = Open<TRVLSkySphereDialogForm>(new TRVLSkySphereDialog, Sky);
  ASSERT_TRUE(Form->RadioButton_Local->isChecked());
  EXPECT_EQ(Manager.UndoCount(), 0) << "loading records nothing";
  Form->RadioButton_World->click();
  EXPECT_EQ(Sky->AttributeSpace(), PSkySphere::asWorld);
  EXPECT_EQ(Undos(), (std::vector<std::string>{"edit sky sphere"}));
  // Nothing reloads the form by hand here; the undo itself has to bring the radio buttons back in
  // line.
  Manager.Undo(1);
  EXPECT_EQ(Sky->AttributeSpace(), PSkySphere::asLocal);
  EXPECT_TRUE(Form->RadioButton_Local->isChecked());
  Manager.Redo(1);
  EXPECT_TRUE(Form->RadioButton_World->isChecked());
}

// The scene's media list is the same editor on the scene, without a space; the scene keeps
// each medium once, so a medium already listed cannot be inserted or put in again.
TEST_F(SceneLayerLists, SceneMedias) {
  auto *Mist = Named<PMedia>(idMedia, "Mist");
  auto *Smoke = Named<PMedia>(idMedia, "Smoke");
  Scene->Attributes.Medias.Add(Mist);
  Scene->Attributes.Medias.Add(Smoke);
  auto *Form = Open<TRVLSceneMediaDialogForm>(new TRVLSceneMediaDialog, Scene);
  // The pointer stays null on a form without a space, so code shared by both lists has to allow
  // for that.
  EXPECT_EQ(Form->RadioButton_Local, nullptr);
  EXPECT_EQ(Form->height(), 299);
  Pick(*Form->RVLComboBox_Media, 1);
  Form->SpeedButton_Insert->click();
  EXPECT_EQ(Scene->MediaCount(), 1);
  EXPECT_FALSE(Form->SpeedButton_Insert->isEnabled()) << "Mist is listed already";
  // A click on a disabled button does nothing in Qt, so the count must stay at 1.
  Form->SpeedButton_Insert->click();
  EXPECT_EQ(Scene->MediaCount(), 1);
  Pick(*Form->RVLComboBox_Media, 2);
  EXPECT_TRUE(Form->SpeedButton_Insert->isEnabled());
  // Mist is the focused entry, so Smoke goes in before it: Smoke is medium 0 and Mist medium 1.
  Form->SpeedButton_Insert->click();
  EXPECT_EQ(Scene->MediaCount(), 2);
  EXPECT_EQ(Undos().front(), "edit scene medias");
  // Called outside a group, so the removal is a step of its own that one undo reverses.
  Dialog->Detach(Mist, Scene);
  EXPECT_EQ(Scene->MediaCount(), 1);
  EXPECT_EQ(Form->Model->rowCount(), 1);
  Manager.Undo(1);
  EXPECT_EQ(Scene->MediaCount(), 2);
  // Mist returns to its old place after Smoke, not to the front.
  EXPECT_EQ(Scene->Media(1), Mist);
}

} // namespace
} // namespace RVL
