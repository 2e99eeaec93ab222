// The main window's time line under the mouse: key drags driven by presses and held-button moves
// on the tree, drags whose release never comes, and the scanners with the actions kept from
// running while one is pressed. Under an X server, the window shown on a scene file: what the
// mouse did survives saving and reading the file again.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLMainTimeLineMouse.h"
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace RVL {
namespace {

// Drives the time line by sending mouse, focus and window events to widgets of the shared
// Form_Main, then reads back key frames, selection, status text and undo descriptions. SetUp
// empties the scene, puts in a camera with known keys and clears the undo history; TearDown
// empties it again, because the window outlives the tests. Points are computed from a frame and a
// row, so a drag reads as "from frame 20 to frame 25". The second fixture reuses these helpers on
// a camera loaded from a file, in a window that is really shown.
constexpr std::uint32_t MouseCameraId = 0x30390000;

// Built on the first call rather than at program start. It is complete before the track info that
// takes its address, so it is also destroyed after that info.
TRVLFloatKeyDialog &MouseKeyDialog() {
  static TRVLFloatKeyDialog Dialog;
  return Dialog;
}

const PTrackInterfaceInfo &MouseTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, &MouseKeyDialog(), nullptr});
  return Info;
}

// A camera whose fov (row 0) and roll (row 1) are animated, selected, with the panel shown.
class MainWindowTimeLineMouse : public ::testing::Test {
protected:
  // The order matters: the shell has to exist before Reset touches Form_Main, the keys have to be
  // in place before the rows are rebuilt from them, and Mouse is fetched last. The drags rely on
  // row 0 holding a key at 5 and row 1 keys at 10, 20 and 30.
  void SetUp() override {
    TestSupport::Shell();
    Reset();
    Form_Main->CreateObject(MouseCameraId, Form_Main->Scene());
    PObject::PInterface &Scene = Form_Main->Scene()->Interface();
    // The object just created is the scene's last child, which is how the test gets its pointer.
    Camera = static_cast<PCamera *>(Scene.Children(Scene.ChildCount() - 1));
    // Other tests of the shared window may leave the current layer locked.
    if ((CameraLayer = Camera->Layer()) != nullptr) {
      // Saved before unlocking, so that TearDown can put the layer back as it was found.
      LayerWasLocked = CameraLayer->Locked();
      CameraLayer->SetLocked(false);
    }
    Animate(Camera->Fovx(), {{5, 40.0}});
    Animate(Camera->RollAngle(), {{10, 1.0}, {20, 2.0}, {30, 3.0}});
    Form_Main->SelectItemNode(Camera);
    Form_Main->RebuildTimeLineRows();
    if (Form_Main->Panel_ObjectTracksBackground->isHidden())
      Form_Main->MenuItem_MainMenu_ObjectTracksClick();
    // The undo history starts here: the camera's creation is not part of it.
    Form_Main->UndoRedoManager.Clear();
    Mouse = TRVLMainTimeLineMouse::Of(*Form_Main);
    ASSERT_NE(nullptr, Mouse);
  }
  // Camera points to a deleted object once Reset has run, so nothing after it may use Camera. The
  // layer is not a scene child removed by that loop, and its lock is restored last.
  void TearDown() override {
    Reset();
    // The presses focused the time line; the shared window's edit actions follow the focus.
    Form_Main->VirtualDrawTree_Main->setFocus();
    if (CameraLayer != nullptr)
      CameraLayer->SetLocked(LayerWasLocked);
  }
  // Brings the shared window to an empty scene of 101 frames with frame 0 on edition. The
  // selection is dropped before the objects go, and the history is cleared after the deletions so
  // that commands they leave behind go too. Run from both SetUp and TearDown, it has to work on a
  // scene that is already empty.
  static void Reset() {
    Form_Main->SelectionInfo.SetObject(nullptr);
    Form_Main->RebuildTimeLineRows();
    Form_Main->SetSelectedFrame(-1);
    // Takes the first child until none is left. The loop ends because each pass removes one; a
    // deletion that is refused, as on a locked layer, would keep it running.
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
  static void Animate(PFloatParameter &Parameter, const std::map<int, double> &Keys) {
    AnimationTest::AnimateKeys(Parameter, new PFloatTrack(MouseTrackInfo()), Keys);
  }
  static TRVLTimeLineTree *Tree() { return Form_Main->VirtualDrawTree_TimeLine; }
  static QWidget *Viewport() { return Tree()->viewport(); }
  // The point of frame f on a row, in the viewport.
  static QPoint At(int Frame, int Row) {
    // A frame is 7 pixels wide and a row 18 high, with 9 reaching the row's middle. With nothing
    // scrolled vertically, frame 20 of row 1 lies 140 pixels right of frame zero at y = 18 + 9 =
    // 27. Scrolling moves the rows up, hence the negative offset.
    return QPoint(Tree()->ColumnLeft(1) + Form_Main->TimeLineRows.FFrameZeroX + 7 * Frame,
                  -Tree()->VerticalOffset() + 18 * Row + 9);
  }
  // In a Qt move event no button changes state, so the button is NoButton while the held set
  // carries the left one. sendEvent delivers at once: the handlers have finished when this
  // returns, and the caller can check the result on its next line.
  static void MoveHeld(QWidget *Widget, const QPoint &Point) {
    QMouseEvent Move(QEvent::MouseMove, QPointF(Point), QPointF(Widget->mapToGlobal(Point)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget, &Move);
  }
  // Reads the camera anew on each call, so it sees the state after a drop or an undo. The set
  // makes the comparison independent of the order GetKeys gives. Roll must still have a track with
  // a sequence, as neither is checked for null.
  std::set<int> Roll() const {
    std::vector<int> Frames;
    Camera->RollAngle().Track()->Sequence()->GetKeys(Frames);
    return std::set<int>(Frames.begin(), Frames.end());
  }
  std::string Caption() const { return Camera->Interface().Caption(); }
  // Press the key at frame From of roll, drag it to To, the release left to the caller.
  static void Send(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held,
                   const QPoint &Point) {
    QMouseEvent Event(Type, QPointF(Point), QPointF(Viewport()->mapToGlobal(Point)), Button, Held,
                      Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &Event);
  }
  // Works on the roll row, row 1. The small move of 12 pixels, under two frames, comes before the
  // jump to the target, so the drag is under way when the target frame is reached.
  void BeginDrag(int From, int To) {
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At(From, 1));
    MoveHeld(Viewport(), At(From, 1) + QPoint(12, 0));
    MoveHeld(Viewport(), At(To, 1));
  }
  // Goes through the window's action, so an undo also shows that the action is enabled and not
  // held back after the drag.
  void Undo() { Form_Main->Action("Action_Undo")->trigger(); }

  PCamera *Camera = nullptr;
  PLayer *CameraLayer = nullptr;
  bool LayerWasLocked = false;
  TRVLMainTimeLineMouse *Mouse = nullptr;
};

TEST_F(MainWindowTimeLineMouse, AKeyDraggedOnTheTreeMovesAsOneUndoableCommand) {
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(20, 1));
  EXPECT_EQ((std::set<int>{20}), [] {
    std::set<int> Keys;
    Form_Main->SelectionInfo.GetSelectedKeys(Keys);
    return Keys;
  }());
  // Panel 4 shows the pressed key while the button is held.
  EXPECT_EQ(QStringLiteral(" (F: 20, V: 2)"), Mouse->StatusPanel()->text());
  // Up to here the button is only pressed: the text names the key at 20. The moves that follow add
  // the target frame, with the value 2 unchanged.
  MoveHeld(Viewport(), At(20, 1) + QPoint(12, 0));
  MoveHeld(Viewport(), At(25, 1));
  ASSERT_NE(nullptr, Mouse->DragImage());
  EXPECT_TRUE(Mouse->DragImage()->isVisibleTo(Viewport()));
  EXPECT_EQ(Viewport()->rect(), Mouse->DragImage()->geometry());
  EXPECT_EQ(QStringLiteral(" (F: 20, V: 2) -> (F: 25, V: 2)"), Mouse->StatusPanel()->text());
  EXPECT_EQ(QStringLiteral("drop frame= 25"), Mouse->DropLabel()->text());
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(25, 1));
  EXPECT_EQ(nullptr, Mouse->DragImage());
  EXPECT_EQ(QString(), Mouse->StatusPanel()->text());
  // Just the dragged key changes place: 20 becomes 25, while 10 and 30 stay.
  EXPECT_EQ((std::set<int>{10, 25, 30}), Roll());
  EXPECT_EQ("Undo Move key  on track roll of object " + Caption(),
            Form_Main->UndoRedoManager.GetDescription(0));
  EXPECT_EQ(25, Form_Main->SelectionInfo.FocusedKey());
  Undo();
  EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
  // Onto the fov row: another track of the same object.
  BeginDrag(30, 7);
  // The held moves stayed on row 1, so the release point alone brings in row 0. The key at 30
  // leaves roll, and the selection follows it to track 0.
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(7, 0));
  EXPECT_EQ((std::set<int>{10, 20}), Roll());
  EXPECT_EQ(0, Form_Main->SelectionInfo.TrackIndex());
  // One undo brings the key back to roll, so the move between tracks counts as a single command.
  Undo();
  EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
}

TEST_F(MainWindowTimeLineMouse, AltEnterAndTheHeaderMoveTheFrameOnEdition) {
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::AltModifier, At(20, 1));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::AltModifier, At(20, 1));
  EXPECT_EQ(20, Form_Main->FrameOnEdition());
  // A plain click selects the key at 30 but leaves frame 20 on edition. Enter then takes the frame
  // from that key.
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, At(30, 1));
  EXPECT_EQ(20, Form_Main->FrameOnEdition());
  QTest::keyClick(Tree(), Qt::Key_Return);
  EXPECT_EQ(30, Form_Main->FrameOnEdition());
  // The ruler: a click moves the frame on edition only with Alt, a double click always.
  QTest::mouseClick(Tree()->Header(), Qt::LeftButton, Qt::NoModifier, QPoint(At(12, 0).x(), 5));
  EXPECT_EQ(30, Form_Main->FrameOnEdition());
  QTest::mouseClick(Tree()->Header(), Qt::LeftButton, Qt::AltModifier, QPoint(At(12, 0).x(), 5));
  EXPECT_EQ(12, Form_Main->FrameOnEdition());
  QTest::mouseDClick(Tree()->Header(), Qt::LeftButton, Qt::NoModifier, QPoint(At(44, 0).x(), 5));
  EXPECT_EQ(44, Form_Main->FrameOnEdition());
}

TEST_F(MainWindowTimeLineMouse, ADragWhoseReleaseNeverComesEndsWhereItWas) {
  // What the tree and the window hear when the grab or the keyboard goes elsewhere mid-drag.
  struct TCase {
    const char *Name;
    std::function<void()> TakeRelease;
    bool SelectionKept;
  };
  const TCase Cases[] = {
      {"a menu popped up",
       [] {
         QFocusEvent Out(QEvent::FocusOut, Qt::PopupFocusReason);
         QApplication::sendEvent(Tree(), &Out);
       },
       true},
      {"a modal dialog took the keyboard",
       [] {
         QFocusEvent Out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(Tree(), &Out);
       },
       false},
      {"another window became active",
       [] {
         QEvent Deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(Form_Main, &Deactivate);
       },
       true},
      {"a modal window opened over this one, the focus left where it was",
       [] {
         QEvent Blocked(QEvent::WindowBlocked);
         QApplication::sendEvent(Form_Main, &Blocked);
       },
       true},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The drag stops over frame 24 without a release, so the key has to be found at 24 after the
    // interruption, not back at 20.
    BeginDrag(20, 24);
    ASSERT_TRUE(Mouse->Interaction.Dragging());
    Case.TakeRelease();
    EXPECT_FALSE(Mouse->Interaction.Dragging());
    EXPECT_EQ(nullptr, Mouse->DragImage());
    EXPECT_EQ(QString(), Mouse->StatusPanel()->text());
    EXPECT_EQ((std::set<int>{10, 24, 30}), Roll());
    EXPECT_EQ(Case.SelectionKept ? 1 : -1, Form_Main->SelectionInfo.TrackIndex());
    // The next drag works from a clean start, and so does the undo.
    BeginDrag(24, 26);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(26, 1));
    EXPECT_EQ((std::set<int>{10, 26, 30}), Roll());
    // Two commands lie on the history: 20 to 24 from the interrupted drag and 24 to 26 from the
    // finished one. Undoing both restores 10, 20 and 30, the keys the next case starts from.
    Undo();
    Undo();
    EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
  }
  // A scanner drag cut off the same way pushes its command and gives the actions back.
  Form_Main->SelectionInfo.SetTrackIndex(1);
  Form_Main->SelectionInfo.SetSequenceIndex(1);
  Form_Main->SelectionInfo.SelectKey(10, false);
  // The scanners are brought to the new selection before the press, since the drag starts from the
  // place of the first-key scanner, here frame 10.
  Form_Main->UpdateSelectedKeysScanners();
  TRVLTimeLineScanner *First = Form_Main->RVLTimeLineScanner_FirstSelectedKey;
  QTest::mousePress(First, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  // The event needs the scanner's own coordinates, so frame 14 goes from the viewport to the
  // screen and from there to the scanner. Just x is taken from it; y stays at 3, inside the
  // scanner.
  MoveHeld(First, QPoint(First->mapFromGlobal(Viewport()->mapToGlobal(At(14, 0))).x(), 3));
  // A scanner moves the keys during the drag, before any release. What the interruption still has
  // to do is hand over the pending command.
  EXPECT_EQ((std::set<int>{14, 20, 30}), Roll());
  QEvent Deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(Form_Main, &Deactivate);
  EXPECT_FALSE(Mouse->ActionsSuspended());
  EXPECT_FALSE(Mouse->Interaction.HasPendingCommand());
  EXPECT_EQ("Undo Move key  on track roll of object " + Caption(),
            Form_Main->UndoRedoManager.GetDescription(0));
  Undo();
  EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
}

TEST_F(MainWindowTimeLineMouse, APressedScannerKeepsTheActionsFromRunningAndStretchesKeys) {
  TRVLTimeLineScanner *OnEdition = Form_Main->RVLTimeLineScanner_FrameOnEdition;
  // An action of the window's list that is always enabled.
  auto *Undo = new QAction(Form_Main->ActionList_Main);
  int Runs = 0;
  const QMetaObject::Connection Counting =
      QObject::connect(Undo, &QAction::triggered, [&Runs] { ++Runs; });
  QTest::mousePress(OnEdition, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(Mouse->ActionsSuspended());
  // Triggered with the scanner held, the action must not reach the counter; triggered again after
  // the release, it counts once.
  Undo->trigger();
  EXPECT_EQ(0, Runs);
  const QPoint Target = OnEdition->mapFromGlobal(Viewport()->mapToGlobal(At(33, 0)));
  MoveHeld(OnEdition, QPoint(Target.x(), 3));
  EXPECT_EQ(33, Form_Main->FrameOnEdition());
  QTest::mouseRelease(OnEdition, Qt::LeftButton, Qt::NoModifier, QPoint(Target.x(), 3));
  EXPECT_FALSE(Mouse->ActionsSuspended());
  Undo->trigger();
  EXPECT_EQ(1, Runs);
  // The connection writes to the local Runs, so it is cut before the test ends. The action is a
  // child of the shared window's list and would stay there for later tests unless deleted here.
  QObject::disconnect(Counting);
  delete Undo;

  // Keys 10, 20, 30 stretched by the last-key scanner to 40.
  Form_Main->SelectionInfo.SetTrackIndex(1);
  Form_Main->SelectionInfo.SetSequenceIndex(1);
  for (const int Frame : {10, 20, 30})
    Form_Main->SelectionInfo.SelectKey(Frame, true);
  Form_Main->UpdateSelectedKeysScanners();
  TRVLTimeLineScanner *Last = Form_Main->RVLTimeLineScanner_LastSelectedKey;
  // Depends on where the scanner stands at the moment of the call. It is therefore called after
  // the scanner has been placed and right before the move that uses the point.
  const auto ScannerPoint = [&](int Frame) {
    return QPoint(Last->mapFromGlobal(Viewport()->mapToGlobal(At(Frame, 0))).x(), 3);
  };
  QTest::mousePress(Last, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  const QPoint To40 = ScannerPoint(40);
  MoveHeld(Last, To40);
  // The first key stays fixed and the span grows from 20 to 30 frames, a factor of 1.5. The middle
  // key lands at 10 + 10 * 1.5 = 25 and the last at 40.
  EXPECT_EQ((std::set<int>{10, 25, 40}), Roll());
  QTest::mouseRelease(Last, Qt::LeftButton, Qt::NoModifier, To40);
  EXPECT_EQ("Undo Expand/Contract keys  on track roll of object " + Caption(),
            Form_Main->UndoRedoManager.GetDescription(0));
  // Taken with the stretch still on the history. The undo below lowers the count by one, so a
  // refused drag that records nothing must leave Count - 1.
  const int Count = Form_Main->UndoRedoManager.UndoCount();
  Form_Main->Action("Action_Undo")->trigger();
  EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
  // Every position refused (the dragged end would pass the fixed one), released off its start:
  // nothing is recorded.
  Form_Main->SelectionInfo.ClearSelectedKeys();
  for (const int Frame : {10, 20, 30})
    Form_Main->SelectionInfo.SelectKey(Frame, true);
  Form_Main->UpdateSelectedKeysScanners();
  QTest::mousePress(Last, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  // Frame 5 lies before the fixed first key at 10, so the last key cannot be put there.
  const QPoint To5 = ScannerPoint(5);
  MoveHeld(Last, To5);
  QTest::mouseRelease(Last, Qt::LeftButton, Qt::NoModifier, To5);
  EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
  EXPECT_EQ(Count - 1, Form_Main->UndoRedoManager.UndoCount());
}

// A camera stored by the kernel, its fov (row 0) keyed at 5 and its roll (row 1) at 10, 20 and 30,
// read by the shown main window under an X server (scripts/run-under-xvfb.sh).
class XvfbPlaybackTimeLineMouse : public MainWindowTimeLineMouse {
protected:
  void SetUp() override {
    // A skip leaves SetUp at once, but TearDown still runs. Camera is then null and PanelOpened
    // false, and TearDown goes by those two values.
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X server";
    TestSupport::Shell();
    Reset();
    ASSERT_TRUE(Folder.isValid());
    File = (Folder.path() + "/keyed camera.rvl").toStdString();
    {
      // The session lives just in this block, so the file is written and the session gone before
      // the window loads it.
      PSession Session;
      PModel *Made = PFactories::Factories().ModelFactories().Create(idCamera);
      Made->SetName("Keyed_Camera");
      Made->SetScene(Session.Scene());
      Session.Scene()->AddChild(Made);
      auto *Stored = static_cast<PCamera *>(Made);
      Store(Stored->Fovx(), {{5, 40.0}});
      Store(Stored->RollAngle(), {{10, 1.0}, {20, 2.0}, {30, 3.0}});
      SaveSceneFile(File, Session, PSceneFileWriteOptions());
    }
    Form_Main->setWindowState(Qt::WindowNoState);
    Form_Main->resize(1000, 800);
    Form_Main->show();
    // The tests depend on a window that is really on screen, so loading waits until it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Main, 30000));
    ASSERT_TRUE(Form_Main->LoadScene(File, false));
    // Gives the time line frames 0 to 100, which leaves room for the stretch to 40.
    Form_Main->RenderManager()->SetFrameCount(101);
    Camera = static_cast<PCamera *>(Form_Main->Scene()->Model("Keyed_Camera"));
    ASSERT_NE(nullptr, Camera);
    Form_Main->SelectItemNode(Camera);
    Form_Main->RebuildTimeLineRows();
    // The panel takes room from the views the other tests of the shown window look at.
    if ((PanelOpened = Form_Main->Panel_ObjectTracksBackground->isHidden()))
      Form_Main->MenuItem_MainMenu_ObjectTracksClick();
    Form_Main->UndoRedoManager.Clear();
    Mouse = TRVLMainTimeLineMouse::Of(*Form_Main);
    ASSERT_NE(nullptr, Mouse);
  }
  void TearDown() override {
    // Camera is set once the scene has been loaded. Without it, after a skip or an early failure,
    // there is no loaded camera to clean up and the shared cleanup is left out.
    if (Camera != nullptr)
      MainWindowTimeLineMouse::TearDown();
    if (PanelOpened)
      Form_Main->MenuItem_MainMenu_ObjectTracksClick();
  }
  // Takes the track from the kernel's factory instead of the fixture's own track info, so the
  // stored camera is built from kernel parts alone.
  static void Store(PFloatParameter &Parameter, const std::map<int, double> &Keys) {
    AnimationTest::AnimateKeys(
        Parameter,
        static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack)),
        Keys);
  }
  static std::set<int> FramesOf(const std::map<int, double> &Keys) {
    std::set<int> Frames;
    for (const auto &Key : Keys)
      Frames.insert(Key.first);
    return Frames;
  }
  // A parameter without a track or a sequence gives an empty map instead of a crash. The cast
  // holds for float parameters, whose keys are PFloatKey. Values are kept along with frames, so a
  // comparison also notices a key that moved but lost its value.
  static std::map<int, double> KeysOf(PFloatParameter &Parameter) {
    std::map<int, double> Keys;
    if (Parameter.Track() == nullptr || Parameter.Track()->Sequence() == nullptr)
      return Keys;
    std::vector<int> Frames;
    auto *Sequence = Parameter.Track()->Sequence();
    Sequence->GetKeys(Frames);
    for (const int Frame : Frames)
      Keys[Frame] = static_cast<PFloatKey *>(Sequence->GetKey(Frame))->Value();
    return Keys;
  }

  // QTemporaryDir removes the folder with the scene file when the fixture is destroyed.
  QTemporaryDir Folder;
  std::string File;
  bool PanelOpened = false;
};

TEST_F(XvfbPlaybackTimeLineMouse, AKeyMovedToAnotherTrackAndAStretchSurviveSavingAndReading) {
  // Roll's key at 30 dragged onto the fov row at frame 7, through the window's event routing.
  const QPoint From = At(30, 1);
  QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, From);
  MoveHeld(Viewport(), From + QPoint(12, 0));
  MoveHeld(Viewport(), At(7, 0));
  QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(7, 0));
  // The key joins the fov's own key at 5, and roll is left with two.
  EXPECT_EQ((std::set<int>{5, 7}), FramesOf(KeysOf(Camera->Fovx())));
  EXPECT_EQ((std::set<int>{10, 20}), FramesOf(KeysOf(Camera->RollAngle())));

  // Roll's keys stretched by the last-key scanner from 20 to 40.
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, At(10, 1));
  // Control adds the key at 20 to the one at 10, which gives the two scanners different ends to
  // stand on.
  QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, At(20, 1));
  Form_Main->UpdateSelectedKeysScanners();
  TRVLTimeLineScanner *Last = Form_Main->RVLTimeLineScanner_LastSelectedKey;
  ASSERT_TRUE(Last->isVisible());
  const QPoint To40(Last->mapFromGlobal(Viewport()->mapToGlobal(At(40, 1))).x(), 3);
  QTest::mousePress(Last, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  MoveHeld(Last, To40);
  QTest::mouseRelease(Last, Qt::LeftButton, Qt::NoModifier, To40);
  // With two keys there is none in between: 10 is the fixed end, 20 goes to 40, and both keep
  // their values.
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {40, 2.0}}), KeysOf(Camera->RollAngle()));
  // Taken before saving, to be compared with what is read back, including the value of the key
  // that came over from roll.
  const std::map<int, double> Fov = KeysOf(Camera->Fovx());
  EXPECT_EQ("Undo Expand/Contract keys  on track roll of object " + Caption(),
            Form_Main->UndoRedoManager.GetDescription(0));

  ASSERT_TRUE(Form_Main->SaveScene(File));
  PSceneFileRefusal Refusal;
  // Read into a session of its own, apart from the window, so the comparison is with the file's
  // content and not with objects still in memory.
  std::unique_ptr<PSession> Reopened = OpenSceneFile(File, PSceneFileReadOptions(), Refusal);
  ASSERT_NE(nullptr, Reopened);
  auto *Read = static_cast<PCamera *>(Reopened->Scene()->Model("Keyed_Camera"));
  ASSERT_NE(nullptr, Read);
  EXPECT_EQ(Fov, KeysOf(Read->Fovx()));
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {40, 2.0}}), KeysOf(Read->RollAngle()));
}

// A real menu, a modal dialog or another window takes the release mid-drag; the drag ends where it
// was, and the next drag and the undo shortcut work from a clean start.
TEST_F(XvfbPlaybackTimeLineMouse, AWindowTakingTheReleaseEndsTheDragWhereItWas) {
  struct TCase {
    const char *Name;
    std::function<void()> TakeRelease;
  };
  const TCase Cases[] = {
      {"a menu popped up",
       [] {
         QMenu Menu(Form_Main);
         Menu.addAction(QStringLiteral("Item"));
         bool Shown = false;
         // Queued before exec, because exec does not return while the menu is open; the timer then
         // fires inside the menu's own event loop. Closing the menu there is what lets exec
         // return.
         QTimer::singleShot(0, &Menu, [&Menu, &Shown] {
           Shown = QTest::qWaitForWindowExposed(&Menu, 30000);
           // The button comes up over the menu, not over the tree.
           QTest::mouseRelease(&Menu, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
           Menu.close();
         });
         Menu.exec(Viewport()->mapToGlobal(At(24, 1)));
         EXPECT_TRUE(Shown);
       }},
      {"a modal dialog opened",
       [] {
         QDialog Dialog(Form_Main);
         Dialog.resize(200, 100);
         bool Shown = false;
         // The same arrangement as for the menu: the dialog's loop runs the lambda, and reject
         // ends that loop.
         QTimer::singleShot(0, &Dialog, [&Dialog, &Shown] {
           Shown = QTest::qWaitForWindowExposed(&Dialog, 30000);
           QTest::mouseRelease(&Dialog, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
           Dialog.reject();
         });
         Dialog.exec();
         EXPECT_TRUE(Shown);
       }},
      {"another window took the focus",
       [] {
         QWidget Other;
         Other.setWindowTitle(QStringLiteral("Other"));
         Other.resize(200, 100);
         Other.show();
         EXPECT_TRUE(QTest::qWaitForWindowExposed(&Other, 30000));
         Other.activateWindow();
         // The main window loses its active state only once the other one gets it, so the wait
         // comes before the release.
         EXPECT_TRUE(QTest::qWaitForWindowActive(&Other, 30000));
         QTest::mouseRelease(&Other, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
       }},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Form_Main->activateWindow();
    // The main window has to be active before the drag, or another window could not take that
    // state from it in the middle.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Main, 30000));
    const QPoint From = At(20, 1);
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, From);
    MoveHeld(Viewport(), From + QPoint(12, 0));
    MoveHeld(Viewport(), At(24, 1));
    ASSERT_TRUE(Mouse->Interaction.Dragging());
    Case.TakeRelease();
    EXPECT_FALSE(Mouse->Interaction.Dragging());
    // The interrupted drag must have left its command on the history, not waiting for a release
    // that will not come.
    EXPECT_FALSE(Mouse->Interaction.HasPendingCommand());
    EXPECT_EQ(nullptr, Mouse->DragImage());
    EXPECT_EQ((std::set<int>{10, 24, 30}), Roll());

    Form_Main->activateWindow();
    // The window that took the release is gone, but the shortcut below needs the main window
    // active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Main, 30000));
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, At(24, 1));
    MoveHeld(Viewport(), At(24, 1) + QPoint(12, 0));
    MoveHeld(Viewport(), At(26, 1));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, At(26, 1));
    EXPECT_EQ((std::set<int>{10, 26, 30}), Roll());
    // Sent as a key press to the tree, so it also tests the shortcut's path. The first takes the
    // key from 26 back to 24, the second from 24 to 20, which shows that the interrupted drag was
    // a command of its own.
    QTest::keyClick(Tree(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ((std::set<int>{10, 24, 30}), Roll());
    QTest::keyClick(Tree(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ((std::set<int>{10, 20, 30}), Roll());
  }
}

} // namespace
} // namespace RVL
