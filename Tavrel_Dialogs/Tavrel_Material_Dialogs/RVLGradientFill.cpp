/*
 * Paints horizontal colour blends into a QImage, one rectangle after another. A rectangle is
 * clipped to the image, its top row is computed pixel by pixel, and the rows below are copied from
 * it, which works because the colour depends on x alone.
 */
#include "RVLGradientFill.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <utility>

namespace RVL {

bool GradientFill(QImage &Image, const TRIVERTEX *Vertices, std::uint32_t VertexCount,
                  const GRADIENT_RECT *Rectangles, std::uint32_t RectangleCount,
                  std::uint32_t Mode) {
  if (Mode != GRADIENT_FILL_RECT_H || Image.format() != QImage::Format_RGB888)
    return false;
  // One detach for the whole fill, not one per row.
  uchar *const Bits = Image.bits();
  const auto Stride = static_cast<std::size_t>(Image.bytesPerLine());
  for (std::uint32_t r = 0; r < RectangleCount; ++r) {
    const GRADIENT_RECT &Rect = Rectangles[r];
    if (Rect.UpperLeft >= VertexCount || Rect.LowerRight >= VertexCount)
      continue;
    TRIVERTEX A = Vertices[Rect.UpperLeft], B = Vertices[Rect.LowerRight];
    // Orders the vertices by x only; the y order is settled by the min and max below.
    if (B.x < A.x)
      std::swap(A, B);
    const int Top = std::max(0, std::min(A.y, B.y));
    const int Bottom = std::min(Image.height(), std::max(A.y, B.y));
    // Taken before clipping, so cutting a rectangle at the image edge does not shift its colours.
    // It is above 0 whenever Left < Right, so the division below has a divisor.
    const int Width = B.x - A.x;
    const int Left = std::max(0, A.x), Right = std::min(Image.width(), B.x);
    if (Top >= Bottom || Left >= Right)
      continue;
    // The first row is computed column by column, the others are copies of it.
    uchar *First =
        Bits + Stride * static_cast<std::size_t>(Top) + 3 * static_cast<std::size_t>(Left);
    for (int x = Left; x < Right; ++x) {
      const long long Step = x - A.x;
      const auto Channel = [&](std::uint16_t From, std::uint16_t To) {
        // From 0 to 65280 over Width 4, Step 1 gives 16320, written as 63.
        const long long Value = From + (static_cast<long long>(To) - From) * Step / Width;
        return static_cast<uchar>(static_cast<std::uint32_t>(Value) >> 8);
      };
      uchar *Pixel = First + 3 * (x - Left);
      Pixel[0] = Channel(A.Red, B.Red);
      Pixel[1] = Channel(A.Green, B.Green);
      Pixel[2] = Channel(A.Blue, B.Blue);
    }
    const std::size_t Bytes = 3 * static_cast<std::size_t>(Right - Left);
    for (int y = Top + 1; y < Bottom; ++y)
      std::memcpy(First + Stride * static_cast<std::size_t>(y - Top), First, Bytes);
  }
  return true;
}

} // namespace RVL
