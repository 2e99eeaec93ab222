#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>

namespace RVL {

// POV-Ray's "scattering { ... }" block of a media: how the particles scatter light, with the
// scattering colour, the extinction and, for the Henyey-Greenstein type, the eccentricity. It lives
// only inside a media, which writes it in place.
class TAVREL3D_KERNEL_API PScattering : public POpticalAttributeModifier {
public:
  // POV-Ray's scattering type is the value plus one.
  enum Scattering_Type : std::uint8_t {
    stIsotropic = 0,
    stMieHaze = 1,
    stMieMurky = 2,
    stRayleigh = 3,
    stHenyeyGreenstein = 4
  };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PScattering &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PScattering &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertScattering / CanInsertScattering.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;

  private:
    PScattering &FOwner;
  };

  explicit PScattering(const POpticalInterfaceInfo &AInfo);
  PScattering(const PScattering &rhs);
  ~PScattering() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // The type is stored as read; the extinction and the eccentricity go through their setters.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  void ExportPov(PPovStream &S) const override;
  PScattering *Clone() const override;

  Scattering_Type ScatteringType() const { return FScatteringType; }
  // Checks "rhs >= stIsotropic && rhs <= stHenyeyGreenstein".
  void SetScatteringType(Scattering_Type rhs);
  float Extinction() const { return FExtinction; }
  // Clamped to 0 .. 10000; not a number stores 0.
  void SetExtinction(float rhs);
  float Eccentricity() const { return FEccentricity; }
  // Clamped to 0 .. 10000; not a number stores 0.
  void SetEccentricity(float rhs);

private:
  Scattering_Type FScatteringType;
  float FExtinction;
  float FEccentricity;
  PInterface FInterface;

public:
  // Written as rgb only; filter and transmit are kept in the file.
  PColor Color;
};

} // namespace RVL
