#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLGdiPath.h"

#include <cstdint>
#include <vector>

namespace RVL {

// One closed outline of a glyph, in the device context's logical units (y downward); the last
// point joins the first.
class TAVREL3D_KERNEL_API Contour : public std::vector<POINT> {
public:
  Contour();
  virtual ~Contour();
};

// Every figure of a device context's current path, curves flattened, one contour per figure in
// path order. Throws std::runtime_error "PathPolygon constructor: FlattenPath failed." when the
// context holds no path, and "PathPolygon constructor: An error occurred while retrieving the
// path information." when reading it fails. A path without points gives no contours.
class TAVREL3D_KERNEL_API PathPolygon : public std::vector<Contour> {
public:
  explicit PathPolygon(HDC hdc);
  virtual ~PathPolygon();
};

// A vertex of the extruded glyph: position, normal (unit, or zero on a side wall at an edge of
// no length) and texture coordinates across the outline's width (U) and height (V).
struct TAVREL3D_KERNEL_API Vertex {
  Vertex();

  double X, Y, Z;
  double NormalX, NormalY, NormalZ;
  double U, V;
};

// The solid between two copies of a glyph outline: a front cap at z = 0 facing -z, a back cap at
// z = 100 facing +z and side walls whose normals point to the left of each outline edge (outward
// for the clockwise outer outlines of TrueType glyphs). x is kept and y turned upward. Vertices
// hold the front cap's outline points, then the points the tessellator made where edges cross,
// then the back copies of all of them, then the side-wall pairs; Indices hold the front
// triangles, the back triangles and two triangles per outline point. An empty outline gives
// neither. Throws std::runtime_error "Creation of tesselation object failed." when GLU gives no
// tessellator; tessellation errors leave the caps with what GLU emitted.
class TAVREL3D_KERNEL_API PathExtruder {
public:
  explicit PathExtruder(const PathPolygon &APolygon);
  virtual ~PathExtruder();

  std::vector<Vertex> Vertices;
  std::vector<std::uint32_t> Indices;

private:
  static void Begin(unsigned int AType, void *AData);
  static void EdgeFlag(unsigned char AFlag, void *AData);
  static void AddVertex(void *AVertex, void *AData);
  static void End(void *AData);
  static void Combine(double *ACoords, void *AVertexData[4], float AWeights[4], void **AOut,
                      void *AData);
  static void Error(unsigned int AError, void *AData);
};

} // namespace RVL
