#pragma once

#include "Tavrel3D_Platform/RVLPlatformX.h"

#include <QImage>

#include <chrono>
#include <string>
#include <vector>

namespace RVL {

// Where povray's own preview is drawn and read back while it renders. povray (through SDL 1.2)
// draws into the X window that SDL_WINDOWID names; that window is the host's own, never on the
// screen (Platform::PXDrawnWindow: no window manager sees it, it lies outside the screen, and
// Composite keeps its contents in a pixmap of its own, which is read), so what povray drew can be
// read whatever covers, minimises or closes POV-Ray's window. SDL reports its whole surface each
// time it draws, so the changed parts are found by comparing the window with what was read
// before, in tiles.
//
// Used by one thread at a time: the one that runs povray's job.
class TRVLPovRayPreview {
public:
  // A part of the picture povray drew since the last look, in the picture's own pixels.
  struct TRegion {
    int X = 0, Y = 0;
    QImage Pixels; // Format_RGB32
  };

  TRVLPovRayPreview() = default;
  TRVLPovRayPreview(const TRVLPovRayPreview &) = delete;
  TRVLPovRayPreview &operator=(const TRVLPovRayPreview &) = delete;
  ~TRVLPovRayPreview();

  // Whether this process should have povray draw a preview: an X display is named, and Qt (when
  // it names a platform) draws on X. Without one, povray renders as before, without a preview.
  static bool DisplayAvailable();
  // Opens the display and makes the window for a picture of that size; false (and nothing held)
  // when there is no display or it lacks Composite, or its pixels are not 32-bit true colour.
  // Why goes to ErrorText. Without Damage the window is read at every interval; without MIT-SHM
  // it is read through the X connection.
  bool Open(int width, int height);
  void Close();
  bool IsOpen() const { return FWindow.IsOpen(); }
  // The window's id, for SDL_WINDOWID.
  unsigned long WindowId() const { return FWindow.Id(); }
  const std::string &ErrorText() const { return FErrorText; }

  // povray starts to draw a picture (no read is taken before): it has cleared its window, so
  // what the extensions hold from before (the last picture, or what the modeler drew there) is
  // no longer what povray shows. The whole window goes at the next read, black where povray has
  // not drawn yet: a part povray draws black is told with it, though the window shows no change.
  void PictureStarts();
  bool PictureStarted() const { return FStarted; }
  // The next frame of a range starts: povray draws it over the last one, redrawing only what it
  // renders, so the window is cleared to black first, then taken whole as PictureStarts does.
  void ClearPicture();
  // What povray drew since the last call, once it drew and the last read is old enough
  // (`force`: whenever it drew, as at the end). Regions are whole tiles of povray's drawing,
  // joined along a row of tiles; every pixel of the picture is in at most one of them.
  std::vector<TRegion> Take(bool force);

  // The size of the tiles compared, in the window's pixels.
  static constexpr int Tile = 32;
  // The least time between two reads of the window: a read of a large window costs
  // milliseconds, and the modeler takes what it gets in confirmed messages.
  static constexpr int ReadIntervalMs = 250;
  // How many of the last reads' times tell what a read costs.
  static constexpr int ReadCostsKept = 4;
  // The time between two reads, from the times the reads so far took (the latest last): at
  // least the interval, and ten times what a read costs, so that reading a large window does not
  // slow povray down. A read costs what the quickest of the last ReadCostsKept took (before that
  // many, it is not known): on a loaded machine a read may wait for a processor far longer than
  // it works, and ten times that wait would hold the stream for seconds.
  static std::chrono::steady_clock::duration
  ReadInterval(const std::vector<std::chrono::steady_clock::duration> &lastReads);

  // povray shrinks its preview when the picture is larger than the screen (less a margin for
  // the window's frame: 10 pixels across, 80 down); the size it draws the preview at.
  static QSize PreviewSize(int width, int height, int screenWidth, int screenHeight);

private:
  Platform::PXDrawnWindow FWindow;
  int FWidth = 0, FHeight = 0;
  // The part of the window povray draws in (the picture, scaled down to the preview).
  int FDrawnWidth = 0, FDrawnHeight = 0;
  bool FDamaged = false;
  bool FWhole = false;   // every tile goes at the next read
  bool FStarted = false; // povray renders: its window shows the picture
  QImage FLast;          // the window as read last time
  std::chrono::steady_clock::time_point FLastRead{};
  // The times the last reads took, the latest last (at most ReadCostsKept).
  std::vector<std::chrono::steady_clock::duration> FReadTimes;
  std::string FErrorText;
};

} // namespace RVL
