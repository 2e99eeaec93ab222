#include "Tavrel3D_POVRay_Host/RVLPovRayPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace RVL {

TRVLPovRayPreview::~TRVLPovRayPreview() { Close(); }

bool TRVLPovRayPreview::DisplayAvailable() {
  const char *display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    return false;
  // An offscreen (or other non-X) Qt means the user sees no window: povray need draw nothing.
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  return platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
}

QSize TRVLPovRayPreview::PreviewSize(int width, int height, int screenWidth, int screenHeight) {
  const std::int64_t roomWidth = screenWidth - 10, roomHeight = screenHeight - 80;
  if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0 ||
      (width <= roomWidth && height <= roomHeight))
    return QSize(width, height);
  // The side that reaches furthest past its room fills it exactly; the other keeps the
  // picture's proportion, cut down to whole pixels. Worked out in whole numbers, as povray drew
  // it (a scale in floating point lands a hair under the room, a pixel short).
  if (width * roomHeight > height * roomWidth)
    return QSize(static_cast<int>(roomWidth),
                 std::max(1, static_cast<int>(height * roomWidth / width)));
  return QSize(std::max(1, static_cast<int>(width * roomHeight / height)),
               static_cast<int>(roomHeight));
}

bool TRVLPovRayPreview::Open(int width, int height) {
  Close();
  FErrorText.clear();
  if (width <= 0 || height <= 0) {
    FErrorText = "no picture size";
    return false;
  }
  if (!FWindow.Open(width, height)) {
    FErrorText = FWindow.ErrorText();
    return false;
  }
  FWidth = width;
  FHeight = height;
  const QSize drawn = PreviewSize(width, height, FWindow.ScreenWidth(), FWindow.ScreenHeight());
  FDrawnWidth = std::clamp(drawn.width(), 1, width);
  FDrawnHeight = std::clamp(drawn.height(), 1, height);
  FLast = QImage(FDrawnWidth, FDrawnHeight, QImage::Format_RGB32);
  FLast.fill(0u);
  FDamaged = false;
  FWhole = false;
  FStarted = false;
  FLastRead = std::chrono::steady_clock::time_point{};
  FReadTimes.clear();
  return true;
}

void TRVLPovRayPreview::Close() {
  FWindow.Close();
  FLast = QImage();
}

void TRVLPovRayPreview::PictureStarts() {
  if (!FWindow.IsOpen())
    return;
  FStarted = true;
  FWhole = true;
  FDamaged = true;
}

void TRVLPovRayPreview::ClearPicture() {
  if (!FWindow.IsOpen())
    return;
  FWindow.Clear();
  PictureStarts();
}

std::chrono::steady_clock::duration
TRVLPovRayPreview::ReadInterval(const std::vector<std::chrono::steady_clock::duration> &lastReads) {
  const std::chrono::steady_clock::duration least = std::chrono::milliseconds(ReadIntervalMs);
  // Too few reads tell nothing (the first one also sets up the shared image).
  if (lastReads.size() < static_cast<std::size_t>(ReadCostsKept))
    return least;
  const auto cost = *std::min_element(lastReads.end() - ReadCostsKept, lastReads.end());
  return std::max(least, 10 * cost);
}

std::vector<TRVLPovRayPreview::TRegion> TRVLPovRayPreview::Take(bool force) {
  std::vector<TRegion> regions;
  if (!FWindow.IsOpen())
    return regions;
  if (FWindow.Drawn())
    FDamaged = true;
  // Before povray renders, its window holds nothing of the picture.
  if (!FStarted)
    return regions;
  const auto now = std::chrono::steady_clock::now();
  if (!FDamaged || (!force && now - FLastRead < ReadInterval(FReadTimes)))
    return regions;
  // The damage is taken before the read, so that what povray draws during the read is told
  // again.
  FWindow.ForgetDrawn();
  FDamaged = false;
  int stride = 0;
  const unsigned char *pixels = FWindow.Read(FDrawnWidth, FDrawnHeight, stride);
  FLastRead = std::chrono::steady_clock::now();
  if (FReadTimes.size() >= static_cast<std::size_t>(ReadCostsKept))
    FReadTimes.erase(FReadTimes.begin());
  FReadTimes.push_back(FLastRead - now);
  if (pixels == nullptr)
    return regions;
  // The window's rows, as a picture of its own (no copy): blue, green, red, unused.
  const QImage drawn(pixels, FDrawnWidth, FDrawnHeight, stride, QImage::Format_RGB32);
  const double scaleX = static_cast<double>(FWidth) / FDrawnWidth;
  const double scaleY = static_cast<double>(FHeight) / FDrawnHeight;
  const bool scaled = FDrawnWidth != FWidth || FDrawnHeight != FHeight;
  // One region per run of changed tiles along a row of tiles.
  const auto add = [&](int x, int y, int w, int h) {
    const QImage part = drawn.copy(x, y, w, h);
    for (int row = 0; row < h; ++row)
      std::memcpy(FLast.scanLine(y + row) + 4 * x, part.constScanLine(row),
                  static_cast<std::size_t>(4 * w));
    TRegion region;
    if (!scaled) {
      region.X = x;
      region.Y = y;
      region.Pixels = part;
    } else {
      // The preview's pixels stand in, enlarged, for the picture's until povray's file comes.
      region.X = static_cast<int>(std::floor(x * scaleX));
      region.Y = static_cast<int>(std::floor(y * scaleY));
      const int right = std::min(FWidth, static_cast<int>(std::ceil((x + w) * scaleX)));
      const int bottom = std::min(FHeight, static_cast<int>(std::ceil((y + h) * scaleY)));
      region.Pixels = part.scaled(right - region.X, bottom - region.Y);
    }
    regions.push_back(std::move(region));
  };
  for (int y = 0; y < FDrawnHeight; y += Tile) {
    const int h = std::min(Tile, FDrawnHeight - y);
    int runStart = -1;
    for (int x = 0; x < FDrawnWidth; x += Tile) {
      const int w = std::min(Tile, FDrawnWidth - x);
      bool changed = FWhole;
      for (int row = 0; row < h && !changed; ++row)
        changed =
            std::memcmp(drawn.constScanLine(y + row) + 4 * x, FLast.constScanLine(y + row) + 4 * x,
                        static_cast<std::size_t>(4 * w)) != 0;
      if (changed && runStart < 0)
        runStart = x;
      if (!changed && runStart >= 0) {
        add(runStart, y, x - runStart, h);
        runStart = -1;
      }
    }
    if (runStart >= 0)
      add(runStart, y, FDrawnWidth - runStart, h);
  }
  FWhole = false;
  return regions;
}

} // namespace RVL
