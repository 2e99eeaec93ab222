#pragma once

#include <cstdint>

class QImage;

namespace RVL {

// A vertex of a gradient: a point and a colour with 16 bits per channel (the 8-bit value shifted
// left by 8).
struct TRIVERTEX {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t Red = 0;
  std::uint16_t Green = 0;
  std::uint16_t Blue = 0;
  std::uint16_t Alpha = 0;
};

// A rectangle between two vertices given by their indexes.
struct GRADIENT_RECT {
  std::uint32_t UpperLeft = 0;
  std::uint32_t LowerRight = 0;
};

constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0;

// Fills each rectangle of Rectangles with a horizontal blend: the column at the upper-left
// vertex's x has its colour, the column at the lower-right vertex's x would have that one's; the
// rectangle covers [left, right) x [top, bottom). Each channel is interpolated per column from
// the 16-bit values and the top 8 bits are written, so every column is reproducible. Pixels
// outside the image and rectangles naming a vertex past Vertices are skipped; false for a mode
// other than GRADIENT_FILL_RECT_H or an image that is not RGB888.
bool GradientFill(QImage &Image, const TRIVERTEX *Vertices, std::uint32_t VertexCount,
                  const GRADIENT_RECT *Rectangles, std::uint32_t RectangleCount,
                  std::uint32_t Mode);

} // namespace RVL
