// The script editor's Replace Current Scene and Merge With Current Scene through the real
// importer and builders, on the shared main window.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLSceneTreeView.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemModel>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace RVL {
namespace DocumentsTest {
namespace {

// The main window's host, and the names each session it is handed to delete still holds.
class TWatchedHost : public TRVLTextEditorHost {
public:
  explicit TWatchedHost(std::unique_ptr<TRVLTextEditorHost> AInner) : Inner(std::move(AInner)) {}
  bool QuerySaveChanges() override { return Inner->QuerySaveChanges(); }
  std::unique_ptr<PSession> NewImportSession() override { return Inner->NewImportSession(); }
  bool InstallImportedSession(std::unique_ptr<PSession> Imported) override {
    return Inner->InstallImportedSession(std::move(Imported));
  }
  PScene *Scene() override { return Inner->Scene(); }
  void SetSceneLoading(bool Value) override { Inner->SetSceneLoading(Value); }
  void CheckRenderCameraChange() override { Inner->CheckRenderCameraChange(); }
  bool PerspectiveViewAspectRatio(float &Aspect) override {
    return Inner->PerspectiveViewAspectRatio(Aspect);
  }
  void SetPerspectiveViewCamera(float Fovy) override { Inner->SetPerspectiveViewCamera(Fovy); }
  void SetViewerLeftHanded(bool Value) override { Inner->SetViewerLeftHanded(Value); }
  void SetModified() override { Inner->SetModified(); }
  void SetFileName(const std::string &Name) override { Inner->SetFileName(Name); }
  void InvalidateViews() override { Inner->InvalidateViews(); }
  void ReloadObjectDialogs() override { Inner->ReloadObjectDialogs(); }
  void MergeImportedScene(PScene *Imported) override { Inner->MergeImportedScene(Imported); }
  void ReleaseImportSession(std::unique_ptr<PSession> &Discarded) override {
    ReleasedNames.push_back(Discarded->Scene()->IdentifiersList().Identifiers().size());
    Inner->ReleaseImportSession(Discarded);
  }
  std::unique_ptr<TRVLTextEditorHost> Inner;
  std::vector<std::size_t> ReleasedNames;
};

class DocumentScriptImport : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Host = std::make_unique<TWatchedHost>(Main->CreateTextEditorHost());
    Editor = std::make_unique<TForm_TextEditor>(Main->OptionsManager(), Main);
    Editor->Host = Host.get();
    // Presses the progress window's "Ok" once a run has ended.
    QObject::connect(&Closer, &QTimer::timeout, [this] {
      for (TForm_ParserProgress *P : Editor->findChildren<TForm_ParserProgress *>())
        if (P->isVisible() && P->BitBtn1->text() == "Ok" &&
            P->Label_ParsingFile->text() != "Canceled")
          P->BitBtn1->click();
    });
    Closer.start(5);
  }
  void TearDown() override {
    Closer.stop();
    Editor.reset();
    Host.reset();
    TDocumentFixture::TearDown();
  }
  RVLEditorTextFile *OpenScript(const std::string &Name, const std::string &Text) {
    WriteBytes(Path(Name), Text);
    Editor->OpenFile(Path(Name), true);
    return Editor->TextEditorManager.FindEditorFile(Path(Name));
  }
  // Cancels the run when the first message reaches the editor.
  void CancelOnFirstMessage() {
    QObject::connect(
        Editor->ListBox_MessageView->model(), &QAbstractItemModel::rowsInserted, [this] {
          for (TForm_ParserProgress *P : Editor->findChildren<TForm_ParserProgress *>())
            if (P->isVisible() && P->BitBtn1->text() == "Cancel")
              P->BitBtn1->click();
        });
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> Lines;
    for (int I = 0; I < Editor->ListBox_MessageView->count(); ++I)
      Lines.push_back(Editor->ListBox_MessageView->item(I)->text().toStdString());
    return Lines;
  }
  int SceneTreeRows() const {
    QAbstractItemModel *Model = Main->VirtualDrawTree_Main->model();
    return Model->rowCount(Model->index(0, 0));
  }

  QTimer Closer;
  std::unique_ptr<TWatchedHost> Host;
  std::unique_ptr<TForm_TextEditor> Editor;
};

const char *const ScriptWithoutCamera =
    "#declare Red = texture { pigment { color rgb <1, 0, 0> } }\n"
    "sphere { <0, 1, 2>, 1 texture { Red } }\n"
    "box { <-1, -1, -1>, <1, 1, 1> }\n";

TEST_F(DocumentScriptImport, ReplaceBuildsTheScriptIntoAnEmptyLeftHandedDocument) {
  AddCamera(*Main->Scene(), "Old");
  Main->File.FileName = Path("old.rvl");
  Main->File.AutoNamed = false;
  Edit();
  Prompts.Answers.push_back(mrNo);
  OpenScript("shapes.pov", ScriptWithoutCamera);
  Editor->ReplaceCurrentScene();
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
  // The document is new: untitled but for the script's name, its undo history empty.
  EXPECT_FALSE(Main->UndoRedoManager.GetCanUndo());
  EXPECT_TRUE(Main->File.AutoNamed);
  PScene &Scene = *Main->Scene();
  ASSERT_EQ(Scene.ChildCount(), 2) << TopLevelNames(Scene).size();
  EXPECT_EQ(Scene.Attributes.Textures.Count(), 1);
  EXPECT_EQ(SceneTreeRows(), 2);
  EXPECT_EQ(Scene.Handness(), PScene::shLeftHanded);
  EXPECT_FALSE(Main->ViewsSuspended());
  EXPECT_TRUE(Main->File.Modified);
  EXPECT_EQ(Main->File.FileName, "shapes.rvl");
  // POV-Ray's default camera in the perspective view.
  TRVLTavrelView &View = *Main->TavrelViewer->PerspectiveView;
  EXPECT_EQ(View.Projection().ProjectionMode(), pmPerspective);
  EXPECT_EQ(View.Camera().FPosition, Vector3D(0, 0, 0));
  EXPECT_EQ(View.Camera().FLookAt, Vector3D(0, 0, 1));
  const double Expected =
      2.0 * std::atan(std::tan(33.69 * M_PI / 180.0) / View.GetAspectRatio()) * 180.0 / M_PI;
  EXPECT_NEAR(View.Projection().Fovy(), Expected, 1e-3);
  EXPECT_TRUE(Main->TavrelViewer->FLeftHanded);
}

TEST_F(DocumentScriptImport, ReplaceReadsUnsavedTextOfIncludedFilesOpenInOtherTabs) {
  WriteBytes(Path("parts.inc"), "#declare Count = 1;\n");
  OpenScript("main.pov", "#include \"parts.inc\"\n"
                         "#declare I = 0;\n"
                         "#while (I < Count) sphere { <I, 0, 0>, 0.5 } #declare I = I + 1; #end\n"
                         "camera { location <0, 0, -5> look_at 0 }\n");
  Editor->OpenFile(Path("parts.inc"), true);
  // Changed in its tab, not saved.
  Editor->CurrentEditor()->selectAll();
  Editor->CurrentEditor()->replaceSelectedText(QStringLiteral("#declare Count = 3;\n"));
  Editor->TabControl_Main->setCurrentIndex(0);
  Editor->ReplaceCurrentScene();
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
  PScene &Scene = *Main->Scene();
  // Three spheres and the camera; the camera keeps the handedness the importer set.
  EXPECT_EQ(Scene.ChildCount(), 4);
  EXPECT_NE(Scene.RenderCamera(), nullptr);
  EXPECT_EQ(Main->TavrelViewer->FLeftHanded, Scene.Handness() == PScene::shLeftHanded);
  EXPECT_EQ(ReadBytes(Path("parts.inc")), "#declare Count = 1;\n");
}

// A Replace that fails (an error in the script, an import that outgrows its budget) or is
// cancelled leaves the document as it was: its scene, file name, undo history and views. The
// messages stay listed, and going to one still paints its line in the script. What the import
// built (a runaway union cancelled while it grows) goes after the import has returned, between
// the window's events, as a closed scene goes.
TEST_F(DocumentScriptImport, AFailedOrCancelledReplaceLeavesTheDocumentAsItWas) {
  struct Case {
    const char *Name;
    std::string Text;
    bool Cancel;
    std::int64_t ByteLimit;   // 0: the import's own
    std::string FirstMessage; // after the file's path
    int Line;                 // of the first message, from 1; 0 for none
    // The names the import's scene holds at least when it is handed over to go.
    std::size_t Names = 0;
  };
  std::string Stray;
  for (int I = 1; I < 50; ++I)
    Stray += "sphere { <" + std::to_string(I) + ", 0, 0>, 0.5 }\n";
  Stray += "}\nbox { 0, 1 }\n";
  std::string Long = "background { rgb <1, 0> }\n";
  for (int I = 0; I < 300; ++I)
    Long += "sphere { <" + std::to_string(I) + ", 0, 0>, 1 }\n";
  const Case Cases[] = {
      {"stray.pov", Stray, false, 0, " Line: 50] ", 50},
      {"long.pov", Long, true, 0, " Line: 1] ", 1},
      {"endless.pov", "#declare I = 0;\n#while (I < 10)\n  sphere { <I, 0, 0>, 0.2 }\n#end\n",
       false, std::int64_t(1) << 20, " Line: 3] Memory Exhaustion", 3},
      {"runaway.pov",
       "union {\n  #declare I = 0;\n  #while (1)\n    box { 0, 1 }\n"
       "    #if (I = 2000) #debug \"many\\n\" #end\n    #declare I = I + 1;\n  #end\n}\n",
       true, 0, " Line: 5] ", 5, 2000},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Editor = std::make_unique<TForm_TextEditor>(Main->OptionsManager(), Main);
    Editor->Host = Host.get();
    if (C.ByteLimit > 0)
      Editor->OnImportBudget = [&C](PPovMemoryBudget &Budget) { Budget.SetByteLimit(C.ByteLimit); };
    if (C.Cancel)
      CancelOnFirstMessage();
    OpenScript(C.Name, C.Text);
    // A named document with an edit in its undo history, its views turned.
    Prompts.Answers.push_back(mrNo);
    ASSERT_TRUE(Main->NewEmptyScene());
    Prompts.Log.clear();
    AddCamera(*Main->Scene(), "Kept");
    Main->RefreshSceneTree();
    Main->File.FileName = Path("kept.rvl");
    Main->File.AutoNamed = false;
    Edit();
    TRVLTavrelView &View = *Main->TavrelViewer->PerspectiveView;
    View.Camera().SetPosition(Vector3D(3, 4, 5));
    const bool LeftHanded = Main->TavrelViewer->FLeftHanded;
    PScene *Before = Main->Scene();
    ASSERT_TRUE(WaitReleased());
    // "No" to saving the changes first.
    Prompts.Answers.push_back(mrNo);
    Host->ReleasedNames.clear();
    Editor->ReplaceCurrentScene();
    EXPECT_TRUE(Main->ReleasingSessions()) << "the import's scene went before the import returned";
    // Nothing of what the run built was let go of before it returned.
    ASSERT_EQ(Host->ReleasedNames.size(), 1u);
    EXPECT_GE(Host->ReleasedNames[0], C.Names);
    EXPECT_EQ(Prompts.Log, std::vector<std::string>{"Tavrel3D|Save changes to file kept.rvl?"});
    Prompts.Log.clear();
    EXPECT_EQ(Main->Scene(), Before);
    EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Kept"});
    EXPECT_EQ(SceneTreeRows(), 1);
    EXPECT_EQ(Main->File.FileName, Path("kept.rvl"));
    EXPECT_FALSE(Main->File.AutoNamed);
    EXPECT_TRUE(Main->File.Modified);
    EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
    EXPECT_EQ(View.Camera().FPosition, Vector3D(3, 4, 5));
    EXPECT_EQ(Main->TavrelViewer->FLeftHanded, LeftHanded);
    EXPECT_FALSE(Main->ViewsSuspended());
    // The messages, and the jump to the first one's line.
    const std::vector<std::string> Lines = Messages();
    ASSERT_FALSE(Lines.empty());
    const std::string Place = "[Error: " + Path(C.Name) + C.FirstMessage;
    if (C.Cancel) {
      EXPECT_EQ(Lines.back(), "[Error] Parser Canceled by User");
    } else {
      EXPECT_EQ(Lines[0].substr(0, Place.size()), Place) << Lines[0];
      Editor->ListBox_MessageView->setCurrentRow(0);
      Editor->GotoMessage();
      EXPECT_EQ(Editor->HighlightedLine(), C.Line - 1);
      int Line = -1, Index = -1;
      Editor->CurrentEditor()->getCursorPosition(&Line, &Index);
      EXPECT_EQ(Line, C.Line - 1);
    }
    // Merge: the current scene stays as it was, and nothing goes on the undo stack.
    Main->UndoRedoManager.Clear();
    ASSERT_TRUE(WaitReleased());
    Host->ReleasedNames.clear();
    Editor->MergeWithCurrentScene();
    EXPECT_TRUE(Main->ReleasingSessions()) << "the import's scene went before the import returned";
    ASSERT_EQ(Host->ReleasedNames.size(), 1u);
    EXPECT_GE(Host->ReleasedNames[0], C.Names);
    EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Kept"});
    EXPECT_FALSE(Main->UndoRedoManager.GetCanUndo());
    EXPECT_TRUE(WaitReleased());
    // The messages of a new import replace those of the last one.
    EXPECT_EQ(Messages().size(), Lines.size());
  }
}

TEST_F(DocumentScriptImport, MergeAddsTheScriptAsOneUndoableCommand) {
  AddCamera(*Main->Scene(), "Kept");
  Main->UndoRedoManager.Clear();
  OpenScript("shapes.pov", ScriptWithoutCamera);
  // Unsaved text counts: a third shape typed into the tab.
  Editor->CurrentEditor()->append(QStringLiteral("cylinder { <0, 0, 0>, <0, 1, 0>, 1 }\n"));
  const PScene::Scene_Handness Handness = Main->Scene()->Handness();
  Editor->MergeWithCurrentScene();
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
  PScene &Scene = *Main->Scene();
  EXPECT_EQ(Scene.ChildCount(), 4);
  EXPECT_EQ(Scene.Attributes.Textures.Count(), 1);
  EXPECT_EQ(Scene.Handness(), Handness);
  EXPECT_EQ(Main->File.FileName, "untitled.rvl");
  ASSERT_TRUE(Main->UndoRedoManager.GetCanUndo());
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(TopLevelNames(Scene), std::vector<std::string>{"Kept"});
  EXPECT_EQ(Scene.Attributes.Textures.Count(), 0);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Scene.ChildCount(), 4);
  EXPECT_EQ(Scene.Attributes.Textures.Count(), 1);
}

// However a scene replaces the imported, unsaved one, and whatever the answer to "Save
// changes...?", the status bar, the Save action and the question at closing agree: the read or new
// scene is clean, an imported or merged one is not, and a cancelled replacement keeps the
// imported scene modified.
TEST_F(DocumentScriptImport, EveryReplacementOfAnImportedSceneLeavesOneModifiedState) {
  const std::string Saved = Path("saved.rvl");
  WriteKernelScene(Saved, {"Saved_Camera"});
  OpenScript("shapes.pov", ScriptWithoutCamera);
  enum TWay { New, Open, Reopen, CommandLine, Replace, Merge };
  const struct {
    const char *Name;
    TWay Way;
    int Answer; // -1: the way asks nothing
    bool Modified;
  } Cases[] = {
      {"New, Yes", New, mrYes, false},
      {"New, No", New, mrNo, false},
      {"New, Cancel", New, mrCancel, true},
      {"Open, Yes", Open, mrYes, false},
      {"Open, No", Open, mrNo, false},
      {"Open, Cancel", Open, mrCancel, true},
      {"Reopen, Yes", Reopen, mrYes, false},
      {"Reopen, No", Reopen, mrNo, false},
      {"Reopen, Cancel", Reopen, mrCancel, true},
      {"command line", CommandLine, mrNo, false},
      {"Replace, Yes", Replace, mrYes, true},
      {"Replace, No", Replace, mrNo, true},
      {"Replace, Cancel", Replace, mrCancel, true},
      {"Merge", Merge, -1, true},
  };
  int Case = 0;
  for (const auto &Row : Cases) {
    SCOPED_TRACE(Row.Name);
    // The imported scene, unsaved: nothing to undo, marked modified.
    Prompts.Answers = {mrNo};
    Editor->ReplaceCurrentScene();
    ASSERT_TRUE(Main->File.Modified);
    ASSERT_EQ(Main->StatusPanelText(1), "Modified");
    Prompts.Log.clear();
    Prompts.Answers.clear();
    Prompts.Files.clear();
    if (Row.Answer >= 0)
      Prompts.Answers.push_back(Row.Answer);
    // Yes saves the untitled imported scene under a name of its own.
    const std::string Written = Path("written" + std::to_string(Case++) + ".rvl");
    switch (Row.Way) {
    case New:
      Prompts.Files = {Written};
      Main->MenuItem_MainMenu_NewClick();
      break;
    case Open:
      Prompts.Files = {Saved, Written};
      Main->MenuItem_MainMenu_OpenClick();
      break;
    case Reopen:
      Prompts.Files = {Written};
      Main->OptionsManager().ModelerOptions()->RecentFilesOptions()->Assign({Saved});
      Main->MenuItem_MainMenu_ReopenClick();
      Main->Reopen0Click(Main->findChild<QAction *>("Reopen0"));
      break;
    case CommandLine:
      // What the first activation does with the program's argument.
      Main->CommandLine = {Saved};
      Main->OpenSceneFile(Main->CommandLine.front());
      Main->CommandLine.clear();
      break;
    case Replace:
      Prompts.Files = {Written};
      Editor->ReplaceCurrentScene();
      break;
    case Merge:
      Editor->MergeWithCurrentScene();
      break;
    }
    if ((Row.Way == Open || Row.Way == Reopen || Row.Way == CommandLine) &&
        Row.Answer != mrCancel) {
      EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Saved_Camera"});
    }
    EXPECT_EQ(Main->File.Modified, Row.Modified);
    EXPECT_EQ(Main->StatusPanelText(1), Row.Modified ? "Modified" : "");
    EXPECT_EQ(Main->Action("Action_Save")->isEnabled(), Row.Modified);
    // File > New asks exactly when the document is modified; Cancel keeps it.
    Prompts.Log.clear();
    Prompts.Answers = {mrCancel};
    const bool Replaced = Main->NewEmptyScene();
    EXPECT_EQ(!Prompts.Log.empty(), Row.Modified);
    EXPECT_EQ(Replaced, !Row.Modified);
    // The next case starts from a clean document.
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.Clear();
    Main->UndoRedoManager.ResetModified();
    Main->UndoRedoManagerModifiedChange();
  }
}

// An import whose error follows many warnings: the message list shows and selects the error,
// not the top of the list.
std::string ImageWarningBigEndian(std::uint32_t Word) {
  return {static_cast<char>(Word >> 24), static_cast<char>((Word >> 16) & 0xFF),
          static_cast<char>((Word >> 8) & 0xFF), static_cast<char>(Word & 0xFF)};
}

// A PNG chunk: its length, type and data, and the CRC of type and data.
std::string ImageWarningPngChunk(const std::string &Type, const std::string &Data) {
  const std::string Body = Type + Data;
  std::uint32_t Crc = 0xFFFFFFFFu;
  for (unsigned char C : Body) {
    Crc ^= C;
    for (int K = 0; K < 8; ++K)
      Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
  }
  return ImageWarningBigEndian(static_cast<std::uint32_t>(Data.size())) + Body +
         ImageWarningBigEndian(Crc ^ 0xFFFFFFFFu);
}

// A PNG of Width x Height pixels of 8-bit RGB whose compressed rows are Rows: a whole picture
// for 2 x 2 black pixels, a header whose picture is not there for any other size.
std::string ImageWarningPng(std::uint32_t Width, std::uint32_t Height, const std::string &Rows) {
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         ImageWarningPngChunk("IHDR", ImageWarningBigEndian(Width) + ImageWarningBigEndian(Height) +
                                          std::string("\x08\x02\x00\x00\x00", 5)) +
         ImageWarningPngChunk("IDAT", Rows) + ImageWarningPngChunk("IEND", "");
}

// A picture that a script names and that the program's image loader cannot read (missing,
// damaged, no picture, too large for Qt's allocation limit) is warned of, naming the file and
// why; the run counts the warning. povray stops on each of them with an error; the import keeps
// going, as it does for a missing file.
TEST_F(DocumentScriptImport, PicturesTheLoaderCannotReadAreWarnedOfByNameAndWhy) {
  auto Write = [this](const std::string &Name, const std::string &Bytes) {
    std::ofstream Out(Path(Name), std::ios::binary);
    Out << Bytes;
  };
  Write("huge.png",
        ImageWarningPng(30000, 30000, std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)));
  Write("damaged.png", std::string("\x89PNG\r\n\x1a\n", 8) + "this is not a picture");
  Write("notes.png", "a text file named as a picture\n");
  Write("fine.png",
        ImageWarningPng(2, 2, std::string("\x78\x9C\x63\x60\x40\x06\x00\x00\x0E\x00\x01", 11)));
  const struct {
    const char *Label;
    std::string File;
    std::string Why; // empty: no warning at all
  } Cases[] = {
      {"missing", "missing.png", "unable to locate file: '" + Path("missing.png") + "'"},
      {"damaged", "damaged.png",
       "cannot read image '" + Path("damaged.png") + "': its header is damaged"},
      {"not a picture", "notes.png",
       "cannot read image '" + Path("notes.png") +
           "': it is not a picture in a format Tavrel3D reads"},
      {"too large", "huge.png",
       "cannot read image '" + Path("huge.png") + "': it is 30000 x 30000 pixels, more than the " +
           std::to_string(QImageReader::allocationLimit()) + " MB a picture may take"},
      {"readable", "fine.png", ""},
  };
  const char *const Scripts[] = {"height_field { png \"%s\" }\n",
                                 "plane { y, 0 pigment { image_map { png \"%s\" } } }\n"};
  // The run's outcome, read before its "Ok" is pressed.
  QString Counted, Caption;
  Closer.stop();
  QTimer Reader;
  QObject::connect(&Reader, &QTimer::timeout, [&] {
    for (TForm_ParserProgress *P : Editor->findChildren<TForm_ParserProgress *>())
      if (P->isVisible() && P->BitBtn1->text() == "Ok") {
        Counted = P->Label_Warnings->text();
        Caption = P->windowTitle();
        P->BitBtn1->click();
      }
  });
  Reader.start(5);
  int Run = 0;
  for (const auto &Case : Cases) {
    for (const char *Form : Scripts) {
      std::string Script = Form;
      Script.replace(Script.find("%s"), 2, Path(Case.File));
      SCOPED_TRACE(std::string(Case.Label) + ": " + Script);
      OpenScript("pictures" + std::to_string(Run++) + ".pov", Script);
      Counted.clear();
      Editor->MergeWithCurrentScene();
      const std::vector<std::string> Lines = Messages();
      if (Case.Why.empty()) {
        EXPECT_TRUE(Lines.empty()) << Lines.front();
        EXPECT_EQ(Counted, "0");
        continue;
      }
      ASSERT_EQ(Lines.size(), 1u);
      EXPECT_EQ(Lines[0].substr(0, 9), "[Warning:") << Lines[0];
      EXPECT_NE(Lines[0].find("] " + Case.Why), std::string::npos) << Lines[0];
      EXPECT_EQ(Counted, "1");
      EXPECT_EQ(Caption, "Done - There Are Warnings");
    }
  }
}

TEST_F(DocumentScriptImport, AnImportWithAnErrorSelectsTheFirstErrorInTheMessageList) {
  std::string Text;
  for (int I = 0; I < 60; ++I)
    Text += "#undef Nothing" + std::to_string(I) + "\n";
  Text += "sphere { 0, 1 pigment { Nowhere } }\n";
  Editor->resize(640, 480);
  Editor->show();
  OpenScript("warned.pov", Text);
  Editor->MergeWithCurrentScene();
  const std::vector<std::string> Lines = Messages();
  ASSERT_EQ(Lines.size(), 61u);
  QListWidget &List = *Editor->ListBox_MessageView;
  EXPECT_EQ(List.currentRow(), 60);
  ASSERT_NE(List.currentItem(), nullptr);
  EXPECT_EQ(List.currentItem()->text().toStdString().substr(0, 7), "[Error:");
  EXPECT_TRUE(List.currentItem()->isSelected());
  // Its row is in sight (the text may run on to the right).
  const QRect Row = List.visualItemRect(List.currentItem());
  EXPECT_GE(Row.top(), 0);
  EXPECT_LE(Row.bottom(), List.viewport()->rect().bottom());
  // An import without error leaves the list as it came.
  OpenScript("fine.pov", "#undef Nothing\nsphere { 0, 1 }\n");
  Editor->MergeWithCurrentScene();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(List.currentRow(), -1);
  Editor->hide();
}

// A script's image_width and image_height are the size its scene will be rendered at, as when
// povray renders the script: the render options' default for a replaced scene without render
// settings, the render settings of the scene merged into; a size the user set in the
// importer's options keeps its meaning.
TEST_F(DocumentScriptImport, ImportsReadTheSizeTheSceneWillBeRenderedAt) {
  TRVLImporterPovRayPresetsOptions &Presets =
      *Main->OptionsManager().ImporterOptions()->PovRayPresetsOptions();
  const unsigned int Width = Presets.ImageWidth(), Height = Presets.ImageHeight();
  const bool SetByUser = Presets.ImageSizeSetByUser();
  Presets.Reset();
  const TRVLRenderOutputDefaultOptions &Output =
      *Main->OptionsManager().RenderOptions()->DefaultOptions()->OutputDefaultOptions();
  // A sphere as wide as the picture's shape.
  OpenScript("sized.pov", "sphere { 0, image_width / image_height }\n");
  auto LastRadius = [this] {
    PScene &Scene = *Main->Scene();
    const auto *Sphere = dynamic_cast<const PSphere *>(Scene.Children(Scene.ChildCount() - 1));
    return Sphere != nullptr ? Sphere->Radius().Value(-1) : -1.0;
  };
  Prompts.Answers.push_back(mrNo);
  Editor->ReplaceCurrentScene();
  ASSERT_EQ(Messages(), std::vector<std::string>{});
  ASSERT_EQ(Main->Scene()->RenderSettings(), nullptr);
  EXPECT_DOUBLE_EQ(LastRadius(), static_cast<double>(Output.Width()) / Output.Height());
  EXPECT_NE(LastRadius(), 1.5);

  auto *Settings = dynamic_cast<PRenderSettings *>(
      PFactories::Factories().ObjectPropertyFactories().Create(idRenderSettings));
  ASSERT_NE(Settings, nullptr);
  Settings->SetWidth(400);
  Settings->SetHeight(100);
  Main->Scene()->SetRenderSettings(Settings);
  Editor->MergeWithCurrentScene();
  ASSERT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_DOUBLE_EQ(LastRadius(), 4.0);

  // The user's own size, set in the options.
  Presets.SetImageWidth(300);
  Presets.SetImageHeight(100);
  Presets.SetImageSizeSetByUser(true);
  Editor->MergeWithCurrentScene();
  ASSERT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_DOUBLE_EQ(LastRadius(), 3.0);

  Presets.SetImageWidth(Width);
  Presets.SetImageHeight(Height);
  Presets.SetImageSizeSetByUser(SetByUser);
  Main->File.AutoNamed = true;
  Main->File.FileName = "untitled.rvl";
}

// A new user's first import: the options read from an empty store know the renderer's include
// folder, the store keeps it once they are written, and a scene of Debian's colours and textures
// merges without a single message (Debian's files set their own older version, whose syntax they
// use).
TEST_F(DocumentScriptImport, AFreshStoreImportsDebiansColoursAndTexturesWithoutAMessage) {
  const std::string Includes = "/usr/share/povray-3.7/include";
  if (!std::ifstream(Includes + "/textures.inc") || !std::ifstream("/etc/povray/3.7/povray.ini"))
    GTEST_SKIP() << "the renderer's include files or its povray.ini are not installed (Debian "
                    "packages povray, povray-includes)";
  TRVLImporterSearchPathsOptions &Search =
      *Main->OptionsManager().ImporterOptions()->SearchPathsOptions();
  const std::vector<std::string> Paths = Search.SearchPathsList();
  const bool SetByUser = Search.SetByUser();
  const char *Previous = std::getenv("XDG_CONFIG_HOME");
  const std::string Saved = Previous == nullptr ? std::string() : Previous;
  setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  Search.Reset();
  Main->LoadOptions();
  EXPECT_NE(Search.IndexOf(Includes), -1);
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{});
  ASSERT_TRUE(Main->SaveOptions());
  {
    TRVLRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey("Tavrel3D options\\Importer options\\Search paths"));
    EXPECT_NE(Registry.ReadString("Paths", "").find(Includes), std::string::npos);
  }
  OpenScript("colours.pov", "#version 3.7;\n"
                            "global_settings { assumed_gamma 1 }\n"
                            "#include \"colors.inc\"\n"
                            "#include \"textures.inc\"\n"
                            "sphere { 0, 1 texture { Jade } }\n"
                            "box { 2, 3 pigment { Red } finish { Glossy } }\n");
  const int Before = Main->Scene()->ChildCount();
  Editor->MergeWithCurrentScene();
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(Main->Scene()->ChildCount(), Before + 2);
  if (Previous != nullptr)
    setenv("XDG_CONFIG_HOME", Saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  Main->LoadOptions();
  Search.AssignSearchPaths(Paths);
  Search.SetSetByUser(SetByUser);
}

// The way a user renders a POV-Ray scene of their own: open it, Replace Current Scene, render.
// The shell's render files, run by povray alone, must draw what povray draws from the script.
class RenderImportedScript : public DocumentScriptImport {
protected:
  // The pixels of a PPM povray wrote into the test's folder, or "" (the header carries the time).
  std::string Pixels(const std::string &Picture) const {
    const std::string Bytes = ReadBytes(Path(Picture));
    const std::size_t Start = Bytes.find("\n255\n");
    return Start == std::string::npos ? std::string() : Bytes.substr(Start + 5);
  }
  // Runs povray in the test's folder on Input (a script or a settings file) at the comparison's
  // size, without anti-aliasing, into Picture; its console output on failure.
  std::string RunPovRay(const std::string &Input, const std::string &Picture) const {
    const std::string Log = Path(Picture + ".log");
    const std::string Command = "cd '" + Folder.path().toStdString() + "' && HOME='" +
                                Path("home") + "' timeout 120 povray '" + Input + "' +O" + Picture +
                                " +FP +W64 +H48 -A -D -V +GA > '" + Log + "' 2>&1";
    return Testing::RunPovRay(Command, Log) == 0 ? std::string() : ReadBytes(Log) + "\n";
  }
};

TEST_F(RenderImportedScript, ReplacedScenesRenderAsPovRayRendersTheirScripts) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Includes = "/usr/share/povray-3.7/include";
  if (!std::ifstream(Includes + "/colors.inc"))
    GTEST_SKIP() << "the renderer's include files are not installed (Debian package "
                    "povray-includes): render skipped";
  // The user took the renderer's library paths over (Import paths from povray.ini).
  TRVLImporterSearchPathsOptions &Search =
      *Main->OptionsManager().ImporterOptions()->SearchPathsOptions();
  Search.AssignSearchPaths({Includes});
  // The size the scripts' image_width and image_height read: the size both are rendered at.
  TRVLImporterPovRayPresetsOptions &Presets =
      *Main->OptionsManager().ImporterOptions()->PovRayPresetsOptions();
  const unsigned int Width = Presets.ImageWidth(), Height = Presets.ImageHeight();
  Presets.SetImageWidth(64);
  Presets.SetImageHeight(48);
  std::filesystem::create_directories(Path("home"));
  const struct {
    const char *Name;
    const char *Text;
  } Scripts[] = {
      {"chrome.pov", "#version 3.7;\n"
                     "global_settings { assumed_gamma 1.0 }\n"
                     "#include \"colors.inc\"\n"
                     "#include \"textures.inc\"\n"
                     "camera { location <0, 2, -6> look_at <0, 0.5, 0> angle 45 }\n"
                     "light_source { <10, 20, -10> color White }\n"
                     "plane { y, 0 pigment { checker color White color Gray50 } }\n"
                     "sphere { <0, 1, 0>, 1 texture { Polished_Chrome } }\n"
                     "box { <-3, 0, -1>, <-2, 1, 0> texture { Jade } }\n"
                     "cylinder { <2, 0, 0>, <2, 1.5, 0>, 0.5 pigment { Red } "
                     "finish { phong 0.8 } }\n"},
      // A version 3.7 scene that names no gamma, and objects made in a loop.
      {"pillars.pov", "#version 3.7;\n"
                      "#include \"colors.inc\"\n"
                      "camera { location <0, 3, -8> look_at <0, 1, 0> }\n"
                      "light_source { <-5, 10, -5> color rgb 1 }\n"
                      "background { color SkyBlue }\n"
                      "plane { y, 0 pigment { color Tan } }\n"
                      "#declare Pillar = union {\n"
                      "  cylinder { 0, 2*y, 0.3 }\n"
                      "  box { <-0.4, 0, -0.4>, <0.4, 0.2, 0.4> }\n"
                      "  box { <-0.4, 1.8, -0.4>, <0.4, 2, 0.4> }\n"
                      "  pigment { White }\n"
                      "}\n"
                      "#declare I = 0;\n"
                      "#while (I < 5)\n"
                      "  object { Pillar translate <-4 + I*2, 0, 2> }\n"
                      "  #declare I = I + 1;\n"
                      "#end\n"},
      // A scene of the old language: a #default finish, a material from the include files, a
      // camera sized by the picture.
      {"glass.pov", "#include \"colors.inc\"\n"
                    "#include \"textures.inc\"\n"
                    "#default { finish { ambient 0.2 diffuse 0.7 } }\n"
                    "camera { location <0, 1.5, -4> look_at <0, 0.7, 0> "
                    "right x*image_width/image_height }\n"
                    "light_source { <3, 5, -3> color White }\n"
                    "plane { y, 0 pigment { checker Black White } }\n"
                    "sphere { <-1, 0.7, 0>, 0.7 pigment { Orange } }\n"
                    "sphere { <1, 0.7, 0>, 0.7 material { M_Glass } }\n"},
  };
  for (const auto &Script : Scripts) {
    SCOPED_TRACE(Script.Name);
    const std::string Name = std::filesystem::path(Script.Name).stem().string();
    OpenScript(Script.Name, Script.Text);
    Prompts.Answers.push_back(mrNo);
    Editor->ReplaceCurrentScene();
    // The include files' old syntax draws warnings; nothing may fail.
    for (const std::string &Message : Messages())
      ASSERT_EQ(Message.rfind("[Error", 0), std::string::npos) << Message;
    const std::string Requested = RequestedRenderFile(*Main, Path(Name + ".rvl"));
    ASSERT_NE(Requested, "") << (Prompts.Log.empty() ? "" : Prompts.Log.back());
    // Both alone: the script as the user wrote it, and the settings file the render sent.
    const std::string Original = RunPovRay(Script.Name, Name + "-script.ppm");
    ASSERT_EQ(Original, "");
    const std::filesystem::path Ini(Requested);
    ASSERT_EQ(Ini.parent_path().string(), Folder.path().toStdString());
    ASSERT_EQ(RunPovRay(Ini.filename().string(), Name + "-render.ppm"), "")
        << ReadBytes(Ini.string());
    const std::string A = Pixels(Name + "-script.ppm"), B = Pixels(Name + "-render.ppm");
    ASSERT_EQ(A.size(), 64u * 48u * 3u);
    ASSERT_EQ(B.size(), A.size());
    int Differing = 0;
    for (std::size_t I = 0; I < A.size(); I += 3) {
      bool Differs = false;
      for (std::size_t C = 0; C < 3; ++C)
        Differs = Differs || std::abs(int(static_cast<unsigned char>(A[I + C])) -
                                      int(static_cast<unsigned char>(B[I + C]))) > 3;
      Differing += Differs ? 1 : 0;
    }
    EXPECT_GT(Testing::PixelsBesideTheCommonColour(
                  reinterpret_cast<const unsigned char *>(A.data()), 64u * 48u),
              64 * 48 / 100);
    EXPECT_LE(Differing, 64 * 48 / 100)
        << Differing << " pixels differ; the render's script:\n"
        << ReadBytes((std::filesystem::path(Ini).replace_extension(".pov")).string());
  }
  Search.AssignSearchPaths({});
  Presets.SetImageWidth(Width);
  Presets.SetImageHeight(Height);
  Main->File.AutoNamed = true;
  Main->File.FileName = "untitled.rvl";
}

} // namespace
} // namespace DocumentsTest
} // namespace RVL
