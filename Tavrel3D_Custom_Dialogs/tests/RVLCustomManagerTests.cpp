/*
 * Checks how the custom manager limits its frame count and frame on edition, which notifications
 * it sends, and who owns an undo command handed to it. A recording subclass turns each frame or
 * count notification into a string, so the tests compare order as well as content. The command and
 * undo/redo doubles write to one shared log, and a counter of live commands shows when each one is
 * deleted.
 */
#include "Tavrel3D_Custom_Dialogs/Tavrel3DCustomDialogs.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

// A manager that records its notifications, with the render manager's frame limit.
class TRecordingManager : public TRVLCustomManager {
public:
  // The ceiling that SetFrameCount clamps to: in the table below a request for 20000 ends at
  // 10000.
  int GetMaxFrameCount() const override { return 10000; }
  // There is no options manager to return a reference to, so a test that reached this would fail
  // on the exception.
  TRVLOptionsManager &OptionsManager() override { throw std::logic_error("not used"); }
  void NotifyFrameOnEditionChange(int frame) override {
    Log.push_back("frame " + std::to_string(frame));
  }
  void NotifyFrameCountChange(int count) override {
    Log.push_back("count " + std::to_string(count));
  }
  bool RequestRender(const TRenderRequestInfo &) override { return false; }
  void RequestCancelRender() override {}
  bool LaunchRenderer(bool) override { return false; }
  std::string GetFullyQualifiedUserDataFolder(const std::string &) override { return {}; }

  std::vector<std::string> Log;
};

// Counts itself in FAlive for as long as it exists, which makes deletion by its owner visible. The
// log and counter are held by reference and must outlive the command.
class TCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TCommand(std::vector<std::string> &log, int &alive) : FLog(log), FAlive(alive) { ++FAlive; }
  ~TCommand() override { --FAlive; }
  void Restore() override { FLog.push_back("restore"); }

private:
  std::vector<std::string> &FLog;
  int &FAlive;
};

class TUndoRedo : public TRVLCustomUndoRedoManager {
public:
  explicit TUndoRedo(std::vector<std::string> &log) : FLog(log) {}
  bool GetLocked() const override { return false; }
  // Takes ownership of the raw pointer; the command lives until Held is cleared or destroyed.
  void PushCommand(TRVLCommand *command) override {
    FLog.push_back("push");
    Held.emplace_back(command);
  }
  std::vector<std::unique_ptr<TRVLCommand>> Held;

private:
  std::vector<std::string> &FLog;
};

TEST(CustomManagerTest, FramesAreClampedAndNotifiedInOrder) {
  TRecordingManager manager;
  // A new manager has 101 frames, numbered 0 to 100.
  EXPECT_EQ(manager.GetFrameCount(), 101);
  EXPECT_EQ(manager.GetFrameOnEdition(), 0);
  struct Step {
    const char *Name;
    int FrameCountBefore, FrameBefore;
    bool SetCount;
    int Argument;
    int Count, Frame;
    std::vector<std::string> Log;
  };
  // With 80 on edition, a new count of 50 first moves the frame to 49 and only then reports the
  // count, so listeners are not left with a frame beyond the end. Unchanged values log nothing.
  const std::vector<Step> steps = {
      {"count below 10", 101, 0, true, 3, 10, 0, {"count 10"}},
      {"count above the maximum", 101, 0, true, 20000, 10000, 0, {"count 10000"}},
      {"same count", 101, 0, true, 101, 101, 0, {}},
      {"frame pulled in before the count", 101, 80, true, 50, 50, 49, {"frame 49", "count 50"}},
      {"frame at the new count", 101, 50, true, 50, 50, 49, {"frame 49", "count 50"}},
      {"negative frame", 101, 10, false, -5, 101, 0, {"frame 0"}},
      {"frame beyond the count", 101, 0, false, 500, 101, 100, {"frame 100"}},
      {"same frame", 101, 7, false, 7, 101, 7, {}},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.Name);
    TRecordingManager m;
    m.SetFrameCount(step.FrameCountBefore);
    // The count has to be set first, because the frame is clamped against it.
    m.SetFrameOnEdition(step.FrameBefore);
    // Drops the notifications of the setup, leaving those of the step under test.
    m.Log.clear();
    if (step.SetCount)
      m.SetFrameCount(step.Argument);
    else
      m.SetFrameOnEdition(step.Argument);
    EXPECT_EQ(m.GetFrameCount(), step.Count);
    EXPECT_EQ(m.GetFrameOnEdition(), step.Frame);
    EXPECT_EQ(m.Log, step.Log);
  }
}

TEST(CustomManagerTest, PushAndRestoreAndPushOwnTheCommandWithOrWithoutUndoRedoManager) {
  std::vector<std::string> log;
  int alive = 0;
  TRecordingManager manager;
  // No undo/redo manager: deleted, after being carried out by RestoreAndPush.
  manager.Push(new TCommand(log, alive));
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(log.empty());
  manager.RestoreAndPush(new TCommand(log, alive));
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(log, std::vector<std::string>({"restore"}));

  log.clear();
  TUndoRedo undoRedo(log);
  manager.UndoRedoManager = &undoRedo;
  manager.RestoreAndPush(new TCommand(log, alive));
  manager.Push(new TCommand(log, alive));
  // RestoreAndPush carries the command out before pushing it, while Push alone does not restore.
  EXPECT_EQ(log, std::vector<std::string>({"restore", "push", "push"}));
  // Both commands now belong to undoRedo, so the manager must not have deleted them.
  EXPECT_EQ(alive, 2);
  undoRedo.Held.clear();
  EXPECT_EQ(alive, 0);

  for (bool restore : {false, true}) {
    try {
      if (restore)
        manager.RestoreAndPush(nullptr);
      else
        manager.Push(nullptr);
      ADD_FAILURE() << "a null command was taken";
    } catch (const EAssertionFailed &failure) {
      // A search restricted to position 0 tests for a prefix, which leaves the line number at the
      // end of the message open.
      EXPECT_EQ(std::string(failure.what())
                    .rfind("Precondition Check Failed: 'ACommand != NULL'. "
                           "File: RVLCustomManager. Line: ",
                           0),
                0u)
          << failure.what();
    }
  }
}

} // namespace
} // namespace RVL
