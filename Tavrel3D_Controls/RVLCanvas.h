#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace RVL {

// The colours the controls draw with besides their properties.
namespace TRVLColors {
inline QColor Black() { return QColor(0, 0, 0); }
inline QColor Gray() { return QColor(128, 128, 128); }
inline QColor Navy() { return QColor(0, 0, 128); }
inline QColor Blue() { return QColor(0, 0, 255); }
// The highlight of bevels and embossed text.
inline QColor LightGray() { return QColor(224, 224, 224); }
} // namespace TRVLColors

// Draws into an image by the rules the controls' pictures are laid out with: a line from the pen
// to a point leaves that end point unpainted (so a closed outline drawn point to point paints each
// corner once), a filled rectangle leaves its right column and bottom row unpainted, and a frame
// paints a one-pixel border just inside the same bounds. Everything is clipped to the image, so
// coordinates may lie outside it.
class TAVREL3D_CONTROLS_API TRVLCanvas {
public:
  explicit TRVLCanvas(QImage &Image) : FImage(Image) {}

  QImage &Image() { return FImage; }

  void MoveTo(int X, int Y) { FPen = QPoint(X, Y); }
  // Paints from the pen to (X, Y) without (X, Y) in `Color` and moves the pen there.
  void LineTo(int X, int Y, const QColor &Color);
  void Line(int X0, int Y0, int X1, int Y1, const QColor &Color) {
    MoveTo(X0, Y0);
    LineTo(X1, Y1, Color);
  }
  // [Left, Right) x [Top, Bottom); an empty or inverted rectangle paints nothing.
  void FillRect(int Left, int Top, int Right, int Bottom, const QColor &Color);
  // The border of [Left, Right) x [Top, Bottom).
  void FrameRect(int Left, int Top, int Right, int Bottom, const QColor &Color);
  void SetPixel(int X, int Y, const QColor &Color);
  QColor Pixel(int X, int Y) const;

  // Fills the 4-connected area of the colour found at the seed. Diagonal outlines bound it.
  void FloodFillSurface(int X, int Y, const QColor &Color);
  // Fills the 4-connected area around the seed up to pixels of `Border`.
  void FloodFillBorder(int X, int Y, const QColor &Border, const QColor &Color);

  // Writes `Text` with its top left at (X, Y), over a filled background when `Background` is
  // valid.
  void TextOut(int X, int Y, const QString &Text, const QFont &Font, const QColor &Color,
               const QColor &Background = QColor());
  // Copies `Source` with its top left at (X, Y), leaving out its pixels of `Transparent`.
  void DrawTransparent(int X, int Y, const QImage &Source, const QColor &Transparent);
  void Draw(int X, int Y, const QImage &Source);

private:
  template <class Inside> void FloodFill(int X, int Y, const QColor &Color, Inside IsInside);

  QImage &FImage;
  QPoint FPen;
};

// Text extents as the controls measure them with `Font` on an image.
TAVREL3D_CONTROLS_API int TextWidth(const QFont &Font, const QString &Text);
TAVREL3D_CONTROLS_API int TextHeight(const QFont &Font, const QString &Text);

// A pixel position computed in floating point, truncated toward zero and kept inside the range of
// int; not-a-number gives 0.
TAVREL3D_CONTROLS_API int PixelOf(double Position);

} // namespace RVL
