// The dialogs that dress a shape, driven offscreen: the texture dialog (its list of textures and
// materials, their pictures and thumbnail hints, every choice and space change with undo and
// redo), the modifiers, the mesh2's bounding-box switch and texture slots, and the detaching of a
// deleted texture or material inside the host's undo group.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBlobComponentDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBlobComponentDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshTwoDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshTwoDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeModifiersDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeModifiersDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLQuickColor.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// A dialog expanded on an object, with its host; the form exists from the start.
template <class Dialog, class Form> struct TAttributeBench {
  // Host is built from D, so the dialog is complete before this body runs. The target is set
  // before expanding, so the dialog opens on the object, and a test has to dress the object before
  // it builds the bench if it wants to check what loading shows.
  explicit TAttributeBench(PPersistent *Target) : Host(D) {
    D.SetEditionTarget(Target);
    D.SetExpanded(true);
  }
  // The cast is unchecked: Form must be the class that Dialog really creates, or every widget
  // reached through the result is undefined behaviour. The pairs are therefore named together in
  // the aliases.
  Form &F() { return *static_cast<Form *>(D.DialogForm()); }

  // The declaration order matters. Members are built in this order and destroyed in reverse, so D
  // exists when Host's constructor takes it and is still alive while Host is torn down.
  Dialog D;
  THost Host;
};

using TShapeBench = TAttributeBench<TRVLShapeDialog, TRVLShapeDialogForm>;
using TMeshTwoBench = TAttributeBench<TRVLMeshTwoDialog, TRVLMeshTwoDialogForm>;

// A scene with named textures and materials; a texture given a grey level wears it as its colour.
struct TDressedScene {
  // A negative Grey, the default, leaves the texture without a body and so without a colour. Any
  // level from 0 up builds the chain from quick colour to pigment to body to texture, so
  // Texture("Grey", 0.5f) carries 0.5 in red, green and blue, while 0 would be a real black and
  // not a missing colour.
  PNonPatternedTexture *Texture(const std::string &Name, float Grey = -1) {
    auto *Made = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, Name);
    if (Grey >= 0) {
      auto *Body = TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody);
      auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment);
      auto *Quick = TestSupport::CreateOptical<PQuickColor>(idQuickColor);
      Quick->Color = PColor(Grey, Grey, Grey, 0, 0);
      Pigment->SetQuickColor(Quick);
      Body->SetPigment(Pigment);
      Made->SetTextureBody(Body);
    }
    // Joining the scene's own collection is what makes the texture appear in the dialogs' lists.
    // Tests that need an unlisted texture call CreateOptical directly and then have to free it
    // themselves.
    Shapes.Scene->Attributes.Textures.Add(Made);
    return Made;
  }
  // Materials live in a collection apart from the textures. The shape dialog offers both kinds in
  // one list, while the mesh2 and blob component dialogs are expected to leave materials out.
  PMaterial *Material(const std::string &Name) {
    auto *Made = TestSupport::CreateOptical<PMaterial>(idMaterial, Name);
    Shapes.Scene->Attributes.Materials.Add(Made);
    return Made;
  }
  TShapeScene Shapes;
};

// The texts are returned in display order, so comparing the whole vector checks the sorting as
// well as the contents.
std::vector<std::string> ComboItems(const TRVLComboBox &Combo) {
  std::vector<std::string> Items;
  for (int I = 0; I < Combo.count(); ++I)
    Items.push_back(Combo.itemText(I).toStdString());
  return Items;
}

// Chooses an item as the user does: OnChanged follows the new selection.
void ChooseItem(TRVLComboBox &Combo, int Item) {
  // The index must be set before Changed runs, since the handlers act on the current selection.
  // Changed is called even when the index stays the same, which lets a test repeat a choice and
  // see whether it records a second step.
  Combo.setCurrentIndex(Item);
  Combo.Changed();
}

// A 240 x 180 thumbnail of one colour, in the compressor's form.
void PaintThumbnail(PThumbnail &Thumbnail, std::uint8_t Blue, std::uint8_t Green,
                    std::uint8_t Red) {
  // 24 bits give three bytes per pixel, which is why the loop steps by 3 * X within a scan line.
  PBitmap Picture(240, 180, 24);
  for (int Y = 0; Y < 180; ++Y)
    for (int X = 0; X < 240; ++X) {
      // The bytes are stored blue first, while QColor takes red first. A thumbnail painted with
      // (10, 200, 30) is therefore read back from the canvas as QColor(30, 200, 10).
      std::uint8_t *Pixel = Picture.ScanLine(Y) + 3 * X;
      Pixel[0] = Blue;
      Pixel[1] = Green;
      Pixel[2] = Red;
    }
  // ASSERT_TRUE returns from the enclosing function, so this helper has to be void. A failure
  // leaves only the helper: the calling test is marked as failed but goes on.
  ASSERT_TRUE(PThumbnailCompressor::ThumbnailCompressor().CopyBitmapToThumbnailBuffer(&Picture,
                                                                                      &Thumbnail));
}

// Turns a failed internal check into its message, so that a test can search the text. When nothing
// is thrown the result is "no failure", which holds none of the searched fragments and so fails
// those expectations. Exceptions not derived from std::exception pass through to the test
// framework.
std::string CheckFailure(const std::function<void()> &Call) {
  try {
    Call();
  } catch (const std::exception &Error) {
    return Error.what();
  }
  return "no failure";
}

// ------------------------------------------------------------------------------------------------
// The texture dialog

TEST(ShapeTextureDialog, ListsTexturesAndMaterialsByNameAndSelectsTheWornOne) {
  // The names are created as b, A and then a, and the last belongs to a material. The expected
  // order A, a, b thus shows that the list is sorted, and that materials are mixed in among the
  // textures instead of following them as a block.
  TDressedScene Scene;
  PNonPatternedTexture *B = Scene.Texture("b");
  PNonPatternedTexture *UpperA = Scene.Texture("A");
  PMaterial *LowerA = Scene.Material("a");
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  struct TRow {
    const char *Label;
    POpticalAttribute *Worn;
    bool AsMaterial;
    std::string Selected;
  };
  const TRow Rows[] = {{"nothing", nullptr, false, "<<none>>"},
                       {"texture b", B, false, "b"},
                       {"texture A", UpperA, false, "A"},
                       {"material a", LowerA, true, "a"}};
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Label);
    if (Row.AsMaterial)
      Ball->SetMaterial(Row.Worn);
    else
      Ball->SetTexture(Row.Worn);
    // A new bench for each row, built after the ball is dressed, makes the loading code choose the
    // item. The empty log at the end of the row shows that this selection is not taken for a
    // choice by the user.
    TShapeBench Bench(Ball);
    EXPECT_EQ(ComboItems(*Bench.F().RVLComboBox_Texture),
              (std::vector<std::string>{"<<none>>", "A", "a", "b"}));
    EXPECT_EQ(Bench.F().RVLComboBox_Texture->currentText().toStdString(), Row.Selected);
    EXPECT_EQ(Bench.F().SpeedButton_EditAttribute->isEnabled(), Row.Worn != nullptr);
    EXPECT_TRUE(Bench.F().RadioButton_Local->isChecked());
    EXPECT_TRUE(Bench.Host.Log.empty());
  }

  // Without a scene only "<<none>>" is offered, selected.
  PSphere Loose(ShapeInfo());
  // The sphere is declared before the bench, so the dialog is destroyed while its target still
  // exists.
  TShapeBench Alone(&Loose);
  EXPECT_EQ(ComboItems(*Alone.F().RVLComboBox_Texture), std::vector<std::string>{"<<none>>"});
  EXPECT_EQ(Alone.F().RVLComboBox_Texture->ItemIndex(), 0);
}

// "Plank" and "plank" differ only in case, and the worn one comes second. A lookup that ignored
// case would stop at item 1, so the expected index 2 can only come from comparing the objects
// themselves.
TEST(ShapeTextureDialog, TheWornAttributeIsSelectedByIdentityNotByNameRegardlessOfCase) {
  TDressedScene Scene;
  Scene.Texture("Plank");
  PNonPatternedTexture *Lower = Scene.Texture("plank");
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  Ball->SetTexture(Lower);
  TShapeBench Bench(Ball);
  EXPECT_EQ(ComboItems(*Bench.F().RVLComboBox_Texture),
            (std::vector<std::string>{"<<none>>", "Plank", "plank"}));
  EXPECT_EQ(Bench.F().RVLComboBox_Texture->ItemIndex(), 2);

  // A texture the list lacks maps to no item, and fails no check.
  auto *Stray = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "plank");
  // Stray has the same name as the listed "plank" but is another object, so it must give -1. That
  // value stays distinct from 0, which is the answer for no attribute at all.
  EXPECT_EQ(Bench.F().Attributes().ItemOf(Stray), -1);
  EXPECT_EQ(Bench.F().Attributes().ItemOf(nullptr), 0);
  EXPECT_EQ(Bench.F().Attributes().AttributeOf(2), Lower);
  // The list holds items 0 to 2, so 3 is the first index past its end. It gives null instead of
  // failing a check, unlike the image handler, which throws for such an index.
  EXPECT_EQ(Bench.F().Attributes().AttributeOf(3), nullptr);
  delete Stray;
}

TEST(ShapeTextureDialog, PicturesAreTheClassGlyphsAndHintsTheThumbnails) {
  TDressedScene Scene;
  PNonPatternedTexture *Painted = Scene.Texture("Painted");
  PaintThumbnail(Painted->Thumbnail(), 10, 200, 30);
  PNonPatternedTexture *Damaged = Scene.Texture("Damaged");
  PaintThumbnail(Damaged->Thumbnail(), 1, 2, 3);
  // The compressed bytes are copied out before they are cut, so SetBuffer reads from storage that
  // does not belong to the thumbnail it is changing. Half of the stream remains: the buffer is not
  // empty, yet it cannot be decoded to a full picture. The pointer cast only suits the signature,
  // as the size is counted in bytes.
  std::vector<std::uint8_t> Bytes(
      reinterpret_cast<const std::uint8_t *>(Damaged->Thumbnail().Buffer()),
      reinterpret_cast<const std::uint8_t *>(Damaged->Thumbnail().Buffer()) +
          Damaged->Thumbnail().BufferSize());
  Bytes.resize(Bytes.size() / 2);
  Damaged->Thumbnail().SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>(Bytes.data()),
                                 static_cast<std::uint32_t>(Bytes.size()));
  PMaterial *Plain = Scene.Material("Plain");
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  TShapeBench Bench(Ball);
  TRVLComboBox &Combo = *Bench.F().RVLComboBox_Texture;
  ASSERT_EQ(ComboItems(Combo),
            (std::vector<std::string>{"<<none>>", "Damaged", "Painted", "Plain"}));

  EXPECT_EQ(Combo.ImageIndexOf(0), -1);
  EXPECT_EQ(Combo.ImageIndexOf(2), Painted->Interface().Info().ImageIndex);
  EXPECT_EQ(Combo.ImageIndexOf(3), Plain->Interface().Info().ImageIndex);
  // The handler is called directly because the combo itself has only items 0 to 3 and would not
  // ask for 4. The message must name both the source and the broken condition, so rewording that
  // check breaks this test.
  const std::string Beyond = CheckFailure([&] {
    int Image = 0;
    Bench.F().RVLComboBox_TextureGetImageIndex(&Combo, 4, Image);
  });
  EXPECT_NE(Beyond.find("RVLShapeDialogForm"), std::string::npos) << Beyond;
  EXPECT_NE(Beyond.find("Index < FAttributesVector.Count()"), std::string::npos) << Beyond;

  struct TRow {
    int Item;
    bool Shown;
  };
  // Item 0, a damaged buffer, no thumbnail and an item past the list show nothing.
  for (const TRow Row :
       {TRow{0, false}, TRow{1, false}, TRow{2, true}, TRow{3, false}, TRow{9, false}}) {
    SCOPED_TRACE(Row.Item);
    // The canvas is two pixels larger each way than the 120 x 90 hint. Pixel (119, 89) is the last
    // one inside the picture and (121, 91) lies outside, so together they catch a hint drawn too
    // small or too large.
    QImage Canvas(122, 92, QImage::Format_RGB888);
    Canvas.fill(Qt::white);
    bool ShowHint = true;
    {
      // The inner block ends the painter before the canvas is read. ShowHint starts as true, so a
      // false afterwards must have been set by the handler.
      QPainter Painter(&Canvas);
      Bench.F().RVLComboBox_TextureDrawHint(&Combo, &Painter, Row.Item, ShowHint);
    }
    EXPECT_EQ(ShowHint, Row.Shown);
    // The 240 x 180 picture fills 120 x 90 from the corner.
    EXPECT_EQ(Canvas.pixelColor(60, 45), Row.Shown ? QColor(30, 200, 10) : QColor(Qt::white));
    EXPECT_EQ(Canvas.pixelColor(119, 89), Row.Shown ? QColor(30, 200, 10) : QColor(Qt::white));
    EXPECT_EQ(Canvas.pixelColor(121, 91), QColor(Qt::white));
  }
}

TEST(ShapeTextureDialog, EveryChoiceIsOneCommandThatUndoAndRedoAlternate) {
  TDressedScene Scene;
  PNonPatternedTexture *T = Scene.Texture("T");
  PMaterial *M = Scene.Material("M");
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  Ball->SetMaterial(M);
  TShapeBench Bench(Ball);
  TRVLComboBox &Combo = *Bench.F().RVLComboBox_Texture;
  ASSERT_EQ(ComboItems(Combo), (std::vector<std::string>{"<<none>>", "M", "T"}));

  struct TStep {
    int Item;
    POpticalAttribute *Texture;
    POpticalAttribute *Material;
  };
  // Material to texture, texture to none, none to material, material to none.
  const TStep Steps[] = {
      {2, T, nullptr}, {0, nullptr, nullptr}, {1, nullptr, M}, {0, nullptr, nullptr}};
  // Worn[0] is the state before any choice and Worn[I] the state after step I. Undoing from the
  // end therefore visits indices 3 down to 0, and redoing visits 1 up to 4.
  std::vector<std::pair<POpticalAttribute *, POpticalAttribute *>> Worn = {{nullptr, M}};
  for (const TStep &Step : Steps) {
    ChooseItem(Combo, Step.Item);
    EXPECT_EQ(Ball->Texture(), Step.Texture);
    EXPECT_EQ(Ball->Material(), Step.Material);
    EXPECT_EQ(Bench.F().SpeedButton_EditAttribute->isEnabled(),
              Step.Texture != nullptr || Step.Material != nullptr);
    Worn.push_back({Step.Texture, Step.Material});
  }
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>(4, "edit material"));
  EXPECT_EQ(Bench.Host.Log, TLog(4, "change Ball types quiet"));

  // Every undo gives back what the shape wore before, and the list follows.
  for (int I = 3; I >= 0; --I) {
    SCOPED_TRACE(I);
    Bench.Host.Manager.Undo(1);
    EXPECT_EQ(Ball->Texture(), Worn[I].first);
    EXPECT_EQ(Ball->Material(), Worn[I].second);
    // The sorted list puts "M" at 1 and "T" at 2. An undo has to move the selection too, or the
    // combo would show an attribute that the shape no longer wears.
    EXPECT_EQ(Combo.ItemIndex(), Worn[I].first == T ? 2 : Worn[I].second == M ? 1 : 0);
  }
  for (int I = 1; I <= 4; ++I) {
    SCOPED_TRACE(I);
    Bench.Host.Manager.Redo(1);
    EXPECT_EQ(Ball->Texture(), Worn[I].first);
    EXPECT_EQ(Ball->Material(), Worn[I].second);
  }
  // Four choices, four undos and four redos give one notification each, 12 in all. Undo and redo
  // must tell the host just as the first change did.
  EXPECT_EQ(Bench.Host.Log.size(), 12u);
  EXPECT_EQ(Bench.Host.Log.back(), "change Ball types quiet");
}

TEST(ShapeTextureDialog, NoneOnABareShapeIsStillOneStepThatChangesNothing) {
  TDressedScene Scene;
  Scene.Texture("T");
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  TShapeBench Bench(Ball);
  TRVLComboBox &Combo = *Bench.F().RVLComboBox_Texture;
  ASSERT_EQ(Combo.ItemIndex(), 0);
  // The handler is called without moving the selection, which already stands at 0. The shape
  // dialog records a step even so, whereas the blob component dialog records only when the texture
  // really changes.
  Bench.F().RVLComboBox_TextureChanged(&Combo);
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"edit material"});
  EXPECT_EQ(Bench.Host.Log, TLog{"change Ball types quiet"});
  Bench.Host.Manager.Undo(1);
  Bench.Host.Manager.Redo(1);
  EXPECT_EQ(Ball->Texture(), nullptr);
  EXPECT_EQ(Ball->Material(), nullptr);
}

TEST(ShapeTextureDialog, TheSpaceIsOneStepAndRedrawsOnlyWhileTextureAxesShow) {
  TDressedScene Scene;
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  for (const bool AxesShown : {false, true}) {
    SCOPED_TRACE(AxesShown);
    // The ball is shared by both rounds and the first leaves it in world space. It has to be reset
    // before the bench is built, or the click on World would find that button already checked and
    // record nothing.
    Ball->SetAttributeSpace(PShape::asLocal);
    TShapeBench Bench(Ball);
    // The dialog asks its host whether texture axes are visible, and the answer decides between a
    // redraw and a quiet notice. The flag is captured by value, so the handler holds its own copy.
    Bench.D.OnGetTextureAxisVisibility = [AxesShown](TRVLCustomDialog *, bool &Visible) {
      Visible = AxesShown;
    };
    const std::string Notice = std::string("change Ball") + (AxesShown ? " redraw" : " quiet");
    QTest::mouseClick(Bench.F().RadioButton_World, Qt::LeftButton);
    EXPECT_EQ(Ball->AttributeSpace(), PShape::asWorld);
    // The button already checked records nothing.
    QTest::mouseClick(Bench.F().RadioButton_World, Qt::LeftButton);
    EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"edit material"});
    EXPECT_EQ(Bench.Host.Log, TLog{Notice});
    Bench.Host.Manager.Undo(1);
    EXPECT_EQ(Ball->AttributeSpace(), PShape::asLocal);
    EXPECT_TRUE(Bench.F().RadioButton_Local->isChecked());
    Bench.Host.Manager.Redo(1);
    EXPECT_EQ(Ball->AttributeSpace(), PShape::asWorld);
    EXPECT_TRUE(Bench.F().RadioButton_World->isChecked());
    // The click, the undo and the redo each send the same notice. The second click on World adds
    // none, or there would be four.
    EXPECT_EQ(Bench.Host.Log, TLog(3, Notice));
  }
}

TEST(ShapeTextureDialog, OtherDialogsReferenceChangesRebuildTheListAndTheEditButtonAsks) {
  TDressedScene Scene;
  PNonPatternedTexture *T = Scene.Texture("T");
  auto *Ball = Scene.Shapes.Add<PSphere>("Ball");
  Ball->SetTexture(T);
  TShapeBench Bench(Ball);
  std::vector<POptical *> Requested;
  Bench.D.OnRequestOpticalSelection = [&](POptical *Optical) { Requested.push_back(Optical); };
  QTest::mouseClick(Bench.F().SpeedButton_EditAttribute, Qt::LeftButton);
  EXPECT_EQ(Requested, std::vector<POptical *>{T});

  // The texture is added behind the dialog's back. A notification with no change types leaves the
  // old two items in place, and only ctReferences makes the form read the scene again. "T" keeps
  // item 1 because "U" sorts after it.
  Scene.Texture("U");
  Bench.F().DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Bench.F().RVLComboBox_Texture->count(), 2);
  Bench.F().DoOnChangeNotification(ChangeTypes{ctReferences});
  EXPECT_EQ(ComboItems(*Bench.F().RVLComboBox_Texture),
            (std::vector<std::string>{"<<none>>", "T", "U"}));
  EXPECT_EQ(Bench.F().RVLComboBox_Texture->ItemIndex(), 1);

  // After a lock the edit button comes back only for a dressed shape.
  for (const bool Dressed : {true, false}) {
    // The texture is set on the ball itself, without a notification. Unlocking must therefore look
    // at what the shape wears now, and not simply give the button back the state it had before the
    // lock.
    Ball->SetTexture(Dressed ? T : nullptr);
    Bench.F().SetLocked(true);
    Bench.F().SetLocked(false);
    EXPECT_EQ(Bench.F().SpeedButton_EditAttribute->isEnabled(), Dressed);
  }
}

TEST(ShapeTextureDialog, DetachingInAGroupIsOneStepPerShapeThatOneUndoGivesBack) {
  TDressedScene Scene;
  PNonPatternedTexture *T = Scene.Texture("T");
  PMaterial *M = Scene.Material("M");
  auto *First = Scene.Shapes.Add<PSphere>("First");
  auto *Second = Scene.Shapes.Add<PBox>("Second");
  auto *Dressed = Scene.Shapes.Add<PBox>("Dressed");
  First->SetTexture(T);
  Second->SetTexture(T);
  Dressed->SetMaterial(M);
  TShapeBench Bench(First);
  for (PPersistent *Removed : std::vector<PPersistent *>{T, M}) {
    // Clearing the log in each round makes the count below belong to one removed attribute. All
    // three shapes are offered every time: T is worn by two of them and gives 2 notices, M by one
    // and gives 1. Shapes without the attribute, a null attribute and a null shape add nothing.
    Bench.Host.Log.clear();
    Bench.Host.Manager.StartGrouping("Clear Dependencies and Delete Object");
    for (PShape *Shape : std::vector<PShape *>{First, Second, Dressed})
      Bench.D.Detach(Removed, Shape);
    Bench.D.Detach(nullptr, First);
    Bench.D.Detach(Removed, nullptr);
    Bench.Host.Manager.FinishGrouping();
    EXPECT_EQ(Bench.Host.Log.size(), Removed == T ? 2u : 1u);
  }
  EXPECT_EQ(First->Texture(), nullptr);
  EXPECT_EQ(Second->Texture(), nullptr);
  EXPECT_EQ(Dressed->Material(), nullptr);
  EXPECT_EQ(Bench.F().RVLComboBox_Texture->ItemIndex(), 0);
  // Three shapes were detached but only two groups were closed, so there are two entries to undo.
  // They come back in reverse order: the first undo restores M on Dressed, the second restores T
  // on both other shapes.
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 2);
  Bench.Host.Manager.Undo(1);
  EXPECT_EQ(Dressed->Material(), M);
  Bench.Host.Manager.Undo(1);
  EXPECT_EQ(First->Texture(), T);
  EXPECT_EQ(Second->Texture(), T);
  EXPECT_EQ(Bench.F().RVLComboBox_Texture->currentText(), QStringLiteral("T"));
  Bench.Host.Manager.Redo(2);
  EXPECT_EQ(First->Texture(), nullptr);
  EXPECT_EQ(Second->Texture(), nullptr);
  EXPECT_EQ(Dressed->Material(), nullptr);
}

// ------------------------------------------------------------------------------------------------
// The modifiers

TEST(ShapeModifiersDialog, EachBoxIsOneStepAndOnlyInverseReevaluatesAndRedraws) {
  using TBench = TAttributeBench<TRVLShapeModifierDialog, TRVLShapeModifiersDialogForm>;
  struct TRow {
    const char *Box;
    // Each row pairs a check box, found by its object name, with the getter of the flag it must
    // drive. A box wired to the wrong flag then fails in its own row.
    bool (PShape::*Flag)() const;
  };
  const TRow Rows[] = {{"CheckBox_Inverse", &PShape::Inverse},
                       {"CheckBox_NoShadow", &PShape::NoShadow},
                       {"CheckBox_Hollow", &PShape::Hollow},
                       {"CheckBox_NoImage", &PShape::NoImage},
                       {"CheckBox_UVMapping", &PShape::UVMapping},
                       {"CheckBox_NoReflection", &PShape::NoReflection},
                       {"CheckBox_DoubleIlluminate", &PShape::DoubleIlluminate}};
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Box);
    TShapeScene Scene;
    auto *Csg = Scene.Add<PCSG>("Csg1");
    Scene.Add<PBox>("Box1", Csg);
    auto *Part = Scene.Add<PSphere>("Part", Csg);
    PProgressReporter Reporter;
    // The CSG is evaluated first so that a later loss of that state can be seen. Inverse on a
    // child changes the solid it contributes, so the parent's result must be dropped; the other
    // six flags must leave it evaluated.
    Csg->Evaluate(Reporter, 0);
    ASSERT_TRUE(Csg->Evaluated());
    TBench Bench(Part);
    QCheckBox *Box = Bench.F().findChild<QCheckBox *>(Row.Box);
    ASSERT_NE(Box, nullptr);
    const bool Inverse = Row.Flag == &PShape::Inverse;
    QTest::mouseClick(Box, Qt::LeftButton);
    EXPECT_TRUE((Part->*Row.Flag)());
    EXPECT_EQ(Csg->Evaluated(), !Inverse);
    EXPECT_EQ(Bench.Host.Log, TLog{Inverse ? "change Part redraw" : "change Part quiet"});
    QTest::mouseClick(Box, Qt::LeftButton);
    EXPECT_FALSE((Part->*Row.Flag)());
    EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>(2, "edit shape"));
    Bench.Host.Manager.Undo(1);
    EXPECT_TRUE((Part->*Row.Flag)());
    EXPECT_TRUE(Box->isChecked());
    Bench.Host.Manager.Undo(1);
    EXPECT_FALSE((Part->*Row.Flag)());
    EXPECT_FALSE(Box->isChecked());
    Bench.Host.Manager.Redo(1);
    EXPECT_TRUE((Part->*Row.Flag)());
    // Two clicks, two undos and one redo make five notices.
    EXPECT_EQ(Bench.Host.Log.size(), 5u);
  }
}

TEST(ShapeModifiersDialog, LoadingSetsEveryBoxAndRecordsNothingAndAnEmptyFormIgnoresClicks) {
  using TBench = TAttributeBench<TRVLShapeModifierDialog, TRVLShapeModifiersDialogForm>;
  TShapeScene Scene;
  auto *Ball = Scene.Add<PSphere>("Ball");
  // The setters are called on the shape before the bench exists, so the boxes can only become
  // checked by loading. Nothing may be recorded for that, or opening the dialog would fill the
  // undo list.
  for (auto Set :
       {&PShape::SetInverse, &PShape::SetNoShadow, &PShape::SetHollow, &PShape::SetNoImage,
        &PShape::SetUVMapping, &PShape::SetNoReflection, &PShape::SetDoubleIlluminate})
    (Ball->*Set)(true);
  TBench Bench(Ball);
  const auto Boxes = Bench.F().findChildren<QCheckBox *>();
  EXPECT_EQ(Boxes.size(), 7);
  for (QCheckBox *Box : Boxes)
    EXPECT_TRUE(Box->isChecked()) << Box->objectName().toStdString();
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 0);
  EXPECT_TRUE(Bench.Host.Log.empty());

  // This dialog never gets a target, and its form is created by hand and owned by the test. The
  // form is declared after the dialog and so destroyed first. The click still toggles the box
  // through Qt, but the handler has no shape to write to and must cope with that.
  TRVLShapeModifierDialog Empty;
  std::unique_ptr<TRVLCustomDialogForm> Form(Empty.CreateDialogForm());
  auto &Modifiers = static_cast<TRVLShapeModifiersDialogForm &>(*Form);
  QTest::mouseClick(Modifiers.CheckBox_Hollow, Qt::LeftButton);
  EXPECT_TRUE(Modifiers.CheckBox_Hollow->isChecked());
}

// ------------------------------------------------------------------------------------------------
// Mesh2

// A mesh2 over a square with Slots empty texture slots.
PMeshTwo *AddMeshTwo(TShapeScene &Scene, int Slots) {
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal of the unit square. Textures and colours
  // run in parallel, one colour for each slot, so both arrays need the same length. An empty slot
  // starts with the colour -1, and the undo of a replacement is expected to bring that value back.
  auto *Mesh = Scene.Add<PMeshTwo>("Mesh");
  PMeshTwo::MeshTwoData Data;
  Data.FVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Data.FNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  Data.FFaceVerticesIndices = {{{0, 1, 2}}, {{0, 2, 3}}};
  Data.FInvertedNormalFlags = {{{false, false, false}}, {{false, false, false}}};
  Data.FTextures.assign(static_cast<std::size_t>(Slots), nullptr);
  Data.FColors.assign(static_cast<std::size_t>(Slots), {-1, -1, -1});
  Mesh->SetData(Data);
  return Mesh;
}

TEST(MeshDialog, TheBoundingBoxSwitchIsOneRedrawnStep) {
  TShapeScene Scene;
  PMeshTwo *Mesh = AddMeshTwo(Scene, 0);
  TAttributeBench<TRVLMeshDialog, TRVLMeshDialogForm> Bench(Mesh);
  QCheckBox *Box = Bench.F().CheckBox_ShowBoundingBoxOnly;
  EXPECT_EQ(Box->text(), QStringLiteral("Show Bounding Box Only"));
  QTest::mouseClick(Box, Qt::LeftButton);
  EXPECT_TRUE(Mesh->DrawBoundingBoxOnly());
  // The comparison is exact, so the space at the end of the command name counts.
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"Edit Mesh2 "});
  Bench.Host.Manager.Undo(1);
  EXPECT_FALSE(Mesh->DrawBoundingBoxOnly());
  EXPECT_FALSE(Box->isChecked());
  Bench.Host.Manager.Redo(1);
  EXPECT_TRUE(Mesh->DrawBoundingBoxOnly());
  EXPECT_TRUE(Box->isChecked());
  EXPECT_EQ(Bench.Host.Log, TLog(3, "change Mesh redraw"));
}

TEST(MeshTwoDialog, TheLabelCountsTheSlotsAndTheComboOffersTheSortedTextures) {
  struct TRow {
    int Slots;
    bool InScene;
    const char *Label;
    std::vector<std::string> Items;
  };
  const TRow Rows[] = {
      {0, true, "Textures (0 textures in List)", {"<<default>>", "A", "a", "b"}},
      {1, true, "Textures (1 texture in List)", {"<<default>>", "A", "a", "b"}},
      {3, true, "Textures (3 textures in List)", {"<<default>>", "A", "a", "b"}},
      {2, false, "Textures (2 textures in List)", {"<<default>>"}},
  };
  // Only one slot takes the singular "texture"; 0, 2 and 3 take the plural. The label counts the
  // mesh's own slots, while the combo lists the scene's textures, so a mesh outside a scene still
  // reports 2 slots but offers only "<<default>>". The material "M" must not turn up in any row.
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Label);
    TDressedScene Scene;
    for (const char *Name : {"b", "A", "a"})
      Scene.Texture(Name);
    Scene.Material("M");
    PMeshTwo *Mesh = AddMeshTwo(Scene.Shapes, Row.Slots);
    if (!Row.InScene)
      Mesh->Interface().SetScene(nullptr);
    TMeshTwoBench Bench(Mesh);
    EXPECT_EQ(Bench.F().Label_TexturesInList->text().toStdString(), Row.Label);
    EXPECT_EQ(ComboItems(*Bench.F().RVLComboBox_Textures), Row.Items);
    EXPECT_EQ(Bench.F().VirtualStringTree_Textures->model()->rowCount(), Row.Slots);
    EXPECT_FALSE(Bench.F().SpeedButton_Replace->isEnabled());
    // With no slots the tree has no row to focus or read, so these checks run only when slot 0
    // exists.
    if (Row.Slots > 0) {
      EXPECT_EQ(Bench.F().FocusedSlot(), 0);
      EXPECT_EQ(Bench.F().VirtualStringTree_Textures->model()->index(0, 0).data().toString(),
                QStringLiteral("<<default>>"));
    }
    // The mesh goes back to its scene before the bench and the scene are destroyed at the end of
    // the round.
    Mesh->Interface().SetScene(Scene.Shapes.Scene.get());
  }
}

TEST(MeshTwoDialog, ReplaceFollowsTheChoiceAndUndoGivesBackTextureAndColour) {
  TDressedScene Scene;
  PNonPatternedTexture *Grey = Scene.Texture("Grey", 0.5f);
  PNonPatternedTexture *Bare = Scene.Texture("Bare");
  PMeshTwo *Mesh = AddMeshTwo(Scene.Shapes, 2);
  // Slot 1 is filled while slot 0 stays empty. The focus starts on slot 0, which is why the combo
  // opens on "<<default>>".
  Mesh->SetTexture(Bare, PModelColor(0), 1);
  TMeshTwoBench Bench(Mesh);
  TRVLMeshTwoDialogForm &F = Bench.F();
  ASSERT_EQ(ComboItems(*F.RVLComboBox_Textures),
            (std::vector<std::string>{"<<default>>", "Bare", "Grey"}));
  EXPECT_EQ(F.RVLComboBox_Textures->ItemIndex(), 0);

  // The slot's own texture leaves Replace off, another turns it on.
  ChooseItem(*F.RVLComboBox_Textures, 0);
  EXPECT_FALSE(F.SpeedButton_Replace->isEnabled());
  ChooseItem(*F.RVLComboBox_Textures, 2);
  EXPECT_TRUE(F.SpeedButton_Replace->isEnabled());
  QTest::mouseClick(F.SpeedButton_Replace, Qt::LeftButton);
  // Replacing takes the colour along with the texture: 0.5 comes from the grey texture's quick
  // colour. The slot now wears the chosen item, so Replace turns itself off again.
  EXPECT_EQ(Mesh->Texture(0), Grey);
  EXPECT_FLOAT_EQ(Mesh->Colors()[0].x, 0.5f);
  EXPECT_FALSE(F.SpeedButton_Replace->isEnabled());
  EXPECT_EQ(F.SlotName(0), "Grey");
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"edit mesh2"});
  EXPECT_EQ(Bench.Host.Log, TLog{"change Mesh types quiet"});

  // The focus moves to slot 1 (Bare); the combo keeps its item, and Replace empties the slot.
  F.VirtualStringTree_Textures->setCurrentIndex(F.VirtualStringTree_Textures->model()->index(1, 0));
  // The combo still stands on "Grey" from the first replacement while slot 1 wears "Bare", so
  // moving the focus alone must be enough to enable Replace.
  EXPECT_TRUE(F.SpeedButton_Replace->isEnabled());
  ChooseItem(*F.RVLComboBox_Textures, 1);
  EXPECT_FALSE(F.SpeedButton_Replace->isEnabled());
  ChooseItem(*F.RVLComboBox_Textures, 0);
  QTest::mouseClick(F.SpeedButton_Replace, Qt::LeftButton);
  EXPECT_EQ(Mesh->Texture(1), nullptr);
  EXPECT_EQ(F.VirtualStringTree_Textures->model()->index(1, 0).data().toString(),
            QStringLiteral("<<default>>"));
  // An emptied slot must lose its picture as well as its name, so the model returns no decoration
  // at all.
  EXPECT_FALSE(
      F.VirtualStringTree_Textures->model()->index(1, 0).data(Qt::DecorationRole).isValid());

  // Both replacements are taken back at once, and the single redo below repeats only the first.
  // Slot 0 is then grey again, while slot 1 keeps "Bare".
  Bench.Host.Manager.Undo(2);
  EXPECT_EQ(Mesh->Texture(0), nullptr);
  EXPECT_FLOAT_EQ(Mesh->Colors()[0].x, -1.0f);
  EXPECT_EQ(Mesh->Texture(1), Bare);
  // A texture without a colour gives the slot black.
  EXPECT_FLOAT_EQ(Mesh->Colors()[1].x, 0.0f);
  Bench.Host.Manager.Redo(1);
  EXPECT_EQ(Mesh->Texture(0), Grey);
  EXPECT_FLOAT_EQ(Mesh->Colors()[0].y, 0.5f);
}

TEST(MeshTwoDialog, TheSlotIsMatchedByIdentitySoReplaceEnablesAgainstTheRightItem) {
  TDressedScene Scene;
  PNonPatternedTexture *Upper = Scene.Texture("Plank");
  PNonPatternedTexture *Lower = Scene.Texture("plank");
  PMeshTwo *Mesh = AddMeshTwo(Scene.Shapes, 1);
  Mesh->SetTexture(Lower, PModelColor(0), 0);
  TMeshTwoBench Bench(Mesh);
  TRVLMeshTwoDialogForm &F = Bench.F();
  ASSERT_EQ(ComboItems(*F.RVLComboBox_Textures),
            (std::vector<std::string>{"<<default>>", "Plank", "plank"}));
  EXPECT_EQ(F.RVLComboBox_Textures->ItemIndex(), 2);
  EXPECT_FALSE(F.SpeedButton_Replace->isEnabled());
  ChooseItem(*F.RVLComboBox_Textures, 1);
  EXPECT_TRUE(F.SpeedButton_Replace->isEnabled());
  QTest::mouseClick(F.SpeedButton_Replace, Qt::LeftButton);
  EXPECT_EQ(Mesh->Texture(0), Upper);
  // Unlocking compares the focused slot with the combo again. The slot now wears "Plank" and the
  // combo stands on it, so Replace stays off; after item 2 is chosen they differ, and the same
  // lock and unlock leave it on.
  F.SetLocked(true);
  F.SetLocked(false);
  EXPECT_FALSE(F.SpeedButton_Replace->isEnabled());
  ChooseItem(*F.RVLComboBox_Textures, 2);
  F.SetLocked(true);
  F.SetLocked(false);
  EXPECT_TRUE(F.SpeedButton_Replace->isEnabled());
}

TEST(MeshTwoDialog, DetachingEmptiesEverySlotOfTheTextureOneStepEachInTheGroup) {
  TDressedScene Scene;
  PNonPatternedTexture *Gone = Scene.Texture("Gone", 0.25f);
  PNonPatternedTexture *Kept = Scene.Texture("Kept");
  PMeshTwo *Mesh = AddMeshTwo(Scene.Shapes, 3);
  // The texture sits in slots 0 and 2 with another between them, so stopping at the first match or
  // clearing the whole list would both show up.
  Mesh->SetTexture(Gone, PModelColor(0.25f), 0);
  Mesh->SetTexture(Kept, PModelColor(0), 1);
  Mesh->SetTexture(Gone, PModelColor(0.25f), 2);
  TMeshTwoBench Bench(Mesh);
  Bench.Host.Manager.StartGrouping("Clear Dependencies and Delete Object Gone");
  Bench.D.Detach(Gone, Mesh);
  Bench.D.Detach(Kept, nullptr);
  Bench.Host.Manager.FinishGrouping();
  EXPECT_EQ(Mesh->Texture(0), nullptr);
  EXPECT_EQ(Mesh->Texture(1), Kept);
  EXPECT_EQ(Mesh->Texture(2), nullptr);
  EXPECT_EQ(Bench.F().SlotName(2), "<<default>>");
  // One call to Detach empties two slots but notifies the host once. The group also makes it a
  // single entry to undo, which returns both slots with their colours.
  EXPECT_EQ(Bench.Host.Log, TLog{"change Mesh types quiet"});
  EXPECT_EQ(Bench.Host.Manager.UndoCount(), 1);
  Bench.Host.Manager.Undo(1);
  EXPECT_EQ(Mesh->Texture(0), Gone);
  EXPECT_EQ(Mesh->Texture(2), Gone);
  EXPECT_FLOAT_EQ(Mesh->Colors()[2].z, 0.25f);
  EXPECT_EQ(Bench.F().SlotName(0), "Gone");
  // A texture no slot holds records nothing.
  const int Before = static_cast<int>(Bench.Host.Log.size());
  // This texture never joins the scene, so the test owns and frees it.
  std::unique_ptr<PNonPatternedTexture> Unused(
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "X"));
  Bench.D.Detach(Unused.get(), Mesh);
  EXPECT_EQ(static_cast<int>(Bench.Host.Log.size()), Before);
}

// ------------------------------------------------------------------------------------------------
// Blob components share the list

TEST(BlobComponentTextureDialog, TexturesOnlyAndOnlyRealChangesRecord) {
  using TBench = TAttributeBench<TRVLBlobComponentDialog, TRVLBlobComponentDialogForm>;
  TDressedScene Scene;
  PNonPatternedTexture *Upper = Scene.Texture("Plank");
  PNonPatternedTexture *Lower = Scene.Texture("plank");
  Scene.Material("M");
  auto *Blob = Scene.Shapes.Add<PBlob>("Blob1");
  auto *Part = Scene.Shapes.Add<PSphericalBlobComponent>("Part", Blob);
  Part->SetTexture(Lower);
  TBench Bench(Part);
  TRVLComboBox &Combo = *Bench.F().RVLComboBox_Texture;
  EXPECT_EQ(ComboItems(Combo), (std::vector<std::string>{"<<none>>", "Plank", "plank"}));
  EXPECT_EQ(Combo.ItemIndex(), 2);
  EXPECT_EQ(Combo.ImageIndexOf(1), Upper->Interface().Info().ImageIndex);
  ChooseItem(Combo, 1);
  ChooseItem(Combo, 1);
  EXPECT_EQ(Part->Texture(), Upper);
  Bench.F().RVLComboBox_TextureChanged(&Combo);
  EXPECT_EQ(Bench.Host.Undos(), std::vector<std::string>{"edit texture for blob component"});
  // The two choices and the direct call each notify the host, but only the first changed the
  // texture. That gives three notices against one undo step.
  EXPECT_EQ(Bench.Host.Log, TLog(3, "change Part types quiet"));
  QTest::mouseClick(Bench.F().RadioButton_World, Qt::LeftButton);
  EXPECT_EQ(Part->AttributeSpace(), PBlobComponent::asWorld);

  Bench.Host.Manager.StartGrouping("Clear Dependencies and Delete Object Red");
  // The part wears "Plank" by now, so detaching "plank" finds nothing to clear and the second call
  // does the work.
  Bench.D.Detach(Lower, Part);
  Bench.D.Detach(Upper, Part);
  Bench.Host.Manager.FinishGrouping();
  EXPECT_EQ(Part->Texture(), nullptr);
  EXPECT_EQ(Combo.ItemIndex(), 0);
  Bench.Host.Manager.Undo(1);
  EXPECT_EQ(Part->Texture(), Upper);
  // The history holds three entries: the texture choice, the space change and the group. The undo
  // above took back the group, and these two take back the space and then the texture, which leads
  // to "plank" in local space.
  Bench.Host.Manager.Undo(2);
  EXPECT_EQ(Part->Texture(), Lower);
  EXPECT_EQ(Part->AttributeSpace(), PBlobComponent::asLocal);
  EXPECT_EQ(Combo.ItemIndex(), 2);
}

// A choice maps to the texture listed at that entry, not to a name looked up again: a texture
// renamed since the list was built is still the one chosen.
TEST(BlobComponentTextureDialog, AChoiceIsTheTextureListedThereEvenAfterARename) {
  using TBench = TAttributeBench<TRVLBlobComponentDialog, TRVLBlobComponentDialogForm>;
  TDressedScene Scene;
  PNonPatternedTexture *Plank = Scene.Texture("Plank");
  Scene.Texture("Stone");
  auto *Blob = Scene.Shapes.Add<PBlob>("Blob1");
  auto *Part = Scene.Shapes.Add<PSphericalBlobComponent>("Part", Blob);
  TBench Bench(Part);
  TRVLComboBox &Combo = *Bench.F().RVLComboBox_Texture;
  // The rename sends no notification, so the list keeps the text it was built with. Looking up
  // "Plank" by name in the scene would now find nothing, yet item 1 must still give the same
  // object.
  Plank->SetName("Board");
  ChooseItem(Combo, 1);
  EXPECT_EQ(Combo.itemText(1).toStdString(), "Plank");
  EXPECT_EQ(Part->Texture(), Plank);
}

TEST(ShapeAttributeDialogs, TheMainWindowsInstancesAreTheseClassesWithTheirCaptions) {
  struct TRow {
    const char *Name;
    const char *Caption;
  };
  for (const TRow &Row : {TRow{"RVLShapeDialog_Modeller", "Texture"},
                          TRow{"RVLBlobComponentDialog_Modeller", "Texture"},
                          TRow{"RVLShapeModifierDialog_Modeller", "Modifiers"},
                          TRow{"RVLMeshDialog_Modeller", "Mesh"},
                          TRow{"RVLMeshTwoDialog_Modeller", "Texture List"}}) {
    SCOPED_TRACE(Row.Name);
    // The caller owns the dialog that is returned, hence the unique_ptr. A name that does not
    // belong to this family, such as the sphere dialog's below, gives null, so callers have to
    // test the result.
    std::unique_ptr<TRVLCustomObjectDialog> Dialog(NewShapeAttributeDialog(Row.Name, nullptr));
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->Caption.toStdString(), Row.Caption);
  }
  EXPECT_EQ(NewShapeAttributeDialog("RVLSphereDialog_Modeller", nullptr), nullptr);
}

} // namespace
} // namespace RVL
