// The objects time-line window under the mouse, on the shell's windows: a key dragged on its
// painted tree, an object dragged into a group on its first column, a drag whose release never
// comes, the double clicks and their dialogs, and a pressed scanner keeping the window's actions
// from running.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialogForm.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLObjectsTimeLineMouseWiring.h"
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

constexpr std::uint32_t WiringCameraId = 0x30390000;
constexpr std::uint32_t WiringSphereId = 0x30000000;
constexpr std::uint32_t WiringCsgId = 0x30210000;

TRVLFloatKeyDialog &WiringKeyDialog() {
  static TRVLFloatKeyDialog Dialog;
  return Dialog;
}

TRVLFloatKeysDialog &WiringKeysDialog() {
  static TRVLFloatKeysDialog Dialog;
  return Dialog;
}

const PTrackInterfaceInfo &WiringTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, &WiringKeyDialog(), &WiringKeysDialog()});
  return Info;
}

// The kind of a modal window the double clicks open.
std::string WiringModalKind(QDialog &Modal) {
  if (dynamic_cast<TForm_Rename *>(&Modal) != nullptr)
    return "rename";
  if (dynamic_cast<TRVLFloatKeyDialogForm *>(&Modal) != nullptr)
    return "key";
  if (dynamic_cast<TRVLFloatKeysDialogForm *>(&Modal) != nullptr)
    return "keys";
  return Modal.metaObject()->className();
}

class MainWindowObjectsTimeLineMouseWiring : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Clean();
    Window = Form_Main->ObjectsTimeLine();
    ASSERT_NE(nullptr, Form_Main->TimeLineObjectsTree());
    Wiring = TRVLObjectsTimeLineMouseWiring::Of(*Window);
    ASSERT_NE(nullptr, Wiring);
    Window->resize(900, 420);
    Window->show();
  }
  void TearDown() override {
    if (Window != nullptr)
      Window->hide();
    Clean();
    for (const auto &[Layer, Locked] : Layers)
      Layer->SetLocked(Locked);
    Form_Main->VirtualDrawTree_Main->setFocus();
  }
  static void Clean() {
    Form_Main->SelectionInfo.SetObject(nullptr);
    while (Form_Main->Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Form_Main->Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->RefreshSceneTree();
    Form_Main->RenderManager()->SetFrameOnEdition(0);
    Form_Main->RenderManager()->SetFrameCount(101);
    Form_Main->UndoRedoManager.Clear();
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
  }
  PObject *Make(std::uint32_t Id, PObject *Parent) {
    Form_Main->CreateObject(Id, Parent);
    PObject::PInterface &Owner = Parent->Interface();
    PObject *Made = Owner.Children(Owner.ChildCount() - 1);
    // Other tests of the shared window may leave the current layer locked.
    auto *Model = dynamic_cast<PModel *>(Made);
    if (PLayer *Layer = Model != nullptr ? Model->Layer() : nullptr;
        Layer != nullptr && !Layers.count(Layer)) {
      Layers[Layer] = Layer->Locked();
      Layer->SetLocked(false);
    }
    return Made;
  }
  static void Animate(PFloatParameter &Parameter, const std::map<int, double> &Keys) {
    AnimationTest::AnimateKeys(Parameter, new PFloatTrack(WiringTrackInfo()), Keys);
  }
  // A camera whose fov (row 0) and roll (row 1) are animated, shown in the tree.
  PCamera *AnimatedCamera() {
    auto *Camera = static_cast<PCamera *>(Make(WiringCameraId, Form_Main->Scene()));
    Animate(Camera->Fovx(), {{5, 40.0}});
    Animate(Camera->RollAngle(), {{10, 1.0}, {20, 2.0}, {30, 3.0}});
    Window->RefreshObjectNode(Camera);
    Form_Main->UndoRedoManager.Clear();
    return Camera;
  }
  TRVLObjectsTimeLineTree *Tree() const { return Window->VirtualDrawTree_TimeLine_Objects; }
  QWidget *Viewport() const { return Tree()->viewport(); }
  QModelIndex Node(PObject *Object) const { return Form_Main->FindItemNode(Tree(), Object); }
  // The point of frame f on a track row of the object's node, in the viewport.
  QPoint At(PObject *Object, int Frame, int Row) const {
    return QPoint(Tree()->ColumnLeft(2) + Form_Main->TimeLineRows.FFrameZeroX + 7 * Frame,
                  Tree()->visualRect(Node(Object)).top() + 18 * Row + 9);
  }
  // A point of the object's caption in the first column, at a height in its row.
  QPoint OnCaption(PObject *Object, int Y) const {
    return QPoint(Tree()->NodeContentLeft(Node(Object)) + 4,
                  Tree()->visualRect(Node(Object)).top() + Y);
  }
  void Send(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held,
            const QPoint &Point) const {
    QMouseEvent Event(Type, QPointF(Point), QPointF(Viewport()->mapToGlobal(Point)), Button, Held,
                      Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &Event);
  }
  void MoveHeld(const QPoint &Point) const {
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Point);
  }
  static std::set<int> Keys(PFloatParameter &Parameter) {
    std::vector<int> Frames;
    Parameter.Track()->Sequence()->GetKeys(Frames);
    return std::set<int>(Frames.begin(), Frames.end());
  }
  static std::string LastUndo() { return Form_Main->UndoRedoManager.GetDescription(0); }

  TForm_ObjectsTimeLine *Window = nullptr;
  TRVLObjectsTimeLineMouseWiring *Wiring = nullptr;
  std::map<PLayer *, bool> Layers;
};

TEST_F(MainWindowObjectsTimeLineMouseWiring, AKeyDraggedOnThePaintedTreeMovesAsOneUndoableCommand) {
  PCamera *Camera = AnimatedCamera();
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 20, 1));
  // The press focused the camera's node and picked the key.
  EXPECT_EQ(Node(Camera), QModelIndex(Tree()->currentIndex()));
  EXPECT_EQ(Camera, Window->SelectionInfo.Object());
  EXPECT_EQ(1, Window->SelectionInfo.TrackIndex());
  EXPECT_EQ(20, Window->SelectionInfo.FocusedKey());
  EXPECT_EQ(QStringLiteral(" (F: 20, V: 2)"), Window->StatusPanelText(2));
  MoveHeld(At(Camera, 20, 1) + QPoint(12, 0));
  MoveHeld(At(Camera, 25, 1));
  ASSERT_NE(nullptr, Wiring->DragImage());
  EXPECT_EQ(Viewport()->rect(), Wiring->DragImage()->geometry());
  EXPECT_TRUE(Wiring->Mouse.Interaction.LastDragAccepted());
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 25, 1));
  EXPECT_EQ(nullptr, Wiring->DragImage());
  EXPECT_EQ((std::set<int>{10, 25, 30}), Keys(Camera->RollAngle()));
  EXPECT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
  EXPECT_EQ("Undo Move key  on track roll of object " + Camera->Interface().Caption(), LastUndo());
  EXPECT_EQ(25, Window->SelectionInfo.FocusedKey());
  Form_Main->Action("Action_Undo")->trigger();
  EXPECT_EQ((std::set<int>{10, 20, 30}), Keys(Camera->RollAngle()));

  // Onto the fov row: the key changes tracks, still one step.
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 30, 1));
  MoveHeld(At(Camera, 30, 1) + QPoint(12, 0));
  MoveHeld(At(Camera, 12, 0));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 12, 0));
  EXPECT_EQ((std::set<int>{10, 20}), Keys(Camera->RollAngle()));
  EXPECT_EQ((std::set<int>{5, 12}), Keys(Camera->Fovx()));
  EXPECT_EQ(0, Window->SelectionInfo.TrackIndex());
  Form_Main->Action("Action_Undo")->trigger();
  EXPECT_EQ((std::set<int>{10, 20, 30}), Keys(Camera->RollAngle()));
  EXPECT_EQ((std::set<int>{5}), Keys(Camera->Fovx()));
}

TEST_F(MainWindowObjectsTimeLineMouseWiring, AnObjectDraggedOntoAGroupMovesIntoItAndBackOnUndo) {
  PObject *Group = Make(WiringCsgId, Form_Main->Scene());
  PObject *Sphere = Make(WiringSphereId, Form_Main->Scene());
  Form_Main->UndoRedoManager.Clear();
  ASSERT_TRUE(Node(Sphere).isValid());
  const QRect GroupRow = Tree()->visualRect(Node(Group));
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, OnCaption(Sphere, 9));
  EXPECT_EQ(Node(Sphere), QModelIndex(Tree()->currentIndex()));
  EXPECT_EQ(Sphere, Window->SelectionInfo.Object());
  MoveHeld(OnCaption(Sphere, 9) + QPoint(12, 0));
  // The sphere's first cell goes with the pointer, held where the press gripped it.
  const QRect SphereRow = Tree()->visualRect(Node(Sphere));
  const QPoint Grip = OnCaption(Sphere, 9) - QPoint(Tree()->ColumnLeft(0), SphereRow.top());
  ASSERT_NE(nullptr, Wiring->DragImage());
  EXPECT_EQ(QSize(Tree()->ColumnWidth(0), SphereRow.height()),
            Wiring->DragImage()->Picture().size());
  EXPECT_EQ(OnCaption(Sphere, 9) + QPoint(12, 0) - Grip, Wiring->DragImage()->ImagePos());
  // The top band of the group's row puts the sphere before it: a line over the row.
  MoveHeld(OnCaption(Group, 0));
  EXPECT_EQ(OnCaption(Group, 0) - Grip, Wiring->DragImage()->ImagePos());
  ASSERT_NE(nullptr, Wiring->DropMark());
  EXPECT_TRUE(Wiring->DropMark()->isVisibleTo(Viewport()));
  EXPECT_EQ(QRect(Tree()->ColumnLeft(0), GroupRow.top() - 2, Tree()->ColumnWidth(0), 4),
            Wiring->DropMark()->geometry());
  // Its middle puts the sphere into it: a frame around the group's first cell.
  MoveHeld(OnCaption(Group, GroupRow.height() / 2));
  EXPECT_TRUE(Wiring->Mouse.Interaction.LastDragAccepted());
  EXPECT_EQ(QRect(Tree()->ColumnLeft(0), GroupRow.top(), Tree()->ColumnWidth(0), GroupRow.height()),
            Wiring->DropMark()->geometry());
  // Onto itself the scene tree refuses, and the mark goes; off the first column it goes too.
  MoveHeld(OnCaption(Sphere, 9));
  EXPECT_FALSE(Wiring->Mouse.Interaction.LastDragAccepted());
  EXPECT_FALSE(Wiring->DropMark()->isVisibleTo(Viewport()));
  MoveHeld(OnCaption(Group, GroupRow.height() / 2));
  EXPECT_TRUE(Wiring->DropMark()->isVisibleTo(Viewport()));
  MoveHeld(QPoint(Tree()->ColumnLeft(2) + 30, GroupRow.center().y()));
  EXPECT_FALSE(Wiring->Mouse.Interaction.LastDragAccepted());
  EXPECT_FALSE(Wiring->DropMark()->isVisibleTo(Viewport()));
  EXPECT_EQ(QPoint(Tree()->ColumnLeft(2) + 30, GroupRow.center().y()) - Grip,
            Wiring->DragImage()->ImagePos());
  MoveHeld(OnCaption(Group, GroupRow.height() / 2));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier,
                      OnCaption(Group, GroupRow.height() / 2));
  EXPECT_FALSE(Wiring->DropMark()->isVisibleTo(Viewport()));
  EXPECT_EQ(nullptr, Wiring->DragImage());
  ASSERT_EQ(Group, Sphere->Interface().Parent());
  EXPECT_EQ(Sphere, Group->Interface().Children(0));
  // Both trees show the sphere in its new place, focused here.
  EXPECT_EQ(Node(Sphere), QModelIndex(Tree()->currentIndex()));
  EXPECT_TRUE(Tree()->isExpanded(Node(Group)));
  EXPECT_EQ(Sphere, Form_Main->NodeItem(Node(Sphere)));
  EXPECT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
  Form_Main->Action("Action_Undo")->trigger();
  EXPECT_EQ(Form_Main->Scene(), Sphere->Interface().Parent());
  EXPECT_EQ(0, Group->Interface().ChildCount());
  EXPECT_EQ(Sphere, Form_Main->NodeItem(Node(Sphere)));
}

TEST_F(MainWindowObjectsTimeLineMouseWiring, ADragWhoseReleaseNeverComesEndsWhereItWas) {
  PCamera *Camera = AnimatedCamera();
  const struct {
    const char *Name;
    std::function<void()> TakeRelease;
  } Cases[] = {
      {"another window took the keyboard",
       [this] {
         QFocusEvent Out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(Tree(), &Out);
       }},
      {"a modal window opened over this one",
       [this] {
         QEvent Blocked(QEvent::WindowBlocked);
         QApplication::sendEvent(Window, &Blocked);
       }},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 20, 1));
    MoveHeld(At(Camera, 20, 1) + QPoint(12, 0));
    MoveHeld(At(Camera, 25, 1));
    ASSERT_TRUE(Wiring->Mouse.Interaction.Dragging());
    Case.TakeRelease();
    EXPECT_FALSE(Wiring->Mouse.Interaction.Dragging());
    EXPECT_EQ(nullptr, Wiring->DragImage());
    EXPECT_EQ((std::set<int>{10, 25, 30}), Keys(Camera->RollAngle()));
    EXPECT_EQ(1, Form_Main->UndoRedoManager.UndoCount());
    // The next drag works, and so does the undo.
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 10, 1));
    MoveHeld(At(Camera, 10, 1) + QPoint(12, 0));
    MoveHeld(At(Camera, 15, 1));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 15, 1));
    EXPECT_EQ((std::set<int>{15, 25, 30}), Keys(Camera->RollAngle()));
    Form_Main->Action("Action_Undo")->trigger();
    Form_Main->Action("Action_Undo")->trigger();
    EXPECT_EQ((std::set<int>{10, 20, 30}), Keys(Camera->RollAngle()));
  }
  // Esc ends a drag without a drop.
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 20, 1));
  MoveHeld(At(Camera, 20, 1) + QPoint(12, 0));
  MoveHeld(At(Camera, 25, 1));
  QTest::keyClick(Tree(), Qt::Key_Escape);
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 25, 1));
  EXPECT_EQ((std::set<int>{10, 20, 30}), Keys(Camera->RollAngle()));
  EXPECT_EQ(0, Form_Main->UndoRedoManager.UndoCount());
}

// A double click renames an object hit on its caption and opens the key dialog of one selected key
// or the keys dialog of several; beside the caption it opens nothing.
TEST_F(MainWindowObjectsTimeLineMouseWiring, ADoubleClickOpensTheDialogOfWhatItHit) {
  PCamera *Camera = AnimatedCamera();
  const std::string Name = Camera->Interface().Caption();
  const QPoint Caption = OnCaption(Camera, 9);
  const QPoint Beside(Tree()->NodeContentLeft(Node(Camera)) +
                          Window->VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(Node(Camera), 0) + 4,
                      Caption.y());
  ASSERT_LT(Beside.x(), Tree()->ColumnLeft(1));
  const struct {
    const char *Name;
    QPoint Point;
    Qt::KeyboardModifiers Modifiers;
    std::string Expected;
  } Cases[] = {
      {"the object's caption", Caption, Qt::NoModifier, "rename"},
      {"beside the caption", Beside, Qt::NoModifier, ""},
      {"one key", At(Camera, 20, 1), Qt::NoModifier, "key"},
      // Shift on a selected key keeps the keys from 10 to 30 selected.
      {"several keys", At(Camera, 20, 1), Qt::ShiftModifier, "keys"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Rename acts only with the focus in the tree, which a closed modal window does not give back
    // on every platform; a window hidden while active is activated again only after another one.
    {
      QWidget Other;
      Other.resize(50, 50);
      Other.show();
      Other.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Other, 30000));
      Window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Window, 30000));
    }
    Tree()->setFocus();
    ASSERT_TRUE(Tree()->hasFocus());
    if (Case.Modifiers & Qt::ShiftModifier) {
      QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, At(Camera, 10, 1));
      QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, At(Camera, 30, 1));
      ASSERT_EQ(3, Window->SelectionInfo.SelectedKeyCount());
    }
    // Closed unanswered.
    std::string Opened;
    TestSupport::TModalAnswer Answer([&Opened](QDialog &Modal) {
      Opened = WiringModalKind(Modal);
      Modal.reject();
    });
    // What the window system sends for a double click: a click, then the second press as a
    // double click, then its release.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Case.Modifiers, Case.Point);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Case.Modifiers, Case.Point);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Case.Modifiers, Case.Point);
    QCoreApplication::processEvents();
    EXPECT_EQ(Case.Expected, Opened);
    EXPECT_FALSE(Wiring->Mouse.Interaction.Dragging());
  }
  // Every dialog was closed unanswered.
  EXPECT_EQ(Name, Camera->Interface().Caption());
  EXPECT_EQ((std::set<int>{10, 20, 30}), Keys(Camera->RollAngle()));
  EXPECT_EQ(0, Form_Main->UndoRedoManager.UndoCount());
}

TEST_F(MainWindowObjectsTimeLineMouseWiring, APressedScannerKeepsTheWindowsActionsFromRunning) {
  AnimatedCamera();
  TRVLTimeLineScanner *OnEdition = Window->RVLTimeLineScanner_FrameOnEdition;
  ASSERT_TRUE(OnEdition->isVisibleTo(Window));
  auto *Probe = new QAction(Window);
  int Runs = 0;
  QObject::connect(Probe, &QAction::triggered, [&Runs] { ++Runs; });
  QTest::mousePress(OnEdition, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(Wiring->Mouse.ActionsSuspended());
  Probe->trigger();
  Window->findChild<QAction *>(QStringLiteral("Action_Undo"))->trigger();
  EXPECT_EQ(0, Runs);
  // Released over frame 12 of the keys column: the frame on edition follows.
  const QPoint Frame12 = OnEdition->mapFromGlobal(Viewport()->mapToGlobal(
      QPoint(Tree()->ColumnLeft(2) + Form_Main->TimeLineRows.FFrameZeroX + 7 * 12, 40)));
  QMouseEvent Move(QEvent::MouseMove, QPointF(Frame12), QPointF(OnEdition->mapToGlobal(Frame12)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(OnEdition, &Move);
  QTest::mouseRelease(OnEdition, Qt::LeftButton, Qt::NoModifier, Frame12);
  EXPECT_FALSE(Wiring->Mouse.ActionsSuspended());
  EXPECT_EQ(12, Form_Main->FrameOnEdition());
  Probe->trigger();
  EXPECT_EQ(1, Runs);
  delete Probe;
}

// A time line destroyed while it is shown: its tree's last events (hide, focus out) come from the
// window's destructor, when the window is a time line no longer, and the mouse's wiring must run
// nothing on it then (the sanitizer stops the test where it would).
TEST_F(MainWindowObjectsTimeLineMouseWiring,
       ATimeLineDestroyedWhileShownRunsNothingOnItsLastEvents) {
  auto *Destroyed = new TForm_ObjectsTimeLine();
  Destroyed->SetObjectsTree(new TRVLObjectsTimeLineTree);
  auto *Its = new TRVLObjectsTimeLineMouseWiring(*Form_Main, *Destroyed);
  ASSERT_EQ(Its, TRVLObjectsTimeLineMouseWiring::Of(*Destroyed));
  Destroyed->show();
  Destroyed->activateWindow();
  Destroyed->VirtualDrawTree_TimeLine_Objects->setFocus();
  QApplication::processEvents();
  delete Destroyed;
}

} // namespace
} // namespace RVL
