#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

class PSharedTessellation;

// The POV-Ray bicubic_patch: a surface of a net of 4 x 4 Bezier control points (index
// 4 row + column), with the renderer's type, u_steps, v_steps and flatness, and a preview mesh
// of (D + 1)^2 points evaluated from the net, D being the patch's own divisions. The mesh is
// built lazily and rebuilt when the divisions or a control point value change.
class TAVREL3D_KERNEL_API PBicubicBezierPatch : public PPatch {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatch::PInterface {
  public:
    PInterface(PBicubicBezierPatch &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PBicubicBezierPatch &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBicubicBezierPatch *Owner() const override;
    // The shape's parameters, then x, y and z of the sixteen control points.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PBicubicBezierPatch &FOwner;
  };

  explicit PBicubicBezierPatch(const PObjectInterfaceInfo &Info);
  PBicubicBezierPatch(const PBicubicBezierPatch &rhs);
  ~PBicubicBezierPatch() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // u steps, v steps, divisions and type as ints, flatness as a float, the sixteen points.
  void Save(PFiler &filer) const override;
  // Files before 10121 hold the points as plain doubles. Counts out of their setters' ranges
  // (a damaged file) are brought into them, so that the mesh stays bounded.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The box of the preview mesh.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  // Fails the check "index >= 0 && index < 16" for another index.
  PVectorParameter *Points(int index);
  const PVectorParameter *Points(int index) const;
  int USteps() const { return FUSteps; }
  void SetUSteps(int rhs);
  int VSteps() const { return FVSteps; }
  void SetVSteps(int rhs);
  int Divisions() const { return FDivisions; }
  // A new value drops the mesh; it is rebuilt at the new size on next use.
  void SetDivisions(int rhs);
  int Type() const { return FType; }
  void SetType(int rhs);
  float Flatness() const { return FFlatness; }
  void SetFlatness(float rhs);

  // The degree + 1 Bernstein weights of that degree at t.
  void LoadBernsteinValues(int Degree, double t, double *Out) const;
  void BuildMesh(int Frame) const;
  void RecalculateMeshIfNeeded(int Frame) const;

  // The mesh, vertex (k, n) at k (D + 1) + n; null until built. For tests and tools.
  const Vector3D *MeshVertices() const { return FVertices; }
  const Vector3D *MeshNormals() const { return FNormals; }

private:
  Vector3D Point(int Index, int Frame) const;

  mutable bool FMeshDirty;
  int FUSteps;
  int FVSteps;
  int FDivisions;
  int FType;
  float FFlatness;
  mutable Vector3D *FVertices;
  mutable Vector3D *FNormals;
  mutable Vector3D FCachedPoints[16];
  mutable double FBernstein[14];
  // The mesh as drawn, made at its first drawing and let go when the mesh is built again.
  mutable std::shared_ptr<const PSharedTessellation> FDrawing;
  std::vector<PVectorParameter *> FPoints;
  PInterface FInterface;
};

} // namespace RVL
