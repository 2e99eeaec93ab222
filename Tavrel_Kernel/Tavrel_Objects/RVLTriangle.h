#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"

#include <cstdint>
#include <vector>

namespace RVL {

class PScriptSanityCheckReport;

// The POV-Ray triangle: one flat triangle of three animatable corners. As a patch it gives no
// faces to CSG evaluation. The script sanity report flags a static triangle whose corners
// coincide.
class TAVREL3D_KERNEL_API PTriangle : public PPatch {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatch::PInterface {
  public:
    PInterface(PTriangle &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PTriangle &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PTriangle *Owner() const override;
    // The nine corner coordinates first, then the shape's parameters.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // "degenerated static triangle" when two stored corners coincide and no coordinate is
    // animated; then the shape's checks, always with the texture check.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PTriangle &FOwner;
  };

  explicit PTriangle(const PObjectInterfaceInfo &Info);
  PTriangle(const PTriangle &rhs);
  ~PTriangle() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The corners V0, V1, V2 as vector-parameter chunks.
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

  // What the triangle and the smooth triangle share: one flat triangle with the unnormalised
  // normal (P1 - P0) x (P2 - P0), sent whatever the lighting; the corners' box.
  static void DrawCorners(const PVectorParameter &A, const PVectorParameter &B,
                          const PVectorParameter &C, int Frame);
  static void CornersBoundingBox(const PVectorParameter &A, const PVectorParameter &B,
                                 const PVectorParameter &C, PBoundingBox &Box, int Frame);

private:
  PVectorParameter FV0;
  PVectorParameter FV1;
  PVectorParameter FV2;
  PInterface FInterface;
};

} // namespace RVL
