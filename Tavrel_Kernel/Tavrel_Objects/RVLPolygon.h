#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The POV-Ray polygon: one list of points holding one or more outlines, each closed by repeating
// its first point; the outlines combine by the odd winding rule, so an outline inside another
// cuts a hole. The points are written to the script as stored. The views draw a triangulation
// of the outlines, cached and rebuilt after every point edit; its edge flags keep the inner
// edges out of wire frames. As a patch it gives no faces to CSG evaluation.
class TAVREL3D_KERNEL_API PPolygon : public PPatch {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatch::PInterface {
  public:
    PInterface(PPolygon &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PPolygon &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPolygon *Owner() const override;

  private:
    PPolygon &FOwner;
  };

  explicit PPolygon(const PObjectInterfaceInfo &Info);
  PPolygon(const PPolygon &rhs);
  ~PPolygon() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The point count (int), then each point's x, y, z (doubles).
  void Save(PFiler &filer) const override;
  // Throws PFilerException for a count that is negative or larger than what the chunk holds.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The corners of the preview mesh; unchanged when there is none.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  int Count() const { return static_cast<int>(FPoints.size()); }
  // PException "index out of bounds" outside 0 .. Count() - 1.
  Vector3D Point(int Index) const;
  void AddPoint(const Vector3D &Point);
  // PException "index out of bounds" outside 0 .. Count() - 1.
  void SetPoint(int Index, const Vector3D &Point);
  // Index Count() appends; PException "index out of bounds" outside 0 .. Count().
  void InsertPoint(int Index, const Vector3D &Point);
  // PException "index out of bounds" for a bad index, and "minimum of 3 vertex in a polygon
  // alread reached" at three points or fewer.
  void RemovePoint(int Index);

  // Splits the points into outlines and triangulates them into the cached preview mesh.
  void BuildMesh() const;
  // The preview mesh: three corners per triangle (null and -1 while there is none), the edge
  // flags and the one normal that the whole mesh is drawn with.
  int MeshCount() const { return FCount; }
  const Vector3D *MeshVertices() const { return FVertices; }
  const unsigned char *EdgeFlags() const { return FEdgeFlags; }
  const Vector3D &ReferenceNormal() const { return FReferenceNormal; }

private:
  void FreeMesh() const;

  mutable int FCount;
  mutable bool FRebuild;
  mutable Vector3D *FVertices;
  mutable unsigned char *FEdgeFlags;
  mutable Vector3D FReferenceNormal;
  std::vector<Vector3D> FPoints;
  PInterface FInterface;
};

} // namespace RVL
