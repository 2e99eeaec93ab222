#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLTimeLineScanner.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TTimeLineLog = std::vector<std::string>;

bool OperationFailsCheck(const std::function<void()> &Action, const std::string &Condition) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return std::string(Error.what()).find("'" + Condition + "'") != std::string::npos;
  }
  return false;
}

const PSceneInterfaceInfo &OperationsSceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

const PObjectInterfaceInfo &OperationsCameraInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.Caption = "Camera";
    Init.DefaultName = "Camera";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// Keys that count their destruction, so that a leak or a double deletion across undo, redo and
// the manager's discards shows as a wrong count (ASan reports the rest).
class TTimeLineCountedKey : public PFloatKey {
public:
  explicit TTimeLineCountedKey(double Value) {
    SetValue(Value);
    SetInterpolationKind(PFloatKey::ikLinear);
    ++Live;
  }
  TTimeLineCountedKey(const TTimeLineCountedKey &rhs) : PFloatKey(rhs) { ++Live; }
  ~TTimeLineCountedKey() noexcept(false) override { --Live; }
  PFloatKey *Clone() const override { return new TTimeLineCountedKey(*this); }
  static inline int Live = 0;
};

// Two cameras A and B in a real scene, their roll angles with own values 3 and -5, the window
// over a tree of the scene whose nodes carry the objects' interfaces, and recording stand-ins
// for the main window's two refresh calls.
class ObjectsTimeLineOperations : public testing::Test {
protected:
  void SetUp() override {
    AnimationTest::RegisterTrackFactories();
    TTimeLineCountedKey::Live = 0;
    Scene = std::make_unique<PScene>(OperationsSceneInfo());
    Scene->SetFrameCount(100);
    A = AddCamera("Camera_A");
    B = AddCamera("Camera_B");
    A->RollAngle().SetValue(3, -1);
    B->RollAngle().SetValue(-5, -1);
    Window = std::make_unique<TForm_ObjectsTimeLine>();
    Window->UndoRedoManager = &Manager;
    Window->Clipboard = &Clipboard;
    Window->OnGetScene = [this] { return Scene.get(); };
    Window->OnGetFrameOnEdition = [this] { return FrameOnEdition; };
    Window->OnObjectTrackChanged = [this](PObject *O, PTrack *T) {
      Log.push_back(
          "changed " + Name(O) + " " +
          (T == nullptr ? std::string("-") : T->Interface().Parent()->Interface().Caption()));
    };
    Window->OnRefreshObjectTracks = [this](PObject *O) { Log.push_back("refresh " + Name(O)); };
    // The scene tree's model answers with the objects' interfaces; a plain model does the same.
    auto *Root = new QStandardItem(QStringLiteral("Scene"));
    Root->setData(Pointer(Scene.get()), TRVLSceneTreeModel::InterfaceRole);
    for (PObject *Object : {static_cast<PObject *>(A), static_cast<PObject *>(B)}) {
      auto *Item = new QStandardItem(QString::fromStdString(Name(Object)));
      Item->setData(Pointer(Object), TRVLSceneTreeModel::InterfaceRole);
      Root->appendRow(Item);
    }
    Model.appendRow(Root);
    auto *Tree = new TRVLObjectsTimeLineTree;
    Tree->setModel(&Model);
    Window->SetObjectsTree(Tree);
    Window->OnFindItemNode = [this](PObject *O) {
      const QModelIndex Root = Model.index(0, 0);
      if (O == Scene.get())
        return Root;
      for (int Row = 0; Row < Model.rowCount(Root); ++Row)
        if (Window->NodeObject(Model.index(Row, 0, Root)) == O)
          return Model.index(Row, 0, Root);
      return QModelIndex();
    };
    Window->ResetTree();
  }
  void TearDown() override {
    Manager.Clear();
    Window.reset();
    Scene.reset();
    Clipboard.Clear();
    EXPECT_EQ(0, TTimeLineCountedKey::Live) << "keys leaked or freed twice";
  }
  static QVariant Pointer(PObject *Object) {
    return QVariant::fromValue(
        static_cast<void *>(static_cast<PObject::PInterface *>(&Object->Interface())));
  }
  static std::string Name(PObject *Object) { return Object->Interface().Caption(); }
  PCamera *AddCamera(const std::string &CameraName) {
    auto Camera = std::make_unique<PCamera>(OperationsCameraInfo());
    Camera->SetName(CameraName);
    Camera->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
    return Camera.release();
  }
  // Animates the parameter with keys (frame, value); returns its sequence.
  static PFloatSequence *Animate(PFloatParameter &P, const std::map<int, double> &Keys) {
    auto *Track =
        static_cast<PFloatTrack *>(PFactories::Factories().TrackFactories().Create(idFloatTrack));
    P.SetTrack(Track);
    auto *Sequence = new PFloatSequence();
    Track->SetSequence(Sequence);
    for (const auto &[Frame, Value] : Keys)
      Sequence->InsertKey(new TTimeLineCountedKey(Value), Frame);
    return Sequence;
  }
  static std::map<int, double> Values(PSequence *Of) {
    std::vector<int> Frames;
    Of->GetKeys(Frames);
    std::map<int, double> Result;
    for (int Frame : Frames)
      Result[Frame] = static_cast<PFloatKey *>(Of->GetKey(Frame))->Value();
    return Result;
  }
  std::string LastDescription() const { return Manager.GetDescription(0); }
  TTimeLineLog TakeLog() {
    TTimeLineLog Taken;
    Taken.swap(Log);
    return Taken;
  }

  std::unique_ptr<PScene> Scene;
  PCamera *A = nullptr;
  PCamera *B = nullptr;
  TRVLUndoRedoManager Manager;
  PObjectClipboard Clipboard;
  QStandardItemModel Model;
  std::unique_ptr<TForm_ObjectsTimeLine> Window;
  TTimeLineLog Log;
  int FrameOnEdition = 0;
};

TEST_F(ObjectsTimeLineOperations, RemovingTheOnlyKeyKeepsItsValueAndUndoBringsTheOldOneBack) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{4, 8.0}});
  Window->RemoveKey(Sequence, A, TRVLFrame(4), false);
  EXPECT_EQ("Undo Delete Key of track roll of object Camera_A", LastDescription());
  EXPECT_TRUE(Sequence->IsEmpty());
  // The parameter shows the departed key's value as its own; no refresh of values is asked for.
  EXPECT_DOUBLE_EQ(8.0, A->RollAngle().Value(-1));
  EXPECT_TRUE(TakeLog().empty());
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{4, 8.0}}), Values(Sequence));
  EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
  EXPECT_EQ((TTimeLineLog{"refresh Camera_A"}), TakeLog());
  Manager.Redo(1);
  EXPECT_TRUE(Sequence->IsEmpty());
  EXPECT_DOUBLE_EQ(8.0, A->RollAngle().Value(-1));
  EXPECT_EQ((TTimeLineLog{"refresh Camera_A"}), TakeLog());
}

TEST_F(ObjectsTimeLineOperations, CutAndDeleteOfKeysDifferOnlyInTheirText) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{0, 1.0}, {5, 2.0}, {9, 3.0}});
  Window->RemoveKey(Sequence, A, TRVLFrame(5), true);
  EXPECT_EQ("Undo Cut Key of track roll of object Camera_A", LastDescription());
  // One of several keys: no backup, and the values changed.
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll"}), TakeLog());
  Manager.Undo(1);
  // Three keys again after undo: the values are refreshed before the rows.
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll", "refresh Camera_A"}), TakeLog());
  Window->RemoveKeys(Sequence, A, {0, 9}, TRVLFrame(3), false);
  EXPECT_EQ("Undo Delete Keys of track roll of object Camera_A", LastDescription());
  EXPECT_EQ((std::map<int, double>{{5, 2.0}}), Values(Sequence));
  EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
  Manager.Undo(1);
  EXPECT_EQ(3u, Values(Sequence).size());
}

TEST_F(ObjectsTimeLineOperations, RemovingEveryKeyBacksUpAtTheFrameOnEdition) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{0, 0.0}, {10, 10.0}});
  Window->RemoveKeys(Sequence, A, {0, 10}, TRVLFrame(4), true);
  EXPECT_EQ("Undo Cut Keys of track roll of object Camera_A", LastDescription());
  EXPECT_DOUBLE_EQ(4.0, A->RollAngle().Value(-1));
  Manager.Undo(1);
  EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
  EXPECT_EQ((std::map<int, double>{{0, 0.0}, {10, 10.0}}), Values(Sequence));
  // Redo and then a new push drops the command with its keys and backup key.
  Manager.Redo(1);
  Manager.Undo(1);
  Window->RemoveKey(Sequence, A, TRVLFrame(0), false);
}

TEST_F(ObjectsTimeLineOperations, BackupKeyLeavesTheSequenceAsItWas) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{0, 0.0}, {10, 10.0}});
  for (int Frame : {10, 5}) {
    SCOPED_TRACE(Frame);
    std::unique_ptr<PKey> Backup(Window->CreateBackupKey(A->RollAngle().Track(), TRVLFrame(Frame)));
    ASSERT_NE(nullptr, Backup);
    EXPECT_EQ(nullptr, Backup->Parent());
    EXPECT_DOUBLE_EQ(3.0, static_cast<PFloatKey *>(Backup.get())->Value());
    EXPECT_EQ((std::map<int, double>{{0, 0.0}, {10, 10.0}}), Values(Sequence));
  }
  Animate(B->RollAngle(), {});
  EXPECT_EQ(nullptr, Window->CreateBackupKey(B->RollAngle().Track(), TRVLFrame(0)));
}

TEST_F(ObjectsTimeLineOperations, RemovedTrackAndSequenceComeBackWithTheirOwnValue) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{0, 0.0}, {10, 10.0}});
  PTrack *Track = A->RollAngle().Track();
  Window->RemoveSequence(Sequence, A, TRVLFrame(5), false);
  EXPECT_EQ("Undo Delete sequence of roll Track from Object Camera_A", LastDescription());
  EXPECT_EQ(nullptr, Track->Sequence());
  EXPECT_DOUBLE_EQ(5.0, A->RollAngle().Value(-1));
  Manager.Undo(1);
  EXPECT_EQ(Sequence, Track->Sequence());
  EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
  Window->RemoveTrack(Track, A, TRVLFrame(2), true);
  EXPECT_EQ("Undo Cut roll Track from Object Camera_A", LastDescription());
  EXPECT_EQ(nullptr, A->RollAngle().Track());
  EXPECT_DOUBLE_EQ(2.0, A->RollAngle().Value(-1));
  TakeLog();
  Manager.Undo(1);
  EXPECT_EQ(Track, A->RollAngle().Track());
  EXPECT_EQ((TTimeLineLog{"refresh Camera_A"}), TakeLog());
  Manager.Redo(1);
  // A track without keys keeps no backup and leaves the own value alone.
  Animate(B->RollAngle(), {});
  Window->RemoveTrack(B->RollAngle().Track(), B, TRVLFrame(0), false);
  EXPECT_DOUBLE_EQ(-5.0, B->RollAngle().Value(-1));
}

TEST_F(ObjectsTimeLineOperations, CreatedItemsAreDetachedAndReattachedByTheirHandlers) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{0, 0.0}});
  PTrack *Track = A->RollAngle().Track();
  Window->InsertTrack(Track, A, false);
  EXPECT_EQ("Undo Create roll Track for Object Camera_A", LastDescription());
  EXPECT_TRUE(TakeLog().empty());
  Manager.Undo(1);
  EXPECT_EQ(nullptr, A->RollAngle().Track());
  EXPECT_EQ((TTimeLineLog{"refresh Camera_A"}), TakeLog());
  Manager.Redo(1);
  EXPECT_EQ(Track, A->RollAngle().Track());
  // A pasted key: the values are refreshed while the key is still in place, then the rows.
  auto *Key = new TTimeLineCountedKey(6.0);
  Sequence->InsertKey(Key, 7);
  Window->InsertKey(Key, A, TRVLFrame(7), true);
  EXPECT_EQ("Undo Paste Key onto track roll of object Camera_A", LastDescription());
  EXPECT_EQ((TTimeLineLog{"refresh Camera_A", "changed Camera_A roll"}), TakeLog());
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(7));
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll", "refresh Camera_A"}), TakeLog());
  Manager.Redo(1);
  EXPECT_EQ(Key, Sequence->GetKey(7));
  // The sequence: undone, the command owns it; dropped from the redo list, it is freed.
  Manager.Undo(1);
  Window->InsertSequence(Sequence, A, false);
  EXPECT_EQ("Undo Create sequence for roll Track of Object Camera_A", LastDescription());
  Manager.Undo(1);
  EXPECT_EQ(nullptr, Track->Sequence());
  Window->RemoveTrack(Track, A, TRVLFrame(0), false);
}

TEST_F(ObjectsTimeLineOperations, PastedKeysAreAllOrNothing) {
  PFloatSequence *Sequence = Animate(A->RollAngle(), {{41, 1.0}});
  for (int Frame : {0, 2, 5})
    Clipboard.AddKey(Frame, new TTimeLineCountedKey(Frame * 10.0), true);
  Scene->SetFrameCount(46);
  // Frames 40, 42 and 45: all below 46 and free.
  EXPECT_TRUE(Window->CanPasteClipboardKeys(Sequence, TRVLFrame(40)));
  Scene->SetFrameCount(45);
  EXPECT_FALSE(Window->CanPasteClipboardKeys(Sequence, TRVLFrame(40)));
  Scene->SetFrameCount(100);
  EXPECT_FALSE(Window->CanPasteClipboardKeys(Sequence, TRVLFrame(39))); // 41 holds a key
  ASSERT_TRUE(Window->CanPasteClipboardKeys(Sequence, TRVLFrame(50)));
  TakeLog();
  Window->PasteKeys(Sequence, A, TRVLFrame(50));
  EXPECT_EQ("Undo Paste Keys onto track roll of object Camera_A", LastDescription());
  EXPECT_EQ((std::set<int>{50, 52, 55}), Window->NodeSelectedKeys);
  EXPECT_EQ((std::map<int, double>{{41, 1.0}, {50, 0.0}, {52, 20.0}, {55, 50.0}}),
            Values(Sequence));
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll"}), TakeLog());
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{41, 1.0}}), Values(Sequence));
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll", "refresh Camera_A"}), TakeLog());
}

TEST_F(ObjectsTimeLineOperations, KeyMovesRecordTheirCaseInTheText) {
  PFloatSequence *SA = Animate(A->RollAngle(), {{10, 1.0}, {12, 2.0}});
  PFloatSequence *SB = Animate(B->RollAngle(), {{0, 9.0}});
  PFloatSequence *SF = Animate(A->Fovx(), {{3, 4.0}});
  Window->MoveKey(SA, SA, A, A, TRVLFrame(10), TRVLFrame(20));
  EXPECT_EQ("Undo Move key  on track roll of object Camera_A", LastDescription());
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll"}), TakeLog());
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {12, 2.0}}), Values(SA));
  // Within one sequence by +2: 12 moves first, then 10.
  Window->MoveKeys(SA, SA, A, A, {10, 12}, TRVLFrame(0), TRVLFrameOffset(2));
  EXPECT_EQ((std::map<int, double>{{12, 1.0}, {14, 2.0}}), Values(SA));
  Manager.Undo(1);
  Window->MoveKeys(SA, SA, A, A, {10, 12}, TRVLFrame(0), TRVLFrameOffset(-2));
  EXPECT_EQ((std::map<int, double>{{8, 1.0}, {10, 2.0}}), Values(SA));
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {12, 2.0}}), Values(SA));
  // Every key of a sequence to another sequence of the same object: backup at the frame on
  // edition.
  const std::string FovCaption = A->Fovx().Interface().Caption();
  TakeLog();
  Window->MoveKeys(SA, SF, A, A, {10, 12}, TRVLFrame(11), TRVLFrameOffset(0));
  EXPECT_EQ("Undo Move keys  from track roll of object Camera_A to track " + FovCaption +
                " of the same object ",
            LastDescription());
  EXPECT_TRUE(SA->IsEmpty());
  EXPECT_DOUBLE_EQ(1.5, A->RollAngle().Value(-1));
  EXPECT_EQ((TTimeLineLog{"changed Camera_A " + FovCaption}), TakeLog());
  Manager.Undo(1);
  EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
  EXPECT_EQ(2, SA->Count());
  // The only key to another object's sequence: backup at frame 0, both objects refreshed.
  Window->MoveKey(SB, SA, B, A, TRVLFrame(0), TRVLFrame(30));
  EXPECT_EQ(
      "Undo Move key  from track roll of object Camera_B to track roll of the object Camera_A",
      LastDescription());
  EXPECT_DOUBLE_EQ(9.0, B->RollAngle().Value(-1));
  TakeLog();
  Manager.Undo(1);
  EXPECT_DOUBLE_EQ(-5.0, B->RollAngle().Value(-1));
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll", "changed Camera_B roll", "refresh Camera_B",
                          "refresh Camera_A"}),
            TakeLog());
}

TEST_F(ObjectsTimeLineOperations, CanMoveKeysTable) {
  PFloatSequence *SA = Animate(A->RollAngle(), {{2, 0.0}, {4, 0.0}, {6, 0.0}});
  PFloatSequence *SB = Animate(B->RollAngle(), {{8, 0.0}});
  struct TRow {
    std::set<int> Keys;
    int Offset;
    PFloatSequence *Target;
    bool Expected;
  };
  const TRow Rows[] = {
      {{4, 6}, 2, SA, true},  // 6 is vacated by the move itself
      {{2, 4}, 4, SA, false}, // 6 stays
      {{2}, -3, SA, false},   // frame -1
      {{6}, 93, SA, true},    // 99, the last frame
      {{6}, 94, SA, false},   // 100 is past the end
      {{2, 4}, 4, SB, false}, // 8 holds a key of the other sequence
      {{2, 4}, 3, SB, true},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(testing::Message() << Row.Offset << (Row.Target == SA ? " same" : " other"));
    EXPECT_EQ(Row.Expected,
              Window->CanMoveKeys(Row.Keys, 100, TRVLFrameOffset(Row.Offset), SA, Row.Target));
  }
}

TEST_F(ObjectsTimeLineOperations, TrackAndSequenceMoves) {
  Animate(A->RollAngle(), {{0, 0.0}, {10, 10.0}});
  PTrack *Track = A->RollAngle().Track();
  Window->MoveTrack(Track, A, B, TRVLFrame(5));
  EXPECT_EQ("Undo Move roll track from object Camera_A to Camera_B", LastDescription());
  EXPECT_EQ(Track, B->RollAngle().Track());
  EXPECT_EQ(nullptr, A->RollAngle().Track());
  EXPECT_DOUBLE_EQ(5.0, A->RollAngle().Value(-1));
  EXPECT_EQ((TTimeLineLog{"changed Camera_B roll"}), TakeLog());
  Manager.Undo(1);
  EXPECT_EQ(Track, A->RollAngle().Track());
  EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
  EXPECT_EQ((TTimeLineLog{"changed Camera_B roll", "refresh Camera_B", "refresh Camera_A"}),
            TakeLog());
  // A sequence to the other camera's free track.
  Animate(B->RollAngle(), {});
  PTrack *Target = B->RollAngle().Track();
  PSequence *Empty = Target->Sequence();
  Empty->Interface()->DetachFromParent();
  delete Empty;
  PSequence *Sequence = Track->Sequence();
  Window->MoveSequence(Sequence, Target, A, B, TRVLFrame(0));
  EXPECT_EQ(
      "Undo Move sequence of roll track from object Camera_A to roll track of object Camera_B",
      LastDescription());
  EXPECT_EQ(Sequence, Target->Sequence());
  TakeLog();
  Manager.Undo(1);
  EXPECT_EQ(Sequence, Track->Sequence());
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll", "changed Camera_B roll", "refresh Camera_A",
                          "refresh Camera_B"}),
            TakeLog());
}

// A move that cannot complete is refused before the scene changes: the animation stays where it
// was, no command is recorded and no backup key is left behind.
TEST_F(ObjectsTimeLineOperations, RefusedMovesAndRemovalsLeaveTheSceneAsItWas) {
  PFloatSequence *SA = Animate(A->RollAngle(), {{0, 0.0}, {10, 10.0}});
  Animate(B->RollAngle(), {{1, 1.0}});
  PTrack *Track = A->RollAngle().Track();
  struct TRow {
    const char *Condition;
    std::function<void()> Action;
  };
  const TRow Rows[] = {
      {"MyParameter != NULL", [&] { Window->MoveTrack(Track, A, B, TRVLFrame(5)); }},
      {"ASequence->Interface()->CanInsertTo( NewParent->Interface() ) == RVL::irOk",
       [&] { Window->MoveSequence(SA, B->RollAngle().Track(), A, B, TRVLFrame(5)); }},
      {"MyKey != NULL", [&] { Window->RemoveKey(SA, A, TRVLFrame(4), false); }},
      {"MyKey != NULL",
       [&] {
         Window->RemoveKeys(SA, A, {0, 4}, TRVLFrame(0), false);
       }},
      {"Key != NULL", [&] { Window->MoveKey(SA, SA, A, A, TRVLFrame(4), TRVLFrame(5)); }},
      {"Key->Interface()->CanInsertTo( NewFrame, NewParent->Interface() ) == RVL::irOk",
       [&] { Window->MoveKey(SA, SA, A, A, TRVLFrame(0), TRVLFrame(10)); }},
      {"CanMoveKeys( Keys, FrameCount, Offset, OldParent, NewParent )",
       [&] {
         Window->MoveKeys(SA, B->RollAngle().Track()->Sequence(), A, B, {0, 10}, TRVLFrame(0),
                          TRVLFrameOffset(1));
       }},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Condition);
    EXPECT_TRUE(OperationFailsCheck(Row.Action, Row.Condition));
    EXPECT_EQ(Track, A->RollAngle().Track());
    EXPECT_EQ((std::map<int, double>{{0, 0.0}, {10, 10.0}}), Values(SA));
    EXPECT_DOUBLE_EQ(3.0, A->RollAngle().Value(-1));
    EXPECT_EQ(0, Manager.UndoCount());
  }
}

TEST_F(ObjectsTimeLineOperations, NewTrackSequenceAndKeyFromTheWindow) {
  Scene->SetFrame(6);
  Window->VirtualDrawTree_TimeLine_Objects->setCurrentIndex(Window->OnFindItemNode(A));
  ASSERT_EQ(A, Window->SelectionInfo.Object());
  // A "roll" item right under New Track, with an accelerator mark.
  QAction *Item = Window->MenuItem_TimeLine_Tracks->addAction(QStringLiteral("&roll"));
  Window->MenuItem_TimeLine_NewTrackItemClick(Item);
  PTrack *Track = A->RollAngle().Track();
  ASSERT_NE(nullptr, Track);
  EXPECT_EQ("Undo Create roll Track for Object Camera_A", LastDescription());
  EXPECT_EQ((std::map<int, double>{{6, 3.0}}), Values(Track->Sequence()));
  EXPECT_EQ((TTimeLineLog{"refresh Camera_A"}), TakeLog());
  // New Key at the selected frame takes the interpolated value and becomes the only selection.
  Window->SelectionInfo.SetTrackIndex(0);
  Window->SelectionInfo.SetSequenceIndex(0);
  Window->SetSelectedFrame(20);
  Window->MenuItem_TimeLine_NewKeyClick(nullptr);
  EXPECT_EQ("Undo Create key for track roll of object Camera_A", LastDescription());
  EXPECT_EQ(20, Window->SelectionInfo.FocusedKey());
  EXPECT_EQ(1, Window->SelectionInfo.SelectedKeyCount());
  EXPECT_EQ(2, Track->Sequence()->Count());
  Manager.Undo(1);
  EXPECT_EQ((std::map<int, double>{{6, 3.0}}), Values(Track->Sequence()));
  Manager.Undo(1);
  EXPECT_EQ(nullptr, A->RollAngle().Track());
  // A parameter that has a track already is refused before anything is made.
  Animate(B->RollAngle(), {});
  Window->VirtualDrawTree_TimeLine_Objects->setCurrentIndex(Window->OnFindItemNode(B));
  EXPECT_TRUE(OperationFailsCheck([&] { Window->MenuItem_TimeLine_NewTrackItemClick(Item); },
                                  "MyParameter->Track() == NULL"));
}

// The repair after a change of the focused row: the same track object stays selected under its
// new index with the keys that remain; a track that went takes its sequence and keys along.
TEST_F(ObjectsTimeLineOperations, RefreshNodeRepairsTheSelection) {
  struct TRow {
    const char *Name;
    std::function<void(PFloatSequence *)> Change;
    int Track, Sequence, Focused;
    std::set<int> Keys;
    bool Dialog;
  };
  const TRow Rows[] = {
      {"nothing changed", [](PFloatSequence *) {}, 0, 0, 5, {2, 5}, true},
      {"track inserted before",
       [&](PFloatSequence *) { Animate(A->Fovx(), {}); },
       1,
       1,
       5,
       {2, 5},
       true},
      {"focused key deleted",
       [](PFloatSequence *S) {
         PKey *Key = S->GetKey(5);
         S->RemoveKey(Key);
         delete Key;
       },
       0,
       0,
       2,
       {2},
       true},
      {"sequence removed",
       [&](PFloatSequence *S) {
         S->Interface()->DetachFromParent();
         delete S;
       },
       0,
       -1,
       -1,
       {},
       false},
      {"track removed",
       [&](PFloatSequence *) {
         PTrack *T = A->RollAngle().Track();
         T->Interface().DetachFromParent();
         delete T;
       },
       -1,
       -1,
       -1,
       {},
       false},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    PFloatSequence *Sequence = Animate(A->RollAngle(), {{2, 0.0}, {5, 0.0}, {8, 0.0}});
    Window->VirtualDrawTree_TimeLine_Objects->setCurrentIndex(Window->OnFindItemNode(A));
    TRVLObjectsTimeLineSelectionInfo &S = Window->SelectionInfo;
    S.SetTrackIndex(0);
    S.SetSequenceIndex(0);
    S.SelectKey(2, false);
    S.SelectKey(5, true);
    S.SetDialogSelectedKey(true);
    Row.Change(Sequence);
    Window->RefreshObjectNode(A);
    EXPECT_EQ(Row.Track, S.TrackIndex());
    EXPECT_EQ(Row.Sequence, S.SequenceIndex());
    EXPECT_EQ(Row.Focused, S.FocusedKey());
    std::set<int> Keys;
    S.GetSelectedKeys(Keys);
    EXPECT_EQ(Row.Keys, Keys);
    EXPECT_EQ(Row.Dialog, S.DialogSelectedKey());
    // Clean up for the next row.
    Window->VirtualDrawTree_TimeLine_Objects->setCurrentIndex(Window->OnFindItemNode(B));
    for (PFloatParameter *P : {static_cast<PFloatParameter *>(&A->RollAngle()),
                               static_cast<PFloatParameter *>(&A->Fovx())})
      if (PTrack *T = P->Track()) {
        T->Interface().DetachFromParent();
        delete T;
      }
  }
}

TEST_F(ObjectsTimeLineOperations, FocusChangesKeepOrClearTheSelection) {
  Animate(A->RollAngle(), {{2, 0.0}});
  TRVLObjectsTimeLineTree *Tree = Window->VirtualDrawTree_TimeLine_Objects;
  TRVLObjectsTimeLineSelectionInfo &S = Window->SelectionInfo;
  Tree->setCurrentIndex(Window->OnFindItemNode(A));
  S.SetTrackIndex(0);
  S.SetSequenceIndex(0);
  S.SelectKey(2, false);
  Window->UpdateDebugPanel();
  // The same row again changes nothing.
  Tree->setCurrentIndex(Window->OnFindItemNode(A));
  EXPECT_EQ(2, S.FocusedKey());
  EXPECT_EQ("stKey", Window->Label10->text().toStdString());
  // Another row clears the track and keys, then selects its object.
  Tree->setCurrentIndex(Window->OnFindItemNode(B));
  EXPECT_EQ(B, S.Object());
  EXPECT_EQ(-1, S.TrackIndex());
  EXPECT_EQ("Camera_B", Window->Label2->text().toStdString());
  EXPECT_EQ("-1 ( no track selected )", Window->Label4->text().toStdString());
  // Collapsing the scene row is undone; collapsing a row around the focus focuses it.
  Tree->collapse(Window->OnFindItemNode(Scene.get()));
  EXPECT_TRUE(Tree->isExpanded(Window->OnFindItemNode(Scene.get())));
  // A frame count at the selected frame drops it, one above keeps it.
  Window->SetSelectedFrame(40);
  Scene->SetFrameCount(41);
  Window->FrameCountChanged();
  EXPECT_EQ(40, Window->SelectedFrame);
  Scene->SetFrameCount(40);
  Window->FrameCountChanged();
  EXPECT_EQ(-1, Window->SelectedFrame);
}

TEST_F(ObjectsTimeLineOperations, KeyDialogsReportThroughTheWindow) {
  Animate(A->RollAngle(), {{2, 0.0}});
  Window->RVLFloatKeyDialog_TimeLine->OnObjectKeyChange(A, A->RollAngle().Track());
  EXPECT_EQ((TTimeLineLog{"changed Camera_A roll", "refresh Camera_A"}), TakeLog());
  EXPECT_TRUE(OperationFailsCheck(
      [&] { Window->RVLFloatTrackDialog_TimeLineObjectKeyChange(A, nullptr); }, "Track != NULL"));
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// The frame-on-edition bar stands one pixel left of the frame's x in the keys column, which lies
// right of the objects (150) and captions (100) columns; past the tree's last visible x it keeps
// only the header's height. The selected-frame bar shows only while no key is selected.
TEST_F(ObjectsTimeLineOperations, ScannersStandOnTheirFrames) {
  Window->resize(700, 300);
  Window->show();
  QApplication::processEvents();
  TRVLObjectsTimeLineTree *Tree = Window->VirtualDrawTree_TimeLine_Objects;
  const int ScrollBar = Tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree);
  const int LastVisible = Tree->x() + Tree->width() - 3 - ScrollBar;
  struct TRow {
    int Frame;
    bool Full;
  };
  for (const TRow &Row : {TRow{2, true}, TRow{40, true}, TRow{200, false}}) {
    SCOPED_TRACE(Row.Frame);
    FrameOnEdition = Row.Frame;
    Window->PlaceFrameOnEditionScanner();
    const int X = Tree->x() + 250 + 20 + 7 * Row.Frame - 1;
    ASSERT_EQ(Row.Full, X <= LastVisible);
    EXPECT_EQ(X, Window->RVLTimeLineScanner_FrameOnEdition->x());
    EXPECT_EQ(Row.Full ? Tree->height() - ScrollBar - 3 : 28,
              Window->RVLTimeLineScanner_FrameOnEdition->height());
  }
  // No frame on edition: the bar stays where it was.
  const int Before = Window->RVLTimeLineScanner_FrameOnEdition->x();
  FrameOnEdition = -1;
  Window->PlaceFrameOnEditionScanner();
  EXPECT_EQ(Before, Window->RVLTimeLineScanner_FrameOnEdition->x());
  Window->SetSelectedFrame(3);
  EXPECT_TRUE(Window->RVLTimeLineScanner_SelectedFrame->isVisibleTo(Window.get()));
  EXPECT_EQ(Tree->x() + 250 + 20 + 21, Window->RVLTimeLineScanner_SelectedFrame->x());
  Window->SetSelectedFrame(-1);
  EXPECT_FALSE(Window->RVLTimeLineScanner_SelectedFrame->isVisibleTo(Window.get()));
  Window->hide();
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// A float parameter that takes no track of any kind, as a parameter of a plug-in may refuse one.
class TRefusingParameter : public PFloatParameter {
public:
  class TRefusingInterface : public PFloatParameter::PInterface {
  public:
    using PFloatParameter::PInterface::PInterface;
    Insert_Result CanInsertFloatTrack(const std::string &, PFloatTrack &) override {
      return irNotAccepted;
    }
  };
  TRefusingParameter()
      : PFloatParameter("refusing", PParameter::PInterface::pkShape),
        FRefusing(*this, "refusing", PParameter::PInterface::pkShape) {}
  TRefusingInterface &Interface() override { return FRefusing; }

private:
  TRefusingInterface FRefusing;
};

// A camera whose lock the test sets and which lists the refusing parameter after its own.
class TTreeTestCamera : public PCamera {
public:
  class TTestInterface : public PCamera::PInterface {
  public:
    TTestInterface(TTreeTestCamera &Owner, const PObjectInterfaceInfo &Info)
        : PCamera::PInterface(Owner, Info), FCamera(Owner) {}
    void GetParameters(std::vector<PParameter *> &Parameters) const override {
      PCamera::PInterface::GetParameters(Parameters);
      Parameters.push_back(&FCamera.Refusing);
    }
    bool Locked() const override { return FCamera.IsLocked; }

  private:
    TTreeTestCamera &FCamera;
  };
  explicit TTreeTestCamera(const PObjectInterfaceInfo &Info) : PCamera(Info), FTest(*this, Info) {}
  TTestInterface &Interface() override { return FTest; }

  TRefusingParameter Refusing;
  bool IsLocked = false;

private:
  TTestInterface FTest;
};

// The window shown over the scene of A and B plus the test camera C and, below B, the camera D;
// the main window's rows geometry for 100 frames and an image list whose padlock (173) is red and
// every other image blue.
class ObjectsTimeLineTree : public ObjectsTimeLineOperations {
protected:
  void SetUp() override {
    ObjectsTimeLineOperations::SetUp();
    auto Camera = std::make_unique<TTreeTestCamera>(OperationsCameraInfo());
    Camera->SetName("Camera_C");
    Camera->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
    C = Camera.release();
    D = AddCamera("Camera_D");
    QStandardItem *Root = Model.item(0);
    auto *ItemC = new QStandardItem(QStringLiteral("Camera_C"));
    ItemC->setData(Pointer(C), TRVLSceneTreeModel::InterfaceRole);
    Root->appendRow(ItemC);
    auto *ItemD = new QStandardItem(QStringLiteral("Camera_D"));
    ItemD->setData(Pointer(D), TRVLSceneTreeModel::InterfaceRole);
    Root->child(1)->appendRow(ItemD);
    QPixmap Blue(16, 16), Red(16, 16);
    Blue.fill(QColor(0, 0, 255));
    Red.fill(QColor(255, 0, 0));
    Images.Images = QList<QIcon>(180, QIcon(Blue));
    Images.Images[TForm_ObjectsTimeLine::LockedStateImageIndex] = QIcon(Red);
    Tree()->Images = &Images;
    Window->TimeLineRows = &Rows;
    Rows.ApplyFrameCount(100, Tree()->font());
    Window->FrameCountChanged();
    Window->resize(800, 400);
    Window->show();
    QApplication::processEvents();
  }
  TRVLObjectsTimeLineTree *Tree() { return Window->VirtualDrawTree_TimeLine_Objects; }
  QModelIndex NodeOf(PObject *Object) {
    if (Object == D)
      return Model.index(0, 0, Model.index(1, 0, Model.index(0, 0)));
    return Window->OnFindItemNode(Object);
  }
  QRgb ViewportPixel(int X, int Y) { return Tree()->viewport()->grab().toImage().pixel(X, Y); }

  TTreeTestCamera *C = nullptr;
  PCamera *D = nullptr;
  TRVLTimeLineRows Rows;
  TRVLImageList Images;
};

// A row is 18 pixels per track plus 73 under an expanded sequence, 18 without tracks; a refresh
// of the row moves the rows below it.
TEST_F(ObjectsTimeLineTree, RowHeightsFollowTheTracks) {
  EXPECT_EQ(18, Tree()->NodeHeight(NodeOf(A)));
  EXPECT_EQ(0, Window->VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(NodeOf(A), 1));
  EXPECT_EQ(0, Window->VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(NodeOf(A), 2));
  Animate(A->HorizontalRange(), {{0, 1.0}});
  Animate(A->Fovx(), {{0, 30.0}})->Interface()->SetExpanded(true);
  Animate(A->RollAngle(), {{0, 0.0}});
  Window->RefreshObjectNode(A);
  EXPECT_EQ(18 * 3 + 73, Tree()->NodeHeight(NodeOf(A)));
  EXPECT_EQ(127, Tree()->visualRect(NodeOf(A)).height());
  EXPECT_EQ(Tree()->visualRect(NodeOf(A)).top() + 127, Tree()->visualRect(NodeOf(B)).top());
  EXPECT_EQ(Window->ColumnWidth(2),
            Window->VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(NodeOf(A), 2));
  EXPECT_TRUE(OperationFailsCheck(
      [&] { Window->VirtualDrawTree_TimeLine_ObjectsGetNodeWidth(NodeOf(A), 3); }, "false"));
}

// The focused row's cells are filled with the focused-row colour, the others keep the tree's
// background; silver grid lines part the rows and the columns; a locked object shows the padlock
// (state image 173) in front of its class image.
TEST_F(ObjectsTimeLineTree, FocusedRowGridAndPadlockArePainted) {
  C->IsLocked = true;
  Tree()->setCurrentIndex(NodeOf(A));
  Tree()->update();
  const int X = Tree()->ColumnLeft(2) + 400;
  const QRect RowA = Tree()->visualRect(NodeOf(A));
  const QRect RowB = Tree()->visualRect(NodeOf(B));
  const QImage Shot = Tree()->viewport()->grab().toImage();
  EXPECT_EQ(Window->FocusedRowColor.rgb(), Shot.pixel(X, RowA.center().y()));
  EXPECT_EQ(Tree()->palette().color(QPalette::Base).rgb(), Shot.pixel(X, RowB.center().y()));
  EXPECT_EQ(QColor(192, 192, 192).rgb(), Shot.pixel(X, RowA.bottom()));
  EXPECT_EQ(QColor(192, 192, 192).rgb(), Shot.pixel(Tree()->ColumnLeft(1) - 1, RowB.center().y()));
  // The first image of a first-level row starts two indents in.
  const int ImageX = Tree()->ColumnLeft(0) + 2 * TRVLObjectsTimeLineTree::Indent + 8;
  EXPECT_EQ(QColor(255, 0, 0).rgb(),
            Shot.pixel(ImageX, Tree()->visualRect(NodeOf(C)).center().y()));
  EXPECT_NE(QColor(255, 0, 0).rgb(), Shot.pixel(ImageX, RowA.center().y()));
  EXPECT_EQ(TForm_ObjectsTimeLine::LockedStateImageIndex,
            Window->VirtualDrawTree_TimeLine_ObjectsGetImageIndex(NodeOf(C), true));
  EXPECT_EQ(-1, Window->VirtualDrawTree_TimeLine_ObjectsGetImageIndex(NodeOf(A), true));
  // The focus moved: the old row gives up the colour.
  Tree()->setCurrentIndex(NodeOf(B));
  EXPECT_EQ(Window->FocusedRowColor.rgb(), ViewportPixel(X, RowB.center().y()));
  EXPECT_EQ(Tree()->palette().color(QPalette::Base).rgb(), ViewportPixel(X, RowA.center().y()));
}

// With keys at 4 and 9 selected both key scanners stand on them and a 35-pixel bar joins their
// heads in the header; one key hides the last scanner and the bar. A horizontal scroll moves the
// scanners with the frames, a vertical one leaves them.
TEST_F(ObjectsTimeLineTree, HeaderBarAndScannersFollowTheSelectedKeys) {
  Animate(A->RollAngle(), {{4, 0.0}, {9, 1.0}, {12, 2.0}})->Interface()->SetExpanded(true);
  Window->RefreshObjectNode(A);
  Tree()->setCurrentIndex(NodeOf(A));
  TRVLObjectsTimeLineSelectionInfo &S = Window->SelectionInfo;
  S.SetTrackIndex(0);
  S.SetSequenceIndex(0);
  S.SelectKey(4, false);
  S.SelectKey(9, true);
  Window->PlaceSelectedKeysScanners();
  const QRgb Grey = QColor(128, 128, 128).rgb();
  const int Left = Tree()->ColumnLeft(2) + Rows.FFrameZeroX;
  QImage Header = Tree()->Header()->grab().toImage();
  EXPECT_EQ(Grey, Header.pixel(Left + 4 * 7, 2));
  EXPECT_EQ(Grey, Header.pixel(Left + 4 * 7 + 34, 2));
  EXPECT_NE(Grey, Header.pixel(Left + 4 * 7 + 35, 2));
  EXPECT_NE(Grey, Header.pixel(Left + 4 * 7 - 1, 2));
  const auto ScannerX = [&](int Frame) {
    return Tree()->x() + Window->KeysColumnLeft() + Rows.FFrameZeroX + 7 * Frame - 1;
  };
  EXPECT_TRUE(Window->RVLTimeLineScanner_FirstSelectedKey->isVisible());
  EXPECT_TRUE(Window->RVLTimeLineScanner_LastSelectedKey->isVisible());
  EXPECT_EQ(ScannerX(4), Window->RVLTimeLineScanner_FirstSelectedKey->x());
  EXPECT_EQ(ScannerX(9), Window->RVLTimeLineScanner_LastSelectedKey->x());
  // Scrolling: vertically nothing moves, horizontally the scanners follow their frames.
  Window->resize(600, 200);
  QApplication::processEvents();
  ASSERT_GT(Tree()->verticalScrollBar()->maximum(), 0);
  const int Before = Window->RVLTimeLineScanner_FirstSelectedKey->x();
  Tree()->verticalScrollBar()->setValue(Tree()->verticalScrollBar()->maximum());
  EXPECT_EQ(Before, Window->RVLTimeLineScanner_FirstSelectedKey->x());
  Tree()->horizontalScrollBar()->setValue(70);
  EXPECT_EQ(Before - 70, Window->RVLTimeLineScanner_FirstSelectedKey->x());
  EXPECT_EQ(ScannerX(4), Window->RVLTimeLineScanner_FirstSelectedKey->x());
  Tree()->horizontalScrollBar()->setValue(0);
  // One key: no last scanner, no bar.
  S.SelectKey(9, false);
  Window->PlaceSelectedKeysScanners();
  EXPECT_FALSE(Window->RVLTimeLineScanner_LastSelectedKey->isVisible());
  Header = Tree()->Header()->grab().toImage();
  EXPECT_NE(Grey, Header.pixel(Left + 4 * 7 + 7, 2));
}

// The scene's row never collapses; collapsing a row around the focus drops the track, keys and
// selected frame and focuses that row; collapsing elsewhere keeps the selection.
TEST_F(ObjectsTimeLineTree, CollapseRules) {
  TRVLObjectsTimeLineSelectionInfo &S = Window->SelectionInfo;
  Animate(D->RollAngle(), {{2, 0.0}});
  Animate(A->RollAngle(), {{3, 0.0}});
  Tree()->expand(NodeOf(B));
  Tree()->setCurrentIndex(NodeOf(D));
  ASSERT_EQ(D, S.Object());
  S.SetTrackIndex(0);
  S.SetSequenceIndex(0);
  S.SelectKey(2, false);
  Window->SetSelectedFrame(7);
  Tree()->collapse(NodeOf(Scene.get()));
  EXPECT_TRUE(Tree()->isExpanded(NodeOf(Scene.get())));
  EXPECT_EQ(2, S.FocusedKey());
  Tree()->collapse(NodeOf(B));
  EXPECT_FALSE(Tree()->isExpanded(NodeOf(B)));
  EXPECT_EQ(-1, S.TrackIndex());
  EXPECT_EQ(0, S.SelectedKeyCount());
  EXPECT_EQ(-1, Window->SelectedFrame);
  EXPECT_EQ(NodeOf(B), Tree()->currentIndex());
  EXPECT_EQ(B, S.Object());
  // Away from the focus a collapse changes no selection.
  Tree()->expand(NodeOf(B));
  Tree()->setCurrentIndex(NodeOf(A));
  S.SetTrackIndex(0);
  S.SetSequenceIndex(0);
  S.SelectKey(3, false);
  Tree()->collapse(NodeOf(B));
  EXPECT_EQ(A, S.Object());
  EXPECT_EQ(3, S.FocusedKey());
  EXPECT_EQ(NodeOf(A), Tree()->currentIndex());
}

// A parameter that refuses the new track: the window says so and nothing is made or recorded.
TEST_F(ObjectsTimeLineTree, RefusedNewTrackChangesNothing) {
  Tree()->setCurrentIndex(NodeOf(C));
  QAction *Item = Window->MenuItem_TimeLine_Tracks->addAction(QStringLiteral("refusing"));
  Window->MenuItem_TimeLine_NewTrackItemClick(Item);
  EXPECT_EQ(QStringLiteral("Could not insert"), Window->Label15->text());
  EXPECT_EQ(nullptr, C->Refusing.Track());
  EXPECT_EQ(0, Manager.UndoCount());
  EXPECT_TRUE(TakeLog().empty());
}

// The window's section of the settings is there after construction and holds no value.
TEST_F(ObjectsTimeLineTree, SettingsSectionIsOpenedAndLeftEmpty) {
  const std::string Section = "Software\\Tavrel3D\\v1.0\\Objects Time Line";
  EXPECT_TRUE(TRVLSettingsStore::KeyExists(Section));
  EXPECT_TRUE(TRVLSettingsStore::ValueNames(Section).empty());
}

} // namespace
} // namespace RVL
