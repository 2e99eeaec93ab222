#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The part of a Windows device context that the glyph outline reader needs: a current path of
// figures made of lines and cubic Bézier curves, in logical units with x to the right, y
// downward and the character's baseline at y = 0. Whoever draws a character fills it (from a
// font's glyph outline); FlattenPath and GetPath read it as the platform calls of those names do.

// A point of a path, two signed 32-bit coordinates.
struct POINT {
  std::int32_t x;
  std::int32_t y;
};

// Point types of a path: a figure's first point, a line end, a curve point (control points and
// end, three per curve), and the flag that closes a figure at a line or curve end.
constexpr unsigned char PT_CLOSEFIGURE = 0x01;
constexpr unsigned char PT_LINETO = 0x02;
constexpr unsigned char PT_BEZIERTO = 0x04;
constexpr unsigned char PT_MOVETO = 0x06;

class TAVREL3D_KERNEL_API PDeviceContext {
public:
  PDeviceContext();

  // Starts a new path, discarding the current one; EndPath makes it the current path.
  void BeginPath();
  void EndPath();
  // Figure building between BeginPath and EndPath.
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void PolyBezierTo(const POINT &AControl1, const POINT &AControl2, const POINT &AEnd);
  void CloseFigure();

  // The current path, once EndPath has run.
  bool HasPath() const { return FHasPath; }
  std::vector<POINT> Points;
  std::vector<unsigned char> Types;

private:
  bool FOpen;
  bool FHasPath;
};

using HDC = PDeviceContext *;

// Replaces every curve of the current path by line segments; false when there is no path.
TAVREL3D_KERNEL_API bool FlattenPath(HDC hdc);
// The number of points of the current path (-1 without one). With buffers, copies the points
// and their types when ASize holds them all, else returns -1.
TAVREL3D_KERNEL_API int GetPath(HDC hdc, POINT *APoints, unsigned char *ATypes, int ASize);

} // namespace RVL
