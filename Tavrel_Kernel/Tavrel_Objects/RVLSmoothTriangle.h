#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The POV-Ray smooth_triangle: three animatable corners, each with a normal that the renderer
// interpolates. The views draw it as the flat triangle of its corners; the normals reach only
// the scene file and the script. No degenerate check and no CSG faces.
class TAVREL3D_KERNEL_API PSmoothTriangle : public PPatch {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatch::PInterface {
  public:
    PInterface(PSmoothTriangle &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSmoothTriangle &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSmoothTriangle *Owner() const override;
    // Each corner's coordinates followed by its normal's (V0, N0, V1, N1, V2, N2), then the
    // shape's parameters.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PSmoothTriangle &FOwner;
  };

  explicit PSmoothTriangle(const PObjectInterfaceInfo &Info);
  PSmoothTriangle(const PSmoothTriangle &rhs);
  ~PSmoothTriangle() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // V0, V1, V2, then N0, N1, N2, as vector-parameter chunks.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  PVectorParameter &V0() { return FV0; }
  const PVectorParameter &V0() const { return FV0; }
  PVectorParameter &V1() { return FV1; }
  const PVectorParameter &V1() const { return FV1; }
  PVectorParameter &V2() { return FV2; }
  const PVectorParameter &V2() const { return FV2; }
  PVectorParameter &N0() { return FN0; }
  const PVectorParameter &N0() const { return FN0; }
  PVectorParameter &N1() { return FN1; }
  const PVectorParameter &N1() const { return FN1; }
  PVectorParameter &N2() { return FN2; }
  const PVectorParameter &N2() const { return FN2; }

private:
  PVectorParameter FV0;
  PVectorParameter FV1;
  PVectorParameter FV2;
  PVectorParameter FN0;
  PVectorParameter FN1;
  PVectorParameter FN2;
  PInterface FInterface;
};

} // namespace RVL
