// The script editor's Replace Current Scene and Merge With Current Scene through the real
// importer and builders, on the shared main window.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLSceneTreeView.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace RVL {
namespace DocumentsTest {
namespace {

class DocumentScriptImport : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Host = Main->CreateTextEditorHost();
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
    QObject::connect(Editor->ListBox_MessageView->model(), &QAbstractItemModel::rowsInserted,
                     [this] {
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
  std::unique_ptr<TRVLTextEditorHost> Host;
  std::unique_ptr<TForm_TextEditor> Editor;
};

const char *const ScriptWithoutCamera =
    "#declare Red = texture { pigment { color rgb <1, 0, 0> } }\n"
    "sphere { <0, 1, 2>, 1 texture { Red } }\n"
    "box { <-1, -1, -1>, <1, 1, 1> }\n";

TEST_F(DocumentScriptImport, ReplaceBuildsTheScriptIntoAnEmptyLeftHandedDocument) {
  AddCamera(*Main->Scene(), "Old");
  OpenScript("shapes.pov", ScriptWithoutCamera);
  Editor->ReplaceCurrentScene();
  EXPECT_TRUE(Messages().empty()) << Messages()[0];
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
  OpenScript("main.pov",
             "#include \"parts.inc\"\n"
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

TEST_F(DocumentScriptImport, ErrorsAndACancelLeaveAnEmptyDocumentOrChangeNothing) {
  struct Case {
    const char *Name;
    const char *Tag;
    std::string Text;
    bool Cancel;
    const char *FirstMessage;
  };
  std::string Long = "background { rgb <1, 0> }\n";
  for (int I = 0; I < 300; ++I)
    Long += "sphere { <" + std::to_string(I) + ", 0, 0>, 1 }\n";
  const Case Cases[] = {
      {"broken.pov", "broken", "sphere { <0, 0, 0>, 1 }\nbox { <0, 0, 0> \n", false, "[Error: "},
      {"long.pov", "long", Long, true, "[Warning: "},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Editor = std::make_unique<TForm_TextEditor>(Main->OptionsManager(), Main);
    Editor->Host = Host.get();
    if (C.Cancel)
      CancelOnFirstMessage();
    OpenScript(C.Name, C.Text);
    // Replace: the document is empty and untitled again.
    AddCamera(*Main->Scene(), std::string("Old_") + C.Tag);
    Main->File.Modified = false;
    Editor->ReplaceCurrentScene();
    const std::vector<std::string> Lines = Messages();
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ(Lines[0].rfind(C.FirstMessage, 0), 0u) << Lines[0];
    if (C.Cancel) {
      EXPECT_EQ(Lines.back(), "[Error] Parser Canceled by User");
    }
    EXPECT_EQ(Main->Scene()->ChildCount(), 0);
    EXPECT_EQ(Main->File.FileName, "untitled.rvl");
    EXPECT_FALSE(Main->ViewsSuspended());
    // Merge: the current scene stays as it was, and nothing goes on the undo stack.
    AddCamera(*Main->Scene(), "Kept");
    Main->UndoRedoManager.Clear();
    Editor->MergeWithCurrentScene();
    EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Kept"});
    EXPECT_FALSE(Main->UndoRedoManager.GetCanUndo());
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

} // namespace
} // namespace DocumentsTest
} // namespace RVL
