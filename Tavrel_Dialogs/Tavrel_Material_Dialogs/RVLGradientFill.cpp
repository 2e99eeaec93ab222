#include "RVLGradientFill.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace RVL {

bool GradientFill(QImage &Image, const TRIVERTEX *Vertices, std::uint32_t VertexCount,
                  const GRADIENT_RECT *Rectangles, std::uint32_t RectangleCount,
                  std::uint32_t Mode) {
  if (Mode != GRADIENT_FILL_RECT_H || Image.format() != QImage::Format_RGB888)
    return false;
  for (std::uint32_t r = 0; r < RectangleCount; ++r) {
    const GRADIENT_RECT &Rect = Rectangles[r];
    if (Rect.UpperLeft >= VertexCount || Rect.LowerRight >= VertexCount)
      continue;
    TRIVERTEX A = Vertices[Rect.UpperLeft], B = Vertices[Rect.LowerRight];
    if (B.x < A.x)
      std::swap(A, B);
    const int Top = std::max(0, std::min(A.y, B.y));
    const int Bottom = std::min(Image.height(), std::max(A.y, B.y));
    const int Width = B.x - A.x;
    const int Left = std::max(0, A.x), Right = std::min(Image.width(), B.x);
    for (int x = Left; x < Right; ++x) {
      const long long Step = x - A.x;
      const auto Channel = [&](std::uint16_t From, std::uint16_t To) {
        const long long Value = From + (static_cast<long long>(To) - From) * Step / Width;
        return static_cast<uchar>(static_cast<std::uint32_t>(Value) >> 8);
      };
      const uchar Pixel[3] = {Channel(A.Red, B.Red), Channel(A.Green, B.Green),
                              Channel(A.Blue, B.Blue)};
      for (int y = Top; y < Bottom; ++y)
        std::copy(Pixel, Pixel + 3, Image.scanLine(y) + 3 * x);
    }
  }
  return true;
}

} // namespace RVL
