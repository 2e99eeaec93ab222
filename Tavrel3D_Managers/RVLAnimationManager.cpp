#include "Tavrel3D_Managers/RVLAnimationManager.h"

namespace RVL {

void TRVLAnimationManager::DoOnFrameCountChangeNotification(int count) {
  FFrameFieldMaximum = count - 1;
  if (FPlaying && FPlaybackFrame >= count)
    FPlaybackFrame = count > 0 ? count - 1 : 0;
}

void TRVLAnimationManager::DoOnFrameOnEditionChangeNotification(int frame) {
  if (!FPlaying)
    FFrameFieldValue = frame;
}

} // namespace RVL
