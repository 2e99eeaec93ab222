/*
 * Paints horizontal gradients into a small white image and samples single pixels against colours
 * worked out by hand. Four rectangles share one vertex array and one call, so ordering, clipping
 * and bad indexes are tried together.
 */
#include "RVLGradientFill.h"

#include <QImage>

#include <gtest/gtest.h>

namespace RVL {
namespace GradientFillTests {

// Channels are 16 bits wide with the 8-bit value in the high byte, so 255 becomes 0xFF00.
TRIVERTEX GradientVertex(int X, int Y, int Red, int Green, int Blue) {
  TRIVERTEX V;
  V.x = X;
  V.y = Y;
  V.Red = static_cast<std::uint16_t>(Red << 8);
  V.Green = static_cast<std::uint16_t>(Green << 8);
  V.Blue = static_cast<std::uint16_t>(Blue << 8);
  return V;
}

TEST(GradientFill, ColumnsBlendFromTheLeftVertexAndStopBeforeTheRight) {
  QImage Image(12, 6, QImage::Format_RGB888);
  Image.fill(Qt::white);
  const TRIVERTEX Vertices[] = {GradientVertex(2, 1, 0, 0, 0), GradientVertex(10, 4, 255, 128, 8),
                                // A rectangle given right to left, and one past the image.
                                GradientVertex(11, 4, 0, 0, 255), GradientVertex(10, 5, 0, 0, 0),
                                GradientVertex(-5, 5, 255, 0, 0),
                                GradientVertex(30, 40, 255, 0, 0)};
  // Pairs of indexes into Vertices. The last names a vertex beyond the six given, and the call
  // must still succeed.
  const GRADIENT_RECT Rectangles[] = {{0, 1}, {2, 3}, {4, 5}, {0, 9}};
  ASSERT_TRUE(GradientFill(Image, Vertices, 6, Rectangles, 4, GRADIENT_FILL_RECT_H));
  // The first rectangle spans columns 2 to 9, eight steps: column 6 is halfway, 255 * 4 / 8 cut to
  // 127, and column 9 is at 7/8, giving 223.
  const struct {
    int X, Y;
    QRgb Expected;
  } Cases[] = {
      {2, 1, qRgb(0, 0, 0)},        {6, 2, qRgb(127, 64, 4)},     {9, 3, qRgb(223, 112, 7)},
      {10, 3, qRgb(255, 255, 255)}, {1, 1, qRgb(255, 255, 255)},  {2, 4, qRgb(255, 255, 255)},
      {10, 4, qRgb(0, 0, 0)},       {11, 4, qRgb(255, 255, 255)}, {0, 5, qRgb(255, 0, 0)},
      {11, 5, qRgb(255, 0, 0)},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.X << "," << Case.Y);
    EXPECT_EQ(Image.pixel(Case.X, Case.Y), Case.Expected);
  }
  QImage Other(4, 4, QImage::Format_RGB32);
  EXPECT_FALSE(GradientFill(Other, Vertices, 2, Rectangles, 1, GRADIENT_FILL_RECT_H));
  EXPECT_FALSE(GradientFill(Image, Vertices, 2, Rectangles, 1, 1));
}

} // namespace GradientFillTests
} // namespace RVL
