#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRevolutionSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

// The POV-Ray lathe: a profile joined by one of four spline kinds and turned about the y axis.
// Its preview is a cached ring mesh, built on first use after every edit.
class TAVREL3D_KERNEL_API PLathe : public PRevolutionSolid {
public:
  enum Spline_Type : unsigned char { stLinear = 0, stQuadratic = 1, stCubic = 2, stBezier = 3 };

  class TAVREL3D_KERNEL_API PInterface : public PRevolutionSolid::PInterface {
  public:
    PInterface(PLathe &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PLathe &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PLathe *Owner() const override;

  private:
    PLathe &FOwner;
  };

  // Ten points on a quarter arc of radius 1 from (1, 0), linear.
  explicit PLathe(const PObjectInterfaceInfo &Info);
  PLathe(const PLathe &rhs);
  ~PLathe() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The profile block, then the spline type as an int. A stored type outside the four throws
  // PFilerException; the point count is not checked against the type.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The box of the mesh vertices.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // One quadrangle per band and slice; the face set is marked inverted as the lathe is.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  Spline_Type SplineType() const { return FSplineType; }
  // Checks the type and that the points are enough for it; a changed type drops the mesh.
  void SetSplineType(Spline_Type rhs);
  int MinPointCount() const override;
  int MinPointCount(Spline_Type Type) const;

  // A negative x is stored as 0; each hook drops the mesh.
  void DoSetPoint(int index, const PXYPoint &p) override;
  void DoInsertPoint(int index, const PXYPoint &p) override;
  void DoAddPoint(const PXYPoint &p) override;
  // Fails the check "false" at the minimum point count.
  void DoRemovePoint(int index) override;
  void InvalidateMesh() const override;

  // Rebuilds both caches from the profile; checks the point count of the type ("c > 1",
  // "c > 2", "c > 3").
  void BuildMesh() const;
  // The cached mesh, built when missing: ring-major vertices, and the normals (one per band and
  // slice for the linear kind, one per vertex otherwise).
  const std::vector<Vector3D> &MeshPoints() const;
  const std::vector<Vector3D> &MeshNormals() const;
  // Number of rings of the mesh for the current profile.
  int RingCount() const;

private:
  void CheckPointCount() const;
  void EnsureMesh() const;
  // The rings that each band block spans: the whole mesh, or one block per bezier segment.
  int RingsPerBlock() const;

  Spline_Type FSplineType;
  mutable std::vector<Vector3D> FPoints;
  mutable std::vector<Vector3D> FNormals;
  // The mesh as drawn, made at its first drawing and let go with the mesh.
  mutable std::shared_ptr<const PSharedTessellation> FDrawing;
  PInterface FInterface;
};

} // namespace RVL
