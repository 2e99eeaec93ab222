/*
 * Records a path as two parallel vectors, a point and a type byte per entry, and replaces its
 * curves by short lines. The drawing calls append entries, and FlattenPath and GetPath accept the
 * path only after EndPath. FlattenPath rewrites the path in place, so the count from GetPath must
 * be asked for after flattening.
 */
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLGdiPath.h"

#include <algorithm>
#include <cmath>

namespace RVL {

PDeviceContext::PDeviceContext() : FOpen(false), FHasPath(false) {}

void PDeviceContext::BeginPath() {
  Points.clear();
  Types.clear();
  FOpen = true;
  FHasPath = false;
}

void PDeviceContext::EndPath() {
  // Without a preceding BeginPath nothing changes, so a path finished earlier stays current.
  if (!FOpen)
    return;
  FOpen = false;
  FHasPath = true;
}

void PDeviceContext::MoveTo(std::int32_t x, std::int32_t y) {
  Points.push_back(POINT{x, y});
  Types.push_back(PT_MOVETO);
}

void PDeviceContext::LineTo(std::int32_t x, std::int32_t y) {
  Points.push_back(POINT{x, y});
  Types.push_back(PT_LINETO);
}

// The curve's start is not stored: it is the point before the first control point, so a MoveTo or
// another drawing call has to come first.
void PDeviceContext::PolyBezierTo(const POINT &AControl1, const POINT &AControl2,
                                  const POINT &AEnd) {
  for (const POINT &P : {AControl1, AControl2, AEnd}) {
    Points.push_back(P);
    Types.push_back(PT_BEZIERTO);
  }
}

void PDeviceContext::CloseFigure() {
  // Closing adds no point, only a flag on the last entry. A lone starting point is left alone,
  // because the flag would turn its type into a value that no longer equals PT_MOVETO.
  if (!Types.empty() && Types.back() != PT_MOVETO)
    Types.back() |= PT_CLOSEFIGURE;
}

bool FlattenPath(HDC hdc) {
  if (hdc == nullptr || !hdc->HasPath())
    return false;
  std::vector<POINT> Points;
  std::vector<unsigned char> Types;
  for (std::size_t i = 0; i < hdc->Points.size(); ++i) {
    const unsigned char Type = hdc->Types[i];
    // A curve point with no point before it or fewer than two after it cannot form a cubic, so it
    // is kept as a line end with its closing flag.
    if ((Type & ~PT_CLOSEFIGURE) != PT_BEZIERTO || i == 0 || i + 2 >= hdc->Points.size()) {
      Points.push_back(hdc->Points[i]);
      Types.push_back((Type & ~PT_CLOSEFIGURE) == PT_BEZIERTO
                          ? static_cast<unsigned char>(PT_LINETO | (Type & PT_CLOSEFIGURE))
                          : Type);
      continue;
    }
    // A cubic curve from the previous point: as many segments as keep each under about two
    // units along the control polygon.
    const POINT &P0 = hdc->Points[i - 1], &P1 = hdc->Points[i], &P2 = hdc->Points[i + 1],
                &P3 = hdc->Points[i + 2];
    const auto Distance = [](const POINT &a, const POINT &b) {
      return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    };
    const double Length = Distance(P0, P1) + Distance(P1, P2) + Distance(P2, P3);
    // A control polygon of 10 units gives 5 segments. From 128 units on the count stays at 64, and
    // the segments grow longer instead.
    const int Segments = std::clamp(static_cast<int>(Length / 2.0), 1, 64);
    for (int k = 1; k <= Segments; ++k) {
      const double t = static_cast<double>(k) / Segments, u = 1.0 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      const double x = b0 * P0.x + b1 * P1.x + b2 * P2.x + b3 * P3.x;
      const double y = b0 * P0.y + b1 * P1.y + b2 * P2.y + b3 * P3.y;
      Points.push_back(POINT{static_cast<std::int32_t>(std::lround(x)),
                             static_cast<std::int32_t>(std::lround(y))});
      Types.push_back(PT_LINETO);
    }
    // Only the last segment may close the figure, so it takes over the flag of the curve's end
    // point.
    Types.back() = static_cast<unsigned char>(PT_LINETO | (hdc->Types[i + 2] & PT_CLOSEFIGURE));
    i += 2;
  }
  // The results replace the path only now, since P0 to P3 refer into the old vector during the
  // loop.
  hdc->Points.swap(Points);
  hdc->Types.swap(Types);
  return true;
}

int GetPath(HDC hdc, POINT *APoints, unsigned char *ATypes, int ASize) {
  if (hdc == nullptr || !hdc->HasPath())
    return -1;
  const int n = static_cast<int>(hdc->Points.size());
  if (APoints == nullptr && ATypes == nullptr)
    return n;
  if (APoints == nullptr || ATypes == nullptr || ASize < n)
    return -1;
  std::copy(hdc->Points.begin(), hdc->Points.end(), APoints);
  std::copy(hdc->Types.begin(), hdc->Types.end(), ATypes);
  return n;
}

} // namespace RVL
