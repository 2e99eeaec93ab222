#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlobComponent.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The blob's "cylinder" item: a capsule-shaped field around the segment of the component's Y
// axis from -height/2 to +height/2. Its preview is a unit cylinder with flat caps, sized when
// drawn; the round ends show in the blob's evaluated mesh.
class TAVREL3D_KERNEL_API PCylindricalBlobComponent : public PBlobComponent {
public:
  class TAVREL3D_KERNEL_API PInterface : public PBlobComponent::PInterface {
  public:
    PInterface(PCylindricalBlobComponent &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PCylindricalBlobComponent &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PCylindricalBlobComponent *Owner() const override;
    // The component's parameters, then the radius and the height.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PCylindricalBlobComponent &FOwner;
  };

  explicit PCylindricalBlobComponent(const PObjectInterfaceInfo &Info);
  PCylindricalBlobComponent(const PCylindricalBlobComponent &rhs);
  ~PCylindricalBlobComponent() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PModel *Clone() const override;
  PInterface &Interface() override { return FInterface; }
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void ExportPov(PPovStream &S) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // The whole capsule, round ends included.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void PrepareToEval(int Frame) override;
  float DoEval(float x, float y, float z, float Strength) override;

  PLowerLimitedParameter &Radius() { return FRadius; }
  const PLowerLimitedParameter &Radius() const { return FRadius; }
  PLowerLimitedParameter &Height() { return FHeight; }
  const PLowerLimitedParameter &Height() const { return FHeight; }

  // Finds the unit rings that all components share; the frame is not used.
  void CreateCylindricalBlobComponent(int Frame) const;

private:
  PLowerLimitedParameter FRadius;
  PLowerLimitedParameter FHeight;
  float FCachedRadius;
  float FCachedHalfHeight;
  mutable const Vector3D *FRing;
  mutable const Vector3D *FNormals;
  mutable const Vector3D *FInnerCap;
  PInterface FInterface;
};

} // namespace RVL
