#pragma once

namespace RVL {

// The animation time line's playback: the frame field it shows and the playback position.
// Only the frame notifications of the render manager are here yet.
class TRVLAnimationManager {
public:
  // The frame field's maximum becomes count - 1; while playing, the playback frame is pulled
  // below count.
  void DoOnFrameCountChangeNotification(int count);
  // While playback is stopped the frame field shows the frame; otherwise nothing happens.
  void DoOnFrameOnEditionChangeNotification(int frame);

  bool Playing() const { return FPlaying; }
  int FrameFieldMaximum() const { return FFrameFieldMaximum; }
  int FrameFieldValue() const { return FFrameFieldValue; }
  int PlaybackFrame() const { return FPlaybackFrame; }

private:
  bool FPlaying = false;
  int FFrameFieldMaximum = 100;
  int FFrameFieldValue = 0;
  int FPlaybackFrame = 0;
};

} // namespace RVL
