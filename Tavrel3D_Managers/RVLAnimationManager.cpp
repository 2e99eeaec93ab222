#include "Tavrel3D_Managers/RVLAnimationManager.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLAnimationManager::~TRVLAnimationManager() { TerminateThread(); }

void TRVLAnimationManager::DoOnFrameCountChangeNotification(int count) {
  FFrameFieldMaximum = count - 1;
  if (FPlaying && FPlaybackFrame >= count)
    FPlaybackFrame = count > 0 ? count - 1 : 0;
}

void TRVLAnimationManager::DoOnFrameOnEditionChangeNotification(int frame) {
  if (!FPlaying)
    FFrameFieldValue = frame;
}

void TRVLAnimationManager::StartThread() {
  if (FThread.joinable())
    return;
  FTerminated = false;
  FThread = std::thread([this] { Run(); });
}

void TRVLAnimationManager::TerminateThread() {
  if (!FThread.joinable())
    return;
  {
    std::lock_guard<std::mutex> Lock(FMutex);
    FTerminated = true;
  }
  FWake.notify_all();
  FThread.join();
}

void TRVLAnimationManager::Stop() {
  FPaused = false;
  if (!FPlaying)
    return;
  FPlaying = false;
  if (OnStateChanged)
    OnStateChanged();
}

void TRVLAnimationManager::Play() {
  RVL_CHECK_TEXT(FThread.joinable(), "FThread != NULL");
  RVL_CHECK_TEXT(RenderManager != nullptr, "FManager != NULL");
  if (FPlaying)
    return;
  FPlayStartFrame = RenderManager->GetFrameOnEdition();
  FPlaybackFrame = FPlayStartFrame;
  FPaused = false;
  FPlaying = true;
  if (OnStateChanged)
    OnStateChanged();
}

void TRVLAnimationManager::Pause() {
  RVL_CHECK_TEXT(FThread.joinable(), "FThread != NULL");
  RVL_CHECK_TEXT(RenderManager != nullptr, "FManager != NULL");
  if (!FPlaying)
    return;
  FPlaying = false;
  FPaused = true;
  RenderManager->SetFrameOnEdition(FPlayStartFrame);
  if (OnStateChanged)
    OnStateChanged();
}

// Playback itself comes with the time control; until then the thread only waits to be ended.
void TRVLAnimationManager::Run() {
  std::unique_lock<std::mutex> Lock(FMutex);
  FWake.wait(Lock, [this] { return FTerminated; });
}

} // namespace RVL
