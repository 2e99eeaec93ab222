/*
 * Drives an undo/redo manager with commands that log their restores and deletions, and compares
 * the log with the exact sequence expected. The fixture's event handlers append to the same log,
 * so one list shows how command work and events interleave. Take empties the log, which lets a
 * test discard its set-up entries before the step it checks. The tests follow the counter of steps
 * from the saved state, the buffer limit, grouping, and the lock held while commands run.
 */
#include "RVLCommandsTestSupport.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace RVL {
namespace {

using namespace CommandsTest;

// A manager whose four events write into the log, and commands made on demand.
class UndoRedoManagerTest : public testing::Test {
protected:
  // The handlers ask the manager for its state, so an entry such as "can undo" also proves that
  // the state had changed before the event fired.
  UndoRedoManagerTest() {
    Manager.OnChange = [this](TRVLUndoRedoManager *Sender) {
      EXPECT_EQ(Sender, &Manager);
      Log.push_back("change");
    };
    Manager.OnModifiedChange = [this](TRVLUndoRedoManager *) {
      Log.push_back(Manager.GetModified() ? "modified" : "unmodified");
    };
    Manager.OnCanUndoChange = [this](TRVLUndoRedoManager *) {
      Log.push_back(Manager.GetCanUndo() ? "can undo" : "cannot undo");
    };
    Manager.OnCanRedoChange = [this](TRVLUndoRedoManager *) {
      Log.push_back(Manager.GetCanRedo() ? "can redo" : "cannot redo");
    };
  }
  ~UndoRedoManagerTest() override {
    // Needed before the check: the manager still exists at this point, and commands left in its
    // buffers would be counted as live.
    Manager.Clear();
    EXPECT_EQ(TRecordingCommand::Live, 0);
  }

  // A successful push hands the raw pointer to the manager; a command that is not taken over stays
  // with the caller.
  TRecordingCommand *Make(const std::string &Name) { return new TRecordingCommand(Name, Log); }
  void Push(const std::string &Name) { Manager.PushCommand(Make(Name)); }
  // The log since the last call.
  TLog Take() {
    TLog Taken;
    Taken.swap(Log);
    return Taken;
  }

  // Declared before Manager and so destroyed after it, because commands and events write here
  // while the manager lives.
  TLog Log;
  TRVLUndoRedoManager Manager;
};

TEST_F(UndoRedoManagerTest, EventsComeInOrderThroughPushUndoRedoAndClear) {
  EXPECT_EQ(Manager.BufferLimit(), 32u);
  Push("A");
  EXPECT_EQ(Take(), (TLog{"modified", "can undo", "change"}));
  Push("B");
  EXPECT_EQ(Take(), (TLog{"change"}));
  Manager.Undo(1);
  EXPECT_EQ(Take(), (TLog{"restore B", "can redo", "change"}));
  Manager.Undo(1);
  EXPECT_EQ(Take(), (TLog{"restore A", "unmodified", "cannot undo", "change"}));
  Manager.Redo(2);
  // Undo and redo both show as "restore". Redoing A moves the counter from 0 to 1, which tells
  // "modified" between the two commands, while the can-undo and can-redo events wait until both
  // have run.
  EXPECT_EQ(Take(),
            (TLog{"restore A", "modified", "restore B", "can undo", "cannot redo", "change"}));
  Manager.Undo(1);
  Take();
  // A push drops the redo branch at once.
  Push("C");
  EXPECT_EQ(Take(), (TLog{"delete B", "cannot redo", "change"}));
  Manager.Clear();
  // Each buffer is emptied from its back, the oldest command first.
  EXPECT_EQ(Take(), (TLog{"delete A", "delete C", "cannot undo", "change"}));
  // The commands are gone but the state still differs from the saved one, so Clear leaves the flag
  // set.
  EXPECT_TRUE(Manager.GetModified());
  Manager.ResetModified();
  EXPECT_EQ(Take(), (TLog{"unmodified"}));
}

TEST_F(UndoRedoManagerTest, UndoLimitsItsCountAndZeroOnlyTellsTheChange) {
  Push("A");
  Push("B");
  Push("C");
  Take();
  Manager.Undo(0);
  EXPECT_EQ(Take(), (TLog{"change"}));
  Manager.Undo(5);
  EXPECT_EQ(Manager.UndoCount(), 0);
  EXPECT_EQ(Manager.RedoCount(), 3);
  Manager.Redo(0);
  EXPECT_EQ(Manager.RedoCount(), 3);
}

// The counter is the signed distance in steps from the saved state: a push or redo adds one, an
// undo takes one off. A value above the limit means that the saved state can no longer be reached,
// and undo and redo then leave it alone.
TEST_F(UndoRedoManagerTest, CounterReachesTheSavedStateOnlyWhileItIsInReach) {
  // The saved state in the redo branch: a push puts it out of reach for good.
  Push("earlier");
  Manager.ResetModified();
  Take();
  Push("A");
  EXPECT_EQ(Manager.ModifiedCount(), 1);
  EXPECT_EQ(Take(), (TLog{"modified", "change"}));
  Manager.Undo(1);
  EXPECT_EQ(Manager.ModifiedCount(), 0);
  EXPECT_FALSE(Manager.GetModified());
  Manager.Undo(1);
  EXPECT_EQ(Manager.ModifiedCount(), -1);
  Take();
  Push("B");
  // At -1 the saved state was one redo ahead. The push deletes that branch, so the counter goes to
  // 32 + 1 = 33 and not to 0, which would report the saved state.
  EXPECT_EQ(Manager.ModifiedCount(), 33);
  EXPECT_EQ(Take(), (TLog{"delete A", "delete earlier", "can undo", "cannot redo", "change"}));
  Manager.Undo(1);
  Manager.Redo(1);
  EXPECT_EQ(Manager.ModifiedCount(), 33);
  EXPECT_TRUE(Manager.GetModified());

  // Limit 8 and nine pushes after a save: the first is deleted at the ninth push and the
  // counter leaves the range.
  Manager.Clear();
  Manager.SetBufferLimit(3);
  EXPECT_EQ(Manager.BufferLimit(), 8u);
  Manager.ResetModified();
  for (int i = 1; i <= 9; ++i)
    Push("P" + std::to_string(i));
  EXPECT_EQ(Manager.UndoCount(), 8);
  EXPECT_EQ(Manager.ModifiedCount(), 9);
  Manager.Undo(8);
  EXPECT_TRUE(Manager.GetModified());
  EXPECT_EQ(Manager.ModifiedCount(), 9);
}

TEST_F(UndoRedoManagerTest, ClearKeepsTheModifiedStateWithoutTellingIt) {
  // With 0 steps the cleared state is the saved one, so undoing Y returns to it. With 2 steps the
  // way back has been deleted, and undoing Y must not look like a return.
  for (const int Steps : {0, 2}) {
    SCOPED_TRACE(Steps);
    Manager.Clear();
    Manager.ResetModified();
    for (int i = 0; i < Steps; ++i)
      Push("X");
    Take();
    Manager.Clear();
    TLog Events = Take();
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "unmodified"), 0);
    EXPECT_EQ(Manager.GetModified(), Steps != 0);
    Push("Y");
    Manager.Undo(1);
    EXPECT_EQ(Manager.GetModified(), Steps != 0);
  }
}

TEST_F(UndoRedoManagerTest, LoweringTheLimitTrimsBothBuffersSilently) {
  Manager.SetBufferLimit(20);
  for (int i = 0; i < 20; ++i)
    Push("P" + std::to_string(i));
  Manager.Undo(6);
  Take();
  // Undo holds P0 to P13 and redo P14 to P19. Going from 14 to 8 deletes P0 to P5, the six entries
  // counted below; the six redo commands fit the new limit.
  Manager.SetBufferLimit(8);
  TLog Events = Take();
  EXPECT_EQ(Manager.UndoCount(), 8);
  EXPECT_EQ(Manager.RedoCount(), 6);
  // The oldest of the undo buffer went; no event fired.
  EXPECT_EQ(Events.size(), 6u);
  EXPECT_EQ(Events.front(), "delete P0");
  // 14 was in reach of the old limit, so it stays; the new limit leaves it alone.
  EXPECT_EQ(Manager.ModifiedCount(), 14);
  Manager.Undo(1);
  EXPECT_EQ(Manager.ModifiedCount(), 14);
}

TEST_F(UndoRedoManagerTest, GroupsAreOneStepAndDoNotNest) {
  Manager.StartGrouping("first");
  // Ignored while "first" is open: X joins "first", the next FinishGrouping closes it, and the
  // later one finds nothing to close.
  Manager.StartGrouping("second");
  EXPECT_TRUE(Manager.Grouping());
  Push("X");
  // Until its group is finished, a command counts neither as a step nor towards the modified
  // counter.
  EXPECT_EQ(Manager.UndoCount(), 0);
  EXPECT_EQ(Manager.ModifiedCount(), 0);
  Manager.FinishGrouping();
  Push("Y");
  Manager.FinishGrouping();
  EXPECT_EQ(Manager.UndoCount(), 2);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Y");
  std::vector<std::string> List;
  Manager.LoadUndoList(&List);
  EXPECT_EQ(List, (std::vector<std::string>{"Y", "first"}));

  // Children undone last to first and redone first to last; undo finishes an open group.
  Manager.Clear();
  Manager.StartGrouping("group");
  Push("A");
  Push("B");
  Take();
  // Undo first pushes the open group, hence the leading "can undo" and "change", then undoes it as
  // one step. No modified event appears because the Clear above kept the state modified.
  Manager.Undo(1);
  EXPECT_EQ(Take(), (TLog{"can undo", "change", "restore B", "restore A", "cannot undo", "can redo",
                          "change"}));
  EXPECT_EQ(Manager.RedoCount(), 1);
  Manager.Redo(1);
  EXPECT_EQ(Take(), (TLog{"restore A", "restore B", "can undo", "cannot redo", "change"}));
  EXPECT_EQ(Manager.GetDescription(0), "Undo group");

  // An empty group is one step that changes nothing.
  Manager.StartGrouping("empty");
  Manager.FinishGrouping();
  EXPECT_EQ(Manager.GetDescription(0), "Undo empty");
  Manager.Undo(1);
  EXPECT_EQ(Manager.GetDescription(1), "Redo empty");
}

TEST_F(UndoRedoManagerTest, AGroupThatCannotBePushedWhileLockedStaysOpen) {
  Manager.StartGrouping("g");
  Push("X");
  std::string Refusal;
  auto *Restoring = Make("R");
  Manager.PushCommand(Restoring); // closes nothing: it joins the group
  Manager.FinishGrouping();
  // R is the last child, so it is restored first, with the manager locked. Opening a group is
  // allowed then, but finishing one is a push and is refused.
  Restoring->OnRestoreCall = [&] {
    Manager.StartGrouping("inner");
    try {
      Manager.FinishGrouping();
    } catch (const EUndoRedoManagerError &Error) {
      Refusal = Error.what();
    }
  };
  Manager.Undo(1);
  EXPECT_EQ(Refusal, "Cannot push commands on a locked buffer");
  // The refused group is still open, with nothing lost; it becomes a step of its own.
  EXPECT_TRUE(Manager.Grouping());
  Manager.FinishGrouping();
  EXPECT_EQ(Manager.GetDescription(0), "Undo inner");
}

TEST_F(UndoRedoManagerTest, ACancelledGroupIsUndoneAtOnceAndLeavesNoStep) {
  Push("Before");
  Manager.StartGrouping("group");
  Push("A");
  auto *Last = Make("B");
  bool LockedWhileRolledBack = false;
  Last->OnRestoreCall = [&] { LockedWhileRolledBack = Manager.GetLocked(); };
  Manager.PushCommand(Last);
  Take();
  // The group never reached the undo buffer, so rolling it back changes neither the can-undo state
  // nor the counter, and one change event is enough.
  Manager.CancelGrouping();
  EXPECT_EQ(Take(), (TLog{"restore B", "restore A", "delete A", "delete B", "change"}));
  EXPECT_TRUE(LockedWhileRolledBack);
  EXPECT_FALSE(Manager.GetLocked());
  EXPECT_FALSE(Manager.Grouping());
  std::vector<std::string> List;
  Manager.LoadUndoList(&List);
  EXPECT_EQ(List, std::vector<std::string>{"Before"});
  EXPECT_EQ(Manager.ModifiedCount(), 1);
  // With no group open there is nothing to cancel.
  Manager.CancelGrouping();
  EXPECT_TRUE(Take().empty());
}

TEST_F(UndoRedoManagerTest, DescriptionsAndLists) {
  EXPECT_EQ(Manager.GetDescription(0), "Nothing to Undo");
  EXPECT_EQ(Manager.GetDescription(1), "Nothing to Redo");
  Push("A");
  Push("B");
  Push("C");
  Manager.Undo(2);
  EXPECT_EQ(Manager.GetDescription(0), "Undo A");
  EXPECT_EQ(Manager.GetDescription(1), "Redo B");
  EXPECT_EQ(Manager.GetDescription(7), "Nothing to Redo");
  std::vector<std::string> List{"stale"};
  // The list is emptied before it is filled, so "stale" goes. B comes first because it is the next
  // command to redo.
  Manager.LoadRedoList(&List);
  EXPECT_EQ(List, (std::vector<std::string>{"B", "C"}));
  EXPECT_THROW(Manager.LoadUndoList(nullptr), EAssertionFailed);
  EXPECT_THROW(Manager.PushCommand(nullptr), EAssertionFailed);
  EXPECT_THROW(Manager.UndoRedoGroupCommand(nullptr), EAssertionFailed);
}

// Each case tries a push or a clear during Undo(1), from the command's restore or from the change
// event, which fires while the lock still holds.
TEST_F(UndoRedoManagerTest, PushAndClearAreRefusedWhileLocked) {
  struct TCase {
    const char *Name;
    bool FromOnChange;
    bool Clears;
    const char *Text;
  };
  for (const TCase &Case :
       {TCase{"restore push", false, false, "Cannot push commands on a locked buffer"},
        TCase{"restore clear", false, true, "Cannot clear a locked buffer"},
        TCase{"change push", true, false, "Cannot push commands on a locked buffer"}}) {
    SCOPED_TRACE(Case.Name);
    Manager.Clear();
    auto *Command = Make("A");
    Manager.PushCommand(Command);
    std::string Refusal;
    bool Locked = false;
    auto Attempt = [&] {
      Locked = Manager.GetLocked();
      // A refused push does not take the command over, so it must be deleted here.
      std::unique_ptr<TRecordingCommand> Refused(Make("refused"));
      try {
        if (Case.Clears)
          Manager.Clear();
        else
          Manager.PushCommand(Refused.get());
      } catch (const EUndoRedoManagerError &Error) {
        Refusal = Error.what();
      }
    };
    if (Case.FromOnChange)
      Manager.OnChange = [&](TRVLUndoRedoManager *) { Attempt(); };
    else
      Command->OnRestoreCall = Attempt;
    Manager.Undo(1);
    // The handler refers to locals of this pass, and the next pass starts with Clear, so it has to
    // be removed now.
    Manager.OnChange = nullptr;
    EXPECT_TRUE(Locked);
    EXPECT_EQ(Refusal, Case.Text);
    EXPECT_FALSE(Manager.GetLocked());
    EXPECT_EQ(Manager.RedoCount(), 1);
  }
}

TEST_F(UndoRedoManagerTest, AFailingRestoreStaysInFrontAndTheBuffersStayTrimmedAndTold) {
  Manager.SetBufferLimit(8);
  for (int i = 0; i < 8; ++i)
    Push("P" + std::to_string(i));
  Manager.Undo(8);
  auto *Failing = Make("failing");
  Failing->OnRestoreCall = [] { throw std::runtime_error("broken"); };
  Manager.Redo(2); // P7 and P6 go back; the redo buffer keeps P5 .. P0
  // Drops what was left to redo. Once Q is pushed and undone, this command is the next to undo and
  // Q the next to redo.
  Manager.PushCommand(Failing);
  Push("Q");
  Manager.Undo(1);
  Take();
  // Q undone, then the failing one stops the call.
  EXPECT_THROW(Manager.Undo(3), std::runtime_error);
  TLog Events = Take();
  // The exception leaves Undo, yet the lock is released, the failing command keeps its place and
  // the change event is sent.
  EXPECT_FALSE(Manager.GetLocked());
  EXPECT_EQ(Manager.GetDescription(0), "Undo failing");
  EXPECT_EQ(Manager.GetDescription(1), "Redo Q");
  EXPECT_EQ(Events.back(), "change");

  // Over a long run nothing is ever kept above the limit, failures included.
  Failing->OnRestoreCall = nullptr;
  // The undo count cycles through 0, 1 and 2. R7 fails at its own Undo(1); after R8 is pushed,
  // Undo(2) undoes R8 and is stopped by R7 again.
  for (int i = 0; i < 200; ++i) {
    auto *Command = Make("R" + std::to_string(i));
    if (i % 7 == 0)
      Command->OnRestoreCall = [] { throw std::runtime_error("broken"); };
    Manager.PushCommand(Command);
    try {
      Manager.Undo(static_cast<unsigned>(i % 3));
    } catch (const std::runtime_error &) {
    }
    EXPECT_LE(TRecordingCommand::Live, 16);
    EXPECT_LE(Manager.UndoCount(), 8);
    EXPECT_LE(Manager.RedoCount(), 8);
  }
  Take();
}

TEST_F(UndoRedoManagerTest, DestructionFinishesTheGroupAndFiresNothing) {
  // Must outlive Local, whose commands log their deletion here.
  TLog Own;
  auto Local = std::make_unique<TRVLUndoRedoManager>();
  int Events = 0;
  Local->OnChange = [&](TRVLUndoRedoManager *) { ++Events; };
  Local->OnCanUndoChange = [&](TRVLUndoRedoManager *) { ++Events; };
  Local->PushCommand(new TRecordingCommand("A", Own));
  Local->StartGrouping("g");
  Local->PushCommand(new TRecordingCommand("B", Own));
  Events = 0;
  Local.reset();
  EXPECT_EQ(Events, 0);
  // The group (holding B) became the newest step; the undo buffer goes from its back.
  EXPECT_EQ(Own, (TLog{"delete A", "delete B"}));
}

} // namespace
} // namespace RVL
