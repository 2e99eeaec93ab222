#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace RVL {

class TRVLCustomManager;

// How playback goes on at the last frame: stop, start again, or turn back.
enum class TRVLAnimationMode { Normal, Cyclic, PingPong };

// The animation time line's playback: the frame field it shows, the playback position and the
// playback thread. Only the frame notifications of the render manager, the settings the main
// window applies and the thread's life are here yet; the thread waits suspended until it ends.
class TRVLAnimationManager {
public:
  TRVLAnimationManager() = default;
  TRVLAnimationManager(const TRVLAnimationManager &) = delete;
  TRVLAnimationManager &operator=(const TRVLAnimationManager &) = delete;
  // Ends the playback thread when it still runs.
  ~TRVLAnimationManager();

  // The frame field's maximum becomes count - 1; while playing, the playback frame is pulled
  // below count.
  void DoOnFrameCountChangeNotification(int count);
  // While playback is stopped the frame field shows the frame; otherwise nothing happens.
  void DoOnFrameOnEditionChangeNotification(int frame);

  // Creates the playback thread, suspended; a second call does nothing.
  void StartThread();
  // Ends the playback thread and waits for it; without a thread nothing happens.
  void TerminateThread();
  bool ThreadStarted() const { return FThread.joinable(); }
  // Stops playback; the state notification follows when it was playing.
  void Stop();
  // When stopped or paused: remembers the frame on edition and enters the playing state, with
  // the state notification; otherwise nothing.
  void Play();
  // When playing: enters the paused state, puts the frame on edition back to the one Play
  // remembered, and notifies; otherwise nothing.
  void Pause();
  bool Paused() const { return FPaused; }

  TRVLAnimationMode AnimationMode() const { return FAnimationMode; }
  void SetAnimationMode(TRVLAnimationMode Value) { FAnimationMode = Value; }
  int FramesPerSecond() const { return FFramesPerSecond; }
  // At least 1.
  void SetFramesPerSecond(int Value) { FFramesPerSecond = Value < 1 ? 1 : Value; }
  // The time control's visibility.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

  bool Playing() const { return FPlaying; }
  int FrameFieldMaximum() const { return FFrameFieldMaximum; }
  int FrameFieldValue() const { return FFrameFieldValue; }
  int PlaybackFrame() const { return FPlaybackFrame; }

  // Set by the main window, not owned.
  TRVLCustomManager *RenderManager = nullptr;
  std::function<void()> OnStateChanged;
  std::function<void(int Frame)> OnFrameStep;

private:
  void Run();

  bool FPlaying = false;
  bool FPaused = false;
  int FPlayStartFrame = 0;
  int FFrameFieldMaximum = 100;
  int FFrameFieldValue = 0;
  int FPlaybackFrame = 0;
  TRVLAnimationMode FAnimationMode = TRVLAnimationMode::Normal;
  int FFramesPerSecond = 25;
  bool FVisible = true;

  std::thread FThread;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FTerminated = false;
};

} // namespace RVL
