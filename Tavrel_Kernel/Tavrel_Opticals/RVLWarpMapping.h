#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarp.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>

namespace RVL {

// The mapping warp: wraps the pattern space onto a plane, cylinder, sphere or torus.
class TAVREL3D_KERNEL_API PWarpMapping : public PWarp {
public:
  enum Warp_Mapping : std::uint8_t {
    wmCylindrical = 0,
    wmPlanar = 1,
    wmSpherical = 2,
    wmToroidal = 3
  };

  class TAVREL3D_KERNEL_API PInterface : public PWarp::PInterface {
  public:
    PInterface(PWarpMapping &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PWarpMapping &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PWarpMapping *Owner() const override;
    // Through the target's mapping-warp pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PWarpMapping &FOwner;
  };

  // Cylindrical along <0,0,1>, distance exponent 0, major radius 1.
  explicit PWarpMapping(const POpticalInterfaceInfo &AInfo);
  PWarpMapping(const PWarpMapping &rhs);
  ~PWarpMapping() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Stores what it reads, without the writers' rules.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // A mapping outside the enumeration (only a damaged file holds one) fails the check "false"
  // after the first line.
  void ExportPov(PPovStream &S) const override;
  PWarpMapping *Clone() const override;

  Warp_Mapping Mapping() const { return FMapping; }
  void SetMapping(Warp_Mapping rhs) { FMapping = rhs; }
  float DistExp() const { return FDistExp; }
  void SetDistExp(float rhs) { FDistExp = rhs; }
  float MajorRadius() const { return FMajorRadius; }
  void SetMajorRadius(float rhs) { FMajorRadius = rhs; }

private:
  Warp_Mapping FMapping;
  float FDistExp;
  float FMajorRadius;
  PInterface FInterface;

public:
  Vector3D Orientation;
};

} // namespace RVL
