#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace RVL {

class PFiniteImplicitSolid;
class PProgressReporter;
class PRenderInfo;
class PSharedTessellation;
class PTriangularFace;

// Turns a finite implicit solid into a triangle mesh with vertex normals by marching cubes over a
// regular grid around the solid's untransformed box: the preview of a blob in the views and its
// faces in a CSG evaluation. A point is inside where the field is at least the threshold.
//
// The field is evaluated once at every grid point, and every edge of the grid has one identifier,
// so each surface point is computed once and shared by the triangles that use it. The mesh leaves
// the polygonizer with its triangles turning counter-clockwise seen from outside.
class TAVREL3D_KERNEL_API PPolygonizer {
public:
  struct POINT3DID {
    std::uint32_t NewIndex;
    float X, Y, Z;
  };

  // For each cube case (bit c set for every outside corner c), the edges that the surface cuts.
  static const std::int32_t EdgeTable[256];
  // For each cube case, up to five triangles as triples of edge numbers, ended by -1.
  static const std::int32_t TriangleTable[256][16];

  PPolygonizer();
  // A finished mesh is copied; nothing else (no solid, grid or threshold).
  PPolygonizer(const PPolygonizer &rhs);
  PPolygonizer &operator=(const PPolygonizer &) = delete;
  ~PPolygonizer();

  // Builds the mesh of ASolid at AFrame; afterwards the polygonizer is evaluated, or empty when
  // the reporter was cancelled. Fails the checks "ASolid != NULL" and "AThreshold > 0" before
  // the reporter is touched. The grid has int(100 / AResolution + 0.5) cells a side; the
  // reporter counts cells and gets back its count, done and description at the end.
  void Polygonize(PProgressReporter &AReporter, PFiniteImplicitSolid *ASolid, int AFrame,
                  float AThreshold, float AResolution);
  bool Evaluated() const { return FEvaluated; }
  // Frees the mesh and zeroes every number.
  void Reset();

  // 3 x (i + (FCellsX + 1) x (j + (FCellsY + 1) x k)).
  std::uint32_t GetVertexID(std::uint32_t i, std::uint32_t j, std::uint32_t k) const;
  // The vertex identifier of the edge's grid point plus 0, 1 or 2 for an edge along x, y or z;
  // 0xFFFFFFFF for an edge number outside 0 .. 11.
  std::uint32_t GetEdgeID(std::uint32_t i, std::uint32_t j, std::uint32_t k,
                          std::uint32_t Edge) const;
  // The threshold crossing between two points with field values s1 and s2; NewIndex undefined.
  POINT3DID Interpolate(float x1, float y1, float z1, float x2, float y2, float z2, float s1,
                        float s2) const;
  // Area-weighted sums of the triangle normals, made unit; a vertex whose sum is zero keeps the
  // zero vector.
  void CalculateNormals();

  // Sends the triangles (a, c, b) with their vertex normals; nothing when not evaluated.
  void Draw(const PRenderInfo &AInfo) const;
  // Appends one new face per triangle, in the solid's own coordinates; the caller owns them.
  void LoadFaces(std::list<PTriangularFace *> &AFaces) const;

  std::uint32_t CellsX() const { return FCellsX; }
  std::uint32_t CellsY() const { return FCellsY; }
  std::uint32_t CellsZ() const { return FCellsZ; }
  float OriginX() const { return FOriginX; }
  float OriginY() const { return FOriginY; }
  float OriginZ() const { return FOriginZ; }
  float CellLengthX() const { return FCellLengthX; }
  float CellLengthY() const { return FCellLengthY; }
  float CellLengthZ() const { return FCellLengthZ; }
  float Threshold() const { return FThreshold; }
  float Resolution() const { return FResolution; }
  PFiniteImplicitSolid *Solid() const { return FSolid; }
  std::uint32_t TrianglesCount() const { return FTrianglesCount; }
  std::uint32_t VerticesCount() const { return FVerticesCount; }
  const std::uint32_t *Triangles() const { return FTriangles.data(); }
  const float *Vertices() const { return FVertices.data(); }
  const float *Normals() const { return FNormals.data(); }

private:
  // Classifies every cell and appends the surface points and triangles to the mesh; returns
  // early, with the mesh partly filled, when the reporter is cancelled.
  void Sweep(PProgressReporter &AReporter);

  bool FEvaluated;
  float FResolution;
  PFiniteImplicitSolid *FSolid;
  std::uint32_t FCellsX, FCellsY, FCellsZ;
  float FOriginX, FOriginY, FOriginZ;
  float FCellLengthX, FCellLengthY, FCellLengthZ;
  float FThreshold;
  std::uint32_t FTrianglesCount;
  std::uint32_t FVerticesCount;
  // Three point numbers per triangle, x, y, z per point and per point normal.
  std::vector<std::uint32_t> FTriangles;
  std::vector<float> FVertices;
  std::vector<float> FNormals;
  // The mesh as drawn, made at its first drawing and let go with the mesh.
  mutable std::shared_ptr<const PSharedTessellation> FDrawing;
};

} // namespace RVL
