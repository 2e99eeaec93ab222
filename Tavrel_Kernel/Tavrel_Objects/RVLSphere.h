#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The POV-Ray sphere: centred on its own origin with one animatable radius; the transform places
// and stretches it. Its preview is a unit sphere of 19 rings of 20 points, built once for all
// spheres and sized when drawn or meshed.
class TAVREL3D_KERNEL_API PSphere : public PFiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PSphere &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSphere &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSphere *Owner() const override;
    // The shape's parameters, then radius.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PSphere &FOwner;
  };

  explicit PSphere(const PObjectInterfaceInfo &Info);
  PSphere(const PSphere &rhs);
  ~PSphere() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // 400 faces: 20 triangles at each pole and 360 quadrangles between the rings.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PLowerLimitedParameter &Radius() { return FRadius; }
  const PLowerLimitedParameter &Radius() const { return FRadius; }

  // Makes the unit points that all spheres share, once for the program; the frame is not used.
  void CreateSphere(int Frame) const;

private:
  PLowerLimitedParameter FRadius;
  PInterface FInterface;
};

} // namespace RVL
