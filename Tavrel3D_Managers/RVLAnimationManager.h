#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace RVL {

class TRVLCustomManager;

enum TRVLAnimationState : std::uint8_t { asStopped = 0, asPaused = 1, asPlaying = 2 };

// The milliseconds a playback step still waits after its drawing took Elapsed milliseconds, so
// that a step lasts 1000 / FramesPerSecond milliseconds; 0 when the drawing took that long or
// longer (a slow drawing slows playback down, no frame is skipped).
int AnimationFramePause(int FramesPerSecond, std::int64_t Elapsed);

// The animation player behind the time control: the playback state and mode, the playing frame,
// the frame field's value and maximum, the buttons' and the field's rules, and one worker thread
// that asks the GUI thread for each step. The frame on edition and the frame count belong to the
// render manager. Everything but the worker runs on the GUI thread; the worker only posts a step
// (OnPostStep), waits for the step to return and then waits out the rest of the frame period. The
// GUI thread therefore never sleeps in a step, and Stop, Pause, closing and scene changes run
// between steps.
class TRVLAnimationManager {
public:
  // What happens at the last frame (the values are stored by the options).
  enum TRVLAnimationMode : std::int8_t { amNormal = 0, amCyclic = 1, amPingPong = 2 };

  // The worker: asks for one step after another while playing; asleep otherwise.
  class TRVLAnimationThread;

  TRVLAnimationManager() = default;
  TRVLAnimationManager(const TRVLAnimationManager &) = delete;
  TRVLAnimationManager &operator=(const TRVLAnimationManager &) = delete;
  ~TRVLAnimationManager();

  // Clamped to 1 .. 128.
  void SetFramesPerSecond(int Value);
  int FramesPerSecond() const { return FFramesPerSecond; }
  // Out-of-range values are pulled to the nearest mode; a new mode turns playback forward.
  void SetAnimationMode(TRVLAnimationMode Value);
  TRVLAnimationMode AnimationMode() const { return FAnimationMode; }
  TRVLAnimationState State() const { return FState; }
  bool Playing() const { return FState == asPlaying; }
  bool Paused() const { return FState == asPaused; }
  bool Forward() const { return FForward; }
  // The frame the next step shows while playing.
  int Frame() const { return FFrame; }

  // Creates the worker, asleep; a second call does nothing.
  void StartThread();
  // Ends the worker and waits for it; a step it posted and the GUI thread has not run yet is
  // dropped, and no step runs afterwards. Without a worker nothing happens.
  void TerminateThread();
  bool ThreadStarted() const { return FThread != nullptr; }

  void Play();
  void Pause();
  void Stop();
  // The frame the views show now: the playing frame, else the frame on edition.
  int GetRenderFrame() const;
  void AdvanceFrame();
  // One playback step, on the GUI thread.
  void ThreadExecution();

  void DoOnFrameOnEditionChangeNotification(int frame);
  void DoOnFrameCountChangeNotification(int count);

  // The buttons of the time control.
  void ToolButton_FirstFrameClick();
  void ToolButton_PreviousFrameClick();
  void ToolButton_PauseClick();
  void ToolButton_StopClick();
  void ToolButton_PlayClick();
  void ToolButton_NextFrameClick();
  void ToolButton_LastFrameClick();
  // The frame field changed to Value by the user.
  void RVLFaderSpinEdit_FrameChange(double Value);

  // The frame field and the Pause button as the time control shows them.
  int FaderValue() const { return FFaderValue; }
  int FaderMaximum() const { return FFaderMaximum; }
  bool PauseButtonDown() const { return FPauseButtonDown; }

  // Set by the main window, not owned.
  TRVLCustomManager *FManager = nullptr;
  // Fired by Play before playback starts.
  std::function<void(TRVLAnimationManager *Sender)> OnPlay;
  // One step's drawing.
  std::function<void(TRVLAnimationManager *Sender)> OnThreadExecution;
  // Hands a step to the GUI thread; called on the worker. The step must run on the GUI thread
  // later and may be dropped. Without it the worker waits.
  std::function<void(std::function<void()> Step)> OnPostStep;
  // The time control shows FaderValue, FaderMaximum and PauseButtonDown again; AtOnce (after a
  // playback step) asks it to repaint the field before returning, so it keeps pace with the views.
  std::function<void(bool AtOnce)> OnFaderChange;

private:
  void StopPlayback();
  void ShowFader(int Value, bool AtOnce = false);
  void FaderChanged();
  // A step that ends playback outside ThreadExecution lets the views show the frame on edition.
  void PlaybackEndedOutsideStep();

  std::shared_ptr<TRVLAnimationThread> FThread;
  int FFrame = 0;
  int FFramesPerSecond = 24;
  bool FForward = true;
  TRVLAnimationMode FAnimationMode = amNormal;
  TRVLAnimationState FState = asStopped;
  int FFaderValue = 0;
  int FFaderMaximum = 100;
  bool FPauseButtonDown = false;
  bool FInStep = false;
};

class TRVLAnimationManager::TRVLAnimationThread {
public:
  // Fails "AOwner != NULL" without an owner; the worker starts asleep.
  explicit TRVLAnimationThread(TRVLAnimationManager *AOwner);
  TRVLAnimationThread(const TRVLAnimationThread &) = delete;
  TRVLAnimationThread &operator=(const TRVLAnimationThread &) = delete;
  ~TRVLAnimationThread();

  // Wakes the worker to go on stepping, unless it was terminated.
  void Start();
  // The worker sleeps once its current step (if any) is over.
  void Stop();
  // Leaves the loop for good, drops a posted step and joins the worker.
  void Terminate();
  bool Playing() const { return FPlaying.load(); }

private:
  friend class TRVLAnimationManager;
  void Execute(std::shared_ptr<TRVLAnimationThread> Self);
  // Runs on the GUI thread: the step of that ticket, unless dropped since.
  void RunStep(std::uint64_t Ticket);

  std::atomic<bool> FPlaying{false};
  TRVLAnimationManager *FOwner;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FTerminated = false;
  bool FStepPending = false;
  std::uint64_t FTicket = 0;
  std::atomic<int> FFramesPerSecond{24};
  std::thread FWorker;
};

} // namespace RVL
