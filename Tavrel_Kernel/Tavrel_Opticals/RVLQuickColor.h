#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>

namespace RVL {

// The colour that POV-Ray uses for a pigment in quick previews. It never counts as part of the
// rendered result.
class TAVREL3D_KERNEL_API PQuickColor : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PQuickColor &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PQuickColor &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PQuickColor *Owner() const override;
    // Through the target's quick-colour pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PQuickColor &FOwner;
  };

  // Black, no filter, no transmit.
  explicit PQuickColor(const POpticalInterfaceInfo &AInfo);
  PQuickColor(const PQuickColor &rhs);
  ~PQuickColor() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, then the colour as a nested chunk.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PQuickColor *Clone() const override;

private:
  PInterface FInterface;

public:
  PColor Color;
};

} // namespace RVL
