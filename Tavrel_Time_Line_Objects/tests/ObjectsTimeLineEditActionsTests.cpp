// The objects time-line window's edit actions and popup on a real scene: which actions and items
// the target, the lock, the clipboard and the frames allow, each edit done, undone and redone, the
// track verbs laid out from a recording track dialog, Collapse and Expand, and the group of Free
// Dependencies And Delete closed when the delete fails.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Built on the first call and kept until the program ends, so the scenes of all tests share one
// info that outlives them.
const PSceneInterfaceInfo &EditSceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

// The lambda fills the init struct once, on the first call; both cameras of the fixture are made
// from this one info.
const PObjectInterfaceInfo &EditCameraInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.Caption = "Camera";
    Init.DefaultName = "Camera";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// A track dialog that offers the verbs it is given and records what it is asked.
class TRecordingTrackDialog : public TRVLCustomTrackDialog {
public:
  void Draw(QPainter *, QRect &, PTrack *, int, bool, std::set<int> *) override {}
  void StartEditing(PObject *, PTrack *, int, std::set<int> *, int) override {}
  void StartEditing(POptical *, PTrack *, int, std::set<int> *, int) override {}
  int DoOnEditing(const QPoint &, const QRect &) override { return 0; }
  int FinishEditing(bool) override { return 0; }
  bool IsEditing() override { return false; }
  bool IsEditing(PTrack *) override { return false; }
  // -1 stands for no key under the point, so this dialog does not claim a hit.
  int GetKeyOnPoint(PTrack *, const QRect &, const QPoint &, int) override { return -1; }
  void GetVerbs(TRVLTrackVerbs &Verbs, PTrack *, int Frame, std::set<int> &Selected,
                bool Locked) override {
    // The text holds the frame, the number of selected keys and the lock: "verbs 14 2" is frame 14
    // with two keys, and "verbs -1 0 locked" is no frame and no keys on a locked object.
    Asked.push_back("verbs " + std::to_string(Frame) + " " + std::to_string(Selected.size()) +
                    (Locked ? " locked" : ""));
    // The verbs are pushed in the order the test gave them, so another order in the menu comes
    // from the code that builds it.
    for (const TRVLTrackVerb &Verb : Offered)
      Verbs.PushVerb(Verb);
  }
  void ExecuteVerb(PObject *Object, PTrack *, std::string Name, int Frame,
                   std::set<int> &Selected) override {
    // The object's caption shows which object the verb was sent to, as in "run Camera_A
    // Interpolation.Clamp 14 2".
    Asked.push_back("run " + Object->Interface().Caption() + " " + Name + " " +
                    std::to_string(Frame) + " " + std::to_string(Selected.size()));
  }
  void ExecuteVerb(POptical *, PTrack *, std::string, int, std::set<int> &) override {}

  std::vector<TRVLTrackVerb> Offered;
  std::vector<std::string> Asked;
};

// A checked verb is also made a radio item, so one flag is enough to describe the current choice
// in a group.
TRVLTrackVerb Verb(const std::string &Name, bool Checked = false, bool Enabled = true) {
  TRVLTrackVerb Made;
  Made.Name = Name;
  Made.Checked = Checked;
  Made.Enabled = Enabled;
  Made.RadioItem = Checked;
  return Made;
}

// A command that only records its restores.
class TLoggedCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // The base class gets a copy of the name before it is moved into FName. The log is held by
  // reference, so Restore may run only while the test's vector still exists; destroying the
  // command does not touch it.
  TLoggedCommand(std::vector<std::string> &Log, std::string Name)
      : TRVLCommand(Name), FLog(Log), FName(std::move(Name)) {}
  void Restore() override { FLog.push_back("restore " + FName); }

private:
  std::vector<std::string> &FLog;
  std::string FName;
};

// Two cameras A and B in a real scene with 100 frames, their roll angles with own values 3 and
// -5, the window over a tree whose nodes carry the objects' interfaces, and recording stand-ins
// for the main window's object operations.
class ObjectsTimeLineEditing : public testing::Test {
protected:
  void SetUp() override {
    AnimationTest::RegisterTrackFactories();
    Scene = std::make_unique<PScene>(EditSceneInfo());
    Scene->SetFrameCount(100);
    A = AddCamera("Camera_A");
    B = AddCamera("Camera_B");
    A->RollAngle().SetValue(3, -1);
    B->RollAngle().SetValue(-5, -1);
    Window = std::make_unique<TForm_ObjectsTimeLine>();
    // The window works on the fixture's own manager and clipboard, so a test can fill them
    // directly and read what an action left in them.
    Window->UndoRedoManager = &Manager;
    Window->Clipboard = &Clipboard;
    // The callbacks read the fixture when they are called, so a test may change
    // ClipboardObjectHighest or the scene's frame count later and the window sees the new value.
    Window->OnGetScene = [this] { return Scene.get(); };
    Window->OnGetFrameOnEdition = [] { return 0; };
    // Cut, delete and paste of whole objects are only logged here; the scene keeps its cameras,
    // and a test checks that the request was passed on.
    Window->OnCutSelectedItem = [this](QAbstractScrollArea *) { Log.push_back("cut object"); };
    Window->OnDeleteSelectedItem = [this](QAbstractScrollArea *) {
      Log.push_back("delete object");
    };
    Window->OnPasteObject = [this](QAbstractScrollArea *) { Log.push_back("paste object"); };
    Window->OnGetObjectHighestFrame = [this](PObject *) { return ClipboardObjectHighest; };
    auto *Root = new QStandardItem(QStringLiteral("Scene"));
    // The nodes carry their objects' interfaces under the same role the window reads them with.
    // The tree becomes Scene with Camera_A and Camera_B below it.
    Root->setData(Pointer(Scene.get()), TRVLSceneTreeModel::InterfaceRole);
    for (PObject *Object : {static_cast<PObject *>(A), static_cast<PObject *>(B)}) {
      auto *Item = new QStandardItem(QString::fromStdString(Object->Interface().Caption()));
      Item->setData(Pointer(Object), TRVLSceneTreeModel::InterfaceRole);
      // Gives the camera nodes a child, so that there is something to open and close when Collapse
      // and Expand act on them.
      Item->appendRow(new QStandardItem(QStringLiteral("inner")));
      Root->appendRow(Item);
    }
    Model.appendRow(Root);
    auto *Tree = new TRVLObjectsTimeLineTree;
    Tree->setModel(&Model);
    Window->SetObjectsTree(Tree);
    // Must be set before ResetTree and before the first selection, so that the window can find an
    // object's node from the start.
    Window->OnFindItemNode = [this](PObject *O) { return Node(O); };
    Window->ResetTree();
    // The fixture owns this layer and deletes it in TearDown. No camera is on it at first; a test
    // locks A by putting it on the layer and unlocks it by setting a null layer.
    Layer = new PLayer;
    Layer->SetName("Locked");
    Layer->SetLocked(true);
    Scene->LayersManager().Add(Layer);
  }
  // The order matters. A leaves the layer and the layer leaves the scene before it is deleted, and
  // the commands, the window and the clipboard go while the scene still exists, because they may
  // refer to its objects and tracks.
  void TearDown() override {
    A->SetLayer(nullptr);
    Scene->LayersManager().Remove(Layer);
    delete Layer;
    Manager.Clear();
    Window.reset();
    Clipboard.Clear();
    Scene.reset();
  }
  static QVariant Pointer(PObject *Object) {
    // The address is converted to PInterface first and to void second. A void pointer keeps no
    // type, so reading it back as another class of the same hierarchy could give a wrong address.
    return QVariant::fromValue(
        static_cast<void *>(static_cast<PObject::PInterface *>(&Object->Interface())));
  }
  // Looks through the scene's direct children only, which is as deep as the objects go here, and
  // lets the window itself say which object a node stands for. An object without a node gives an
  // invalid index.
  QModelIndex Node(PObject *O) {
    const QModelIndex Root = Model.index(0, 0);
    if (O == Scene.get())
      return Root;
    for (int Row = 0; Row < Model.rowCount(Root); ++Row)
      if (Window->NodeObject(Model.index(Row, 0, Root)) == O)
        return Model.index(Row, 0, Root);
    return {};
  }
  PCamera *AddCamera(const std::string &Name) {
    auto Camera = std::make_unique<PCamera>(EditCameraInfo());
    Camera->SetName(Name);
    // Inserting at ChildCount puts the camera last, so A comes before B. The smart pointer lets go
    // only after the insertion, so a camera is not lost if naming or inserting it throws.
    Camera->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
    return Camera.release();
  }
  // Animates the parameter with a track of the dialogs' info; without keys no sequence at all
  // when NoSequence.
  PFloatSequence *Animate(PFloatParameter &P, const std::map<int, double> &Keys,
                          bool NoSequence = false) {
    auto *Track = new PFloatTrack(TrackInfo);
    P.SetTrack(Track);
    if (NoSequence)
      return nullptr;
    // Without keys the track still gets a sequence, an empty one. That is a different case from
    // NoSequence, where the track has none and a sequence can be created or pasted.
    auto *Sequence = new PFloatSequence();
    Track->SetSequence(Sequence);
    for (const auto &[Frame, Value] : Keys) {
      auto *Key = new PFloatKey();
      Key->SetValue(Value);
      Sequence->InsertKey(Key, Frame);
    }
    return Sequence;
  }
  // Copies the keys into a map from frame to value, so that one comparison covers frames, values
  // and count. A null sequence and an empty one both give an empty map; a test that must tell them
  // apart compares the pointer.
  static std::map<int, double> Values(PSequence *Of) {
    std::map<int, double> Result;
    if (Of == nullptr)
      return Result;
    std::vector<int> Frames;
    Of->GetKeys(Frames);
    // The unchecked cast relies on the keys being float keys, as those made by Animate and HoldKey
    // are.
    for (int Frame : Frames)
      Result[Frame] = static_cast<PFloatKey *>(Of->GetKey(Frame))->Value();
    return Result;
  }
  // Focuses the object's node and selects down to the level asked for.
  void Select(PObject *O, int Track = -1, bool Sequence = false, const std::set<int> &Keys = {}) {
    Window->VirtualDrawTree_TimeLine_Objects->setCurrentIndex(Node(O));
    Window->SelectionInfo.SetObject(O);
    // Going through -1 first makes the index really change when the same track is selected again,
    // so a new selection does not start from the sequence or keys of the previous one.
    Window->SelectionInfo.SetTrackIndex(-1);
    Window->SelectionInfo.SetTrackIndex(Track);
    // A sequence is addressed by the index of its track's row, so both indices are equal here.
    if (Sequence)
      Window->SelectionInfo.SetSequenceIndex(Track);
    // The set runs in ascending order, so the highest frame is selected last. For {10, 14} the
    // verbs test then expects 14 as the frame handed to the dialog.
    for (int Frame : Keys)
      Window->SelectionInfo.SelectKey(Frame, true);
    // The selection was changed directly, so the actions are refreshed by hand before a test reads
    // or triggers them.
    Window->UpdateSelectionActions();
  }
  // Returns null for a name the window does not have, and the callers below use the result
  // unchecked, so a misspelt name crashes the test.
  QAction *Action(const char *Name) {
    return Window->findChild<QAction *>(QString::fromLatin1(Name));
  }
  // The six actions' states: a letter when enabled, "-" when not.
  std::string ActionStates() {
    std::string States;
    // The order of these rows fixes the position of the letters: "XC-PD-" means that Cut, Copy,
    // Paste and Delete are enabled, while Copy Special and Free Dependencies And Delete are not.
    const char *const Names[][2] = {
        {"Action_Cut", "X"},   {"Action_Copy", "C"},   {"Action_CopySpecial", "S"},
        {"Action_Paste", "P"}, {"Action_Delete", "D"}, {"Action_FreeDependenciesAndDelete", "F"}};
    for (const auto &Row : Names)
      States += Action(Row[0])->isEnabled() ? Row[1] : "-";
    return States;
  }
  void Trigger(const char *Name) {
    QAction *Own = Action(Name);
    // Triggering a disabled action does nothing in Qt, so without this check a test would go on as
    // if the edit had run. The assertion leaves only this helper; the calling test continues.
    ASSERT_TRUE(Own->isEnabled()) << Name;
    Own->trigger();
  }
  // The text of the last command, without the "Undo " its list entry starts with, undone.
  std::string Undo() {
    // Read before undoing, because entry 0 is the latest command that can still be undone. The
    // undo is part of the call: a test comparing the returned text has also taken the edit back,
    // and its next lines check the restored state.
    std::string Text = Manager.GetDescription(0);
    if (Text.rfind("Undo ", 0) == 0)
      Text.erase(0, 5);
    Manager.Undo(1);
    return Text;
  }
  // Holds a clone of the parameter's track under its caption.
  void HoldTrack(PFloatParameter &P) {
    // The clone keeps the clipboard apart from the animated parameter, which must have a track.
    // The caption is set as well, because a cut track arrives in the clipboard with it too.
    Clipboard.SetTrack(P.Track()->Clone());
    Clipboard.TrackCaption = P.Interface().Caption();
  }
  void HoldKey(double Value) {
    auto *Key = new PFloatKey();
    Key->SetValue(Value);
    // The key is held at offset 0, so it lands exactly on the frame it is pasted at.
    Clipboard.AddKey(0, Key, false);
  }

  // Declared before TrackInfo, which stores its address, and both before the scene. Members are
  // destroyed in reverse order, so the info and the dialog outlive the tracks that were made with
  // them.
  TRecordingTrackDialog Dialog;
  const PTrackInterfaceInfo TrackInfo{
      PTrackInterfaceInfoInitStruct{100, &Dialog, nullptr, nullptr}};
  std::unique_ptr<PScene> Scene;
  PCamera *A = nullptr;
  PCamera *B = nullptr;
  PLayer *Layer = nullptr;
  TRVLUndoRedoManager Manager;
  PObjectClipboard Clipboard;
  QStandardItemModel Model;
  std::unique_ptr<TForm_ObjectsTimeLine> Window;
  std::vector<std::string> Log;
  int ClipboardObjectHighest = 0;
};

TEST_F(ObjectsTimeLineEditing, ActionStatesFollowTargetLockClipboardAndFrames) {
  Animate(A->RollAngle(), {{10, 1.0}, {14, 2.0}, {20, 3.0}});
  struct TCase {
    const char *Name;
    std::function<void()> Arrange;
    const char *Expected;
  };
  const auto Unlocked = [this] { A->SetLayer(nullptr); };
  // The cases run in this order on one fixture, and the clipboard, the lock and the animated
  // parameters carry over from one to the next. Moving or removing a case can change what the
  // later ones should expect.
  const TCase Cases[] = {
      {"object row, empty clipboard",
       [&] {
         Unlocked();
         Select(A);
       },
       "XCS-D-"},
      {"scene row: nothing of its own", [&] { Select(Scene.get()); }, "------"},
      {"scene row, object held: pasted as its first child",
       [&] {
         // Holds a clone, so B itself stays in the scene and can be selected by the later cases.
         Clipboard.SetObject(B->Interface().Clone());
         Select(Scene.get());
       },
       "---P--"},
      {"object row, object held past the frames",
       [&] {
         Clipboard.SetObject(B->Interface().Clone());
         // With 100 frames the last one is 99, so an object whose highest frame is 100 does not
         // fit and Paste stays off.
         ClipboardObjectHighest = 100;
         Select(A);
       },
       "XCS-D-"},
      {"object row, track held for a free parameter",
       [&] {
         // Back to a frame that fits, so that from here on the held track decides about Paste. B's
         // roll has no track yet, which leaves a place for it.
         ClipboardObjectHighest = 0;
         HoldTrack(A->RollAngle());
         Select(B);
       },
       "XCSPD-"},
      {"object row, track held, every such parameter animated", [&] { Select(A); }, "XCS-D-"},
      {"object row, track held, locked",
       [&] {
         HoldTrack(A->RollAngle());
         // On an object row the lock leaves Cut, Copy Special and Delete enabled. The next case
         // shows the difference on a track row, where Copy is all that remains.
         A->SetLayer(Layer);
         Select(A);
       },
       "XCS-D-"},
      {"track row, locked", [&] { Select(A, 0); }, "-C----"},
      {"track row",
       [&] {
         Unlocked();
         Select(A, 0);
       },
       "XC--D-"},
      {"sequence row, key held, free frame",
       [&] {
         HoldKey(7.0);
         Select(A, 0, true);
         // The keys are at 10, 14 and 20, so frame 5 is free and the held key may go there. The
         // frame is set after the selection, hence the second refresh.
         Window->SetSelectedFrame(5);
         Window->UpdateSelectionActions();
       },
       "XC-PD-"},
      {"sequence row, key held, frame holds a key",
       [&] {
         // The held key has offset 0 and would land on the key at 14, so Paste is refused.
         Window->SetSelectedFrame(14);
         Window->UpdateSelectionActions();
       },
       "XC--D-"},
      {"sequence row, key held, no frame",
       [&] {
         // -1 means that no frame is selected, so there is no place to paste the key at.
         Window->SetSelectedFrame(-1);
         Window->UpdateSelectionActions();
       },
       "XC--D-"},
      {"sequence row, locked",
       [&] {
         A->SetLayer(Layer);
         // Frame 5 was good enough for Paste when A was unlocked, so the lock alone turns it off
         // here.
         Window->SetSelectedFrame(5);
         Window->UpdateSelectionActions();
       },
       "-C----"},
      {"key row",
       [&] {
         Unlocked();
         Select(A, 0, true, {10, 14});
       },
       "XC--D-"},
      {"key row, locked",
       [&] {
         A->SetLayer(Layer);
         Select(A, 0, true, {10});
       },
       "-C----"},
      {"nothing selected",
       [&] {
         Unlocked();
         Window->SelectionInfo.SetObject(nullptr);
         Window->UpdateSelectionActions();
       },
       "------"},
  };
  for (const TCase &Case : Cases) {
    // Names the case in a failure message, since all of them share the same comparison.
    SCOPED_TRACE(Case.Name);
    Case.Arrange();
    EXPECT_EQ(Case.Expected, ActionStates());
  }
}

// The actions are brought up to date when the focus comes into the tree: a clipboard filled
// elsewhere enables Paste then.
TEST_F(ObjectsTimeLineEditing, FocusComingIntoTheTreeUpdatesTheActions) {
  Select(Scene.get());
  ASSERT_EQ("------", ActionStates());
  Clipboard.SetObject(B->Interface().Clone());
  // Still the old state: filling the clipboard does not refresh the actions by itself. Without
  // this check the last line would not show that the focus made the difference.
  EXPECT_EQ("------", ActionStates());
  QFocusEvent FocusIn(QEvent::FocusIn, Qt::OtherFocusReason);
  // sendEvent delivers the event before it returns, so the states can be read right after it.
  QApplication::sendEvent(Window->VirtualDrawTree_TimeLine_Objects, &FocusIn);
  EXPECT_EQ("---P--", ActionStates());
}

TEST_F(ObjectsTimeLineEditing, SequencePastesOntoATrackWithoutOneWithinTheFrames) {
  // B's roll has a track but no sequence, which is what a held sequence needs in order to be
  // pasted there.
  Animate(B->RollAngle(), {}, true);
  // The second key sits on 99, the last of the 100 frames, so the sequence just fits.
  PFloatSequence *Source = Animate(A->RollAngle(), {{10, 1.0}, {99, 2.0}});
  Clipboard.SetSequence(Source->Clone());
  Select(B, 0);
  EXPECT_EQ("XC-PD-", ActionStates());
  Trigger("Action_Paste");
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {99, 2.0}}),
            Values(B->RollAngle().Track()->Sequence()));
  EXPECT_EQ("Create sequence for roll Track of Object Camera_B", Undo());
  // Undo takes the sequence away and leaves the track itself in place.
  EXPECT_EQ(nullptr, B->RollAngle().Track()->Sequence());
  // A sequence reaching the frame count is not offered.
  Scene->SetFrameCount(99);
  // With 99 frames the last valid one is 98, so the key at 99 no longer fits. Selecting B again
  // refreshes the actions.
  Select(B, 0);
  EXPECT_EQ("XC--D-", ActionStates());
}

TEST_F(ObjectsTimeLineEditing, CuttingThreeKeysKeepsTheirOffsetsAndUndoesAsOne) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{10, 1.0}, {14, 2.0}, {20, 3.0}, {30, 4.0}});
  Select(A, 0, true, {10, 14, 20});
  Trigger("Action_Cut");
  EXPECT_EQ((std::map<int, double>{{30, 4.0}}), Values(Sequence));
  ASSERT_EQ(3, Clipboard.KeyCount());
  // The held keys are stored relative to the first one cut: 10, 14 and 20 become 0, 4 and 10.
  for (int I = 0; I < 3; ++I)
    EXPECT_EQ((std::vector<int>{0, 4, 10})[I], Clipboard.KeyPairs(I).first);
  EXPECT_EQ(0, Window->SelectionInfo.SelectedKeyCount());
  // Three keys were removed, but they make one entry in the undo list, so a single undo brings
  // them all back.
  EXPECT_EQ(1, Manager.UndoCount());
  EXPECT_EQ("Cut Keys of track roll of object Camera_A", Undo());
  EXPECT_EQ(4u, Values(Sequence).size());
  Manager.Redo(1);
  EXPECT_EQ(1u, Values(Sequence).size());
  // Pasted at frame 50 they keep their spacing; undo takes them away again.
  Select(A, 0, true);
  // Offsets 0, 4 and 10 from frame 50 give 50, 54 and 60, beside the key at 30 that was not cut.
  Window->SetSelectedFrame(50);
  Window->UpdateSelectionActions();
  Trigger("Action_Paste");
  EXPECT_EQ((std::map<int, double>{{30, 4.0}, {50, 1.0}, {54, 2.0}, {60, 3.0}}), Values(Sequence));
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{30, 4.0}}), Values(Sequence));
  Manager.Redo(1);
  EXPECT_EQ(4u, Values(Sequence).size());
}

TEST_F(ObjectsTimeLineEditing, OneKeyCopiedPastesSelectedAndFocusedAndDeletes) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{10, 1.0}, {20, 2.0}});
  // Something else is held first, so that the check after the copy can show it being replaced.
  Clipboard.SetObject(B->Interface().Clone());
  Select(A, 0, true, {20});
  Trigger("Action_Copy");
  // One key replaces whatever the clipboard held.
  EXPECT_EQ(nullptr, Clipboard.Object);
  ASSERT_EQ(1, Clipboard.KeyCount());
  EXPECT_EQ(0, Clipboard.KeyPairs(0).first);
  // Copying changes only the clipboard and leaves nothing to undo.
  EXPECT_EQ(0, Manager.UndoCount());
  Select(A, 0, true);
  Window->SetSelectedFrame(40);
  Window->UpdateSelectionActions();
  Trigger("Action_Paste");
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {20, 2.0}, {40, 2.0}}), Values(Sequence));
  // The pasted key becomes both focused and selected, so a following edit works on it and not on
  // the key it was copied from.
  EXPECT_EQ(40, Window->SelectionInfo.FocusedKey());
  EXPECT_TRUE(Window->SelectionInfo.IsKeySelected(40));
  EXPECT_EQ("Paste Key onto track roll of object Camera_A", Undo());
  EXPECT_FALSE(Sequence->HasKey(40));
  Manager.Redo(1);
  EXPECT_TRUE(Sequence->HasKey(40));
  // Delete of the focused key: no selection is left and the clipboard stays.
  Select(A, 0, true, {10});
  Trigger("Action_Delete");
  EXPECT_FALSE(Sequence->HasKey(10));
  EXPECT_EQ(0, Window->SelectionInfo.SelectedKeyCount());
  // Deleting is not cutting: the key copied earlier is still held.
  EXPECT_EQ(1, Clipboard.KeyCount());
  EXPECT_EQ("Delete Key of track roll of object Camera_A", Undo());
  EXPECT_TRUE(Sequence->HasKey(10));
}

TEST_F(ObjectsTimeLineEditing, TrackCutFromOneObjectPastesOntoTheOther) {
  Animate(A->RollAngle(), {{10, 1.0}, {20, 2.0}});
  // Kept to show that undo brings back this very track and not a copy of it.
  PTrack *Track = A->RollAngle().Track();
  Select(A, 0);
  Trigger("Action_Cut");
  EXPECT_EQ(nullptr, A->RollAngle().Track());
  EXPECT_EQ("roll", Clipboard.TrackCaption);
  EXPECT_EQ(-1, Window->SelectionInfo.TrackIndex());
  EXPECT_EQ("Cut roll Track from Object Camera_A", Undo());
  EXPECT_EQ(Track, A->RollAngle().Track());
  // Cuts the track from A once more, so that it is gone there while the clipboard still holds it
  // for B.
  Manager.Redo(1);
  Select(B);
  EXPECT_EQ("XCSPD-", ActionStates());
  Trigger("Action_Paste");
  // Stops the test here if nothing was pasted, because the next check goes through the track.
  ASSERT_NE(nullptr, B->RollAngle().Track());
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {20, 2.0}}),
            Values(B->RollAngle().Track()->Sequence()));
  EXPECT_EQ("Paste roll Track onto Object Camera_B", Undo());
  EXPECT_EQ(nullptr, B->RollAngle().Track());
  Manager.Redo(1);
  EXPECT_NE(nullptr, B->RollAngle().Track());
  // Paste is now refused on B, whose roll has its track.
  Select(B);
  EXPECT_EQ("XCS-D-", ActionStates());
}

TEST_F(ObjectsTimeLineEditing, SequenceCutAndTrackDeleteUndoAndRedo) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{10, 1.0}});
  PTrack *Track = A->RollAngle().Track();
  Select(A, 0, true);
  Trigger("Action_Cut");
  EXPECT_EQ(nullptr, Track->Sequence());
  ASSERT_NE(nullptr, Clipboard.Sequence);
  // After the cut the selection moves up one level: the track stays selected and no sequence is.
  EXPECT_EQ(0, Window->SelectionInfo.TrackIndex());
  EXPECT_EQ(-1, Window->SelectionInfo.SequenceIndex());
  EXPECT_EQ("Cut sequence of roll Track from Object Camera_A", Undo());
  EXPECT_EQ(Sequence, Track->Sequence());
  // The redo empties the track again, so the delete that follows works on a track without a
  // sequence.
  Manager.Redo(1);
  Select(A, 0);
  Trigger("Action_Delete");
  EXPECT_EQ(nullptr, A->RollAngle().Track());
  EXPECT_EQ("Delete roll Track from Object Camera_A", Undo());
  EXPECT_EQ(Track, A->RollAngle().Track());
  Manager.Redo(1);
  EXPECT_EQ(nullptr, A->RollAngle().Track());
}

TEST_F(ObjectsTimeLineEditing, ObjectRowsGoThroughTheMainWindowAndCopySpecialMarksTheClipboard) {
  Select(A);
  Trigger("Action_Cut");
  Trigger("Action_Delete");
  Trigger("Action_CopySpecial");
  // Copy Special fills the clipboard directly and marks it, which is why the log checked below has
  // no entry for it.
  EXPECT_TRUE(Clipboard.Special);
  ASSERT_NE(nullptr, Clipboard.Object);
  // The clipboard has just received an object; selecting A again refreshes the actions, and Paste
  // must be enabled for the trigger to pass.
  Select(A);
  Trigger("Action_Paste");
  EXPECT_EQ((std::vector<std::string>{"cut object", "delete object", "paste object"}), Log);
  // An ordinary copy clears the mark, so an earlier Copy Special does not affect a later paste.
  Trigger("Action_Copy");
  EXPECT_FALSE(Clipboard.Special);
}

// When the delete of Free Dependencies And Delete fails, what the group did is undone at once and
// the group is closed, so the next command stands on its own.
TEST_F(ObjectsTimeLineEditing, FailedFreeDependenciesAndDeleteLeavesNoOpenGroup) {
  std::vector<std::string> Restores;
  Window->OnDeleteSelectedItem = [&](QAbstractScrollArea *) {
    // Puts one command into the open group before the failure, so that there is something to roll
    // back.
    Manager.PushCommand(new TLoggedCommand(Restores, "detached"));
    RVL_CHECK_TEXT(false, "refused");
  };
  Select(A);
  EXPECT_THROW(Window->Action_FreeDependenciesAndDeleteExecute(nullptr), EAssertionFailed);
  EXPECT_FALSE(Manager.Grouping());
  // The rolled back group leaves no entry, and the log shows that its command was restored exactly
  // once.
  EXPECT_EQ(0, Manager.UndoCount());
  EXPECT_EQ(std::vector<std::string>{"restore detached"}, Restores);
  Manager.PushCommand(new TLoggedCommand(Restores, "next"));
  EXPECT_EQ(1, Manager.UndoCount());
  EXPECT_EQ("Undo next", Manager.GetDescription(0));
  // Through the action the failure is caught at the Qt boundary and shown, not thrown.
  Window->findChild<QAction *>(QStringLiteral("Action_FreeDependenciesAndDelete"))
      ->setEnabled(true);
  // Takes the place of the real prompts, so that no dialog waits for a user. It notes the caption
  // and the text and answers with mrOk.
  struct TRecordingPrompts : TRVLPromptService {
    int Show(const TRVLPrompt &Prompt) override {
      Shown.push_back(Prompt.Caption + "|" + Prompt.Text);
      return mrOk;
    }
    std::vector<std::string> Shown;
  } Prompts;
  TRVLPromptService *const OldPrompts = SetPromptService(&Prompts);
  // The action was switched on by hand just before, because an ordinary object row leaves it
  // disabled and the trigger would stop at its check.
  Trigger("Action_FreeDependenciesAndDelete");
  // Put back at once, since the recording service is a local that ends with this test.
  SetPromptService(OldPrompts);
  ASSERT_EQ(1u, Prompts.Shown.size());
  // Searching backwards from position 0 matches only at the start, so this tests the prefix: the
  // caption must be the name of the exception's class.
  EXPECT_EQ(0u, Prompts.Shown[0].rfind("EAssertionFailed|", 0)) << Prompts.Shown[0];
  EXPECT_NE(std::string::npos, Prompts.Shown[0].find("refused")) << Prompts.Shown[0];
  EXPECT_FALSE(Manager.Grouping());
  // Done: one group with the description of the whole change.
  Window->OnDeleteSelectedItem = [&](QAbstractScrollArea *) {
    Manager.PushCommand(new TLoggedCommand(Restores, "deleted"));
  };
  Window->Action_FreeDependenciesAndDeleteExecute(nullptr);
  // Two entries: the earlier "next" and the new group, which counts as one.
  EXPECT_EQ(2, Manager.UndoCount());
  EXPECT_EQ("Undo Clear Dependencies and Delete Object Camera_A", Manager.GetDescription(0));
}

// ---- The popup

struct TPopupRow {
  const char *Name;
  bool Visible;
  bool Enabled;
};

class ObjectsTimeLinePopup : public ObjectsTimeLineEditing {
protected:
  QAction *Item(const char *Name) {
    // The children of the menu come first, then its actions, which may belong to another parent.
    // The first match is returned, or null when neither search finds the name.
    for (QAction *Each :
         Window->PopupMenu_TimeLine->findChildren<QAction *>(QString::fromLatin1(Name)))
      return Each;
    for (QAction *Each : Window->PopupMenu_TimeLine->actions())
      if (Each->objectName() == QLatin1String(Name))
        return Each;
    return nullptr;
  }
  // "name" when shown and enabled, "(name)" when shown disabled, nothing when hidden.
  std::string Shown(const std::vector<const char *> &Names) {
    std::string Text;
    for (const char *Name : Names) {
      QAction *Each = Item(Name);
      if (Each == nullptr) {
        // A missing item is written as "?name", so a misspelt or removed name fails the comparison
        // instead of looking like a hidden item.
        Text += std::string("?") + Name + " ";
        continue;
      }
      if (!Each->isVisible())
        continue;
      Text += Each->isEnabled() ? std::string(Name) + " " : "(" + std::string(Name) + ") ";
    }
    return Text;
  }
  // The captions between the verb markers, submenus with their items in brackets.
  std::string Verbs() {
    // The two separators stay in the menu as markers, and the verbs are the items strictly between
    // them.
    const QList<QAction *> Items = Window->PopupMenu_TimeLine->actions();
    const int First =
        static_cast<int>(Items.indexOf(Window->MenuItem_TimeLine_TracksVerbsTopSeparator));
    const int Last =
        static_cast<int>(Items.indexOf(Window->MenuItem_TimeLine_TracksVerbsBottomSeparator));
    // Calls itself for submenus, hence the std::function. "*" marks a checked item and "~" a
    // disabled one, so a disabled Bake reads "Bake~" and a checked Linear inside its group reads
    // "Interpolation[Linear*;]".
    std::function<std::string(QAction *)> Describe = [&](QAction *Each) {
      std::string Text = Each->text().toStdString();
      if (Each->isChecked())
        Text += "*";
      if (!Each->isEnabled())
        Text += "~";
      if (QMenu *Sub = Each->menu()) {
        Text += "[";
        for (QAction *Child : Sub->actions())
          Text += Describe(Child) + ";";
        Text += "]";
      }
      return Text;
    };
    std::string Text;
    for (int I = First + 1; I < Last; ++I)
      Text += Describe(Items[I]) + " ";
    return Text;
  }
  // The expected strings list the items in this order, and each name is followed by a space, so
  // they end with one too.
  const std::vector<const char *> Names{"MenuItem_TimeLine_Tracks",
                                        "MenuItem_TimeLine_NewSequence",
                                        "MenuItem_TimeLine_NewKey",
                                        "MenuItem_TimeLine_EditKeys",
                                        "MenuItem_TimeLine_EditKey",
                                        "MenuItem_TimeLine_ViewAsText",
                                        "MenuItem_TimeLine_Dependencies",
                                        "MenuItem_TimeLine_Collapse",
                                        "MenuItem_TimeLine_Expand",
                                        "MenuItem_TimeLine_Rename",
                                        "MenuItem_ItemsMenu_FreeDependenciesAndDelete"};
};

TEST_F(ObjectsTimeLinePopup, ItemsPerTargetLockAndFrame) {
  Animate(A->RollAngle(), {{10, 1.0}, {14, 2.0}, {20, 3.0}});
  // B gets a track without a sequence, the case in which New Sequence is offered; A, whose track
  // has one, shows it disabled.
  Animate(B->RollAngle(), {}, true);
  struct TCase {
    const char *Name;
    std::function<void()> Arrange;
    // When false, the menu is asked for with an invalid index, as for a click below the rows.
    bool UnderMouse;
    const char *Expected;
  };
  const auto Frame = [this](int F) { Window->SetSelectedFrame(F); };
  // Like the action cases, these depend on their order: the lock and the selected row stay as the
  // previous case left them, and some cases change only the frame.
  const TCase Cases[] = {
      {"object row", [&] { Select(A); }, true,
       "MenuItem_TimeLine_Tracks MenuItem_TimeLine_Dependencies MenuItem_TimeLine_Collapse "
       "MenuItem_TimeLine_Expand MenuItem_TimeLine_Rename "
       "(MenuItem_ItemsMenu_FreeDependenciesAndDelete) "},
      {"object row, locked",
       [&] {
         // The lock disables the submenu for new tracks, while Dependencies, Collapse, Expand and
         // Rename remain enabled.
         A->SetLayer(Layer);
         Select(A);
       },
       true,
       "(MenuItem_TimeLine_Tracks) MenuItem_TimeLine_Dependencies MenuItem_TimeLine_Collapse "
       "MenuItem_TimeLine_Expand MenuItem_TimeLine_Rename "
       "(MenuItem_ItemsMenu_FreeDependenciesAndDelete) "},
      {"track row without sequence", [&] { Select(B, 0); }, true,
       "MenuItem_TimeLine_Tracks MenuItem_TimeLine_NewSequence "},
      {"track row with sequence",
       [&] {
         A->SetLayer(nullptr);
         Select(A, 0);
       },
       true, "MenuItem_TimeLine_Tracks (MenuItem_TimeLine_NewSequence) "},
      {"track row, below the rows", [&] { Select(B, 0); }, false,
       "(MenuItem_TimeLine_Tracks) MenuItem_TimeLine_NewSequence "},
      {"sequence row, free frame",
       [&] {
         Select(A, 0, true);
         // No key is at 5, so New Key is enabled. Edit Key is shown but disabled, because no key
         // is selected.
         Frame(5);
       },
       true, "MenuItem_TimeLine_NewKey (MenuItem_TimeLine_EditKey) MenuItem_TimeLine_ViewAsText "},
      // A key at the frame would be overwritten.
      {"sequence row, frame holds a key", [&] { Frame(14); }, true,
       "(MenuItem_TimeLine_NewKey) (MenuItem_TimeLine_EditKey) MenuItem_TimeLine_ViewAsText "},
      {"sequence row, frame past the count", [&] { Frame(100); }, true,
       "(MenuItem_TimeLine_NewKey) (MenuItem_TimeLine_EditKey) MenuItem_TimeLine_ViewAsText "},
      {"sequence row, locked",
       [&] {
         A->SetLayer(Layer);
         Frame(5);
       },
       true,
       "(MenuItem_TimeLine_NewKey) (MenuItem_TimeLine_EditKey) MenuItem_TimeLine_ViewAsText "},
      {"one key",
       [&] {
         A->SetLayer(nullptr);
         Select(A, 0, true, {10});
       },
       true, "(MenuItem_TimeLine_NewKey) MenuItem_TimeLine_EditKey "},
      {"one key, locked",
       [&] {
         A->SetLayer(Layer);
         Select(A, 0, true, {10});
       },
       true, "(MenuItem_TimeLine_NewKey) (MenuItem_TimeLine_EditKey) "},
      {"several keys",
       [&] {
         A->SetLayer(nullptr);
         // With two keys selected Edit Keys takes the place of Edit Key, which is hidden then.
         Select(A, 0, true, {10, 20});
       },
       true, "(MenuItem_TimeLine_NewKey) MenuItem_TimeLine_EditKeys "},
      {"several keys, locked",
       [&] {
         A->SetLayer(Layer);
         Select(A, 0, true, {10, 20});
       },
       true, "(MenuItem_TimeLine_NewKey) (MenuItem_TimeLine_EditKeys) "},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Case.Arrange();
    // The node is that of the object the case has just selected, so it is looked up after Arrange.
    // On a track row an invalid index still gives a menu, but with the submenu for new tracks
    // disabled.
    const QModelIndex Under =
        Case.UnderMouse ? Node(Window->SelectionInfo.Object()) : QModelIndex();
    ASSERT_EQ(Window->PopupMenu_TimeLine,
              Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Under));
    EXPECT_EQ(Case.Expected, Shown(Names));
    // The edit items always show.
    EXPECT_TRUE(Item("MenuItem_TimeLine_Cut")->isVisible());
  }
  // No menu without a target, nor on an object row with no node under the mouse.
  Select(A);
  // An object row needs a node under the mouse, unlike the track row above, which got its menu
  // without one.
  EXPECT_EQ(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(QModelIndex()));
  Window->SelectionInfo.SetObject(nullptr);
  EXPECT_EQ(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(A)));
}

TEST_F(ObjectsTimeLinePopup, NewTrackSubmenuIsFilledForTheNodeUnderTheMouse) {
  Animate(A->RollAngle(), {{10, 1.0}});
  Select(A);
  // Asking for the menu is what fills the submenu, so its leaves are searched only after this
  // call.
  ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(A)));
  QAction *Roll = nullptr;
  for (QAction *Leaf : Window->MenuItem_TimeLine_Tracks->actions())
    if (Leaf->text() == QLatin1String("roll"))
      Roll = Leaf;
  ASSERT_NE(nullptr, Roll);
  // A's roll has its track already.
  EXPECT_FALSE(Roll->isEnabled());
  // The leaf made for B's node finds B's roll and gives it a track.
  Select(B);
  // The second request fills the submenu for B, so the leaf is looked up again and the one found
  // for A is not used any more.
  ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(B)));
  QAction *BRoll = nullptr;
  for (QAction *Leaf : Window->MenuItem_TimeLine_Tracks->actions())
    if (Leaf->text() == QLatin1String("roll"))
      BRoll = Leaf;
  ASSERT_NE(nullptr, BRoll);
  ASSERT_TRUE(BRoll->isEnabled());
  BRoll->trigger();
  // Triggering the leaf changes B although both cameras have a parameter called "roll".
  ASSERT_NE(nullptr, B->RollAngle().Track());
  EXPECT_EQ("Create roll Track for Object Camera_B", Undo());
  EXPECT_EQ(nullptr, B->RollAngle().Track());
}

TEST_F(ObjectsTimeLinePopup, VerbsComeFromTheTrackDialogInTheBuildersOrder) {
  Animate(A->RollAngle(), {{10, 1.0}, {14, 2.0}});
  // Deliberately out of order and with Linear given twice, first checked and then unchecked. The
  // menu is expected to show the plain verbs sorted, then the group with its sorted items, and a
  // single Linear that is still checked.
  Dialog.Offered = {Verb("Interpolation.Linear", true), Verb("Interpolation.Catmull-Rom"),
                    Verb("Interpolation.Clamp"),        Verb("Function"),
                    Verb("Interpolation.Linear"),       Verb("Bake", false, false)};
  Select(A, 0, true, {10, 14});
  ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(A)));
  EXPECT_EQ("Bake~ Function Interpolation[Catmull-Rom;Clamp;Linear*;] ", Verbs());
  // One request for the menu asks the dialog once, with frame 14 and both selected keys.
  EXPECT_EQ(std::vector<std::string>{"verbs 14 2"}, Dialog.Asked);
  // A second request replaces the verbs; without a dialog none are asked for.
  ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(A)));
  EXPECT_EQ("Bake~ Function Interpolation[Catmull-Rom;Clamp;Linear*;] ", Verbs());
  // The clicked item's dotted path goes back to the dialog; the verb list is emptied after.
  QAction *Clamp = nullptr;
  for (QAction *Each : Window->PopupMenu_TimeLine->actions())
    if (QMenu *Sub = Each->menu())
      for (QAction *Child : Sub->actions())
        if (Child->text() == QLatin1String("Clamp"))
          Clamp = Child;
  ASSERT_NE(nullptr, Clamp);
  // The item is labelled just "Clamp", but the dialog must receive the whole name with its group,
  // since that is the name it offered.
  Clamp->trigger();
  EXPECT_EQ("run Camera_A Interpolation.Clamp 14 2", Dialog.Asked.back());
  EXPECT_EQ(0, Window->TrackVerbs->Count());
  // Locked: the dialog is told so.
  A->SetLayer(Layer);
  // A sequence is selected without any key, so the dialog gets frame -1 and an empty set along
  // with the lock.
  Select(A, 0, true);
  ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(A)));
  EXPECT_EQ("verbs -1 0 locked", Dialog.Asked.back());
  // A track row shows no verbs.
  Select(A, 0);
  ASSERT_NE(nullptr, Window->VirtualDrawTree_TimeLine_ObjectsGetPopupMenu(Node(A)));
  EXPECT_EQ("", Verbs());
}

TEST_F(ObjectsTimeLinePopup, CollapseAndExpandActOnTheFocusedNode) {
  TRVLObjectsTimeLineTree *Tree = Window->VirtualDrawTree_TimeLine_Objects;
  const QModelIndex Root = Model.index(0, 0);
  const QModelIndex NodeA = Node(A);
  // A is opened first, so that collapsing the root's children has a visible effect.
  Tree->expand(NodeA);
  Tree->setCurrentIndex(Root);
  Window->MenuItem_TimeLine_CollapseClick(nullptr);
  // The scene's node cannot be collapsed itself, so the item is off although the node is open.
  EXPECT_FALSE(Window->MenuItem_TimeLine_CollapseThisNode->isEnabled());
  // All Children keeps the node's own state.
  Window->MenuItem_TimeLine_CollapseAllChildrenClick(nullptr);
  EXPECT_TRUE(Tree->isExpanded(Root));
  EXPECT_FALSE(Tree->isExpanded(NodeA));
  Tree->setCurrentIndex(NodeA);
  Window->MenuItem_TimeLine_CollapseClick(nullptr);
  // For an object's node the item is on, even though A is collapsed at this moment: the kind of
  // node decides, not its state.
  EXPECT_TRUE(Window->MenuItem_TimeLine_CollapseThisNode->isEnabled());
  Window->MenuItem_TimeLine_ExpandThisNodeClick(nullptr);
  EXPECT_TRUE(Tree->isExpanded(NodeA));
  Window->MenuItem_TimeLine_CollapseThisNodeClick(nullptr);
  EXPECT_FALSE(Tree->isExpanded(NodeA));
  // A is still the focused node, yet B is opened as well, so this command reaches the whole tree.
  Window->MenuItem_TimeLine_ExpandAllNodesClick(nullptr);
  EXPECT_TRUE(Tree->isExpanded(Node(B)));
}

TEST_F(ObjectsTimeLinePopup, EditKeyDoesNothingWithoutADialogButEmptiesThePanel) {
  Animate(A->RollAngle(), {{10, 1.0}, {14, 2.0}});
  Select(A, 0, true, {10});
  // The panel is filled first, so that an empty text afterwards proves that the click cleared it.
  Window->SetStatusPanelText(2, QStringLiteral("hint"));
  Window->MenuItem_TimeLine_EditKeyClick(nullptr);
  EXPECT_EQ(QString(), Window->StatusPanelText(2));
  Window->SetStatusPanelText(2, QStringLiteral("hint"));
  // Two keys now, as Edit Keys is the item for several; it must clear the panel in the same way.
  Select(A, 0, true, {10, 14});
  Window->MenuItem_TimeLine_EditKeysClick(nullptr);
  EXPECT_EQ(QString(), Window->StatusPanelText(2));
}

// The options value and the kernel's value move together; values outside the three are clamped.
TEST(ObjectsTimeLineDefaultInterpolation, OptionsAndKernelValueMoveTogether) {
  // The kernel's default is shared by the whole program, so it is saved here and put back at the
  // end. The checks in between do not stop the test on a failure, so the last line is reached even
  // then.
  const PFloatKey::Interpolation_Kind Saved = PFloatKey::DefaultInterpolation();
  TRVLModelerTimeLineOptions Options;
  // The last two rows lie outside 0 to 2: -4 is raised to 0 and gives Clamp, 9 is lowered to 2 and
  // gives Catmull-Rom.
  const struct {
    int Kind;
    TRVLModelerTimeLineOptions::Interpolation_Kind Option;
    PFloatKey::Interpolation_Kind Kernel;
    const char *Item;
  } Cases[] = {
      {0, TRVLModelerTimeLineOptions::ikClamp, PFloatKey::ikClamp, "Clamp1"},
      {1, TRVLModelerTimeLineOptions::ikLinear, PFloatKey::ikLinear, "Linear1"},
      {2, TRVLModelerTimeLineOptions::ikCatmullRom, PFloatKey::ikCatmullRom, "CatmullRom1"},
      {-4, TRVLModelerTimeLineOptions::ikClamp, PFloatKey::ikClamp, "Clamp1"},
      {9, TRVLModelerTimeLineOptions::ikCatmullRom, PFloatKey::ikCatmullRom, "CatmullRom1"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Kind);
    TForm_ObjectsTimeLine::SetDefaultInterpolation(Options, Case.Kind);
    EXPECT_EQ(Case.Option, Options.DefaultInterpolation());
    EXPECT_EQ(Case.Kernel, PFloatKey::DefaultInterpolation());
    // The item name is derived from the options alone, so the menu's mark follows the stored
    // option.
    EXPECT_STREQ(Case.Item, TForm_ObjectsTimeLine::DefaultInterpolationItemName(Options));
  }
  PFloatKey::DefaultInterpolation() = Saved;
}

} // namespace
} // namespace RVL
