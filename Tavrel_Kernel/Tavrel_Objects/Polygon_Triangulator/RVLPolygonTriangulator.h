#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace RVL {

// Fills the planar region bounded by one or more closed contours with triangles, through the
// GLU polygon tessellator with the odd winding rule: contours nested in others cut holes, holes
// in holes are filled again. The result is an index list over the contour points (followed by
// the points made where edges cross), a normal per vertex and, per index, whether the triangle
// edge starting at that vertex lies on the region's boundary. The winding of the triangles is
// GLU's choice. The polygon and prism shapes use it for their caps; exported for the tests.
class TAVREL3D_KERNEL_API PPolygonTriangulator {
public:
  // One closed contour (its last point joins the first), a normal per point.
  class TAVREL3D_KERNEL_API PContour {
  public:
    PContour();
    // Both fail the check "Vertices.size() == Normals.size()" after copying.
    PContour(const PContour &rhs);
    PContour &operator=(const PContour &rhs);

    std::vector<Vector3D> Vertices;
    std::vector<Vector3D> Normals;
  };

  PPolygonTriangulator();
  PPolygonTriangulator(const PPolygonTriangulator &) = delete;
  PPolygonTriangulator &operator=(const PPolygonTriangulator &) = delete;
  virtual ~PPolygonTriangulator();

  // Appends a copy; contours are never removed.
  void AddContour(const PContour &AContour);
  int ContourCount() const { return static_cast<int>(FContours.size()); }
  // Recomputes the outputs from all contours. Throws std::runtime_error "Creation of
  // tesselation object failed." when GLU gives no tessellator; tessellation errors are ignored.
  void Triangulate();

  std::vector<Vector3D> Vertices() const { return FVertices; }
  std::vector<Vector3D> Normals() const { return FNormals; }
  std::vector<bool> EdgeFlags() const { return FEdgeFlags; }
  std::vector<std::uint32_t> Indices() const { return FIndices; }

private:
  static void Begin(unsigned int AType, void *AData);
  static void EdgeFlag(unsigned char AFlag, void *AData);
  static void Vertex(void *AVertex, void *AData);
  static void End(void *AData);
  static void Combine(double *ACoords, void *AVertexData[4], float AWeights[4], void **AOut,
                      void *AData);
  static void Error(unsigned int AError, void *AData);

  bool FEdgeFlag;
  std::vector<Vector3D> FVertices;
  std::vector<Vector3D> FNormals;
  std::vector<bool> FEdgeFlags;
  std::vector<std::uint32_t> FIndices;
  std::vector<PContour> FContours;
  // A failure inside a callback, kept until GLU has returned: exceptions never pass through it.
  std::exception_ptr FFailure;
};

} // namespace RVL
