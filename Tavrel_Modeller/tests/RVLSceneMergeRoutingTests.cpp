// The merge of a second scene as one undoable command, and which commands are live as the focus
// moves: the edit routes, the tools' hints, the window's special keys and the layers dialog.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Commands/RVLMergeSceneCommand.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Modeller/Form_LayersDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QToolButton>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;

// Drives a main window through two fixtures built on TDocumentFixture and checks what it leaves in
// the scene, the undo list, the menus and the prompts. The merge tests build a current scene whose
// names partly clash with those of a second session, merge the two directly or through a saved
// file, then compare names, frame counts and commands before and after undo and redo. The routing
// tests move the focus between a test field, the viewer panel and nothing, and read back which
// actions are enabled, carried or bound to keys. File picks and dialog answers come from Prompts,
// which is filled before the call that consumes them and logs the messages shown.
std::vector<std::string> LayerNamesOf(const PScene &Scene) {
  std::vector<std::string> Names;
  // The cast only gives access to LayersManager() on a const scene; the list is read here and not
  // changed.
  const PLayersManager &Layers = const_cast<PScene &>(Scene).LayersManager();
  for (int I = 0; I < Layers.Count(); ++I)
    Names.push_back(Layers[I]->Name());
  return Names;
}

// Nothing here deletes the layer once it has been handed to the manager. The returned pointer lets
// the caller place models on the layer.
PLayer *AddLayerNamed(PScene &Scene, const std::string &Name) {
  auto *Layer = new PLayer();
  Layer->SetName(Name);
  Scene.LayersManager().Add(Layer);
  return Layer;
}

// Appends by inserting at the index equal to the current count, so the first pigment lands at 0
// and the next at 1. The factory result is cast because the name and the interface are reached
// through PPigment.
PPigment *AddPigmentNamed(PScene &Scene, const std::string &Name) {
  auto *Pigment =
      dynamic_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
  Pigment->SetName(Name);
  Pigment->Interface().InsertTo(Scene.Attributes.Pigments.Count(),
                                Scene.Attributes.Pigments.Interface());
  return Pigment;
}

// The two scenes clash on purpose: Layer, Camera1 and Red exist in both, while Walls, Cam5 and Box
// are free. A merge therefore has to rename some items and may keep others.
class DocumentMerge : public TDocumentFixture {
protected:
  // The current scene: layers Layer and Layer0, a camera Camera1 that is the render camera, a
  // pigment Red, 30 frames.
  void SetUp() override {
    // The base set-up comes first because the lines below already use Main and its scene.
    TDocumentFixture::SetUp();
    PScene &Current = *Main->Scene();
    // Starts from an empty layer list, so the tests can compare the whole list by name and order.
    Current.LayersManager().Clear();
    AddLayerNamed(Current, "Layer");
    AddLayerNamed(Current, "Layer0");
    PModel *Camera = AddCamera(Current, "Camera1");
    Current.SetRenderCamera(dynamic_cast<PCamera *>(Camera));
    AddPigmentNamed(Current, "Red");
    // The count is set through the render manager, and the assertion confirms that it reaches the
    // scene. If it fails here, the test body does not run.
    Main->RenderManager()->SetFrameCount(30);
    ASSERT_EQ(Current.FrameCount(), 30);
  }
  // A second scene: layers Layer and Walls holding models, Empty without; cameras Camera1 (on
  // Layer, its render camera), Cam5 (on Walls) and Box; a pigment Red; FrameCount frames.
  std::unique_ptr<PSession> SecondScene(int FrameCount) {
    // The caller owns the session, and the scene lives only as long as it does, so a test decides
    // when the source of the merge goes away.
    auto Second = std::make_unique<PSession>();
    PScene &Scene = *Second->Scene();
    Scene.LayersManager().Clear();
    PLayer *Layer = AddLayerNamed(Scene, "Layer");
    PLayer *Walls = AddLayerNamed(Scene, "Walls");
    // No model is put on this layer, which lets a merge show that an unused layer is not brought
    // over.
    AddLayerNamed(Scene, "Empty");
    PModel *Camera = AddCamera(Scene, "Camera1");
    Camera->SetLayer(Layer);
    Scene.SetRenderCamera(dynamic_cast<PCamera *>(Camera));
    AddCamera(Scene, "Cam5")->SetLayer(Walls);
    // Has no digits at its end, unlike Cam5, so the two free names exercise different naming
    // results.
    AddCamera(Scene, "Box");
    AddPigmentNamed(Scene, "Red");
    Scene.SetFrameCount(FrameCount);
    return Second;
  }
};

// A free name is kept as it is. A taken one is replaced by the first free name of Layer, Layer0,
// Layer1 and so on. With Layer and Layer0 present, Layer becomes Layer1; with only Layer5 present,
// Layer5 becomes plain Layer, so counting does not continue from the 5. The last case shows that
// the comparison is case-sensitive.
TEST_F(DocumentMerge, UniqueLayerNames) {
  struct TCase {
    std::vector<std::string> Existing;
    const char *Proposed;
    const char *Expected;
  };
  const TCase Cases[] = {
      {{"Layer", "Layer0"}, "Walls", "Walls"},
      {{"Layer", "Layer0"}, "Layer", "Layer1"},
      {{"Layer5"}, "Layer5", "Layer"},
      {{"12"}, "12", "Layer"},
      {{"12", "Layer", "Layer0"}, "12", "Layer1"},
      {{"layer"}, "Layer", "Layer"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Proposed);
    // Each case needs its own layer list; names left from the case before would change which name
    // is the first free one.
    Main->Scene()->LayersManager().Clear();
    for (const std::string &Name : Case.Existing)
      AddLayerNamed(*Main->Scene(), Name);
    EXPECT_EQ(Main->UniqueLayerName(Case.Proposed), Case.Expected);
  }
}

TEST_F(DocumentMerge, ImportedSceneMergesAsOneCommandWithUndoAndRedo) {
  std::unique_ptr<PSession> Second = SecondScene(100);
  PScene &Current = *Main->Scene();
  // The second scene has a render camera of its own, so the pointer is kept to show that the merge
  // does not replace the current one.
  PCamera *RenderCamera = Current.RenderCamera();
  Main->MergeImportedScene(Second->Scene());
  // Destroying the source session before the checks means that the merged items, and later the
  // undo and redo, must work without it.
  Second.reset();

  // Layer and Layer0 are taken, so the incoming Layer becomes Layer1. Walls is free and keeps its
  // name, and Empty is missing because no model used it.
  EXPECT_EQ(LayerNamesOf(Current),
            (std::vector<std::string>{"Layer", "Layer0", "Layer1", "Walls"}));
  // Kept as the reference for the redo below. The size is asserted because the next lines index up
  // to 3.
  const std::vector<std::string> Merged = TopLevelNames(Current);
  ASSERT_EQ(Merged.size(), 4u);
  EXPECT_EQ(Merged[0], "Camera1");
  EXPECT_NE(Merged[1], "Camera1") << "a name in use is numbered afresh";
  // A search backwards from position 0 matches only at the start, so this is a prefix test. It
  // leaves open which number was given.
  EXPECT_EQ(Merged[1].rfind("Camera", 0), 0u);
  EXPECT_EQ(Merged[2], "Cam5") << "a free name ending in digits is kept";
  EXPECT_NE(Merged[3], "Box") << "a free name without digits is numbered";
  EXPECT_EQ(Merged[3].rfind("Box", 0), 0u);
  EXPECT_EQ(Current.Attributes.Pigments.Count(), 2);
  EXPECT_NE(Current.Attributes.Pigments[1]->Name(), "Red");
  // The larger count wins: 100 replaces 30. The scene and the render manager are both read, since
  // they must agree.
  EXPECT_EQ(Current.FrameCount(), 100);
  EXPECT_EQ(Main->RenderManager()->GetFrameCount(), 100);
  EXPECT_EQ(Current.RenderCamera(), RenderCamera);
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
            "Undo Merge Current Scene With Imported SDL file");
  EXPECT_TRUE(Main->File.Modified);
  // The merge marks the document as modified, but the title stays that of the current document.
  EXPECT_EQ(Main->windowTitle(), "Tavrel3D 1.0 - untitled.rvl");
  EXPECT_FALSE(Main->ViewsSuspended());

  Main->Action("Action_Undo")->trigger();
  EXPECT_EQ(TopLevelNames(Current), std::vector<std::string>{"Camera1"});
  EXPECT_EQ(LayerNamesOf(Current), (std::vector<std::string>{"Layer", "Layer0"}));
  // Only the original Red is left, so undo took the merged pigment out along with the models and
  // layers.
  EXPECT_EQ(Current.Attributes.Count(), 1);
  EXPECT_EQ(Current.FrameCount(), 30);
  EXPECT_EQ(Main->RenderManager()->GetFrameCount(), 30);
  EXPECT_FALSE(Main->ViewsSuspended());

  Main->Action("Action_Redo")->trigger();
  EXPECT_EQ(TopLevelNames(Current), Merged) << "the items keep the names they received first";
  EXPECT_EQ(LayerNamesOf(Current),
            (std::vector<std::string>{"Layer", "Layer0", "Layer1", "Walls"}));
  EXPECT_EQ(Current.FrameCount(), 100);

  // The merged scene's frame count below the current one's leaves the frame count alone.
  std::unique_ptr<PSession> Short = SecondScene(20);
  // Here 20 is below the current 100, so the merge changes no frame count.
  Main->MergeImportedScene(Short->Scene());
  EXPECT_EQ(Current.FrameCount(), 100);
  // Takes back only this second merge, so the count must stay at 100 and not fall to the 30 from
  // before the first one.
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Current.FrameCount(), 100);
}

// The lambda turns a thrown exception into its message and gives an empty string when nothing is
// thrown, so a merge that went through would fail the search below. The refusal must also come
// before a command is pushed.
TEST_F(DocumentMerge, TheCurrentSceneIsNeverMergedIntoItself) {
  const std::string Text = [this] {
    try {
      Main->MergeImportedScene(Main->Scene());
    } catch (const std::exception &Error) {
      return std::string(Error.what());
    }
    return std::string();
  }();
  EXPECT_NE(Text.find("AScene != Scene"), std::string::npos) << Text;
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 0);
}

TEST_F(DocumentMerge, AnEmptySceneStillMakesACommand) {
  PSession Empty;
  // Below the 30 frames of the current scene, so even the frame count gives this merge nothing to
  // change.
  Empty.Scene()->SetFrameCount(10);
  Main->MergeImportedScene(Empty.Scene());
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Camera1"});
  // A command with no content must still survive an undo and redo without touching the existing
  // camera.
  Main->UndoRedoManager.Undo(1);
  Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Camera1"});
  EXPECT_EQ(Main->Scene()->FrameCount(), 30);
}

TEST_F(DocumentMerge, FileMergeKeepsTheDocumentAndFailedReadsPushNothing) {
  const std::string House = Path("House.RVL");
  {
    std::unique_ptr<PSession> Second = SecondScene(100);
    // Saved inside a block so that the session is gone before the merge, which then has only the
    // file to work from.
    SaveSceneFile(House, *Second, PSceneFileWriteOptions());
  }
  // File > Merge: a missing file and another extension are offered a retry.
  WriteBytes(Path("house.pov"), "sphere { 0, 1 }");
  // Three picks are consumed in turn: the missing file, the wrong extension, then the real scene.
  // The two yes answers belong to the two retry prompts in between, so one menu click ends in one
  // merge.
  Prompts.Files = {Path("gone.rvl"), Path("house.pov"), House};
  Prompts.Answers = {mrYes, mrYes};
  Main->MenuItem_MainMenu_MergeClick();
  EXPECT_EQ(Prompts.Log,
            (std::vector<std::string>{"Could not Loacate File|Retry ?",
                                      "Could not Recognize the File Extension|Retry ?"}));
  ASSERT_EQ(Prompts.FileRequests.size(), 3u);
  EXPECT_EQ(Prompts.FileRequests[0].Filter, "Tavrel3D files(*.rvl)|*.rvl");
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0), "Undo Merge Current Scene With House.RVL");
  // The current Camera1 plus the three cameras read from the file.
  EXPECT_EQ(Main->Scene()->ChildCount(), 4);
  EXPECT_EQ(Main->windowTitle(), "Tavrel3D 1.0 - untitled.rvl");
  // The document still counts as automatically named: merging House.RVL does not give it that
  // file's name.
  EXPECT_TRUE(Main->File.AutoNamed);

  const std::string Bytes = ReadBytes(House);
  std::string Newer = Bytes;
  const std::string Versions = Le32(PVersionInfo::ThisVersion) + Le32(10382);
  // Finds the two adjacent 32-bit little-endian values, 8 bytes in total, and overwrites them with
  // larger ones, leaving the rest of the file as it was. If the pair were not found, replace would
  // throw instead of producing an unchanged file.
  Newer.replace(Newer.find(Versions), 8, Le32(10500) + Le32(10383));
  WriteBytes(Path("newer.rvl"), Newer);
  // Dropping the last 30 bytes leaves a file that starts correctly but ends too early, so the read
  // fails after it has begun.
  WriteBytes(Path("cut.rvl"), Bytes.substr(0, Bytes.size() - 30));
  WriteBytes(Path("junk.rvl"), "junk");
  // Each failure must show exactly one message and leave the state of the successful merge: one
  // command, four children and a hidden progress bar.
  for (const char *Name : {"newer.rvl", "cut.rvl", "junk.rvl", "absent.rvl"}) {
    SCOPED_TRACE(Name);
    Prompts.Log.clear();
    Main->MergeSceneFile(Path(Name));
    EXPECT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
    EXPECT_EQ(Main->Scene()->ChildCount(), 4);
    EXPECT_FALSE(Main->ProgressBar_FileOperations->isVisible());
  }
  // The log is cleared at the start of each pass, so it now holds only the message for absent.rvl.
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{"File Not Found|Cannot locate file absent.rvl"});
}

// File > Merge recognises a scene file as File > Open does: by its ".rvl" name, or whatever its
// name by its first bytes (a backup, a renamed copy). A file that is neither is offered a retry;
// a named pipe reaches the reader's door, which refuses it without waiting.
TEST_F(DocumentMerge, FileMergeRecognisesScenesAsOpenDoes) {
  {
    std::unique_ptr<PSession> Second = SecondScene(30);
    SaveSceneFile(Path("m.rvl"), *Second, PSceneFileWriteOptions());
  }
  const std::string Bytes = ReadBytes(Path("m.rvl"));
  WriteBytes(Path("m.rvl.bak"), Bytes);
  WriteBytes(Path("m.bak"), Bytes);
  WriteBytes(Path("renamed"), Bytes);
  WriteBytes(Path("notes.txt"), "not a scene\n");
  // Creates a real named pipe with access for the owner only; the error text tells why if the file
  // system refuses.
  ASSERT_EQ(mkfifo(Path("pipe.rvl").c_str(), 0600), 0) << std::strerror(errno);
  struct Case {
    const char *Name;
    std::vector<std::string> Shown; // none: merged
  };
  const Case Cases[] = {
      {"m.rvl.bak", {}},
      {"m.bak", {}},
      {"renamed", {}},
      {"notes.txt", {"Could not Recognize the File Extension|Retry ?"}},
  };
  // The passes share one document and successful merges pile up, so the command count is read
  // afresh each time and compared with itself plus one.
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Prompts.Log.clear();
    const int Commands = Main->UndoRedoManager.UndoCount();
    Prompts.Files = {Path(C.Name)};
    // Ends the retry loop for notes.txt. Assigning the list anew also keeps an unused answer from
    // reaching the next pass.
    Prompts.Answers = {mrNo};
    Main->MenuItem_MainMenu_MergeClick();
    EXPECT_EQ(Prompts.Log, C.Shown);
    if (C.Shown.empty()) {
      ASSERT_EQ(Main->UndoRedoManager.UndoCount(), Commands + 1);
      EXPECT_EQ(Main->UndoRedoManager.GetDescription(0),
                std::string("Undo Merge Current Scene With ") + C.Name);
    } else {
      EXPECT_EQ(Main->UndoRedoManager.UndoCount(), Commands);
    }
  }
  Prompts.Log.clear();
  const int Commands = Main->UndoRedoManager.UndoCount();
  // Opening a pipe for reading can block until a writer appears, so the watchdog must be running
  // before the merge starts. Otherwise a regression would hang the test instead of failing it.
  TestSupport::PStuckOpenWatchdog Watchdog(Path("pipe.rvl"));
  Main->MergeSceneFile(Path("pipe.rvl"));
  ASSERT_FALSE(Watchdog.Stop()) << "the merge waited on the pipe";
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{
                             "Not a File|Cannot open file pipe.rvl. It is not a regular file"});
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), Commands);
}

// Adds a line edit outside the viewer panel to a shown window, giving the tests a control to
// focus. They begin with no control focused.
class DocumentRouting : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    Field = new QLineEdit(Main);
    Field->setObjectName(QStringLiteral("TestField"));
    Main->show();
    Field->show();
    // The window has to be shown and active, and the events processed, before focus changes behave
    // as they do in use.
    QApplication::setActiveWindow(Main);
    QCoreApplication::processEvents();
    Focus(nullptr);
  }
  void TearDown() override {
    // Deleting the field first removes it from its parent, so the window cannot delete it a second
    // time. The routing and the mouse edit flag are then reset because tests leave them set.
    delete Field;
    Main->RouteEditActions(false);
    Main->FViewerEditing = false;
    TDocumentFixture::TearDown();
  }
  // Gives the focus to the widget (none: no control of the window), as the window's focus
  // changes report it.
  void Focus(QWidget *Widget) {
    if (Widget != nullptr) {
      Widget->setFocus();
    } else if (QWidget *Current = Main->focusWidget()) {
      Current->clearFocus();
    }
    // Lets pending focus events arrive before the hints are recomputed from the new focus.
    QCoreApplication::processEvents();
    Main->UpdateToolHints();
    // A failed assertion only leaves this helper; the calling test carries on.
    ASSERT_EQ(Main->focusWidget(), Widget);
  }
  // A menu item stores the name of the action it stands for in a property. Looking that name up
  // gives the command the item would run now, which changes with the routing.
  QAction *Carried(const char *MenuItem) const {
    auto *Item = Main->findChild<QAction *>(QString::fromLatin1(MenuItem));
    return Main->Action(Item->property("carriesAction").toByteArray().constData());
  }
  QLineEdit *Field = nullptr;
};

// Ctrl+Space takes the focus from the control that holds it, which makes the tools live; it is
// offered only while a control holds the focus.
TEST_F(DocumentRouting, DefocusAllControlsFreesTheToolKeys) {
  QAction *Defocus = Main->Action("Action_DefocusAllControls");
  EXPECT_FALSE(Defocus->isEnabled());
  Focus(Field);
  EXPECT_TRUE(Defocus->isEnabled());
  EXPECT_FALSE(Main->Action("Action_CameraPan")->isEnabled());
  // The test does not refresh the hints itself after this, so the checks below also show that the
  // window updates its tools on its own.
  Defocus->trigger();
  EXPECT_EQ(Main->FocusedControl(), nullptr);
  EXPECT_FALSE(Field->hasFocus());
  EXPECT_TRUE(Main->Action("Action_CameraPan")->isEnabled());
  EXPECT_EQ(Main->ToolButton("ToolButton_Pan")->toolTip(), "Camera Pan (P)");
  EXPECT_FALSE(Defocus->isEnabled());
}

// A custom tool waiting for its edit in a view stops waiting when the focus leaves the panel of
// the views and the time line, and keeps waiting while it moves within that panel.
TEST_F(DocumentRouting, LeavingTheViewerPanelEndsTheCustomToolWait) {
  auto *Panel = Main->findChild<QWidget *>(QStringLiteral("Panel2"));
  ASSERT_NE(Panel, nullptr);
  // A field of the panel, standing for the views and the time line, which take the focus there.
  auto InPanelOwner = std::make_unique<QLineEdit>(Panel);
  // The owner deletes the field at the end of the test body, before the fixture is torn down.
  QLineEdit *InPanel = InPanelOwner.get();
  InPanel->show();
  // The moves below prove something only if one field counts as inside the panel and the other as
  // outside, so both are checked first.
  ASSERT_TRUE(Main->InViewerPanel(InPanel));
  ASSERT_FALSE(Main->InViewerPanel(Field));
  Focus(InPanel);
  Main->TavrelViewer->SetCustomToolEditionMode(true);
  Focus(nullptr);
  EXPECT_FALSE(Main->TavrelViewer->CustomToolEditionMode);
  Focus(InPanel);
  Main->TavrelViewer->SetCustomToolEditionMode(true);
  Focus(Field);
  EXPECT_FALSE(Main->TavrelViewer->CustomToolEditionMode);
  // The wait is switched on while the focus is outside the panel. Moving in must keep it, so only
  // leaving ends it.
  Main->TavrelViewer->SetCustomToolEditionMode(true);
  Focus(InPanel);
  EXPECT_TRUE(Main->TavrelViewer->CustomToolEditionMode);
  Main->TavrelViewer->SetCustomToolEditionMode(false);
}

// Walks through three states in order: nothing focused, a focused field with the edit commands
// routed to it, and nothing focused again.
TEST_F(DocumentRouting, EditCommandsFollowTheFocusAndTheToolsLiveWithoutIt) {
  // No control focused: the tools are live, their hints name the key, the scene gets the edits.
  Main->UpdateToolHints();
  EXPECT_TRUE(Main->Action("Action_CameraPan")->isEnabled());
  EXPECT_TRUE(Main->Action("Action_ResetCameraTools")->isEnabled());
  EXPECT_EQ(Main->ToolButton("ToolButton_Pan")->toolTip(), "Camera Pan (P)");
  EXPECT_EQ(Main->ToolButton("ToolButton_TextureAxisObject")->toolTip(),
            "Toggle texture axis tool/object tool (Space)");
  EXPECT_EQ(Carried("MenuItem_MainMenu_Copy"), Main->Action("Action_Copy"));
  EXPECT_EQ(Carried("MenuItem_MainMenu_Delete"), Main->Action("Action_Delete"));
  EXPECT_EQ(Main->ToolButton("ToolButton_Delete")->defaultAction(), Main->Action("Action_Delete"));
  EXPECT_EQ(Main->Action("Action_Copy")->shortcut(), QKeySequence("Ctrl+C"));
  // Only one action of the pair may hold Ctrl+C at a time, because Qt treats a key shared by two
  // enabled actions as ambiguous and triggers neither.
  EXPECT_TRUE(Main->Action("Action_EditCopy")->shortcut().isEmpty());

  // A focused field: the tools are off with plain hints.
  Field->setText(QStringLiteral("1.25"));
  Focus(Field);
  // The copy below takes the selected text, so the whole field is selected after it has the focus.
  Field->selectAll();
  EXPECT_FALSE(Main->Action("Action_CameraPan")->isEnabled());
  EXPECT_EQ(Main->ToolButton("ToolButton_Pan")->toolTip(), "Camera Pan");

  // The dialogs panel routes the edit commands to the field.
  Main->RouteEditActions(true);
  EXPECT_EQ(Carried("MenuItem_MainMenu_Copy"), Main->Action("Action_EditCopy"));
  EXPECT_EQ(Main->ToolButton("ToolButton_Copy")->defaultAction(), Main->Action("Action_EditCopy"));
  EXPECT_EQ(Main->Action("Action_EditCopy")->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_TRUE(Main->Action("Action_Copy")->shortcut().isEmpty());
  EXPECT_EQ(Main->Action("Action_EditDelete_Workaround")->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_FALSE(Main->Action("Action_CopySpecial")->isEnabled());
  // Emptied first, so that finding 1.25 afterwards can only come from this copy.
  QApplication::clipboard()->setText(QString());
  Main->Action("Action_EditCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "1.25");

  // Focus gone: back to the scene, whose commands carry the keys again.
  Focus(nullptr);
  EXPECT_TRUE(Main->Action("Action_CameraPan")->isEnabled());
  // The test does not call RouteEditActions(false); losing the focus alone must switch the menu
  // and the tool button back.
  EXPECT_EQ(Carried("MenuItem_MainMenu_Copy"), Main->Action("Action_Copy"));
  EXPECT_EQ(Main->ToolButton("ToolButton_Copy")->defaultAction(), Main->Action("Action_Copy"));
}

// A true result means that the window runs no shortcut for the key. F2 and Delete give true while
// the edit commands are routed to the field, whereas P and Escape give false.
TEST_F(DocumentRouting, TheWindowsShortcutHandlerLetsKeysReachTheField) {
  Focus(Field);
  Main->RouteEditActions(true);
  // F2 and Delete (with nothing selected) go to the field on the standard route.
  EXPECT_TRUE(Main->FormShortCut(Qt::Key_F2));
  EXPECT_TRUE(Main->FormShortCut(Qt::Key_Delete));
  EXPECT_FALSE(Main->FormShortCut(Qt::Key_P));
  EXPECT_FALSE(Main->FormShortCut(Qt::Key_Escape));
  // The field still has the focus here, so the changed answers for F2 and Delete depend on the
  // routing and not on the focus.
  Main->RouteEditActions(false);
  EXPECT_FALSE(Main->FormShortCut(Qt::Key_F2));
  EXPECT_FALSE(Main->FormShortCut(Qt::Key_Delete));
  // In the middle of a mouse edit no shortcut runs.
  Main->FViewerEditing = true;
  // P and Escape gave false before, so their true result now comes from the running mouse edit
  // alone.
  for (int Key : {Qt::Key_P, Qt::Key_F2, Qt::Key_Delete, Qt::Key_Escape})
    EXPECT_TRUE(Main->FormShortCut(Key));
}

TEST_F(DocumentRouting, TheKeypadDecimalKeyTypesAPeriodInAGermanLocale) {
  // Captures the default locale before it is replaced. The default is shared by the whole process,
  // so it is put back before the check and later tests are not affected.
  const QLocale Previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Field->clear();
  Focus(Field);
  // The event carries a comma as its text, as a German keypad sends it; only the keypad modifier
  // sets it apart from the comma typed below.
  QKeyEvent Press(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
  QApplication::sendEvent(Field, &Press);
  QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
  QApplication::sendEvent(Field, &Release);
  QKeyEvent Comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
  QApplication::sendEvent(Field, &Comma);
  QLocale::setDefault(Previous);
  EXPECT_EQ(Field->text(), ".,") << "the main keyboard's comma stays a comma";
}

TEST_F(DocumentRouting, LayersDialogOkIsOneUndoableEditAndCancelLeavesNothing) {
  const int Count = Main->Scene()->LayersManager().Count();
  // Runs on the dialog in place of a user, in both the cancelled and the accepted round. It adds a
  // layer and renames the one at index 0, so a single session holds two changes. Other dialogs are
  // ignored by the cast.
  Prompts.OnWindow = [](QDialog *Window) {
    if (auto *Dialog = qobject_cast<TForm_LayersDialog *>(Window)) {
      Dialog->Editor.Focused = 0;
      Dialog->MenuItem_NewLayerClick();
      Dialog->Editor.EndNameEdit(0, 0, "Renamed");
    }
  };
  Prompts.Answers = {mrCancel};
  Main->EditLayers(nullptr);
  // Both the added layer and the new name must be gone, so the dialog's edits may not reach the
  // scene before OK.
  EXPECT_EQ(Main->Scene()->LayersManager().Count(), Count);
  EXPECT_NE(Main->Scene()->LayersManager()[0]->Name(), "Renamed");
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 0);

  Prompts.Answers = {mrOk};
  Main->findChild<QAction *>("MenuItem_MainMenu_LayersDialog")->trigger();
  EXPECT_EQ(Main->Scene()->LayersManager().Count(), Count + 1);
  EXPECT_EQ(Main->Scene()->LayersManager()[0]->Name(), "Renamed");
  // The new layer and the rename share one command, so the single undo below must restore the
  // count and the old name together.
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
  Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Main->Scene()->LayersManager().Count(), Count);
  EXPECT_NE(Main->Scene()->LayersManager()[0]->Name(), "Renamed");
}

} // namespace
} // namespace RVL
