/*
 * Does the pixel work behind inserting a point by a click, and supplies the control-point glyph.
 * PointListWindowPixel projects the outline's points to window pixels, and NearestPointListSegment
 * then picks the segment under the click and the fraction along it.
 */
#include "RVLPointListDialog.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>

// The resources of a static library are linked only when someone asks for them.
static void InitPointListControlPointGlyphs() { Q_INIT_RESOURCE(RVLPointListGlyphs); }

namespace RVL {

namespace {

// Window pixels farther out than this are pulled in, so that a point far outside the view still
// has a whole-number pixel; nothing that far can lie within reach of a click.
constexpr double PointListPixelLimit = 1.0e8;

long long PointListSquaredDistance(long long X, long long Y, const QPoint &Click) {
  const long long DX = X - Click.x();
  const long long DY = Y - Click.y();
  return DX * DX + DY * DY;
}

} // namespace

bool PointListWindowPixel(const Matrix4D &M, const TRVLViewClickInfo::TViewport &Viewport,
                          const Vector3D &P, QPoint &Pixel) {
  Vector4D V = M * Vector4D(P[0], P[1], P[2], 1.0);
  V /= V[3];
  // Maps -1 to Left and 1 to Right; with Left 0 and Right 200, 0.5 lands on 150. Y maps -1 to
  // Bottom and 1 to Top in the same way, whichever of the two is larger.
  const double X =
      V[0] * (Viewport.Right - Viewport.Left) / 2.0 + (Viewport.Right + Viewport.Left) / 2.0;
  const double Y =
      V[1] * (Viewport.Top - Viewport.Bottom) / 2.0 + (Viewport.Top + Viewport.Bottom) / 2.0;
  if (!std::isfinite(X) || !std::isfinite(Y))
    return false;
  // Clamping comes before the cast because converting a double beyond the range of int is
  // undefined.
  Pixel = QPoint(static_cast<int>(std::clamp(X, -PointListPixelLimit, PointListPixelLimit)),
                 static_cast<int>(std::clamp(Y, -PointListPixelLimit, PointListPixelLimit)));
  return true;
}

TRVLPointListHit NearestPointListSegment(const std::vector<QPoint> &Ends, bool Closed,
                                         const QPoint &Click) {
  TRVLPointListHit Hit;
  const int Count = static_cast<int>(Ends.size());
  int Segments = Count - 1;
  if (Closed && Count >= 3)
    ++Segments;
  // Leaves before Ends[0] is read when the list is empty; a single point has no segment either.
  if (Segments <= 0)
    return Hit;
  long long Best = PointListSquaredDistance(Ends[0].x(), Ends[0].y(), Click);
  int BestSegment = 0;
  float BestT = 0.0f;
  for (int I = 0; I < Segments; ++I) {
    const QPoint &A = Ends[static_cast<std::size_t>(I)];
    const QPoint &B = Ends[static_cast<std::size_t>(I + 1 < Count ? I + 1 : 0)];
    // Equal ends would make the divisor of T zero.
    if (A == B) {
      const long long D = PointListSquaredDistance(A.x(), A.y(), Click);
      if (D < Best) {
        Best = D;
        BestSegment = I;
        BestT = 0.0f;
      }
      continue;
    }
    // Clamped pixels can lie 2e8 apart, and the square of that, 4e16, needs 64 bits.
    const long long ABX = static_cast<long long>(B.x()) - A.x();
    const long long ABY = static_cast<long long>(B.y()) - A.y();
    const long long AKX = static_cast<long long>(Click.x()) - A.x();
    const long long AKY = static_cast<long long>(Click.y()) - A.y();
    // For A (0,0), B (10,0) and a click at (4,3), T is 40 / 100 = 0.4, the foot is (4,0) and D is
    // 9, a hit.
    const float T =
        static_cast<float>(AKX * ABX + AKY * ABY) / static_cast<float>(ABX * ABX + ABY * ABY);
    if (T < 0.0f || T > 1.0f)
      continue;
    const auto PX = static_cast<long long>(static_cast<float>(A.x()) + T * static_cast<float>(ABX));
    const auto PY = static_cast<long long>(static_cast<float>(A.y()) + T * static_cast<float>(ABY));
    const long long D = PointListSquaredDistance(PX, PY, Click);
    if (D < Best) {
      Best = D;
      BestSegment = I;
      BestT = T;
    }
  }
  // Strictly less: a click 3 across and 4 down from the nearest pixel gives 25 and misses.
  if (Best < 25) {
    Hit.Segment = BestSegment;
    Hit.T = BestT;
  }
  return Hit;
}

int PointListControlPointGlyph(TRVLImageList *List, int &Cached) {
  if (Cached == -1 && List != nullptr) {
    // The resource must be registered before the ":/" path can be read.
    InitPointListControlPointGlyphs();
    const QImage Glyph(QStringLiteral(":/RVLObjectDialogs/CTRLPOINT"), "BMP");
    List->Images.append(QIcon(QPixmap::fromImage(Glyph)));
    Cached = List->Count() - 1;
  }
  return Cached;
}

} // namespace RVL
