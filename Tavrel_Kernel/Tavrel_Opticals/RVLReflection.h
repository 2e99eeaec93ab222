#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>

namespace RVL {

// POV-Ray's reflection block of a finish: the reflected amount between a minimum and a maximum
// colour, with Fresnel, fall-off, exponent and metallic control. It lives only inside a finish,
// which writes it in place.
class TAVREL3D_KERNEL_API PReflection : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PReflection &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PReflection &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertReflection / CanInsertReflection.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;

  private:
    PReflection &FOwner;
  };

  explicit PReflection(const POpticalInterfaceInfo &AInfo);
  PReflection(const PReflection &rhs);
  ~PReflection() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The reflection block, always in place.
  void ExportPov(PPovStream &S) const override;
  PReflection *Clone() const override;

  bool FresnelFlag() const { return FFresnelFlag; }
  void SetFresnelFlag(bool rhs) { FFresnelFlag = rhs; }
  float Metallic() const { return FMetallic; }
  void SetMetallic(float rhs) { FMetallic = rhs; }
  float FallOff() const { return FFallOff; }
  void SetFallOff(float rhs) { FFallOff = rhs; }
  float Exponent() const { return FExponent; }
  void SetExponent(float rhs) { FExponent = rhs; }

private:
  bool FFresnelFlag;
  float FMetallic;
  float FFallOff;
  float FExponent;
  PInterface FInterface;

public:
  // The reflection at the minimum and at the maximum; only red, green and blue are written.
  PColor MinColor;
  PColor MaxColor;
};

} // namespace RVL
