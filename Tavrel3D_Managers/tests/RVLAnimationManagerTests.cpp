#include "Tavrel3D_Managers/RVLAnimationManager.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

// The render manager's frame rules, its notifications forwarded to the player as the program's
// render manager forwards them.
class TPlayerRenderManager : public TRVLCustomManager {
public:
  int GetMaxFrameCount() const override { return 10000; }
  TRVLOptionsManager &OptionsManager() override { throw std::logic_error("not used"); }
  void NotifyFrameOnEditionChange(int frame) override {
    if (Player != nullptr)
      Player->DoOnFrameOnEditionChangeNotification(frame);
  }
  void NotifyFrameCountChange(int count) override {
    if (Player != nullptr)
      Player->DoOnFrameCountChangeNotification(count);
  }
  bool RequestRender(const TRenderRequestInfo &) override { return false; }
  void RequestCancelRender() override {}
  bool LaunchRenderer(bool) override { return false; }
  std::string GetFullyQualifiedUserDataFolder(const std::string &) override { return {}; }

  TRVLAnimationManager *Player = nullptr;
};

// The test thread plays the GUI thread: the worker's steps queue up here and run when the test
// says so. The handler records what the views would show and presses buttons at chosen calls.
class AnimationPlayer : public ::testing::Test {
protected:
  void SetUp() override {
    Render.Player = &Player;
    Player.FManager = &Render;
    Player.SetFramesPerSecond(128);
    Player.OnPostStep = [this](std::function<void()> Step) {
      std::lock_guard<std::mutex> Lock(FQueueMutex);
      FQueue.push_back(std::move(Step));
      FQueued.notify_all();
    };
    Player.OnThreadExecution = [this](TRVLAnimationManager *Sender) {
      EXPECT_EQ(&Player, Sender);
      Shown.push_back(Player.GetRenderFrame());
      const auto Action = AtCall.find(static_cast<int>(Shown.size()));
      if (Action != AtCall.end())
        Action->second();
    };
    Player.StartThread();
  }
  void TearDown() override { Player.TerminateThread(); }

  // Waits for the worker's next step and takes it off the queue (the wait is only a guard
  // against a hung worker, never part of what is tested).
  std::function<void()> NextPostedStep() {
    std::unique_lock<std::mutex> Lock(FQueueMutex);
    const bool Posted =
        FQueued.wait_for(Lock, std::chrono::seconds(120), [this] { return !FQueue.empty(); });
    if (!Posted)
      throw std::runtime_error("no step was posted");
    std::function<void()> Step = std::move(FQueue.front());
    FQueue.pop_front();
    return Step;
  }
  void RunSteps(int Count) {
    for (int I = 0; I < Count; ++I)
      NextPostedStep()();
  }
  void Start(int FrameCount, int FrameOnEdition, TRVLAnimationManager::TRVLAnimationMode Mode) {
    Render.SetFrameCount(FrameCount);
    Render.SetFrameOnEdition(FrameOnEdition);
    Player.SetAnimationMode(Mode);
    Player.ToolButton_PlayClick();
  }

  TPlayerRenderManager Render;
  TRVLAnimationManager Player;
  std::vector<int> Shown;
  std::map<int, std::function<void()>> AtCall;

private:
  std::mutex FQueueMutex;
  std::condition_variable FQueued;
  std::deque<std::function<void()>> FQueue;
};

using Mode = TRVLAnimationManager::TRVLAnimationMode;

struct TPlaybackCase {
  const char *Name;
  Mode AnimationMode;
  int FrameCount;
  int FrameOnEdition;
  int Steps;
  std::vector<int> Shown;
  TRVLAnimationState State;
};

// Each step shows the playing frame; a step that ends playback shows the frame on edition again.
TEST_F(AnimationPlayer, ModesStepThroughTheirFrames) {
  const std::vector<TPlaybackCase> Cases = {
      {"normal stops after the last frame",
       TRVLAnimationManager::amNormal,
       10,
       7,
       3,
       {7, 8, 9, 7},
       asStopped},
      {"cyclic wraps", TRVLAnimationManager::amCyclic, 10, 8, 5, {8, 9, 0, 1, 2}, asPlaying},
      {"ping-pong shows each end twice",
       TRVLAnimationManager::amPingPong,
       10,
       7,
       8,
       {7, 8, 9, 9, 8, 7, 6, 5},
       asPlaying},
      {"ping-pong turns at frame 0",
       TRVLAnimationManager::amPingPong,
       10,
       8,
       14,
       {8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1},
       asPlaying},
  };
  for (const TPlaybackCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Shown.clear();
    Player.SetAnimationMode(TRVLAnimationManager::amNormal);
    Player.SetAnimationMode(TRVLAnimationManager::amCyclic);
    Start(Case.FrameCount, Case.FrameOnEdition, Case.AnimationMode);
    RunSteps(Case.Steps);
    EXPECT_EQ(Case.Shown, Shown);
    EXPECT_EQ(Case.State, Player.State());
    EXPECT_EQ(Case.FrameOnEdition, Render.GetFrameOnEdition());
    if (Case.State == asPlaying) {
      // The field shows the frame the next step draws.
      EXPECT_EQ(Player.Frame(), Player.FaderValue());
      Player.ToolButton_StopClick();
    }
    EXPECT_EQ(Case.FrameOnEdition, Player.FaderValue());
    // Whatever the worker posted after the end finds the player stopped.
    const std::size_t Before = Shown.size();
    Player.ThreadExecution();
    EXPECT_EQ(Before, Shown.size());
  }
}

TEST_F(AnimationPlayer, PauseInsideAStepKeepsTheFrameAndPlayResumesThere) {
  Render.SetFrameCount(30);
  AtCall[2] = [this] { Player.ToolButton_PauseClick(); };
  Start(30, 2, TRVLAnimationManager::amCyclic);
  RunSteps(2);
  // The paused step shows the paused frame once more, now the frame on edition.
  EXPECT_EQ((std::vector<int>{2, 3, 3}), Shown);
  EXPECT_EQ(asPaused, Player.State());
  EXPECT_TRUE(Player.PauseButtonDown());
  EXPECT_EQ(3, Render.GetFrameOnEdition());
  // The Pause button again plays on from there.
  Player.ToolButton_PauseClick();
  EXPECT_FALSE(Player.PauseButtonDown());
  RunSteps(2);
  EXPECT_EQ((std::vector<int>{2, 3, 3, 3, 4}), Shown);
}

TEST_F(AnimationPlayer, ButtonsBetweenStepsEndPlaybackOnceAndDropThePostedStep) {
  struct TCase {
    const char *Name;
    std::function<void(TRVLAnimationManager &)> Press;
    int FrameOnEdition;
    TRVLAnimationState State;
  };
  const std::vector<TCase> Cases = {
      {"stop", [](TRVLAnimationManager &P) { P.ToolButton_StopClick(); }, 2, asStopped},
      {"pause", [](TRVLAnimationManager &P) { P.ToolButton_PauseClick(); }, 4, asPaused},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Shown.clear();
    Player.SetAnimationMode(TRVLAnimationManager::amNormal);
    if (Player.State() != asStopped)
      Player.Stop();
    Start(30, 2, TRVLAnimationManager::amCyclic);
    RunSteps(2);
    std::function<void()> Posted = NextPostedStep();
    Case.Press(Player);
    // The views are told once to show the frame on edition again.
    EXPECT_EQ((std::vector<int>{2, 3, Case.FrameOnEdition}), Shown);
    Posted();
    EXPECT_EQ(3u, Shown.size());
    EXPECT_EQ(Case.State, Player.State());
    EXPECT_EQ(Case.FrameOnEdition, Render.GetFrameOnEdition());
  }
  // Stop while paused stops; the field shows the frame on edition.
  Player.ToolButton_StopClick();
  EXPECT_EQ(asStopped, Player.State());
  EXPECT_FALSE(Player.PauseButtonDown());
  EXPECT_EQ(4, Player.FaderValue());
  // Play while playing, pause and stop while stopped change nothing.
  Player.ToolButton_PauseClick();
  Player.Stop();
  EXPECT_EQ(asStopped, Player.State());
  EXPECT_EQ(3u, Shown.size());
}

TEST_F(AnimationPlayer, FrameButtonsMoveThePlayingFrameOrTheFrameOnEdition) {
  struct TCase {
    const char *Name;
    void (TRVLAnimationManager::*Button)();
    int From;
    int Expected;
  };
  const std::vector<TCase> Cases = {
      {"first", &TRVLAnimationManager::ToolButton_FirstFrameClick, 5, 0},
      {"previous", &TRVLAnimationManager::ToolButton_PreviousFrameClick, 5, 4},
      {"previous at 0", &TRVLAnimationManager::ToolButton_PreviousFrameClick, 0, 0},
      {"next", &TRVLAnimationManager::ToolButton_NextFrameClick, 5, 6},
      {"next at the last frame", &TRVLAnimationManager::ToolButton_NextFrameClick, 11, 11},
      {"last", &TRVLAnimationManager::ToolButton_LastFrameClick, 5, 11},
  };
  Render.SetFrameCount(12);
  // Cyclic: a step at the last frame does not end playback.
  Player.SetAnimationMode(TRVLAnimationManager::amCyclic);
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Stopped: the frame on edition moves and the field follows it.
    Render.SetFrameOnEdition(Case.From);
    (Player.*Case.Button)();
    EXPECT_EQ(Case.Expected, Render.GetFrameOnEdition());
    EXPECT_EQ(Case.Expected, Player.FaderValue());
    // Playing: the next step draws the moved frame; the frame on edition stays.
    Render.SetFrameOnEdition(Case.From);
    Shown.clear();
    Player.ToolButton_PlayClick();
    (Player.*Case.Button)();
    EXPECT_EQ(Case.From, Render.GetFrameOnEdition());
    RunSteps(1);
    EXPECT_EQ(std::vector<int>{Case.Expected}, Shown);
    Player.ToolButton_StopClick();
  }
}

TEST_F(AnimationPlayer, FrameCountAndFieldChangesReachThePlayingFrame) {
  Start(30, 20, TRVLAnimationManager::amCyclic);
  Render.SetFrameCount(12);
  EXPECT_EQ(11, Player.Frame());
  EXPECT_EQ(11, Player.FaderMaximum());
  // The field's value is truncated toward zero.
  Player.RVLFaderSpinEdit_FrameChange(7.9);
  RunSteps(1);
  EXPECT_EQ(std::vector<int>{7}, Shown);
  Player.ToolButton_StopClick();
  Player.RVLFaderSpinEdit_FrameChange(3.9);
  EXPECT_EQ(3, Render.GetFrameOnEdition());
  EXPECT_EQ(3, Player.FaderValue());
}

TEST_F(AnimationPlayer, TerminatingDropsAPostedStepAndEndsFromInsideAStep) {
  Start(30, 0, TRVLAnimationManager::amCyclic);
  std::function<void()> Posted = NextPostedStep();
  Player.TerminateThread();
  Posted();
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(Player.ThreadStarted());
  Player.TerminateThread();

  // A step that closes the window ends the worker from inside the step.
  Player.StartThread();
  Player.Stop();
  Shown.clear();
  AtCall[1] = [this] { Player.TerminateThread(); };
  Player.ToolButton_PlayClick();
  RunSteps(1);
  EXPECT_EQ(std::vector<int>{0}, Shown);
  EXPECT_FALSE(Player.ThreadStarted());
}

TEST_F(AnimationPlayer, AStepPostedBeforeThePlayerWentIsHarmless) {
  std::mutex Mutex;
  std::condition_variable Handed;
  std::function<void()> Posted;
  {
    TRVLAnimationManager Other;
    Other.FManager = &Render;
    Other.OnPostStep = [&](std::function<void()> Step) {
      std::lock_guard<std::mutex> Lock(Mutex);
      Posted = std::move(Step);
      Handed.notify_all();
    };
    Other.OnThreadExecution = [this](TRVLAnimationManager *) { Shown.push_back(-1); };
    Other.StartThread();
    Other.Play();
    std::unique_lock<std::mutex> Lock(Mutex);
    // A guard against a hung worker only.
    ASSERT_TRUE(Handed.wait_for(Lock, std::chrono::seconds(120), [&] { return bool(Posted); }));
  }
  Posted();
  EXPECT_TRUE(Shown.empty());
}

TEST(AnimationManager, SettingsAndChecks) {
  TRVLAnimationManager Player;
  EXPECT_EQ(24, Player.FramesPerSecond());
  for (const auto &Case : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {129, 128}, {60, 60}}) {
    Player.SetFramesPerSecond(Case.first);
    EXPECT_EQ(Case.second, Player.FramesPerSecond());
  }
  Player.SetAnimationMode(static_cast<Mode>(3));
  EXPECT_EQ(TRVLAnimationManager::amPingPong, Player.AnimationMode());
  Player.SetAnimationMode(static_cast<Mode>(-1));
  EXPECT_EQ(TRVLAnimationManager::amNormal, Player.AnimationMode());
  // Without a worker or a render manager the buttons fail their preconditions.
  EXPECT_THROW(Player.Play(), EAssertionFailed);
  Player.StartThread();
  try {
    Player.Play();
    FAIL();
  } catch (const EAssertionFailed &E) {
    EXPECT_NE(std::string::npos,
              std::string(E.what()).find("Precondition Check Failed: 'FManager != NULL'"));
  }
  EXPECT_THROW(Player.GetRenderFrame(), EAssertionFailed);
  EXPECT_THROW(TRVLAnimationManager::TRVLAnimationThread(nullptr), EAssertionFailed);
}

TEST(AnimationManager, FramePauseFillsTheFramePeriod) {
  struct TCase {
    int FramesPerSecond;
    int Elapsed;
    int Pause;
  };
  for (const TCase &Case : std::vector<TCase>{{24, 10, 31},
                                              {24, 50, 0},
                                              {24, 42, 0},
                                              {24, 41, 0},
                                              {1, 0, 1000},
                                              {128, 0, 7},
                                              {0, 0, 1000}}) {
    SCOPED_TRACE(Case.FramesPerSecond);
    SCOPED_TRACE(Case.Elapsed);
    EXPECT_EQ(Case.Pause, AnimationFramePause(Case.FramesPerSecond, Case.Elapsed));
  }
}

} // namespace
} // namespace RVL
