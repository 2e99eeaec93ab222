/*
 * Drives the time line's mouse rules with made-up presses, moves and releases and checks what they
 * do to the selection, the keys, the status text and the undo history. The fixture joins a real
 * scene, window, dialogs and undo manager, but answers hit tests itself, so no window has to be
 * shown. Events go through Rules, which points either to the main window's interaction or to the
 * one inside the objects window's mouse object; MainLayout must match it, since the hit test
 * depends on it. A final test on its own checks the picture shown during a drag, both its pixels
 * and how it blends over the viewport.
 */
#include "Tavrel_Time_Line_Objects/RVLTimeLineInteraction.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineMouse.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

// A function's static, so one info serves all the tests and outlasts the scene each of them
// creates.
const PSceneInterfaceInfo &InteractionSceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

const PObjectInterfaceInfo &InteractionCameraInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.Caption = "Camera";
    Init.DefaultName = "Camera";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// The objects window's columns in this tree: objects [0, 150), captions [150, 250), keys from
// 250; frame f lies at 250 + 20 + 7 f. Object A's node lies above object B's.
constexpr int KeysLeft = 250;
// For example X(30) = 250 + 20 + 210 = 480. Negative frames are allowed and give places left of
// frame 0: X(-2) = 256 is still in the keys area, X(-9) = 207 is not.
int X(int Frame) { return KeysLeft + 20 + 7 * Frame; }

// Two cameras with float tracks on location x (row 0), location y (row 1, a track without
// keys) and roll (row 2), edited through the real float track and key dialogs, in the objects
// window with its real move operations and undo history.
class TimeLineInteraction : public testing::Test {
protected:
  // The order matters: the track info takes raw pointers to the two dialogs, the cameras need the
  // track info and the scene, the mouse object needs the finished window, and the main interaction
  // needs the mouse object. TearDown takes the last ones apart in reverse.
  void SetUp() override {
    AnimationTest::RegisterTrackFactories();
    TrackDialog = std::make_unique<TRVLFloatTrackDialog>();
    KeyDialog = std::make_unique<TRVLFloatKeyDialog>();
    TrackInfo = std::make_unique<PTrackInterfaceInfo>(
        PTrackInterfaceInfoInitStruct{0, TrackDialog.get(), KeyDialog.get(), nullptr});
    Scene = std::make_unique<PScene>(InteractionSceneInfo());
    // The valid frames are therefore 0 to 99, which is what the drag tests and the clamping of the
    // frame on edition count on.
    Scene->SetFrameCount(100);
    A = AddCamera("Camera_A");
    B = AddCamera("Camera_B");
    Window = std::make_unique<TForm_ObjectsTimeLine>();
    Window->UndoRedoManager = &Manager;
    Window->Clipboard = &Clipboard;
    Window->TimeLineRows = &Rows;
    Window->OnGetScene = [this] { return Scene.get(); };
    Window->OnGetFrameOnEdition = [this] { return FrameOnEdition; };
    auto *Root = new QStandardItem(QStringLiteral("Scene"));
    Root->setData(Pointer(Scene.get()), TRVLSceneTreeModel::InterfaceRole);
    // The model's rows are added A first, then B, and NodeTop and Hit assume the same order. The
    // casts give both list elements one type.
    for (PObject *Object : {static_cast<PObject *>(A), static_cast<PObject *>(B)}) {
      auto *Item = new QStandardItem(QString::fromStdString(Object->Interface().Caption()));
      Item->setData(Pointer(Object), TRVLSceneTreeModel::InterfaceRole);
      Root->appendRow(Item);
    }
    Model.appendRow(Root);
    auto *Tree = new TRVLObjectsTimeLineTree;
    Tree->setModel(&Model);
    Window->SetObjectsTree(Tree);
    // Searches the scene's direct children for the node of the object; an object without a node
    // gives an invalid index.
    Window->OnFindItemNode = [this](PObject *O) {
      const QModelIndex RootIndex = Model.index(0, 0);
      for (int Row = 0; Row < Model.rowCount(RootIndex); ++Row)
        if (Window->NodeObject(Model.index(Row, 0, RootIndex)) == O)
          return Model.index(Row, 0, RootIndex);
      return QModelIndex();
    };
    Window->ResetTree();
    Mouse = std::make_unique<TRVLObjectsTimeLineMouse>(*Window);
    Mouse->OnHitTest = [this](const TRVLTimeLinePoint &P) { return Hit(P); };
    // Stands in for the host and clamps to the scene's frames, so with 100 frames a request for
    // -10 gives 0 and one for 150 gives 99.
    Mouse->OnSetFrameOnEdition = [this](int Frame) {
      FrameOnEdition = std::max(0, std::min(Frame, Scene->FrameCount() - 1));
    };
    Mouse->OnSuspendActions = [this](bool S) { Suspensions.push_back(S); };
    // Counts the requests for a drag picture and draws nothing, so a test can check that a drag of
    // several moves asks once.
    Mouse->OnCreateDragPicture = [this] { ++PicturesMade; };
    Main = std::make_unique<TRVLTimeLineInteraction>(*Mouse, TRVLTimeLineInteraction::wkMain);
    Rules = Main.get();
  }
  // Each object goes before what it refers to: the main interaction before the mouse object, and
  // that before the window. The undo history is cleared while the scene its commands work on still
  // exists, and the layer is taken off A before it is destroyed. The dialogs and the track info
  // are members that outlive this call, and so the scene's tracks.
  void TearDown() override {
    Main.reset();
    Mouse.reset();
    Manager.Clear();
    A->SetLayer(nullptr);
    Layer.reset();
    Window.reset();
    Scene.reset();
  }
  // The pointer is converted to PInterface before it becomes void, because a void pointer may only
  // be turned back into the type it was made from. With base classes involved the addresses can
  // differ.
  static QVariant Pointer(PObject *Object) {
    return QVariant::fromValue(
        static_cast<void *>(static_cast<PObject::PInterface *>(&Object->Interface())));
  }
  PCamera *AddCamera(const std::string &Name) {
    auto Camera = std::make_unique<PCamera>(InteractionCameraInfo());
    Camera->SetName(Name);
    // Inserting at the child count appends the camera. It is released from the unique_ptr only
    // after the insertion, so an exception before that point still frees it.
    Camera->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
    PCamera *Made = Camera.release();
    std::vector<PParameter *> Parameters;
    Made->Interface().GetParameters(Parameters);
    // Location x and y are taken by their place in the parameter list, so a change of that order
    // would animate other parameters and shift the rows the tests name.
    Animate(*static_cast<PFloatParameter *>(Parameters[2]), {{0, 0.0}, {50, 5.0}});
    Animate(*static_cast<PFloatParameter *>(Parameters[3]), {}, false);
    // Each value is the frame divided by ten. The tests of the status text compute the value they
    // expect from the frame in this way.
    Animate(Made->RollAngle(), {{10, 1.0}, {20, 2.0}, {30, 3.0}, {40, 4.0}});
    return Made;
  }
  // Gives the parameter a track, with a linear key for each entry of Keys. Without a sequence the
  // track stays bare, Keys is ignored and the result is null.
  PFloatSequence *Animate(PFloatParameter &P, const std::map<int, double> &Keys,
                          bool WithSequence = true) {
    auto *Track = new PFloatTrack(*TrackInfo);
    if (!WithSequence) {
      P.SetTrack(Track);
      return nullptr;
    }
    return AnimationTest::AnimateKeys(P, Track, Keys, PFloatKey::ikLinear);
  }
  // The tracks in the order of the rows, read afresh on each call, so that a test sees what a drag
  // or an undo has just changed.
  std::vector<PTrack *> Tracks(PObject *Object) {
    std::vector<PTrack *> Result;
    Window->GetObjectTracks(*Object, Result);
    return Result;
  }
  // Null for a track without a sequence, such as row 1 at the start. Frames dereferences the
  // result, so it may be used only on rows that have a sequence.
  PSequence *Sequence(PObject *Object, int Row) { return Tracks(Object)[Row]->Sequence(); }
  std::set<int> Frames(PObject *Object, int Row) {
    std::vector<int> Keys;
    Sequence(Object, Row)->GetKeys(Keys);
    return std::set<int>(Keys.begin(), Keys.end());
  }
  // Computed on each call because expanding a sequence makes its node higher and moves the node
  // below it.
  int NodeHeight(PObject *Object) { return Rows.NodeHeight(Tracks(Object)); }
  int NodeTop(PObject *Object) { return Object == A ? 0 : NodeHeight(A); }
  // The middle of the row in the node of the object.
  int Y(PObject *Object, int Row) {
    // The offset of 9 stays within the row's own 18 pixels, so the point does not slip into the
    // graph that an expanded sequence shows underneath.
    return NodeTop(Object) + Rows.TrackRowTop(Tracks(Object), Row) + 9;
  }
  // Object A alone in the main window's layout (captions then keys); both nodes in the objects
  // window's.
  TRVLTimeLineHit Hit(const TRVLTimeLinePoint &P) {
    // The keys area is filled in even for a miss; the other fields keep their defaults when the
    // point is on no node.
    TRVLTimeLineHit Result;
    Result.KeysLeft = KeysLeft;
    Result.KeysWidth = 700;
    const int HeightA = NodeHeight(A);
    PObject *Object = nullptr;
    if (P.Y >= 0 && P.Y < HeightA)
      Object = A;
    else if (!MainLayout && P.Y >= HeightA && P.Y < HeightA + NodeHeight(B))
      Object = B;
    // The keys area ends before x = 950. X(97) = 949 is the last frame position inside it, and a
    // point further right is on no node.
    if (Object == nullptr || P.X < 0 || P.X >= KeysLeft + 700)
      return Result;
    Result.Node = true;
    Result.Object = Object;
    Result.NodeTop = NodeTop(Object);
    // The main layout has no objects column, so all that lies left of 250 counts as captions. A
    // point at x = 100 is thus on the captions there but on the object in the objects window,
    // while x = 200 is on the captions in both.
    if (P.X >= KeysLeft)
      Result.Role = crKeys;
    else if (MainLayout || P.X >= 150)
      Result.Role = crCaptions;
    else
      Result.Role = crObjects;
    Result.OnLabel = P.X < 60;
    return Result;
  }
  TRVLTimeLineSelection &Selection() { return Mouse->Selection(); }
  // Both are switched together: Rules must be the interaction whose layout Hit describes. Call it
  // before the first event.
  void UseObjectsWindow() {
    MainLayout = false;
    Rules = &Mouse->Interaction;
  }
  void SelectA() { Window->SelectionInfo.SetObject(A); }
  // Button is the button that caused the event, and Held is what is still down after it. A left
  // press therefore has both set to left, a move has only Held, and the release of the last button
  // has Held empty.
  TRVLTimeLineMouse At(int XPos, int YPos, int Button = tbNone, int Held = tbNone) {
    TRVLTimeLineMouse M;
    M.Point = {XPos, YPos};
    M.Button = Button;
    M.Held = Held;
    return M;
  }
  void Press(int XPos, int YPos, bool Shift = false, bool Ctrl = false, bool Alt = false) {
    TRVLTimeLineMouse M = At(XPos, YPos, tbLeft, tbLeft);
    M.Shift = Shift;
    M.Ctrl = Ctrl;
    M.Alt = Alt;
    Rules->MouseDown(M);
  }
  void Move(int XPos, int YPos) { Rules->MouseMove(At(XPos, YPos, tbNone, tbLeft)); }
  void Release(int XPos, int YPos) { Rules->MouseUp(At(XPos, YPos, tbLeft, tbNone)); }
  // A whole drag of what the press at (x0, y0) selects.
  void Drag(int X0, int Y0, int X1, int Y1) {
    // The first move, 10 pixels to the right in the same row, starts the drag; the second takes it
    // to the target, so the drop is judged there and not at the press.
    Press(X0, Y0);
    Move(X0 + 10, Y0);
    Move(X1, Y1);
    Release(X1, Y1);
  }
  std::string Status() { return Window->StatusPanelText(2).toStdString(); }
  // The undo text of the last command, without the manager's "Undo ".
  std::string LastUndo() {
    // A description without the expected prefix gives an empty string, so a comparison with a
    // command's text fails clearly instead of matching a cut-off text.
    const std::string Text = Manager.GetDescription(0);
    return Text.rfind("Undo ", 0) == 0 ? Text.substr(5) : std::string();
  }
  std::string Caption(PObject *Object, int Row) {
    return Tracks(Object)[Row]->Interface().Parent()->Interface().Caption();
  }

  std::unique_ptr<TRVLFloatTrackDialog> TrackDialog;
  std::unique_ptr<TRVLFloatKeyDialog> KeyDialog;
  std::unique_ptr<PTrackInterfaceInfo> TrackInfo;
  std::unique_ptr<PScene> Scene;
  PCamera *A = nullptr;
  PCamera *B = nullptr;
  TRVLUndoRedoManager Manager;
  PObjectClipboard Clipboard;
  QStandardItemModel Model;
  TRVLTimeLineRows Rows;
  std::unique_ptr<TForm_ObjectsTimeLine> Window;
  std::unique_ptr<TRVLObjectsTimeLineMouse> Mouse;
  std::unique_ptr<TRVLTimeLineInteraction> Main;
  // Owns nothing: it points to Main or to the interaction inside Mouse, both of which TearDown
  // destroys.
  TRVLTimeLineInteraction *Rules = nullptr;
  bool MainLayout = true;
  int FrameOnEdition = 0;
  int PicturesMade = 0;
  // One entry for each call, true for suspending and false for resuming, so a test can check that
  // the two are paired.
  std::vector<bool> Suspensions;
  // Destroyed in TearDown: a layer's destructor may throw.
  std::unique_ptr<PLayer> Layer = std::make_unique<PLayer>();
};

// ---- Presses.

TEST_F(TimeLineInteraction, KeyPressesFollowTheKeyRulesAndTheReleaseFinishesThem) {
  // A press on one of several selected keys must leave them all selected, because it may be the
  // start of a drag of all of them. Narrowing to one key, or taking one out with Ctrl, therefore
  // waits for the release, which is why the table has separate results for press and release.
  struct TCase {
    const char *Name;
    std::set<int> Before;
    int Focused;
    int Frame;
    bool Shift, Ctrl;
    std::set<int> AfterPress;
    int FocusAfterPress;
    std::set<int> AfterRelease;
  };
  const TCase Cases[] = {
      {"plain on an unselected key", {10, 30}, 30, 20, false, false, {20}, 20, {20}},
      {"shift ranges from the lowest selected key",
       {30},
       30,
       10,
       true,
       false,
       {10, 20, 30},
       10,
       {10, 20, 30}},
      {"shift ranges up to the key", {20, 30}, 30, 40, true, false, {20, 30, 40}, 40, {20, 30, 40}},
      {"shift anchors low, not at the focus",
       {10, 40},
       40,
       20,
       true,
       false,
       {10, 20},
       20,
       {10, 20}},
      {"shift on a selected key focuses it", {10, 30}, 10, 30, true, false, {10, 30}, 30, {10, 30}},
      {"shift with nothing selected", {}, -1, 30, true, false, {30}, 30, {30}},
      {"ctrl on a selected key unselects on release",
       {10, 30},
       10,
       30,
       false,
       true,
       {10, 30},
       30,
       {10}},
      {"plain on one of several keeps it alone on release",
       {10, 30},
       10,
       30,
       false,
       false,
       {10, 30},
       30,
       {30}},
      {"plain on the only selected key", {30}, 30, 30, false, false, {30}, 30, {30}},
      {"ctrl adds an unselected key", {10}, 10, 20, false, true, {10, 20}, 20, {10, 20}},
  };
  SelectA();
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Selection().SetTrackIndex(2);
    Selection().SetSequenceIndex(2);
    Selection().ClearSelectedKeys();
    // SelectKey with true adds to the selection and moves the focus to the key. The focused key is
    // selected again last, since otherwise the highest frame would keep the focus: for {10, 30}
    // with focus 10 the calls are 10, 30, 10.
    for (const int Frame : Case.Before)
      Selection().SelectKey(Frame, true);
    if (Case.Focused >= 0)
      Selection().SelectKey(Case.Focused, true);
    Press(X(Case.Frame), Y(A, 2), Case.Shift, Case.Ctrl);
    EXPECT_EQ(Case.AfterPress, Selection().SelectedKeys());
    EXPECT_EQ(Case.FocusAfterPress, Selection().FocusedKey());
    EXPECT_EQ(Case.FocusAfterPress, Window->SelectedFrame);
    // The status shows the pressed key only while it is the one selected key.
    EXPECT_EQ(Case.AfterPress.size() == 1
                  ? " (F: " + std::to_string(Case.FocusAfterPress) +
                        ", V: " + std::to_string(Case.FocusAfterPress / 10) + ")"
                  : std::string(),
              Status());
    Release(X(Case.Frame), Y(A, 2));
    EXPECT_EQ(Case.AfterRelease, Selection().SelectedKeys());
    EXPECT_EQ("", Status());
    // A mark left over here would change the selection at the release of some later press.
    EXPECT_EQ(-1, Rules->PendingUnselectKey());
    EXPECT_FALSE(Rules->PendingSingleSelect());
  }
}

TEST_F(TimeLineInteraction, PressesSelectTracksSequencesAndFrames) {
  SelectA();
  // The captions select the track alone.
  Press(100, Y(A, 2));
  EXPECT_EQ(2, Selection().TrackIndex());
  EXPECT_EQ(-1, Selection().SequenceIndex());
  EXPECT_TRUE(Rules->DragPermission());
  Release(100, Y(A, 2));
  // A free frame of a sequence selects the sequence and the frame, no key.
  Press(X(13), Y(A, 2));
  EXPECT_EQ(2, Selection().SequenceIndex());
  EXPECT_EQ(0, Selection().SelectedKeyCount());
  EXPECT_EQ(13, Window->SelectedFrame);
  Release(X(13), Y(A, 2));
  // Up to 10 pixels left of frame 0 is still frame 0 (truncation toward zero); halves go up.
  EXPECT_EQ(0, Rules->FrameAt(X(0) - 10, KeysLeft));
  EXPECT_EQ(-1, Rules->FrameAt(X(0) - 11, KeysLeft));
  EXPECT_EQ(0, Rules->FrameAt(X(0) + 3, KeysLeft));
  EXPECT_EQ(1, Rules->FrameAt(X(0) + 4, KeysLeft));
  // Right of the expand button but left of frame 0 hits the key at 0.
  Press(X(0) - 1, Y(A, 0));
  EXPECT_EQ(0, Selection().TrackIndex());
  EXPECT_EQ((std::set<int>{0}), Selection().SelectedKeys());
  Release(X(0) - 1, Y(A, 0));
  // A track without a sequence is selected alone.
  Press(X(5), Y(A, 1));
  EXPECT_EQ(1, Selection().TrackIndex());
  EXPECT_EQ(-1, Selection().SequenceIndex());
  Release(X(5), Y(A, 1));
  // Below the last row: no track and no frame.
  Press(X(5), NodeHeight(A) + 5);
  // The point is below object A's node, where the main layout has nothing, so both the track and
  // the frame left from the presses before must be reset to -1.
  EXPECT_EQ(-1, Selection().TrackIndex());
  EXPECT_EQ(-1, Window->SelectedFrame);
  Release(X(5), NodeHeight(A) + 5);
  // A right press allows no drag; Alt on a key moves the frame on edition there.
  Rules->MouseDown(At(X(20), Y(A, 2), tbRight, tbRight));
  EXPECT_FALSE(Rules->DragPermission());
  Rules->MouseUp(At(X(20), Y(A, 2), tbRight, tbNone));
  Press(X(30), Y(A, 2), false, false, true);
  EXPECT_EQ(30, FrameOnEdition);
  Release(X(30), Y(A, 2));
}

TEST_F(TimeLineInteraction, TheExpandButtonTogglesOnlyOnTheRowItself) {
  SelectA();
  PSequence *Roll = Sequence(A, 2);
  // Taken before the row expands and still valid afterwards, because the graph opens below the
  // row's top and moves only what lies further down.
  const int RowTop = Rows.TrackRowTop(Tracks(A), 2);
  Press(KeysLeft + 5, RowTop + 4);
  EXPECT_TRUE(Roll->Interface()->Expanded());
  EXPECT_EQ(2, Selection().SequenceIndex());
  Release(KeysLeft + 5, RowTop + 4);
  // Inside the button margin but 19 pixels or more below the row's top: the graph, no toggle.
  Press(KeysLeft + 5, RowTop + 30);
  EXPECT_TRUE(Roll->Interface()->Expanded());
  EXPECT_EQ(2, Selection().SequenceIndex());
  EXPECT_EQ(0, Selection().SelectedKeyCount());
  Release(KeysLeft + 5, RowTop + 30);
  // A track without a sequence is only selected.
  const int Row1 = Rows.TrackRowTop(Tracks(A), 1);
  Press(KeysLeft + 5, Row1 + 4);
  EXPECT_EQ(1, Selection().TrackIndex());
  Release(KeysLeft + 5, Row1 + 4);
}

// ---- Drags of keys and sequences between rows.

TEST_F(TimeLineInteraction, DragOverDecidesByFrameRowAndTargetKeys) {
  // The drop is judged by the offset between the pointer's frame and the focused key, applied to
  // all selected keys. With {10, 20} focused on 20, frame 25 gives {15, 25}, which are free, but
  // frame 30 gives {20, 30}, and 30 holds a key that is not moving. With {10, 40} focused on 10,
  // frame 70 would put the second key at 100, past the last frame 99.
  struct TCase {
    const char *Name;
    std::set<int> Keys;
    int Focused;
    int Frame;
    int Row;
    bool Accepted;
  };
  const TCase Cases[] = {
      {"free frame of the own track", {20}, 20, 25, 2, true},
      {"another key's frame", {20}, 20, 30, 2, false},
      {"its own frame", {20}, 20, 20, 2, false},
      {"left of frame 0", {20}, 20, -2, 2, false},
      {"at the frame count", {20}, 20, 100, 2, false},
      {"another track's free frame", {20}, 20, 20, 0, true},
      {"another track's key", {20}, 20, 50, 0, false},
      {"a track without a sequence", {20}, 20, 20, 1, false},
      {"several keys by a free offset", {10, 20}, 20, 25, 2, true},
      {"several keys onto an unselected key", {10, 20}, 20, 30, 2, false},
      {"several keys past the last frame", {10, 40}, 10, 70, 2, false},
      {"several keys onto another track", {10, 20}, 20, 30, 0, true},
  };
  SelectA();
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Selection().SetTrackIndex(2);
    Selection().SetSequenceIndex(2);
    Selection().ClearSelectedKeys();
    for (const int Frame : Case.Keys)
      Selection().SelectKey(Frame, true);
    Selection().SelectKey(Case.Focused, true);
    // Asks directly, without a press or a move, so the answer depends on the selection set up
    // above and on the point alone.
    EXPECT_EQ(Case.Accepted, Rules->DragOver({X(Case.Frame), Y(A, Case.Row)}));
    // The frame shown as selected follows the pointer even where the drop is refused, as long as
    // it is a frame of the scene.
    if (Case.Frame >= 0 && Case.Frame < 100) {
      EXPECT_EQ(Case.Frame, Window->SelectedFrame);
    }
  }
  // The status during a one-key drag names the key and where it would go.
  Selection().SelectKey(20, false);
  Rules->DragOver({X(25), Y(A, 2)});
  EXPECT_EQ(" (F: 20, V: 2) -> (F: 25, V: 2)", Status());
  EXPECT_EQ(QStringLiteral("drop frame= 25"), Window->Label15->text());
  // Below the rows: refused, the start text alone.
  EXPECT_FALSE(Rules->DragOver({X(25), NodeHeight(A) + 5}));
  EXPECT_EQ(" (F: 20, V: 2)", Status());
  // DragOver was called without a drag that a release would end, so the picture has to be removed
  // by hand.
  Mouse->DestroyDragPicture();
}

TEST_F(TimeLineInteraction, DroppedKeysMoveAsOneUndoableCommandAndStaySelected) {
  SelectA();
  // Three keys with the focus on 20, dropped at 25.
  Press(X(10), Y(A, 2));
  Release(X(10), Y(A, 2));
  Press(X(30), Y(A, 2), true);
  Release(X(30), Y(A, 2));
  Press(X(20), Y(A, 2));
  EXPECT_TRUE(Rules->PendingSingleSelect());
  Move(X(22), Y(A, 2));
  EXPECT_TRUE(Rules->Dragging());
  // The start of the drag must drop the pending single selection, or the release would leave one
  // key selected instead of the three moved ones.
  EXPECT_FALSE(Rules->PendingSingleSelect());
  Move(X(25), Y(A, 2));
  EXPECT_EQ(1, PicturesMade);
  Release(X(25), Y(A, 2));
  EXPECT_FALSE(Mouse->HasDragPicture());
  EXPECT_EQ((std::set<int>{15, 25, 35, 40}), Frames(A, 2));
  EXPECT_EQ((std::set<int>{15, 25, 35}), Selection().SelectedKeys());
  EXPECT_EQ(25, Selection().FocusedKey());
  EXPECT_EQ("Move keys  on track roll of object Camera_A", LastUndo());
  Manager.Undo(1);
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  // One key to another track of the same object.
  Drag(X(40), Y(A, 2), X(7), Y(A, 0));
  EXPECT_EQ((std::set<int>{0, 7, 50}), Frames(A, 0));
  EXPECT_EQ((std::set<int>{10, 20, 30}), Frames(A, 2));
  EXPECT_EQ(0, Selection().TrackIndex());
  EXPECT_EQ((std::set<int>{7}), Selection().SelectedKeys());
  EXPECT_EQ("Move key  from track roll of object Camera_A to track " + Caption(A, 0) +
                " of the same object ",
            LastUndo());
  Manager.Undo(1);
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  // Over its own frame the drag is refused, and a drop there records nothing.
  const int Count = Manager.UndoCount();
  Press(X(20), Y(A, 2));
  Move(X(24), Y(A, 2));
  // Back at the starting frame there is nothing to move, and the earlier accepted position at 24
  // must not count any more. The direct call to DragDrop below checks that a drop refuses by
  // itself, without relying on the drag having been refused first.
  Move(X(20), Y(A, 2));
  EXPECT_FALSE(Rules->LastDragAccepted());
  Release(X(20), Y(A, 2));
  Selection().SelectKey(20, false);
  Rules->DragDrop({X(20), Y(A, 2)});
  EXPECT_EQ(20, Window->SelectedFrame);
  EXPECT_EQ(Count, Manager.UndoCount());
}

TEST_F(TimeLineInteraction, SequencesGoOnlyToFreeTracks) {
  SelectA();
  // Select roll's sequence with no key.
  Press(X(13), Y(A, 2));
  Release(X(13), Y(A, 2));
  ASSERT_EQ(2, Selection().SequenceIndex());
  // Row 0 has a sequence of its own and refuses another, row 1 has a track without one and
  // accepts. The sequence's own row is accepted as well.
  EXPECT_FALSE(Rules->DragOver({X(13), Y(A, 0)}));
  EXPECT_TRUE(Rules->DragOver({X(13), Y(A, 2)}));
  EXPECT_TRUE(Rules->DragOver({X(13), Y(A, 1)}));
  Mouse->DestroyDragPicture();
  // The pointer is kept to show that the move and its undo hand over the same sequence object and
  // do not make a copy.
  PSequence *Roll = Sequence(A, 2);
  Drag(X(13), Y(A, 2), X(13), Y(A, 1));
  EXPECT_EQ(Roll, Tracks(A)[1]->Sequence());
  EXPECT_EQ(nullptr, Tracks(A)[2]->Sequence());
  EXPECT_EQ(0u, LastUndo().find("Move sequence of "));
  Manager.Undo(1);
  EXPECT_EQ(Roll, Tracks(A)[2]->Sequence());
}

TEST_F(TimeLineInteraction, ObjectsWindowDragsKeysSequencesAndTracksToOtherObjects) {
  UseObjectsWindow();
  // A key of B's roll, pressed with A selected, switches to B and selects that key alone.
  SelectA();
  Press(X(30), Y(B, 2));
  EXPECT_EQ(B, Selection().Object());
  EXPECT_EQ((std::set<int>{30}), Selection().SelectedKeys());
  // The key goes from 30 in B to 33 in A, so the drop has to change the object, the track and the
  // frame at once, and the selection has to follow to A.
  Move(X(31), Y(B, 2));
  Move(X(33), Y(A, 2));
  Release(X(33), Y(A, 2));
  EXPECT_EQ((std::set<int>{10, 20, 30, 33, 40}), Frames(A, 2));
  EXPECT_EQ(A, Selection().Object());
  EXPECT_EQ((std::set<int>{33}), Selection().SelectedKeys());
  EXPECT_EQ("Move key  from track roll of object Camera_B to track roll of the object Camera_A",
            LastUndo());
  // A sequence is dropped over the captions column of the target row.
  Press(X(15), Y(A, 0));
  Release(X(15), Y(A, 0));
  // Row 1 of B is free for a sequence, yet the keys area refuses it here; the same row accepts it
  // at x = 200, over the captions.
  EXPECT_FALSE(Rules->DragOver({X(15), Y(B, 1)}));
  EXPECT_TRUE(Rules->DragOver({200, Y(B, 1)}));
  Mouse->DestroyDragPicture();
  PSequence *Location = Sequence(A, 0);
  Drag(X(15), Y(A, 0), 200, Y(B, 1));
  EXPECT_EQ(Location, Tracks(B)[1]->Sequence());
  Manager.Undo(1);
  EXPECT_EQ(Location, Tracks(A)[0]->Sequence());
  // A track goes only where the other object has a free parameter of its caption.
  Press(200, Y(A, 1));
  Release(200, Y(A, 1));
  ASSERT_EQ(1, Selection().TrackIndex());
  // Both cameras have a track on location y, so B has no free parameter of that caption and
  // refuses. Over A itself the drag is accepted.
  EXPECT_FALSE(Rules->DragOver({200, Y(B, 1)}));
  EXPECT_TRUE(Rules->DragOver({200, Y(A, 0)}));
  // An object's label selects the object alone.
  Press(20, Y(B, 0));
  EXPECT_EQ(B, Selection().Object());
  EXPECT_EQ(-1, Selection().TrackIndex());
  EXPECT_TRUE(Window->SelectionInfo.ObjectCaptionHit);
  Release(20, Y(B, 0));
}

TEST_F(TimeLineInteraction, TheObjectsWindowsDoubleClickRenamesOrEditsWhatWasPressed) {
  UseObjectsWindow();
  std::vector<std::string> Ran;
  Mouse->OnRenameObject = [&Ran] { Ran.push_back("rename"); };
  Mouse->OnEditKey = [&Ran] { Ran.push_back("key"); };
  Mouse->OnEditKeys = [&Ran] { Ran.push_back("keys"); };
  // The members X and Y hide the functions of the same names only inside the struct, so the table
  // below can still call X and Y to compute its points.
  struct TCase {
    const char *Name;
    int X, Y;
    bool Shift;
    const char *Runs;
  };
  const TCase Cases[] = {
      {"an object's label", 20, Y(B, 0), false, "rename"},
      {"beside the label", 100, Y(B, 0), false, ""},
      {"a track's caption", 200, Y(B, 2), false, ""},
      {"one key", X(10), Y(B, 2), false, "key"},
      {"two keys", X(30), Y(B, 2), true, "keys"},
  };
  // The cases share one selection and must run in this order: the Shift press at 30 in the last
  // one extends from key 10, left selected by the case before, and so takes in 10, 20 and 30.
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Ran.clear();
    Press(Case.X, Case.Y, Case.Shift);
    Release(Case.X, Case.Y);
    Mouse->VirtualDrawTree_TimeLine_ObjectsDblClick();
    // An empty name in the table means that none of the three callbacks may run.
    EXPECT_EQ(std::string(Case.Runs), Ran.empty() ? std::string() : Ran.front());
  }
}

TEST_F(TimeLineInteraction, ALockedObjectsKeysAreSelectedButNeverDragged) {
  // The lock works through the layer the object is on. Selecting must still be possible, but the
  // move that would otherwise start a drag may neither start one nor change a key.
  Layer->SetLocked(true);
  A->SetLayer(Layer.get());
  SelectA();
  Press(X(20), Y(A, 2));
  EXPECT_EQ((std::set<int>{20}), Selection().SelectedKeys());
  EXPECT_FALSE(Rules->DragAllowed());
  Move(X(25), Y(A, 2));
  EXPECT_FALSE(Rules->Dragging());
  Release(X(25), Y(A, 2));
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  EXPECT_EQ(0, Manager.UndoCount());
}

// ---- How drags end.

TEST_F(TimeLineInteraction, EscAndASecondButtonCancelADrag) {
  SelectA();
  Press(X(20), Y(A, 2));
  Move(X(25), Y(A, 2));
  // The place must be one that accepts the drop. Otherwise the missing undo command below would
  // prove nothing about the cancelling.
  ASSERT_TRUE(Rules->LastDragAccepted());
  EXPECT_TRUE(Rules->CancelDrag());
  Release(X(25), Y(A, 2));
  EXPECT_FALSE(Mouse->HasDragPicture());
  EXPECT_EQ(0, Manager.UndoCount());
  Press(X(20), Y(A, 2));
  Move(X(25), Y(A, 2));
  // The right button goes down while the left is held, and then the two are released one after the
  // other. The left release, which would normally drop the keys, must find the drag already ended.
  Rules->MouseDown(At(X(25), Y(A, 2), tbRight, tbLeft | tbRight));
  Rules->MouseUp(At(X(25), Y(A, 2), tbLeft, tbRight));
  Rules->MouseUp(At(X(25), Y(A, 2), tbRight, tbNone));
  EXPECT_EQ(0, Manager.UndoCount());
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
}

TEST_F(TimeLineInteraction, ALostReleaseEndsTheDragWhereItWasAndTheNextDragWorks) {
  SelectA();
  Press(X(20), Y(A, 2));
  Move(X(25), Y(A, 2));
  // The grab went to a menu: the release never comes.
  Rules->LostRelease();
  EXPECT_FALSE(Rules->Dragging());
  EXPECT_FALSE(Mouse->HasDragPicture());
  EXPECT_EQ((std::set<int>{10, 25, 30, 40}), Frames(A, 2));
  EXPECT_EQ(1, Manager.UndoCount());
  Drag(X(25), Y(A, 2), X(27), Y(A, 2));
  EXPECT_EQ((std::set<int>{10, 27, 30, 40}), Frames(A, 2));
  // Two undos, one for the move from 20 to 25 and one for the move from 25 to 27. They also empty
  // the undo list for the count checked at the end.
  Manager.Undo(1);
  Manager.Undo(1);
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  // Lost over a refused place: nothing moves.
  Press(X(20), Y(A, 2));
  Move(X(30), Y(A, 2));
  Rules->LostRelease();
  EXPECT_EQ(0, Manager.UndoCount());
}

// ---- The graph edit through the track's dialog.

TEST_F(TimeLineInteraction, AGraphEditIsCommittedCancelledAndUndone) {
  SelectA();
  PSequence *Roll = Sequence(A, 2);
  Roll->Interface()->SetExpanded(true);
  // Where the dialog draws the key at 20 in roll's graph.
  const int GraphTop = Rows.TrackRowTop(Tracks(A), 2) + 18;
  int KeyY = -1;
  // Tries each pixel line of the graph, which starts 18 pixels below the row's top and is 73 high,
  // until the dialog reports the key at 20. The test thus does not depend on how the dialog scales
  // values. The rectangle starts at x = 270, where frame 0 lies.
  for (int Y0 = GraphTop; Y0 < GraphTop + 73 && KeyY < 0; ++Y0)
    if (TrackDialog->GetKeyOnPoint(Tracks(A)[2], QRect(KeysLeft + 20, GraphTop, 700, 73),
                                   QPoint(X(20), Y0), 100) == 20)
      KeyY = Y0;
  // An assertion that ends the test, because a press at -1 would be outside the node and make all
  // that follows meaningless.
  ASSERT_GE(KeyY, 0);
  Press(X(20), KeyY);
  EXPECT_TRUE(Selection().DialogSelectedKey());
  EXPECT_FALSE(Rules->DragPermission());
  // One pixel is too little to start the edit, so a click with a slightly moving hand does not
  // change the key.
  Move(X(20) + 1, KeyY);
  EXPECT_FALSE(TrackDialog->IsEditing());
  Move(X(23), KeyY);
  ASSERT_TRUE(TrackDialog->IsEditing());
  Move(X(23), KeyY);
  EXPECT_EQ((std::set<int>{23}), Selection().SelectedKeys());
  // Only the start of the text is compared: the frame is known, but the new value depends on how
  // the dialog turns the pointer's height into a value.
  EXPECT_EQ(0u, Status().find(" (F: 20, V: 2) -> (F: 23, V: "));
  // A right press cancels: the key is back with its value.
  Rules->MouseDown(At(X(23), KeyY, tbRight, tbLeft | tbRight));
  EXPECT_FALSE(TrackDialog->IsEditing());
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  EXPECT_DOUBLE_EQ(2.0, static_cast<PFloatKey *>(Roll->GetKey(20))->Value());
  // The button releases after the cancelled edit must not commit it either.
  Rules->MouseUp(At(X(23), KeyY, tbRight, tbLeft));
  Rules->MouseUp(At(X(23), KeyY, tbLeft, tbNone));
  EXPECT_EQ(0, Manager.UndoCount());
  // Committed on release: one command; its undo puts the key back.
  Press(X(20), KeyY);
  Move(X(23), KeyY);
  Move(X(23), KeyY);
  Release(X(23), KeyY);
  EXPECT_FALSE(TrackDialog->IsEditing());
  EXPECT_EQ((std::set<int>{10, 23, 30, 40}), Frames(A, 2));
  EXPECT_EQ((std::set<int>{23}), Selection().SelectedKeys());
  EXPECT_FALSE(Selection().DialogSelectedKey());
  EXPECT_EQ("", Status());
  ASSERT_EQ(1, Manager.UndoCount());
  Manager.Undo(1);
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  // A lost release commits as the release would.
  Press(X(20), KeyY);
  Move(X(23), KeyY);
  Move(X(24), KeyY);
  Rules->LostRelease();
  EXPECT_FALSE(TrackDialog->IsEditing());
  EXPECT_EQ(1, Manager.UndoCount());
}

// ---- Scanners.

TEST_F(TimeLineInteraction, TheFirstKeyScannerMovesOneKeyPastOthersAsOneCommand) {
  SelectA();
  Press(X(10), Y(A, 2));
  Release(X(10), Y(A, 2));
  // A scanner event carries an x but no hit result, so the left edge of the keys has to be set
  // beforehand for x to be turned into a frame.
  Rules->SetKeysLeft(KeysLeft);
  // Press and release without a change: nothing recorded, actions back.
  Rules->ScannerMouseDown(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft);
  Rules->ScannerMouseUp(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft, X(10));
  EXPECT_EQ(0, Manager.UndoCount());
  // One suspension and one resumption, in this order, even though nothing was changed in between.
  EXPECT_EQ((std::vector<bool>{true, false}), Suspensions);
  Rules->ScannerMouseDown(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft);
  Rules->ScannerMouseMove(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft, X(15));
  EXPECT_EQ((std::set<int>{15, 20, 30, 40}), Frames(A, 2));
  // Onto another key: stays.
  Rules->ScannerMouseMove(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft, X(20));
  EXPECT_EQ((std::set<int>{15, 20, 30, 40}), Frames(A, 2));
  // The moves act on the keys at once, and a single key may jump over another: 20 refused it, 22
  // is free beyond it. The selection follows the key.
  Rules->ScannerMouseMove(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft, X(22));
  EXPECT_EQ((std::set<int>{20, 22, 30, 40}), Frames(A, 2));
  EXPECT_EQ((std::set<int>{22}), Selection().SelectedKeys());
  // Left of frame 0 acts as frame 0.
  Rules->ScannerMouseMove(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft, X(-9));
  EXPECT_EQ((std::set<int>{0, 20, 30, 40}), Frames(A, 2));
  Rules->ScannerMouseUp(TRVLTimeLineInteraction::scFirstSelectedKey, tbLeft, X(-9));
  // The key went by way of 15 and 22 to 0, yet there is one command, and its undo leads straight
  // back to 10.
  ASSERT_EQ(1, Manager.UndoCount());
  EXPECT_EQ("Move key  on track roll of object Camera_A", LastUndo());
  Manager.Undo(1);
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
}

TEST_F(TimeLineInteraction, TheKeyScannersStretchAroundTheOtherEnd) {
  SelectA();
  Press(X(10), Y(A, 2));
  Release(X(10), Y(A, 2));
  Press(X(30), Y(A, 2), true);
  Release(X(30), Y(A, 2));
  Rules->SetKeysLeft(KeysLeft);
  const auto Last = TRVLTimeLineInteraction::scLastSelectedKey;
  struct TStep {
    int Frame;
    std::set<int> Keys;
  };
  // 40 is in the way beyond 30: at 50 the last key would land past it but 40 is kept free.
  const TStep Steps[] = {{34, {10, 22, 34, 40}}, {11, {10, 22, 34, 40}}, {12, {10, 11, 12, 40}}};
  Rules->ScannerMouseDown(Last, tbLeft);
  for (const TStep &Step : Steps) {
    SCOPED_TRACE(Step.Frame);
    Rules->ScannerMouseMove(Last, tbLeft, X(Step.Frame));
    EXPECT_EQ(Step.Keys, Frames(A, 2));
  }
  EXPECT_EQ(12, Selection().FocusedKey());
  Rules->ScannerMouseUp(Last, tbLeft, X(12));
  ASSERT_EQ(1, Manager.UndoCount());
  EXPECT_EQ("Expand/Contract keys  on track roll of object Camera_A", LastUndo());
  Manager.Undo(1);
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
  // Released where the dragged end began: nothing recorded.
  Selection().ClearSelectedKeys();
  // Selected anew, as the undo restores the keys and the selection should not depend on what it
  // leaves behind. Frame 30 comes last and so has the focus.
  for (const int Frame : {10, 20, 30})
    Selection().SelectKey(Frame, true);
  Rules->ScannerMouseDown(Last, tbLeft);
  Rules->ScannerMouseMove(Last, tbLeft, X(34));
  // Back at its starting frame the last key brings the middle one back to 20 too, so there is no
  // change left to record.
  Rules->ScannerMouseMove(Last, tbLeft, X(30));
  Rules->ScannerMouseUp(Last, tbLeft, X(30));
  EXPECT_EQ(0, Manager.UndoCount());
  EXPECT_EQ((std::set<int>{10, 20, 30, 40}), Frames(A, 2));
}

TEST_F(TimeLineInteraction, AStretchWhoseEveryPositionWasRefusedRecordsNothing) {
  SelectA();
  Selection().SetTrackIndex(2);
  Selection().SetSequenceIndex(2);
  for (const int Frame : {10, 20, 30})
    Selection().SelectKey(Frame, true);
  Rules->SetKeysLeft(KeysLeft);
  const auto First = TRVLTimeLineInteraction::scFirstSelectedKey;
  Rules->ScannerMouseDown(First, tbLeft);
  // Past the fixed end: refused.
  Rules->ScannerMouseMove(First, tbLeft, X(35));
  Rules->ScannerMouseUp(First, tbLeft, X(35));
  EXPECT_EQ(0, Manager.UndoCount());
  EXPECT_FALSE(Rules->HasPendingCommand());
  // The first-key bar finishes only on the left button; a lost release ends it too.
  Rules->ScannerMouseDown(First, tbLeft);
  Rules->ScannerMouseMove(First, tbLeft, X(14));
  // Releasing the right button must leave the stretch open. The lost release then finishes it:
  // with 30 fixed and 10 moved to 14, the middle key goes to 30 - 10 * 16 / 20 = 22, and the
  // actions are resumed.
  Rules->ScannerMouseUp(First, tbRight, X(14));
  EXPECT_TRUE(Rules->HasPendingCommand());
  Rules->LostRelease();
  EXPECT_FALSE(Rules->HasPendingCommand());
  EXPECT_FALSE(Rules->ScannerDragging());
  EXPECT_FALSE(Mouse->ActionsSuspended());
  EXPECT_EQ(1, Manager.UndoCount());
  EXPECT_EQ((std::set<int>{14, 22, 30, 40}), Frames(A, 2));
}

TEST_F(TimeLineInteraction, TheFrameOnEditionScannerScrubsAndSuspendsActions) {
  SelectA();
  Rules->SetKeysLeft(KeysLeft);
  const auto Scanner = TRVLTimeLineInteraction::scFrameOnEdition;
  Rules->ScannerMouseDown(Scanner, tbLeft);
  EXPECT_TRUE(Mouse->ActionsSuspended());
  Rules->ScannerMouseMove(Scanner, tbLeft, X(33));
  EXPECT_EQ(33, FrameOnEdition);
  Rules->ScannerMouseMove(Scanner, tbLeft, X(-40));
  EXPECT_EQ(0, FrameOnEdition);
  // A move with no button held must be ignored, so the frame stays at 0 and does not go to 50.
  Rules->ScannerMouseMove(Scanner, tbNone, X(50));
  EXPECT_EQ(0, FrameOnEdition);
  Rules->ScannerMouseUp(Scanner, tbLeft, X(50));
  EXPECT_FALSE(Mouse->ActionsSuspended());
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// ---- The drag picture.

TEST(TimeLineDragImage, CoversTheViewportLetsTheMouseThroughAndShowsKeysAtAlpha120) {
  // The factories must be registered before the track is created through them below.
  AnimationTest::RegisterTrackFactories();
  PFloatParameter Parameter("roll", PParameter::PInterface::pkShape);
  PFloatSequence *Sequence = AnimationTest::AnimateKeys(
      Parameter,
      static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack)),
      {{3, 3.0}, {10, 10.0}, {12, 12.0}});
  TRVLTimeLineRows Rows;
  const QColor Guide(160, 160, 164);
  // The key at 12 is in the sequence but not in this set, so it must be left out of the picture.
  const std::set<int> Dragged{3, 10};
  const QImage Picture =
      TForm_DragImage::KeysPicture(Rows, Sequence, 10, &Dragged, 300, 60, 17, Guide);
  EXPECT_EQ(QSize(300, 2 * (17 + 60 + 28)), Picture.size());
  // A guide through each dragged key from top to bottom, none through the key left behind.
  for (const int Y : {0, 40, Picture.height() - 1}) {
    // A guide lies 5 pixels right of the key's position at 7 pixels a frame: x = 26 for frame 3
    // and x = 75 for frame 10. The key left behind would have had its guide at 89.
    EXPECT_EQ(Guide.rgb(), Picture.pixel(3 * 7 + 5, Y));
    EXPECT_EQ(Guide.rgb(), Picture.pixel(10 * 7 + 5, Y));
    EXPECT_EQ(QColor(Qt::white).rgb(), Picture.pixel(12 * 7 + 5, Y));
  }
  // The dragged keys' glyphs stand on the row at 60 + 7.
  const QImage &Glyph = TRVLTimeLineRows::KeyGlyph(true);
  // The row starts at 60 + 7 = 67 and the glyph is centred in its 18 pixels. Its left edge is at x
  // = 24, two pixels left of the guide, so the pixel compared is the glyph's own.
  const int GlyphTop = 67 + (18 - Glyph.height()) / 2;
  EXPECT_EQ(Glyph.pixel(0, Glyph.height() / 2),
            Picture.pixel(3 * 7 + 3, GlyphTop + Glyph.height() / 2));

  QWidget Viewport;
  Viewport.resize(400, 200);
  Viewport.setAutoFillBackground(true);
  QPalette Palette;
  Palette.setColor(QPalette::Window, QColor(0, 0, 255));
  Viewport.setPalette(Palette);
  // The viewport is the parent and deletes the image, so no delete is needed here.
  auto *Image = new TForm_DragImage(&Viewport);
  EXPECT_EQ(QStringLiteral("Form_DragImage"), Image->objectName());
  EXPECT_EQ(Viewport.rect(), Image->geometry());
  EXPECT_TRUE(Image->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(Qt::NoFocus, Image->focusPolicy());
  Image->SetPicture(Picture);
  Image->MoveImage(QPoint(20, -60));
  // The viewport itself is not shown, so plain visibility would be false. Asking relative to the
  // viewport tells whether the image would appear along with it.
  EXPECT_TRUE(Image->isVisibleTo(&Viewport));
  const QImage Shot = Viewport.grab().toImage();
  // White is see-through; the guide is blended at 120 of 255 over what lies below.
  EXPECT_EQ(QColor(0, 0, 255).rgb(), Shot.pixel(20 + 12 * 7 + 5, 50));
  const QColor Blended = Shot.pixelColor(20 + 10 * 7 + 5, 50);
  // Red is 160 * 120 / 255 = 75 over a background without red. Blue is 77 from the guide plus 135
  // from the background, 212 in all. The tolerance of 2 allows for rounding in the blending.
  EXPECT_NEAR(160 * 120 / 255, Blended.red(), 2);
  EXPECT_NEAR(164 * 120 / 255 + 255 * 135 / 255, Blended.blue(), 2);
}

} // namespace
} // namespace RVL
