// The objects time-line window on the shell's windows: its frame, Shift+F11, the undo actions it
// shares with the main window, and the main window's refresh of its rows after a time-line edit.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace RVL {
namespace {

constexpr std::uint32_t ObjectsWindowCameraId = 0x30390000;

class MainWindowObjectsTimeLine : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Clean();
  }
  void TearDown() override {
    Form_ObjectsTimeLine->hide();
    Clean();
  }
  static void Clean() {
    Form_Main->SelectionInfo.SetObject(nullptr);
    while (Form_Main->Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Form_Main->Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->RefreshSceneTree();
    Form_Main->RenderManager()->SetFrameOnEdition(0);
    Form_Main->UndoRedoManager.Clear();
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
  }
  static PCamera *NewCamera() {
    Form_Main->CreateObject(ObjectsWindowCameraId, Form_Main->Scene());
    PObject::PInterface &Scene = Form_Main->Scene()->Interface();
    return static_cast<PCamera *>(Scene.Children(Scene.ChildCount() - 1));
  }
};

TEST_F(MainWindowObjectsTimeLine, FrameOfTheWindow) {
  TForm_ObjectsTimeLine *Window = Form_ObjectsTimeLine;
  EXPECT_EQ(QStringLiteral("Time Line"), Window->windowTitle());
  EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
  const QList<QLabel *> Panels =
      Window->StatusBar_Main->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(3, Panels.size());
  EXPECT_EQ(400, Panels[0]->width());
  EXPECT_EQ(150, Panels[1]->width());
  EXPECT_EQ(200, Panels[2]->width());
  EXPECT_TRUE(Window->Panel_Debug->isHidden());
  EXPECT_EQ(6600, Window->RVLFloatKeyDialog_TimeLine->HelpContext);
  Window->show();
  Window->close();
  EXPECT_FALSE(Window->isVisible());
}

TEST_F(MainWindowObjectsTimeLine, ShiftF11FocusesTheSelectedObjectAndShowsTheWindow) {
  PCamera *Camera = NewCamera();
  ASSERT_TRUE(Form_Main->SelectItemNode(Camera));
  QAction *Select = Form_Main->Action("Action_TimeLine_Selecte");
  ASSERT_NE(nullptr, Select);
  EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_F11), Select->shortcut());
  Select->trigger();
  EXPECT_TRUE(Form_ObjectsTimeLine->isVisible());
  EXPECT_EQ(Camera, Form_ObjectsTimeLine->SelectionInfo.Object());
  EXPECT_EQ(Camera, Form_ObjectsTimeLine->NodeObject(
                        Form_ObjectsTimeLine->VirtualDrawTree_TimeLine_Objects->currentIndex()));
}

// Each way the window can be asked for, on a window as the program makes it (not yet wired to the
// main window; one for each way), shows a wired window: its New Track makes the track in the
// scene, recorded on the shared history, instead of failing its check of the scene.
TEST_F(MainWindowObjectsTimeLine, EveryWayOfShowingTheWindowGivesTheWiredWindow) {
  const auto MenuItem = [] {
    Form_Main->findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_TimeLine"))->trigger();
  };
  const struct {
    const char *Name;
    std::function<void()> Show;
  } Ways[] = {
      {"Window > Time Line", MenuItem},
      {"F11",
       [] {
         Form_Main->show();
         QApplication::setActiveWindow(Form_Main);
         QTest::keyClick(Form_Main, Qt::Key_F11);
       }},
      {"the tool button",
       [] { Form_Main->findChild<QToolButton *>(QStringLiteral("ToolButton_TimeLine"))->click(); }},
      {"Shift+F11 from the main time line",
       [] { Form_Main->Action("Action_TimeLine_Selecte")->trigger(); }},
      {"restored when minimised",
       [MenuItem] {
         Form_ObjectsTimeLine->showMinimized();
         MenuItem();
       }},
  };
  // The shell's window stays: the factories' track dialogs are its dialogs.
  struct TRestore {
    TForm_ObjectsTimeLine *Saved = Form_ObjectsTimeLine;
    ~TRestore() { Form_ObjectsTimeLine = Saved; }
  };
  for (const auto &Way : Ways) {
    SCOPED_TRACE(Way.Name);
    const auto Fresh = std::make_unique<TForm_ObjectsTimeLine>();
    const TRestore Restore;
    Form_ObjectsTimeLine = Fresh.get();
    PCamera *Camera = NewCamera();
    Form_Main->RefreshSceneTree();
    ASSERT_TRUE(Form_Main->SelectItemNode(Camera));
    Form_Main->UndoRedoManager.Clear();
    Way.Show();
    QApplication::processEvents();
    TForm_ObjectsTimeLine *Window = Form_ObjectsTimeLine;
    EXPECT_TRUE(Window->isVisible());
    EXPECT_FALSE(Window->isMinimized());
    ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_Objects);
    Window->VirtualDrawTree_TimeLine_Objects->setCurrentIndex(
        Form_Main->FindItemNode(Window->VirtualDrawTree_TimeLine_Objects, Camera));
    ASSERT_EQ(Camera, Window->SelectionInfo.Object());
    QAction *Item = Window->MenuItem_TimeLine_Tracks->addAction(QStringLiteral("&roll"));
    EXPECT_NO_THROW(Window->MenuItem_TimeLine_NewTrackItemClick(Item));
    EXPECT_NE(nullptr, Camera->RollAngle().Track());
    EXPECT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
    Window->hide();
    Clean();
  }
}

// An edit recorded by the window is undone through the window's own Undo action, which runs the
// main window's handler on the one shared history, and the rows of both windows follow.
TEST_F(MainWindowObjectsTimeLine, UndoOfTheWindowRunsTheSharedHistory) {
  PCamera *Camera = NewCamera();
  Form_Main->UndoRedoManager.Clear();
  TForm_ObjectsTimeLine *Window = Form_Main->ObjectsTimeLine();
  Form_Main->TimeLineObjectsTree();
  ASSERT_TRUE(Form_Main->SelectItemNode(Camera));
  Form_Main->Action("Action_TimeLine_Selecte")->trigger();
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  Camera->RollAngle().SetTrack(Track);
  Track->SetSequence(new PFloatSequence());
  Track->Interface().InitSequence(0);
  Window->InsertTrack(Track, Camera, false);
  Window->SelectionInfo.SetTrackIndex(0);
  ASSERT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
  QAction *Undo = Window->findChild<QAction *>(QStringLiteral("Action_Undo"));
  Undo->setEnabled(true);
  Undo->trigger();
  EXPECT_EQ(0, Form_Main->UndoRedoManager.UndoCount());
  EXPECT_EQ(nullptr, Camera->RollAngle().Track());
  // The window's row let go of the track that went.
  EXPECT_EQ(-1, Window->SelectionInfo.TrackIndex());
  Form_Main->UndoRedoManager.Clear();
}

// The window's tree walks the scene tree's model: the main window's FindItemNode gives the same
// node for both trees, the row stands at its height for the object's tracks and follows a
// refresh, and the scene's row stays open.
TEST_F(MainWindowObjectsTimeLine, TreeShowsTheSceneTreesNodesAtTheirHeights) {
  PCamera *Camera = NewCamera();
  TForm_ObjectsTimeLine *Window = Form_Main->ObjectsTimeLine();
  TRVLObjectsTimeLineTree *Tree = Form_Main->TimeLineObjectsTree();
  ASSERT_NE(nullptr, Tree);
  const QModelIndex Node = Form_Main->FindItemNode(Tree, Camera);
  ASSERT_TRUE(Node.isValid());
  EXPECT_EQ(Form_Main->FindItemNode(Form_Main->VirtualDrawTree_Main, Camera), Node);
  EXPECT_FALSE(Tree->visualRect(Node).isEmpty());
  EXPECT_EQ(18, Tree->NodeHeight(Node));
  auto *Track =
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  Camera->RollAngle().SetTrack(Track);
  Track->SetSequence(new PFloatSequence());
  Track->Interface().InitSequence(0);
  Track->Sequence()->Interface()->SetExpanded(true);
  Window->RefreshObjectNode(Camera);
  EXPECT_EQ(18 + 73, Tree->NodeHeight(Node));
  const QModelIndex Root = Form_Main->FindItemNode(Tree, Form_Main->Scene());
  Tree->collapse(Root);
  EXPECT_TRUE(Tree->isExpanded(Root));
  Track->Interface().DetachFromParent();
  delete Track;
  Window->RefreshObjectNode(Camera);
  EXPECT_EQ(18, Tree->NodeHeight(Node));
}

} // namespace
} // namespace RVL
