#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarp.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>

namespace RVL {

// The black-hole warp: pulls the pattern space toward (or, inverted, away from) a sphere
// around Location, optionally repeated over space and jittered by a turbulence.
class TAVREL3D_KERNEL_API PWarpBlackHole : public PWarp {
public:
  class TAVREL3D_KERNEL_API PInterface : public PWarp::PInterface {
  public:
    PInterface(PWarpBlackHole &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PWarpBlackHole &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PWarpBlackHole *Owner() const override;
    // Through the target's black-hole warp pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PWarpBlackHole &FOwner;
  };

  // No repeat, not inverted, radius, strength and falloff 1, all vectors 0.
  explicit PWarpBlackHole(const POpticalInterfaceInfo &AInfo);
  PWarpBlackHole(const PWarpBlackHole &rhs);
  ~PWarpBlackHole() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Stores what it reads, without the writers' rules.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PWarpBlackHole *Clone() const override;

  bool RepeatFlag() const { return FRepeatFlag; }
  void SetRepeatFlag(bool rhs) { FRepeatFlag = rhs; }
  bool InverseFlag() const { return FInverseFlag; }
  void SetInverseFlag(bool rhs) { FInverseFlag = rhs; }
  float Radius() const { return FRadius; }
  void SetRadius(float rhs) { FRadius = rhs; }
  float Strength() const { return FStrength; }
  void SetStrength(float rhs) { FStrength = rhs; }
  float FallOff() const { return FFallOff; }
  void SetFallOff(float rhs) { FFallOff = rhs; }

private:
  bool FRepeatFlag;
  bool FInverseFlag;
  float FRadius;
  float FStrength;
  float FFallOff;
  PInterface FInterface;

public:
  Vector3D Repeat;
  Vector3D Turbulence;
  Vector3D Location;
};

} // namespace RVL
