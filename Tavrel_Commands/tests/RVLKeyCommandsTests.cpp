/*
 * Checks that the commands which delete, paste, move and stretch animation keys undo and redo
 * exactly, and that they free keys only while they hold them. The fixture gives a camera two empty
 * sequences; a test fills one with counted keys, carries a command out, then either pushes it to
 * an undo manager or calls Restore directly, where each call flips between done and undone.
 * Results are read as maps from frame to value, and ownership through the static counter
 * TCountedKey::Dead. Keys are raw pointers passed between sequence and command, so the counter
 * shows which side held them when a command went.
 */
#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Commands/RVLDeleteObjectKeysCommand.h"
#include "Tavrel_Commands/RVLExpandContractObjectKeysCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeysCommand.h"
#include "Tavrel_Commands/RVLPasteObjectKeysCommand.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace RVL {
namespace {

using namespace CommandsTest;

// Two animated parameters of a camera in a scene: the roll angle and the look-at X.
class KeyCommandsTest : public testing::Test {
protected:
  // The counter is static and outlives a test, so it is zeroed here for the exact counts below to
  // hold.
  KeyCommandsTest() : Camera(AddCamera(Scene, "Camera_A")) {
    TCountedKey::Dead = 0;
    Roll = Animate(Camera->RollAngle());
    Look = Animate(Camera->LookAt().X());
  }
  // Builds the chain parameter, track, sequence that a key needs before it can affect P. The
  // sequence starts empty, so P has no curve until Keys fills it.
  static PFloatSequence *Animate(PFloatParameter &P) {
    auto *Track = new PFloatTrack(TrackInfo());
    P.SetTrack(Track);
    auto *Sequence = new PFloatSequence();
    Track->SetSequence(Sequence);
    return Sequence;
  }
  // Puts counted keys with the values at the frames.
  static void Keys(PFloatSequence *Sequence, const std::map<int, double> &Values) {
    for (const auto &[Frame, Value] : Values)
      Sequence->InsertKey(new TCountedKey(Value), Frame);
  }
  // Takes the keys at the frames out and deletes them.
  static void TakeOut(PFloatSequence *Sequence, const std::vector<int> &Frames) {
    for (const int Frame : Frames) {
      PKey *Key = Sequence->GetKey(Frame);
      // Taken out before the delete, so that the sequence is not left pointing at a freed key.
      Sequence->RemoveKey(Key);
      delete Key;
    }
  }
  // Reads a sequence back as frame to value, so one comparison checks positions, values and the
  // absence of extra keys. The cast requires that the sequence holds float keys only.
  static std::map<int, double> Values(PFloatSequence *Sequence) {
    std::vector<int> Frames;
    Sequence->GetKeys(Frames);
    std::map<int, double> Result;
    for (const int Frame : Frames)
      Result[Frame] = static_cast<PFloatKey *>(Sequence->GetKey(Frame))->Value();
    return Result;
  }
  // The time line's delete of the keys at the frames; a backup when every key goes.
  TRVLDeleteObjectKeysCommand *DeleteKeys(PFloatSequence *Sequence, PFloatParameter &P,
                                          const std::vector<int> &Frames, int FrameOnEdition) {
    auto *Command = new TRVLDeleteObjectKeysCommand();
    Command->Owner = Camera;
    Command->Sequence = Sequence;
    Command->FrameOnEdition = FrameOnEdition;
    // Comparing counts is enough only when Frames holds distinct frames that all have a key.
    if (static_cast<int>(Frames.size()) == Sequence->Count()) {
      // The order matters: the backup must read the own value (frame -1) before the next step
      // overwrites it, and that step needs the keys still in place to interpolate. With an own
      // value of 3 and keys 1, 2, 4 at 10, 11, 12, editing at 11 backs up 3 and leaves 2.
      auto *Backup = new TCountedKey(P.Value(-1));
      Command->BackupKey = Backup;
      Sequence->Parent()->Interface().CopyInterpolatedValueToParam(FrameOnEdition);
    }
    for (const int Frame : Frames) {
      PKey *Key = Sequence->GetKey(Frame);
      // Removed but not deleted: the command now carries the key, together with the frame it must
      // return to.
      Sequence->RemoveKey(Key);
      Command->Keys.emplace_back(Frame, Key);
    }
    Command->SetDescription("Delete keys");
    return Command;
  }

  // Members are initialised in this order, and the constructor calls AddCamera with Scene to set
  // Camera, so the scene has to stay declared above the camera.
  std::unique_ptr<PScene> OwnedScene = std::make_unique<PScene>(SceneInfo());
  PScene &Scene = *OwnedScene;
  PCamera *Camera;
  PFloatSequence *Roll;
  PFloatSequence *Look;
};

TEST_F(KeyCommandsTest, DeletingEveryKeyKeepsTheAnimatedValueAndUndoGivesTheOldOneBack) {
  // Frame -1 addresses the parameter's own value, apart from the curve; 3 differs from every key
  // value, so the checks can tell the two apart.
  Camera->RollAngle().SetValue(3, -1);
  Keys(Roll, {{10, 1}, {11, 2}, {12, 4}});
  TRVLUndoRedoManager Manager;
  int Done = 0;
  TRVLDeleteObjectKeysCommand *Command = DeleteKeys(Roll, Camera->RollAngle(), {10, 11, 12}, 11);
  Command->OnRestore = [&](TRVLDeleteObjectKeysCommand *) { ++Done; };
  Manager.PushCommand(Command);
  EXPECT_TRUE(Roll->IsEmpty());
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 2);
  Manager.Undo(1);
  EXPECT_EQ(Values(Roll), (std::map<int, double>{{10, 1}, {11, 2}, {12, 4}}));
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 3);
  Manager.Redo(1);
  EXPECT_TRUE(Roll->IsEmpty());
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 2);
  // One call for the undo and one for the redo: pushing a command does not restore it.
  EXPECT_EQ(Done, 2);
  EXPECT_EQ(TCountedKey::Dead, 0);
  // Dropped in the done state: the three keys and the backup go.
  Manager.Clear();
  EXPECT_EQ(TCountedKey::Dead, 4);
}

TEST_F(KeyCommandsTest, DeletingSomeKeysLeavesTheOwnValueAndUndoneKeepsTheKeys) {
  Camera->RollAngle().SetValue(3, -1);
  Keys(Roll, {{10, 1}, {11, 2}, {12, 4}});
  TRVLUndoRedoManager Manager;
  TRVLDeleteObjectKeysCommand *Command = DeleteKeys(Roll, Camera->RollAngle(), {10, 12}, 11);
  // Two of three keys go, so the curve survives on the key at 11 and no backup of the own value is
  // made.
  EXPECT_EQ(Command->BackupKey, nullptr);
  Manager.PushCommand(Command);
  Manager.Undo(1);
  EXPECT_EQ(Values(Roll).size(), 3u);
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 3);
  Manager.Clear();
  // After the undo the sequence holds the keys again, so dropping the command must not free them.
  EXPECT_EQ(TCountedKey::Dead, 0);
}

TEST_F(KeyCommandsTest, PastedKeysGoOutOnUndoAndAreDeletedOnlyWhenOwned) {
  // The first pass drops the command while it is done, the second while it is undone; the counter
  // is reset because both run in one test.
  for (const bool Undone : {false, true}) {
    SCOPED_TRACE(Undone);
    TCountedKey::Dead = 0;
    TRVLUndoRedoManager Manager;
    auto *Command = new TRVLPasteObjectKeysCommand();
    Command->Owner = Camera;
    Command->Sequence = Roll;
    for (const int Frame : {20, 21}) {
      auto *Key = new TCountedKey(Frame);
      Roll->InsertKey(Key, Frame);
      Command->Keys.emplace_back(Frame, Key);
    }
    Manager.PushCommand(Command);
    Manager.Undo(1);
    EXPECT_TRUE(Roll->IsEmpty());
    EXPECT_TRUE(Command->OwnsKeys);
    Manager.Redo(1);
    EXPECT_EQ(Values(Roll), (std::map<int, double>{{20, 20}, {21, 21}}));
    if (Undone)
      Manager.Undo(1);
    Manager.Clear();
    EXPECT_EQ(TCountedKey::Dead, Undone ? 2 : 0);
    if (!Undone) {
      // The keys stayed in the sequence, so the test frees them itself; this also empties frames
      // 20 and 21 for the second pass.
      TakeOut(Roll, {20, 21});
      EXPECT_EQ(TCountedKey::Dead, 2);
    }
  }
}

TEST_F(KeyCommandsTest, MovesInOneSequenceWalkSoThatNoKeyLandsOnAnother) {
  // With 1 and -1 the old and new frames overlap: for 1, the key at 10 would land on the one at 11
  // unless the walk starts at 12, and for -1 it has to start at 10. With 5 the targets 15 to 17
  // are all free.
  for (const int Offset : {1, -1, 5}) {
    SCOPED_TRACE(Offset);
    Keys(Roll, {{10, 1}, {11, 2}, {12, 3}});
    // The time line's move, walked as the command walks it.
    auto *Command = new TRVLMoveObjectKeysCommand();
    Command->OldOwner = Command->NewOwner = Camera;
    Command->OldParent = Command->NewParent = Roll;
    Command->Frames = {10, 11, 12};
    Command->Offset = Offset;
    // Tells the command that the keys are still at their old frames, so the first Restore performs
    // the move and the command is pushed as done.
    Command->AtOldFrames = true;
    Command->Restore();
    EXPECT_EQ(Values(Roll),
              (std::map<int, double>{{10 + Offset, 1}, {11 + Offset, 2}, {12 + Offset, 3}}));
    TRVLUndoRedoManager Manager;
    Manager.PushCommand(Command);
    Manager.Undo(1);
    EXPECT_EQ(Values(Roll), (std::map<int, double>{{10, 1}, {11, 2}, {12, 3}}));
    Manager.Redo(1);
    EXPECT_EQ(Values(Roll).begin()->first, 10 + Offset);
    Manager.Clear();
    TakeOut(Roll, {10 + Offset, 11 + Offset, 12 + Offset});
  }
  // Three offsets with three keys each, all freed by TakeOut and none by a command.
  EXPECT_EQ(TCountedKey::Dead, 9);
}

TEST_F(KeyCommandsTest, MovingEveryKeyToAnotherSequenceBacksTheOldValueUp) {
  Camera->RollAngle().SetValue(7, -1);
  Keys(Roll, {{10, 1}, {20, 5}});
  auto *Command = new TRVLMoveObjectKeysCommand();
  Command->OldOwner = Command->NewOwner = Camera;
  Command->OldParent = Roll;
  Command->NewParent = Look;
  Command->Frames = {10, 20};
  Command->Offset = 2;
  Command->FrameOnEdition = 15;
  // Every key leaves Roll, so its curve vanishes; the own value 7 has to be saved before Restore
  // replaces it with the curve's value at FrameOnEdition. Frame 15 is halfway between 10 and 20,
  // hence 3, halfway between 1 and 5.
  Command->BackupKey = new TCountedKey(Camera->RollAngle().Value(-1));
  Command->AtOldFrames = true;
  Command->Restore();
  EXPECT_TRUE(Roll->IsEmpty());
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 3); // the curve's value at 15
  EXPECT_EQ(Values(Look), (std::map<int, double>{{12, 1}, {22, 5}}));
  Command->Restore();
  EXPECT_EQ(Values(Roll), (std::map<int, double>{{10, 1}, {20, 5}}));
  EXPECT_TRUE(Look->IsEmpty());
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 7); // from the backup
  Command->Restore();
  EXPECT_DOUBLE_EQ(Camera->RollAngle().Value(-1), 3);
  // This command never went to a manager, so the test deletes it, in the done state with both keys
  // in Look.
  delete Command;
  EXPECT_EQ(TCountedKey::Dead, 1); // the backup; the moved keys stay in the sequence
}

TEST_F(KeyCommandsTest, AnOwnedKeyThatIsInASequenceIsReportedNotDeleted) {
  auto Command = std::make_unique<TRVLPasteObjectKeysCommand>();
  Command->Owner = Camera;
  Command->Sequence = Roll;
  auto *Key = new TCountedKey(1);
  Roll->InsertKey(Key, 4);
  Command->Keys.emplace_back(4, Key);
  Command->OwnsKeys = true; // wrong: the key is in the sequence
  // The destructor runs inside the captured block, since its failed check is written to standard
  // error instead of reaching the test as an exception.
  const std::string Err = CaptureStderr([&] { Command.reset(); });
  EXPECT_NE(Err.find("'Key->Parent() == NULL'. File: RVLPasteObjectKeysCommand"),
            std::string::npos);
  // One line break means one report for the one key.
  EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1);
  EXPECT_EQ(TCountedKey::Dead, 0);
  EXPECT_EQ(Roll->GetKey(4), Key);
}

// A drag of keys at the frames, anchored at the first or the last.
struct TExpandCase {
  std::vector<int> Frames;
  bool AnchorFirst;
  // The frame to which the end opposite the anchor is dragged.
  int Position;
  std::vector<int> Expected; // empty: refused
};

class ExpandContractTest : public KeyCommandsTest,
                           public testing::WithParamInterface<TExpandCase> {};

TEST_P(ExpandContractTest, MapsTheFramesOrRefuses) {
  const TExpandCase &Case = GetParam();
  // Each key's value is its starting frame, so after the drag the value still tells which key it
  // was.
  for (const int Frame : Case.Frames)
    Roll->InsertKey(new TCountedKey(Frame), Frame);
  Roll->InsertKey(new TCountedKey(-1), 40); // a key outside the group
  TRVLExpandContractObjectKeysCommand Command;
  Command.Sequence = Roll;
  Command.Object = Camera;
  Command.AnchorFirst = Case.AnchorFirst;
  Command.OldFrames.insert(Case.Frames.begin(), Case.Frames.end());
  const bool Accepted = Command.SetPosition(Case.Position);
  EXPECT_EQ(Accepted, !Case.Expected.empty());
  std::map<int, double> Expected{{40, -1}};
  // Expected runs parallel to Frames. For 10, 20, 30 dragged to 50 the map becomes 10:10, 30:20,
  // 50:30 beside 40:-1; a refusal must leave every key at its old frame.
  for (std::size_t i = 0; i < Case.Frames.size(); ++i)
    Expected[Accepted ? Case.Expected[i] : Case.Frames[i]] = Case.Frames[i];
  EXPECT_EQ(Values(Roll), Expected);
  if (!Accepted)
    return;
  Command.Restore();
  // Once undone, NewFrames equals OldFrames and no longer shows the dragged layout, yet the next
  // Restore has to reach it again.
  EXPECT_EQ(Command.NewFrames, Command.OldFrames);
  EXPECT_TRUE(Command.AtOldFrames);
  Command.Restore();
  EXPECT_EQ(Values(Roll), Expected);
  EXPECT_EQ(Command.Position, Case.Position);
}

// Distances from the anchor scale by new span over old. Dragging 30 to 25 gives 10 + 10 * 15 / 20
// = 17.5, expected as 18; anchored at the last key, dragging 10 to 0 gives 30 - 10 * 30 / 20 = 15.
// Reaching or passing the anchor is refused, and so is a span too short for distinct frames: four
// keys do not fit on 0 to 2, but do on 0 to 3. Jumping over the outside key at 40, as the drag to
// 50 does, is allowed.
INSTANTIATE_TEST_SUITE_P(
    Drags, ExpandContractTest,
    testing::Values(TExpandCase{{10, 20, 30}, true, 50, {10, 30, 50}},
                    TExpandCase{{10, 20, 30}, true, 25, {10, 18, 25}},
                    TExpandCase{{10, 20, 30}, true, 10, {}}, TExpandCase{{10, 20, 30}, true, 9, {}},
                    TExpandCase{{10, 20, 30}, false, 0, {0, 15, 30}},
                    TExpandCase{{10, 20, 30}, false, 31, {}},
                    // Onto the key outside the group: refused; onto one of the group: allowed.
                    TExpandCase{{10, 20, 30}, true, 40, {}},
                    TExpandCase{{10, 20, 25}, true, 30, {10, 23, 30}},
                    TExpandCase{{0, 1, 2, 3}, true, 1, {}}, TExpandCase{{0, 1, 2, 3}, true, 2, {}},
                    TExpandCase{{0, 1, 2, 3}, true, 3, {0, 1, 2, 3}},
                    TExpandCase{{0, 1, 2, 3}, true, 6, {0, 2, 4, 6}},
                    // Spans far beyond 46 340 frames need a 64-bit product.
                    TExpandCase{{0, 50000, 100000}, true, 200000, {0, 100000, 200000}},
                    TExpandCase{{50000, 100000, 150000}, false, 0, {0, 75000, 150000}}));

TEST_F(KeyCommandsTest, ExpandContractUndoRedoAndAGroupOfOneKey) {
  Keys(Roll, {{10, 1}, {20, 2}, {30, 3}});
  TRVLUndoRedoManager Manager;
  auto *Command = new TRVLExpandContractObjectKeysCommand();
  Command->Sequence = Roll;
  Command->Object = Camera;
  Command->OldFrames = {10, 20, 30};
  // AnchorFirst is left at its default, which anchors the first key, so the dragged end starts at
  // 30.
  EXPECT_EQ(Command->StartPosition(), 30);
  EXPECT_TRUE(Command->SetPosition(40));
  EXPECT_FALSE(Command->SetPosition(5)); // refused: the keys stay at the last accepted frames
  EXPECT_TRUE(Command->SetPosition(50));
  Manager.PushCommand(Command);
  Manager.Undo(1);
  EXPECT_EQ(Values(Roll), (std::map<int, double>{{10, 1}, {20, 2}, {30, 3}}));
  Manager.Redo(1);
  EXPECT_EQ(Values(Roll), (std::map<int, double>{{10, 1}, {30, 2}, {50, 3}}));
  Manager.Clear();
  EXPECT_EQ(TCountedKey::Dead, 0);

  TRVLExpandContractObjectKeysCommand One;
  // A single key has no span to scale. This breaks a precondition, so it throws, unlike a bad
  // position, which returns false; a command with nothing set throws as well.
  One.Sequence = Roll;
  One.OldFrames = {10};
  EXPECT_THROW(One.CanExpandContract(20), EAssertionFailed);
  TRVLExpandContractObjectKeysCommand Unset;
  EXPECT_THROW(Unset.CanExpandContract(20), EAssertionFailed);
}

} // namespace
} // namespace RVL
