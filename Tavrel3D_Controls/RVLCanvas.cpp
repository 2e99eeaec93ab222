/*
 * Paints lines, rectangles, fills, text and pictures straight into an image that the caller owns
 * and must keep alive as long as the canvas. Lines start at the pen, which each LineTo leaves at
 * its end point, so outlines are drawn by a MoveTo and a chain of LineTo calls. Both public flood
 * fills share one scan-line routine and differ in the test that tells which pixels belong to the
 * area. The free functions measure text and turn computed positions into pixels.
 */
#include "Tavrel3D_Controls/RVLCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace RVL {

namespace {

// Texts are measured on an image, the device the controls draw them on.
const QImage &MeasuringImage() {
  // Built once at first use and shared by both measuring functions; its size does not matter,
  // since the metrics take just the device's resolution from it.
  static const QImage Image(1, 1, QImage::Format_RGB32);
  return Image;
}

} // namespace

int PixelOf(double Position) {
  // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
  // values that int cannot hold. In range, 2.7 gives 2 and -2.7 gives -2.
  if (std::isnan(Position))
    return 0;
  if (Position >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (Position <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(Position);
}

int TextWidth(const QFont &Font, const QString &Text) {
  return QFontMetrics(Font, &MeasuringImage()).horizontalAdvance(Text);
}

int TextHeight(const QFont &Font, const QString &Text) {
  (void)Text;
  // The height comes from the font alone, so an empty text measures as high as any other.
  return QFontMetrics(Font, &MeasuringImage()).height();
}

void TRVLCanvas::SetPixel(int X, int Y, const QColor &Color) {
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
    return;
  FImage.setPixelColor(X, Y, Color);
}

QColor TRVLCanvas::Pixel(int X, int Y) const {
  // Outside the image the answer is an invalid colour, which callers can tell with isValid().
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
    return QColor();
  return FImage.pixelColor(X, Y);
}

void TRVLCanvas::LineTo(int X, int Y, const QColor &Color) {
  // Bresenham's walk from the pen, stopping before the end point. Coordinates far outside the
  // image are walked in 64 bits, and only the part that can meet the image is painted.
  long long X0 = FPen.x();
  long long Y0 = FPen.y();
  const long long X1 = X;
  const long long Y1 = Y;
  // The pen moves before the early returns, so a line that paints nothing still sets the start of
  // the next one.
  FPen = QPoint(X, Y);
  const long long Dx = std::llabs(X1 - X0);
  // Dy is kept negative, as the error term below expects. The difference of two ints can need 33
  // bits, hence the 64-bit arithmetic.
  const long long Dy = -std::llabs(Y1 - Y0);
  const long long Sx = X0 < X1 ? 1 : -1;
  const long long Sy = Y0 < Y1 ? 1 : -1;
  // Lines that miss the image are not walked at all.
  const long long W = FImage.width();
  const long long H = FImage.height();
  // Both ends beyond the same side means no pixel can meet the image. For a straight line this
  // also proves that its fixed coordinate lies inside, so the loop below needs no check of it.
  if ((X0 < 0 && X1 < 0) || (Y0 < 0 && Y1 < 0) || (X0 >= W && X1 >= W) || (Y0 >= H && Y1 >= H))
    return;
  // A straight line far beyond the image is cut to the image first; the end point stays out.
  if (Dy == 0 || Dx == 0) {
    const long long From = Dy == 0 ? X0 : Y0;
    const long long To = Dy == 0 ? X1 : Y1;
    const long long Size = Dy == 0 ? W : H;
    const long long Step = Dy == 0 ? Sx : Sy;
    long long First = From;
    // Going from 5 to 2, Step is -1 and Last is 3; after the swap pixels 3 to 5 are painted and 2
    // stays out. When both ends are equal, Step is -1 too, and the swapped range is empty.
    long long Last = To - Step;
    if (Step < 0)
      std::swap(First, Last);
    First = std::max(First, 0LL);
    Last = std::min(Last, Size - 1);
    for (long long I = First; I <= Last; ++I) {
      if (Dy == 0)
        FImage.setPixelColor(static_cast<int>(I), static_cast<int>(Y0), Color);
      else
        FImage.setPixelColor(static_cast<int>(X0), static_cast<int>(I), Color);
    }
    return;
  }
  // From (0, 0) to (3, 1) the error starts at 3 - 1 = 2 and three steps paint (0, 0), (1, 0) and
  // (2, 1), leaving out (3, 1).
  long long Error = Dx + Dy;
  long long Steps = std::max(Dx, -Dy);
  while (Steps-- > 0) {
    if (X0 >= 0 && Y0 >= 0 && X0 < W && Y0 < H)
      FImage.setPixelColor(static_cast<int>(X0), static_cast<int>(Y0), Color);
    const long long E2 = 2 * Error;
    if (E2 >= Dy) {
      Error += Dy;
      X0 += Sx;
    }
    if (E2 <= Dx) {
      Error += Dx;
      Y0 += Sy;
    }
  }
}

void TRVLCanvas::FillRect(int Left, int Top, int Right, int Bottom, const QColor &Color) {
  // QRect counts both corner points as inside, so the exclusive right and bottom edges go in less
  // one.
  const QRect Bounds =
      QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)).intersected(FImage.rect());
  // The edges are tested themselves, so an inverted rectangle is refused whatever the intersection
  // makes of it.
  if (Right <= Left || Bottom <= Top || Bounds.isEmpty())
    return;
  QPainter Painter(&FImage);
  Painter.fillRect(Bounds, Color);
}

void TRVLCanvas::FrameRect(int Left, int Top, int Right, int Bottom, const QColor &Color) {
  if (Right <= Left || Bottom <= Top)
    return;
  // For (0, 0, 4, 3) the strips are rows 0 and 2 and columns 0 and 3. In a frame one pixel wide or
  // high, opposite strips coincide.
  FillRect(Left, Top, Right, Top + 1, Color);
  FillRect(Left, Bottom - 1, Right, Bottom, Color);
  FillRect(Left, Top, Left + 1, Bottom, Color);
  FillRect(Right - 1, Top, Right, Bottom, Color);
}

// IsInside must turn false for a pixel once it has the fill colour: that is what marks a pixel as
// done and lets the loop end. Both callers see to this.
template <class Inside>
void TRVLCanvas::FloodFill(int X, int Y, const QColor &Color, Inside IsInside) {
  const int W = FImage.width();
  const int H = FImage.height();
  if (X < 0 || Y < 0 || X >= W || Y >= H)
    return;
  const QRgb Fill = Color.rgb();
  // Scan lines of 4-connected pixels: a run is filled, then the rows above and below are searched
  // for runs that touch it side by side, never corner to corner.
  std::vector<QPoint> Seeds{QPoint(X, Y)};
  while (!Seeds.empty()) {
    const QPoint Seed = Seeds.back();
    Seeds.pop_back();
    const int Row = Seed.y();
    // Another run may have filled this seed since it was stored.
    if (!IsInside(Seed.x(), Row))
      continue;
    int Left = Seed.x();
    while (Left > 0 && IsInside(Left - 1, Row))
      --Left;
    int Right = Seed.x();
    while (Right + 1 < W && IsInside(Right + 1, Row))
      ++Right;
    for (int I = Left; I <= Right; ++I)
      FImage.setPixel(I, Row, Fill);
    for (const int Next : {Row - 1, Row + 1}) {
      if (Next < 0 || Next >= H)
        continue;
      bool InRun = false;
      for (int I = Left; I <= Right; ++I) {
        const bool In = IsInside(I, Next);
        // One seed per run is enough, since the run is widened both ways when its seed is taken.
        // Inside pixels at columns 2, 3 and 6 give seeds at 2 and 6.
        if (In && !InRun)
          Seeds.emplace_back(I, Next);
        InRun = In;
      }
    }
  }
}

void TRVLCanvas::FloodFillSurface(int X, int Y, const QColor &Color) {
  // Checked here as well as in FloodFill, because the seed's colour is read first.
  if (X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
    return;
  const QRgb Surface = FImage.pixel(X, Y);
  const QRgb Fill = Color.rgb();
  // An area that already has the fill colour would stay inside the test forever.
  if (Surface == Fill)
    return;
  FloodFill(X, Y, Color, [this, Surface](int I, int J) { return FImage.pixel(I, J) == Surface; });
}

void TRVLCanvas::FloodFillBorder(int X, int Y, const QColor &Border, const QColor &Color) {
  const QRgb Edge = Border.rgb();
  const QRgb Fill = Color.rgb();
  FloodFill(X, Y, Color, [this, Edge, Fill](int I, int J) {
    const QRgb Here = FImage.pixel(I, J);
    // Pixels that had the fill colour beforehand stop the fill just as the border does.
    return Here != Edge && Here != Fill;
  });
}

void TRVLCanvas::TextOut(int X, int Y, const QString &Text, const QFont &Font, const QColor &Color,
                         const QColor &Background) {
  if (Text.isEmpty())
    return;
  QPainter Painter(&FImage);
  Painter.setFont(Font);
  const QFontMetrics Metrics = Painter.fontMetrics();
  if (Background.isValid())
    Painter.fillRect(X, Y, Metrics.horizontalAdvance(Text), Metrics.height(), Background);
  Painter.setPen(Color);
  // drawText takes the baseline, so the ascent is added to make Y the top: Y 10 with an ascent of
  // 12 draws at 22.
  Painter.drawText(X, Y + Metrics.ascent(), Text);
}

void TRVLCanvas::DrawTransparent(int X, int Y, const QImage &Source, const QColor &Transparent) {
  const QRgb Clear = Transparent.rgb();
  for (int J = 0; J < Source.height(); ++J)
    for (int I = 0; I < Source.width(); ++I) {
      const QRgb Here = Source.pixel(I, J);
      // The mask drops alpha, so colours match by red, green and blue alone.
      if ((Here & 0xFFFFFFu) != (Clear & 0xFFFFFFu))
        SetPixel(X + I, Y + J, QColor::fromRgb(Here));
    }
}

// Unlike DrawTransparent, this blends by the source's own alpha.
void TRVLCanvas::Draw(int X, int Y, const QImage &Source) {
  QPainter Painter(&FImage);
  Painter.drawImage(X, Y, Source);
}

} // namespace RVL
