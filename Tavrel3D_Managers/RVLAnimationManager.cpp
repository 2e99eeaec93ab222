/*
 * Plays an animation with a worker thread that only keeps time, while the frame work runs wherever
 * OnPostStep delivers it. The worker posts one step, waits until it is released, then rests for
 * what is left of the frame's time. A step calls OnThreadExecution for the current frame, advances
 * FFrame and moves the fader. StartThread and a manager must come before Play, Pause or Stop, and
 * TerminateThread ends the worker. During playback FFrame is the position; otherwise the manager's
 * frame on edition is rendered.
 */
#include "Tavrel3D_Managers/RVLAnimationManager.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <chrono>

// A precondition whose text is the check as the player's rules state it.
#define RVL_ANIMATION_REQUIRE(condition, text)                                                     \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailPrecondition(text, __FILE__, __LINE__);                                           \
  } while (0)

namespace RVL {

// Milliseconds left of a frame's time: at 25 frames per second with 15 ms used, 40 - 15 gives 25.
// A step that took 60 ms gets 0, and fractions are cut off.
int AnimationFramePause(int FramesPerSecond, std::int64_t Elapsed) {
  if (FramesPerSecond < 1)
    FramesPerSecond = 1;
  const double Rest = 1000.0 / FramesPerSecond - static_cast<double>(Elapsed);
  return Rest > 0 ? static_cast<int>(Rest) : 0;
}

// --- the worker ---------------------------------------------------------------------------------

TRVLAnimationManager::TRVLAnimationThread::TRVLAnimationThread(TRVLAnimationManager *AOwner)
    : FOwner(AOwner) {
  RVL_ANIMATION_REQUIRE(AOwner != nullptr, "AOwner != NULL");
}

// The worker holds a shared reference to this object, so the last one may be dropped on the worker
// itself, where a join is impossible.
TRVLAnimationManager::TRVLAnimationThread::~TRVLAnimationThread() {
  // Terminate joined the worker; a thread never joined would end the program.
  if (FWorker.joinable())
    FWorker.detach();
}

void TRVLAnimationManager::TRVLAnimationThread::Start() {
  std::lock_guard<std::mutex> Lock(FMutex);
  if (FTerminated)
    return;
  FPlaying = true;
  FWake.notify_all();
}

// A step already posted is not withdrawn; the worker finishes its round, including the rest, and
// then waits for the next Start.
void TRVLAnimationManager::TRVLAnimationThread::Stop() {
  std::lock_guard<std::mutex> Lock(FMutex);
  FPlaying = false;
  FWake.notify_all();
}

// Final: a later Start does nothing. The join comes after the lock is released, since the worker
// needs FMutex to leave its wait.
void TRVLAnimationManager::TRVLAnimationThread::Terminate() {
  {
    std::lock_guard<std::mutex> Lock(FMutex);
    FTerminated = true;
    FStepPending = false;
    FOwner = nullptr;
    FWake.notify_all();
  }
  // A thread cannot join itself, so a call from the worker skips this.
  if (FWorker.joinable() && FWorker.get_id() != std::this_thread::get_id())
    FWorker.join();
}

void TRVLAnimationManager::TRVLAnimationThread::Execute(std::shared_ptr<TRVLAnimationThread> Self) {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> Lock(FMutex);
  for (;;) {
    FWake.wait(Lock, [this] { return FTerminated || FPlaying.load(); });
    if (FTerminated)
      break;
    TRVLAnimationManager *Owner = FOwner;
    if (Owner == nullptr || !Owner->OnPostStep)
      break;
    // Taken before posting, so time the step spends queued also counts against the frame.
    const Clock::time_point Begin = Clock::now();
    const std::uint64_t Ticket = ++FTicket;
    // Set before posting, because the step may finish before Post returns; setting it afterwards
    // would erase that release and leave the worker waiting.
    FStepPending = true;
    // The posted step holds the worker's data, so that a step the GUI thread runs after the
    // manager has gone finds it terminated.
    std::function<void(std::function<void()>)> Post = Owner->OnPostStep;
    // RunStep locks FMutex, so posting under the lock would deadlock if Post ran the step
    // directly.
    Lock.unlock();
    Post([Self, Ticket] { Self->RunStep(Ticket); });
    Lock.lock();
    FWake.wait(Lock, [this] { return FTerminated || !FStepPending; });
    if (FTerminated)
      break;
    const auto Elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Begin).count();
    const int Pause = AnimationFramePause(FFramesPerSecond.load(), Elapsed);
    // Only termination cuts the rest short. With 15 ms used and a pause of 25, the worker wakes 40
    // ms after Begin.
    if (Pause > 0)
      FWake.wait_until(Lock, Begin + std::chrono::milliseconds(Elapsed + Pause),
                       [this] { return FTerminated; });
  }
  FPlaying = false;
}

// Runs a posted step if it is still the one awaited; a terminated worker, a released step or an
// older ticket makes it return.
void TRVLAnimationManager::TRVLAnimationThread::RunStep(std::uint64_t Ticket) {
  TRVLAnimationManager *Owner;
  {
    std::lock_guard<std::mutex> Lock(FMutex);
    if (FTerminated || !FStepPending || Ticket != FTicket)
      return;
    // Copied under the lock, but called without it, because the step may call Stop or Terminate,
    // which lock FMutex themselves.
    Owner = FOwner;
  }
  // The worker waits for this step: whatever the step throws, it is released.
  struct TStepRelease {
    TRVLAnimationThread &Thread;
    ~TStepRelease() {
      std::lock_guard<std::mutex> Lock(Thread.FMutex);
      Thread.FStepPending = false;
      Thread.FWake.notify_all();
    }
  } Release{*this};
  if (Owner != nullptr)
    Owner->ThreadExecution();
}

// --- the player ---------------------------------------------------------------------------------

TRVLAnimationManager::~TRVLAnimationManager() { TerminateThread(); }

// Keeps the rate within 1 to 128. A running worker picks it up when it next works out its pause.
void TRVLAnimationManager::SetFramesPerSecond(int Value) {
  FFramesPerSecond = Value < 1 ? 1 : Value > 128 ? 128 : Value;
  if (FThread != nullptr)
    FThread->FFramesPerSecond = FFramesPerSecond;
}

void TRVLAnimationManager::SetAnimationMode(TRVLAnimationMode Value) {
  if (Value < amNormal)
    Value = amNormal;
  else if (Value > amPingPong)
    Value = amPingPong;
  // Setting the same mode again keeps the current ping-pong direction; a real change starts
  // forward.
  if (Value == FAnimationMode)
    return;
  FAnimationMode = Value;
  FForward = true;
}

void TRVLAnimationManager::StartThread() {
  if (FThread != nullptr)
    return;
  FThread = std::make_shared<TRVLAnimationThread>(this);
  FThread->FFramesPerSecond = FFramesPerSecond;
  // The worker idles until Play. The second FThread is the Self argument, which keeps the data
  // alive while Execute runs.
  FThread->FWorker = std::thread(&TRVLAnimationThread::Execute, FThread.get(), FThread);
}

void TRVLAnimationManager::TerminateThread() {
  if (FThread == nullptr)
    return;
  std::shared_ptr<TRVLAnimationThread> Thread = std::move(FThread);
  FThread = nullptr;
  Thread->Terminate();
}

void TRVLAnimationManager::Play() {
  RVL_ANIMATION_REQUIRE(FThread != nullptr, "FThread != NULL");
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState == asPlaying)
    return;
  if (OnPlay)
    OnPlay(this);
  // Read after OnPlay, so a frame the handler sets is used. Resuming works the same way, as Pause
  // stored its position there.
  FFrame = FManager->GetFrameOnEdition();
  FThread->Start();
  FState = asPlaying;
}

void TRVLAnimationManager::Pause() {
  RVL_ANIMATION_REQUIRE(FThread != nullptr, "FThread != NULL");
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState != asPlaying)
    return;
  FThread->Stop();
  // Leaves the playing state before the frame is set, so GetRenderFrame already answers with the
  // frame on edition.
  FState = asPaused;
  FManager->SetFrameOnEdition(FFrame);
  PlaybackEndedOutsideStep();
}

// Stop also ends a pause: the stopped and the paused player then differ in nothing the user
// could not see.
void TRVLAnimationManager::Stop() {
  RVL_ANIMATION_REQUIRE(FThread != nullptr, "FThread != NULL");
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState == asStopped)
    return;
  const bool WasPlaying = FState == asPlaying;
  StopPlayback();
  if (WasPlaying)
    PlaybackEndedOutsideStep();
}

// Unlike Pause, does not store FFrame in the manager: the fader returns to the frame on edition.
void TRVLAnimationManager::StopPlayback() {
  FThread->Stop();
  FState = asStopped;
  ShowFader(FManager->GetFrameOnEdition());
}

// Shows the resting frame once more. Within a step ThreadExecution does this itself, so the
// handler is not entered a second time from here.
void TRVLAnimationManager::PlaybackEndedOutsideStep() {
  if (!FInStep && OnThreadExecution)
    OnThreadExecution(this);
}

void TRVLAnimationManager::ShowFader(int Value, bool AtOnce) {
  FFaderValue = Value;
  if (OnFaderChange)
    OnFaderChange(AtOnce);
}

void TRVLAnimationManager::FaderChanged() {
  if (OnFaderChange)
    OnFaderChange(false);
}

int TRVLAnimationManager::GetRenderFrame() const {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  return FState == asPlaying ? FFrame : FManager->GetFrameOnEdition();
}

void TRVLAnimationManager::AdvanceFrame() {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState != asPlaying)
    return;
  // Turning round takes a step of its own, so the end frames play twice: three frames run 0, 1, 2,
  // 2, 1, 0, 0, 1.
  if (FAnimationMode == amPingPong) {
    const int Last = FManager->GetFrameCount() - 1;
    if (FForward && FFrame >= Last)
      FForward = false;
    else if (FForward)
      ++FFrame;
    else if (FFrame <= 0)
      FForward = true;
    else
      --FFrame;
    return;
  }
  ++FFrame;
  // Past the last frame the position wraps to 0; normal mode also stops there, other modes go on.
  if (FFrame >= FManager->GetFrameCount()) {
    FFrame = 0;
    if (FAnimationMode == amNormal)
      Stop();
  }
}

// A step posted before Stop, Pause or a closed scene finds the player no longer playing and does
// nothing: whatever ended playback has already shown the frame on edition.
void TRVLAnimationManager::ThreadExecution() {
  if (FState != asPlaying || FManager == nullptr)
    return;
  // Clears the flag on every way out, including an exception from the handler.
  struct TStepFlag {
    bool &Flag;
    ~TStepFlag() { Flag = false; }
  } InStep{FInStep};
  FInStep = true;
  if (!OnThreadExecution) {
    Stop();
    return;
  }
  OnThreadExecution(this);
  // The handler may have ended the worker (the window closing) or detached the render manager.
  if (FThread == nullptr || FManager == nullptr)
    return;
  AdvanceFrame();
  // The fader shows the frame the next step will render. If advancing ended playback, the handler
  // runs again for the frame on edition.
  if (FState == asPlaying) {
    ShowFader(FFrame, true);
  } else {
    OnThreadExecution(this);
  }
}

// Moves the fader only when stopped; in the other states it keeps the player's own position.
void TRVLAnimationManager::DoOnFrameOnEditionChangeNotification(int frame) {
  if (FState == asStopped)
    ShowFader(frame);
}

// Shrinking to 50 frames while frame 80 plays moves the position to 49, which is also the new
// fader maximum.
void TRVLAnimationManager::DoOnFrameCountChangeNotification(int count) {
  if (FState == asPlaying && FFrame >= count)
    FFrame = count - 1;
  FFaderMaximum = count - 1;
  FaderChanged();
}

// Like the other frame buttons, moves only FFrame during playback and otherwise changes the frame
// on edition through the manager.
void TRVLAnimationManager::ToolButton_FirstFrameClick() {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState == asPlaying)
    FFrame = 0;
  else
    FManager->SetFrameOnEdition(0);
}

void TRVLAnimationManager::ToolButton_PreviousFrameClick() {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState == asPlaying) {
    if (FFrame > 0)
      --FFrame;
  } else {
    const int Frame = FManager->GetFrameOnEdition();
    if (Frame > 0)
      FManager->SetFrameOnEdition(Frame - 1);
  }
}

// Stops at the last frame instead of wrapping, as the previous button stops at 0.
void TRVLAnimationManager::ToolButton_NextFrameClick() {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  const int Last = FManager->GetFrameCount() - 1;
  if (FState == asPlaying) {
    if (FFrame < Last)
      ++FFrame;
  } else {
    const int Frame = FManager->GetFrameOnEdition();
    if (Frame < Last)
      FManager->SetFrameOnEdition(Frame + 1);
  }
}

void TRVLAnimationManager::ToolButton_LastFrameClick() {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  if (FState == asPlaying)
    FFrame = FManager->GetFrameCount() - 1;
  else
    FManager->SetFrameOnEdition(FManager->GetFrameCount() - 1);
}

void TRVLAnimationManager::ToolButton_PlayClick() {
  FPauseButtonDown = false;
  Play();
  FaderChanged();
}

void TRVLAnimationManager::ToolButton_StopClick() {
  FPauseButtonDown = false;
  Stop();
  FaderChanged();
}

// Toggles between pausing and resuming; when stopped it only reports to the fader.
void TRVLAnimationManager::ToolButton_PauseClick() {
  if (FState == asPlaying) {
    FPauseButtonDown = true;
    Pause();
  } else if (FState == asPaused) {
    FPauseButtonDown = false;
    Play();
  }
  FaderChanged();
}

// Fractions are cut off, 12.9 giving 12. During playback the next step continues from the chosen
// frame.
void TRVLAnimationManager::RVLFaderSpinEdit_FrameChange(double Value) {
  RVL_ANIMATION_REQUIRE(FManager != nullptr, "FManager != NULL");
  const int Frame = static_cast<int>(Value);
  if (FState == asStopped)
    FManager->SetFrameOnEdition(Frame);
  else
    FFrame = Frame;
}

} // namespace RVL
