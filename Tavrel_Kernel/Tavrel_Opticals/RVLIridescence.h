#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>

namespace RVL {

// POV-Ray's irid block of a finish: the thin-film interference of a surface. It lives only
// inside a finish, which writes it in place.
class TAVREL3D_KERNEL_API PIridescence : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PIridescence &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PIridescence &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertIridescence / CanInsertIridescence.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;

  private:
    PIridescence &FOwner;
  };

  explicit PIridescence(const POpticalInterfaceInfo &AInfo);
  PIridescence(const PIridescence &rhs);
  ~PIridescence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The irid block, always in place.
  void ExportPov(PPovStream &S) const override;
  PIridescence *Clone() const override;

  float Amount() const { return FAmount; }
  void SetAmount(float rhs) { FAmount = rhs; }
  float Turbulence() const { return FTurbulence; }
  void SetTurbulence(float rhs) { FTurbulence = rhs; }
  float Thickness() const { return FThickness; }
  void SetThickness(float rhs) { FThickness = rhs; }

private:
  float FAmount;
  float FTurbulence;
  float FThickness;
  PInterface FInterface;
};

} // namespace RVL
