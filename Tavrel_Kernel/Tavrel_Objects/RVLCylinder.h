#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The POV-Ray cylinder: on its own Y axis from -height/2 to height/2, with an animatable radius
// and height, optionally open. Its preview geometry is a unit cylinder built once and sized when
// drawn or meshed.
class TAVREL3D_KERNEL_API PCylinder : public PFiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PCylinder &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PCylinder &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PCylinder *Owner() const override;
    // The shape's parameters, then radius, height.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PCylinder &FOwner;
  };

  explicit PCylinder(const PObjectInterfaceInfo &Info);
  PCylinder(const PCylinder &rhs);
  ~PCylinder() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The open flag, then the radius and the height.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // An open cylinder is drawn without its end caps.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // 140 faces, caps included whether the cylinder is open or not, so the mesh stays closed.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PLowerLimitedParameter &Radius() { return FRadius; }
  const PLowerLimitedParameter &Radius() const { return FRadius; }
  PLowerLimitedParameter &Height() { return FHeight; }
  const PLowerLimitedParameter &Height() const { return FHeight; }
  bool Open() const { return FOpen; }
  void SetOpen(bool rhs) { FOpen = rhs; }

  // Finds the unit geometry that all cylinders share; the frame is not used.
  void CreateCylinder(int Frame) const;

private:
  PLowerLimitedParameter FRadius;
  PLowerLimitedParameter FHeight;
  bool FOpen;
  mutable const Vector3D *FSidePoints;
  mutable const Vector3D *FSideNormals;
  mutable const Vector3D *FHalfRing;
  PInterface FInterface;
};

} // namespace RVL
