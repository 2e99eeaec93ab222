// The texture library window on scene files written by the kernel: loading and stripping, the
// file tree, the thumbnail list and its pictures, copying into the scene as one undoable entry,
// the script view and the recent libraries.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_Options/RVLMemoryRegistry.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFile.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Material_Editor/Form_TextureLibrary.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;

template <class T> T *MakeLibraryOptical(std::uint32_t Id, const std::string &Name = "") {
  T *Made = dynamic_cast<T *>(PFactories::Factories().OpticalFactories().Create(Id));
  if (!Name.empty())
    Made->SetName(Name);
  return Made;
}

PPigment *MakeLibraryPigment(const QColor &Colour, const std::string &Name = "") {
  auto *Pigment = MakeLibraryOptical<PPigment>(idPigment, Name);
  auto *Solid = MakeLibraryOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Solid->Color.SetRed(static_cast<float>(Colour.redF()));
  Solid->Color.SetGreen(static_cast<float>(Colour.greenF()));
  Solid->Color.SetBlue(static_cast<float>(Colour.blueF()));
  Pigment->SetPigmentBody(Solid);
  return Pigment;
}

// A texture whose pigment is the colour, or blends by the named pigment Uses.
PNonPatternedTexture *MakeLibraryTexture(const std::string &Name, const QColor &Colour,
                                         PPigment *Uses = nullptr) {
  PPigment *Pigment = nullptr;
  if (Uses == nullptr) {
    Pigment = MakeLibraryPigment(Colour);
  } else {
    Pigment = MakeLibraryOptical<PPigment>(idPigment);
    auto *Blend = MakeLibraryOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
    Blend->SetPigment(Uses);
    Pigment->SetPigmentBody(Blend);
  }
  auto *Body = MakeLibraryOptical<PPlainTextureBody>(idPlainTextureBody);
  Body->SetPigment(Pigment);
  auto *Texture = MakeLibraryOptical<PNonPatternedTexture>(idNonPatternedTexture, Name);
  Texture->SetTextureBody(Body);
  return Texture;
}

void StoreLibraryThumbnail(POptical *Optical, const QColor &Colour) {
  QImage Picture(240, 180, QImage::Format_BGR888);
  Picture.fill(Colour);
  ASSERT_TRUE(CopyImageToThumbnailBuffer(Picture, Optical->Interface().Thumbnail()));
}

// A library: the material "Marble" (green thumbnail), the textures "Red" (red thumbnail),
// "Veined" and "Streaked" (no thumbnail, both blending by the named pigment "Vein"), and what a
// library keeps nothing of: the unused pigment "Spare", the finish "Shiny" and a camera.
void WriteLibraryScene(const std::string &Path) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Marble = MakeLibraryOptical<PMaterial>(idMaterial, "Marble");
  Scene.Attributes.Materials.Add(Marble);
  StoreLibraryThumbnail(Marble, QColor(0, 200, 0));
  PNonPatternedTexture *Red = MakeLibraryTexture("Red", QColor(255, 0, 0));
  Scene.Attributes.Textures.Add(Red);
  StoreLibraryThumbnail(Red, QColor(220, 0, 0));
  PPigment *Vein = MakeLibraryPigment(QColor(0, 0, 255), "Vein");
  Scene.Attributes.Pigments.Add(Vein);
  Scene.Attributes.Pigments.Add(MakeLibraryPigment(QColor(9, 9, 9), "Spare"));
  Scene.Attributes.Textures.Add(MakeLibraryTexture("Veined", QColor(), Vein));
  Scene.Attributes.Textures.Add(MakeLibraryTexture("Streaked", QColor(), Vein));
  Scene.Attributes.Finishes.Add(MakeLibraryOptical<PFinish>(idFinish, "Shiny"));
  AddCamera(Scene, "Camera");
  SaveSceneFile(Path, Session, PSceneFileWriteOptions());
}

// The pigment that the texture's blend refers to.
PPigment *LibraryBlendTarget(POptical *Texture) {
  auto *Plain = dynamic_cast<PPlainTextureBody *>(
      static_cast<PNonPatternedTexture *>(Texture)->TextureBody());
  if (Plain == nullptr || Plain->Pigment() == nullptr)
    return nullptr;
  auto *Blend = dynamic_cast<PBlendMapPigmentBody *>(Plain->Pigment()->PigmentBody());
  return Blend == nullptr ? nullptr : Blend->Pigment();
}

std::vector<std::string> LibraryNames(const PAttributeCollection &Collection) {
  std::vector<std::string> Names;
  POptical::PInterface &Face = const_cast<PAttributeCollection &>(Collection).Interface();
  for (int I = 0; I < Face.ChildCount(); ++I)
    Names.push_back(static_cast<PCustomOpticalAttribute *>(Face.Children(I))->Name());
  return Names;
}

class MaterialEditorTextureLibrary : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Recent().Assign({});
    Library = Path("library.rvl");
    WriteLibraryScene(Library);
    MakeWindow();
  }
  void TearDown() override {
    Window.reset();
    Recent().Assign({});
    TDocumentFixture::TearDown();
    Main->UndoRedoManager.Clear();
    Main->NewEmptyScene();
  }
  void MakeWindow() {
    Window.reset();
    Window =
        std::make_unique<TForm_TextureLibrary>(Form_MaterialEditor, Main->TextureLibraryShell());
  }
  TRVLRecentLibrariesOptions &Recent() {
    return *Main->OptionsManager().ModelerOptions()->RecentLibrariesOptions();
  }
  QAbstractItemModel *Files() const { return Window->VirtualStringTree1->model(); }
  QAbstractItemModel *Items() const { return Window->EasyListview1->model(); }
  // Loads the library and shows it.
  void OpenLibrary() {
    Prompts.Files.push_back(Library);
    Window->ToolButton1Click();
    ASSERT_NE(Window->SelectedSession(), nullptr);
  }
  // Item index of the named texture in the shown library.
  int LibraryTextureIndex(const std::string &Name) const {
    const std::vector<std::string> Names =
        LibraryNames(Window->SelectedSession()->Scene()->Attributes.Textures);
    for (std::size_t I = 0; I < Names.size(); ++I)
      if (Names[I] == Name)
        return static_cast<int>(I);
    return -1;
  }

  std::string Library;
  std::unique_ptr<TForm_TextureLibrary> Window;
};

// A library keeps its materials and textures, and the named pigment two of them use, and nothing
// else of the file; the thumbnails stored in it are read whatever the streaming options say.
TEST_F(MaterialEditorTextureLibrary, LoadingKeepsMaterialsTexturesAndWhatTheyUse) {
  Main->OptionsManager().ModelerOptions()->StreamingOptions()->SetLoadThumbnails(false);
  ASSERT_TRUE(Window->LoadLibrarySession(Library));
  Main->OptionsManager().ModelerOptions()->StreamingOptions()->SetLoadThumbnails(true);
  PScene &Scene = *Window->Session(0)->Scene();
  EXPECT_EQ(LibraryNames(Scene.Attributes.Materials), std::vector<std::string>{"Marble"});
  EXPECT_EQ(LibraryNames(Scene.Attributes.Textures),
            (std::vector<std::string>{"Red", "Veined", "Streaked"}));
  EXPECT_EQ(LibraryNames(Scene.Attributes.Pigments), std::vector<std::string>{"Vein"});
  EXPECT_EQ(Scene.Attributes.Finishes.Count(), 0);
  EXPECT_EQ(Scene.ChildCount(), 0);
  EXPECT_EQ(LibraryBlendTarget(Scene.Attributes.Textures[1]), Scene.Attributes.Pigments[0]);
  EXPECT_NE(Scene.Attributes.Textures[0]->Interface().Thumbnail()->BufferSize(), 0u);
  // Listed in bold, remembered among the recent libraries; the bar is gone again.
  EXPECT_TRUE(Files()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(Files()->index(0, 0).data().toString(), "library.rvl");
  ASSERT_EQ(Recent().Count(), 1);
  EXPECT_EQ(Recent().Files(0), Library);
  EXPECT_TRUE(Window->ProgressBar1->isHidden());
  EXPECT_TRUE(Prompts.Log.empty());
}

// Open shows the file; opening it again asks "Reload?": No keeps the session at its scroll
// offset, Yes reads a new one and shows it from the top.
TEST_F(MaterialEditorTextureLibrary, OpenAndReloadBothWays) {
  Recent().AddRecentFile(Path("elsewhere/old.rvl"));
  OpenLibrary();
  ASSERT_EQ(Prompts.FileRequests.size(), 1u);
  EXPECT_EQ(Prompts.FileRequests[0].Filter,
            "Tavrel3D files(*.rvl)|*.rvl|POV-Ray files(*.pov,*.inc)|*.pov;*.inc|"
            "Text files(.txt)|*.txt|All files(*.*)|*.*");
  EXPECT_EQ(Prompts.FileRequests[0].InitialDir, Path("elsewhere"));
  const int Row = 0;
  EXPECT_EQ(Window->FocusedFile(), Row);
  EXPECT_TRUE(Window->ToolButton2->isEnabled());
  EXPECT_TRUE(Window->ToolButton4->isEnabled());
  // The header rows and the four items, captions from the collections and the items.
  ASSERT_EQ(Items()->rowCount(), 6);
  EXPECT_EQ(Items()->index(0, 0).data().toString(), "Materials");
  EXPECT_EQ(Items()->index(1, 0).data().toString(), "Marble");
  EXPECT_EQ(Items()->index(2, 0).data().toString(), "Textures");
  EXPECT_EQ(Items()->index(5, 0).data().toString(), "Streaked");
  EXPECT_FALSE(Items()->flags(Items()->index(2, 0)) & Qt::ItemIsSelectable);

  PSession *First = Window->SelectedSession();
  Prompts.Files.push_back(Library);
  Prompts.Answers.push_back(mrNo);
  Window->ToolButton1Click();
  EXPECT_EQ(Prompts.Log.back(), "File is already loaded|Reload?");
  EXPECT_EQ(Window->SelectedSession(), First);

  Prompts.Files.push_back(Library);
  Prompts.Answers.push_back(mrYes);
  Window->ToolButton1Click();
  EXPECT_NE(Window->SelectedSession(), First);
  EXPECT_EQ(Window->SelectedSession(), Window->Session(Row));
  EXPECT_EQ(Window->ListOffset(), 0);
  // Refresh reads it once more without asking.
  PSession *Second = Window->SelectedSession();
  const std::size_t Asked = Prompts.Log.size();
  Window->ToolButton4Click();
  EXPECT_NE(Window->SelectedSession(), Second);
  EXPECT_EQ(Prompts.Log.size(), Asked);
}

// A missing, a foreign and a damaged file are refused with their messages and change no list;
// a loaded file whose new reading fails keeps its session.
TEST_F(MaterialEditorTextureLibrary, RefusedFilesLeaveTheListsUnchanged) {
  ASSERT_TRUE(Window->LoadLibrarySession(Library));
  PSession *Loaded = Window->Session(0);
  WriteBytes(Path("notes.txt"), "not a scene\n");
  const std::string Whole = ReadBytes(Library);
  WriteBytes(Path("cut.rvl"), Whole.substr(0, Whole.size() / 2));
  struct Case {
    std::string File;
    std::string Shown;
  };
  const Case Cases[] = {
      {Path("gone.rvl"), "File Not Found|Cannot locate file gone.rvl"},
      {Path("notes.txt"), "Invalid File Signature|Cannot open file notes.txt. It is not a "
                          "Tavrel3D file"},
      // A file cut short says so, and where, in the user's words.
      {Path("cut.rvl"), "File Corrupted|Tavrel3D has encountered problems reading the file. The "
                        "operation will be aborted. \nThe file " +
                            Path("cut.rvl") + " is damaged: it ends at byte "},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.File);
    Prompts.Log.clear();
    EXPECT_FALSE(Window->LoadLibrarySession(C.File));
    ASSERT_FALSE(Prompts.Log.empty());
    EXPECT_EQ(Prompts.Log[0].substr(0, C.Shown.size()), C.Shown);
    EXPECT_EQ(Window->FileNames(), std::vector<std::string>{Library});
    EXPECT_EQ(Recent().Count(), 1);
  }
  // The library file damaged on disk: a reload fails and the loaded session stays.
  WriteBytes(Library, Whole.substr(0, Whole.size() / 2));
  EXPECT_FALSE(Window->LoadLibrarySession(Library));
  EXPECT_EQ(Window->Session(0), Loaded);
}

// Texture Library > Open reads as File > Open does, through the same file operation: off the
// window's thread, every input meanwhile held. A named pipe without a writer (which froze the
// whole program) and a device are refused at once, in plain words naming the file, and change
// no list.
TEST_F(MaterialEditorTextureLibrary, OpenReadsAsFileOpenAndRefusesSpecialFiles) {
  const std::string Fifo = Path("lib.rvl");
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0) << std::strerror(errno);
  struct Case {
    std::string File;
    std::string Shown; // empty: the library is read
  };
  const Case Cases[] = {
      {Fifo, "Not a File|Cannot open file lib.rvl. It is not a regular file"},
      {"/dev/zero", "Not a File|Cannot open file zero. It is not a regular file"},
      {Library, ""},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.File);
    Prompts.Log.clear();
    std::thread::id Reader;
    bool Held = false;
    TRVLFileOperation::BeforeWork = [&] {
      Reader = std::this_thread::get_id();
      Held = TRVLSceneOwner::Lent();
    };
    TestSupport::PStuckOpenWatchdog Watchdog(C.File);
    Prompts.Files.push_back(C.File);
    Window->ToolButton1Click();
    const bool Waited = Watchdog.Stop();
    TRVLFileOperation::BeforeWork = nullptr;
    ASSERT_FALSE(Waited) << "the open waited on " << C.File;
    EXPECT_NE(Reader, std::thread::id()) << "not read through the file operation";
    EXPECT_NE(Reader, std::this_thread::get_id());
    EXPECT_TRUE(Held);
    EXPECT_TRUE(Window->ProgressBar1->isHidden());
    if (C.Shown.empty()) {
      EXPECT_TRUE(Prompts.Log.empty());
      EXPECT_EQ(Window->FileNames(), std::vector<std::string>{Library});
      EXPECT_NE(Window->SelectedSession(), nullptr);
    } else {
      EXPECT_EQ(Prompts.Log, std::vector<std::string>{C.Shown});
      EXPECT_TRUE(Window->FileNames().empty());
      EXPECT_EQ(Recent().Count(), 0);
    }
  }
}

// A recent library that is gone is listed in grey; focusing it says so and shows nothing, and
// it stays listed. Names that differ in case are one entry.
TEST_F(MaterialEditorTextureLibrary, MissingRecentLibraryIsGrey) {
  const std::string Gone = Path("Gone.rvl");
  Recent().Assign({Library, Gone, Path("GONE.rvl")});
  MakeWindow();
  ASSERT_EQ(Window->FileNames(), (std::vector<std::string>{Gone, Library}));
  EXPECT_EQ(Window->Session(0), nullptr);
  EXPECT_EQ(Files()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_NE(Files()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_FALSE(Files()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
  Window->FocusFile(0);
  ASSERT_FALSE(Prompts.Log.empty());
  EXPECT_EQ(Prompts.Log.back(), "File Not Found|Cannot locate file Gone.rvl");
  EXPECT_EQ(Window->SelectedSession(), nullptr);
  EXPECT_EQ(Items()->rowCount(), 0);
  // Focusing the other file loads it.
  Window->FocusFile(1);
  EXPECT_NE(Window->Session(1), nullptr);
  EXPECT_EQ(Window->FileNames().size(), 2u);
}

// The list draws each stored thumbnail at half size in 136 x 132 cells, or unscaled in 256 x 222
// cells; an item without one shows the not-rendered picture.
TEST_F(MaterialEditorTextureLibrary, CellsAndPicturesAtBothSizes) {
  OpenLibrary();
  Window->resize(700, 500);
  Window->show();
  for (int I = 0; I < 5; ++I)
    QApplication::processEvents();
  EXPECT_EQ(Window->EasyListview1->gridSize(), QSize(136, 132));
  const auto CellPicture = [this](int Row) {
    const QRect Cell = Window->EasyListview1->visualRect(Items()->index(Row, 0));
    return Window->EasyListview1->viewport()->grab(Cell).toImage();
  };
  // The material's cell: green thumbnail from (8, 4), 120 x 90.
  QImage Cell = CellPicture(1);
  EXPECT_EQ(Cell.pixelColor(8 + 60, 4 + 45), QColor(0, 200, 0));
  EXPECT_EQ(Cell.pixelColor(8 + 119, 4 + 89), QColor(0, 200, 0));
  EXPECT_NE(Cell.pixelColor(8 + 122, 4 + 45), QColor(0, 200, 0));
  // The red texture, and "Veined" with the grey not-rendered picture.
  EXPECT_EQ(CellPicture(3).pixelColor(20, 10), QColor(220, 0, 0));
  EXPECT_EQ(CellPicture(4).pixelColor(10, 6), QColor(128, 128, 128));

  Window->ToolButton3->click();
  for (int I = 0; I < 5; ++I)
    QApplication::processEvents();
  EXPECT_TRUE(Window->ActualSize());
  EXPECT_TRUE(Window->ToolButton3->isChecked());
  EXPECT_EQ(Window->EasyListview1->gridSize(), QSize(256, 222));
  Cell = CellPicture(1);
  EXPECT_EQ(Cell.pixelColor(8 + 239, 4 + 179), QColor(0, 200, 0));
  EXPECT_EQ(Cell.pixelColor(8 + 200, 4 + 10), QColor(0, 200, 0));
  Window->SetActualSize(false);
  EXPECT_EQ(Window->EasyListview1->gridSize(), QSize(136, 132));
  EXPECT_FALSE(Window->ToolButton3->isChecked());
  Window->hide();
}

// Copying three items brings the pigment two of them use along once, under a free name, refers
// to it and not into the library, and one undo takes everything out again.
TEST_F(MaterialEditorTextureLibrary, CopiesBringWhatTheyUseInOneEntry) {
  PScene &Scene = *Main->Scene();
  Scene.Attributes.Pigments.Add(MakeLibraryPigment(QColor(1, 1, 1), "Vein"));
  Scene.Attributes.Textures.Add(MakeLibraryTexture("Red", QColor(1, 2, 3)));
  OpenLibrary();
  PScene &LibraryScene = *Window->SelectedSession()->Scene();
  Window->SelectItem(1, LibraryTextureIndex("Veined"), true);
  Window->SelectItem(0, 0, true);
  Window->SelectItem(1, LibraryTextureIndex("Streaked"), true);
  Window->SelectItem(1, LibraryTextureIndex("Red"), true);
  EXPECT_TRUE(Window->ToolButton7->isEnabled());
  Main->UndoRedoManager.Clear();
  Window->ToolButton7Click();
  EXPECT_EQ(Window->StatusPanel0->text(), "4 items copied");
  EXPECT_EQ(LibraryNames(Scene.Attributes.Materials), std::vector<std::string>{"Marble"});
  const std::vector<std::string> Textures = LibraryNames(Scene.Attributes.Textures);
  ASSERT_EQ(Textures.size(), 4u);
  EXPECT_EQ(Textures[1], "Veined");
  EXPECT_EQ(Textures[2], "Streaked");
  EXPECT_NE(Textures[3], "Red");
  EXPECT_EQ(Textures[3].substr(0, 3), "Red");
  ASSERT_EQ(Scene.Attributes.Pigments.Count(), 2);
  PPigment *Brought = Scene.Attributes.Pigments[1];
  EXPECT_NE(Brought->Name(), "Vein");
  EXPECT_EQ(LibraryBlendTarget(Scene.Attributes.Textures[1]), Brought);
  EXPECT_EQ(LibraryBlendTarget(Scene.Attributes.Textures[2]), Brought);
  EXPECT_EQ(Brought->Scene(), &Scene);
  // The library is as it was.
  EXPECT_EQ(LibraryNames(LibraryScene.Attributes.Textures),
            (std::vector<std::string>{"Red", "Veined", "Streaked"}));
  EXPECT_EQ(LibraryNames(LibraryScene.Attributes.Pigments), std::vector<std::string>{"Vein"});
  // The copied thumbnail came along.
  EXPECT_NE(Scene.Attributes.Materials[0]->Interface().Thumbnail()->BufferSize(), 0u);

  ASSERT_EQ(Main->UndoRedoManager.UndoCount(), 1);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Scene.Attributes.Materials.Count(), 0);
  EXPECT_EQ(LibraryNames(Scene.Attributes.Textures), std::vector<std::string>{"Red"});
  EXPECT_EQ(LibraryNames(Scene.Attributes.Pigments), std::vector<std::string>{"Vein"});
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Scene.Attributes.Textures.Count(), 4);
  EXPECT_EQ(LibraryBlendTarget(Scene.Attributes.Textures[1]), Scene.Attributes.Pigments[1]);

  // One item, and nothing when nothing is selected.
  Window->MenuItem_SelectAllClick();
  EXPECT_EQ(Window->SelectedItems().size(), 4u);
  Window->ShowSession(Window->Session(0), 0);
  Window->SelectItem(0, 0, true);
  Window->ToolButton7Click();
  EXPECT_EQ(Window->StatusPanel0->text(), "1 item copied");
  Window->SelectItem(0, 0, false);
  EXPECT_FALSE(Window->ToolButton7->isEnabled());
  EXPECT_FALSE(Window->EasyListview1ItemContextMenu()->actions()[1]->isEnabled());
  Window->ToolButton7Click();
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 2);
}

// Collapsing a group deselects its items; the copy then ignores them.
TEST_F(MaterialEditorTextureLibrary, CollapsingAGroupDeselectsIt) {
  OpenLibrary();
  Window->SelectItem(0, 0, true);
  Window->SelectItem(1, 0, true);
  Window->EasyListview1GroupCollapse(1, true);
  ASSERT_EQ(Window->SelectedItems(), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_TRUE(Window->EasyListview1->isRowHidden(3));
  Window->EasyListview1GroupCollapse(0, true);
  EXPECT_TRUE(Window->SelectedItems().empty());
  EXPECT_FALSE(Window->ToolButton7->isEnabled());
}

// The script of the selected items, as declarations, in the generated-script window.
TEST_F(MaterialEditorTextureLibrary, InspectScriptDeclaresTheSelectedItems) {
  OpenLibrary();
  Window->SelectItem(1, LibraryTextureIndex("Red"), true);
  QString Shown;
  QTimer::singleShot(0, [&Shown] {
    auto *Form = qobject_cast<TRVLInspectScriptForm *>(QApplication::activeModalWidget());
    if (Form == nullptr)
      return;
    Shown = Form->SynEdit1->text();
    Form->reject();
  });
  Window->MenuItem_InspectScriptClick();
  EXPECT_TRUE(Shown.contains("#declare Red"));
  EXPECT_FALSE(Shown.contains(QChar('\0')));
}

// Closing the window leaves exactly its files, alphabetically, in the recent libraries; a new
// window after a restart lists them again, not loaded. Close Library drops one.
TEST_F(MaterialEditorTextureLibrary, RecentLibrariesAfterCloseAndRestart) {
  const std::string Other = Path("a-other.rvl");
  WriteLibraryScene(Other);
  ASSERT_TRUE(Window->LoadLibrarySession(Library));
  ASSERT_TRUE(Window->LoadLibrarySession(Other));
  Recent().AddRecentFile(Path("unlisted.rvl"));
  Window->done(QDialog::Accepted);
  ASSERT_EQ(Recent().Count(), 2);
  EXPECT_EQ(Recent().Files(0), Other);
  EXPECT_EQ(Recent().Files(1), Library);

  TRVLMemoryRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey("Modeler"));
  Recent().Save(Registry);
  Recent().Assign({});
  Recent().Load(Registry);
  MakeWindow();
  EXPECT_EQ(Window->FileNames(), (std::vector<std::string>{Other, Library}));
  EXPECT_EQ(Window->Session(0), nullptr);

  Window->FocusFile(0);
  ASSERT_NE(Window->SelectedSession(), nullptr);
  Window->ToolButton2Click();
  EXPECT_EQ(Window->FileNames(), std::vector<std::string>{Library});
  EXPECT_EQ(Window->SelectedSession(), nullptr);
  EXPECT_FALSE(Window->ToolButton2->isEnabled());
  Window->BitBtn1Click();
  ASSERT_EQ(Recent().Count(), 1);
  EXPECT_EQ(Recent().Files(0), Library);
}

// The editor's "Texture Library" button makes the window once and shows it modally each time;
// its Help asks for context 5200.
TEST_F(MaterialEditorTextureLibrary, TheEditorKeepsOneWindow) {
  auto *Button = Form_MaterialEditor->findChild<QToolButton *>("ToolButton2");
  ASSERT_NE(Button, nullptr);
  std::vector<TForm_TextureLibrary *> Seen;
  for (int I = 0; I < 2; ++I) {
    QTimer::singleShot(0, [&Seen] {
      if (auto *Shown = qobject_cast<TForm_TextureLibrary *>(QApplication::activeModalWidget())) {
        Seen.push_back(Shown);
        Shown->BitBtn1->click();
      }
    });
    Button->click();
  }
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0], Seen[1]);
  EXPECT_EQ(Seen[0], Form_MaterialEditor->Form_TextureLibrary);
  int Context = 0;
  Window->OnHelp = [&Context](int Asked) { Context = Asked; };
  Window->BitBtn2->click();
  EXPECT_EQ(Context, 5200);
}

// The library window with a file shown, saved for a person to look at.
TEST(ScreenshotTextureLibrary, ShowsALibrary) {
  TestSupport::Shell();
  QTemporaryDir Folder;
  const std::string File = Folder.path().toStdString() + "/library.rvl";
  WriteLibraryScene(File);
  TRVLRecentLibrariesOptions &Recent =
      *Form_Main->OptionsManager().ModelerOptions()->RecentLibrariesOptions();
  const std::vector<std::string> Saved = [&Recent] {
    std::vector<std::string> List;
    Recent.AssignTo(List);
    return List;
  }();
  {
    TForm_TextureLibrary Window(Form_MaterialEditor, Form_Main->TextureLibraryShell());
    ASSERT_TRUE(Window.LoadLibrarySession(File));
    Window.FocusFile(0);
    Window.SelectItem(1, 0, true);
    Window.show();
    for (int I = 0; I < 10; ++I)
      QApplication::processEvents();
    const QImage Picture = Window.grab().toImage();
    EXPECT_EQ(Picture.width(), Window.width());
    if (const char *Out = std::getenv("TAVREL_SCREENSHOT_DIR")) {
      EXPECT_TRUE(Picture.save(QString::fromLocal8Bit(Out) + "/texture-library.png"));
    }
    Window.hide();
  }
  Recent.Assign(Saved);
}

} // namespace
} // namespace RVL
