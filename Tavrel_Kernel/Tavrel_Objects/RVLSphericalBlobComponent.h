#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlobComponent.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The blob's "sphere" item: a field around the component's origin that falls from the strength
// at the centre to 0 at the radius. Its preview is the sphere's unit point set, sized when drawn.
class TAVREL3D_KERNEL_API PSphericalBlobComponent : public PBlobComponent {
public:
  class TAVREL3D_KERNEL_API PInterface : public PBlobComponent::PInterface {
  public:
    PInterface(PSphericalBlobComponent &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSphericalBlobComponent &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSphericalBlobComponent *Owner() const override;
    // The component's parameters, then the radius.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PSphericalBlobComponent &FOwner;
  };

  explicit PSphericalBlobComponent(const PObjectInterfaceInfo &Info);
  PSphericalBlobComponent(const PSphericalBlobComponent &rhs);
  ~PSphericalBlobComponent() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PModel *Clone() const override;
  PInterface &Interface() override { return FInterface; }
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void ExportPov(PPovStream &S) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void PrepareToEval(int Frame) override;
  float DoEval(float x, float y, float z, float Strength) override;

  PLowerLimitedParameter &Radius() { return FRadius; }
  const PLowerLimitedParameter &Radius() const { return FRadius; }

  // Finds the unit points that all components share; the frame is not used.
  void CreateSphericalBlobComponent(int Frame) const;

private:
  PLowerLimitedParameter FRadius;
  float FCachedRadius;
  PInterface FInterface;
};

} // namespace RVL
