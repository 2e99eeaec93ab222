#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarp.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>

namespace RVL {

// The turbulence warp: the classical turbulence as a warp, placed among the other pattern
// modifiers.
class TAVREL3D_KERNEL_API PWarpTurbulence : public PWarp {
public:
  class TAVREL3D_KERNEL_API PInterface : public PWarp::PInterface {
  public:
    PInterface(PWarpTurbulence &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PWarpTurbulence &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PWarpTurbulence *Owner() const override;
    // Through the target's turbulence-warp pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PWarpTurbulence &FOwner;
  };

  // Octaves 6, lambda 2, omega 0.5, no turbulence.
  explicit PWarpTurbulence(const POpticalInterfaceInfo &AInfo);
  PWarpTurbulence(const PWarpTurbulence &rhs);
  ~PWarpTurbulence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Stores what it reads, without the writers' rules.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PWarpTurbulence *Clone() const override;

  int Octaves() const { return FOctaves; }
  // Clamped to 1 .. 10.
  void SetOctaves(int rhs);
  float Lambda() const { return FLambda; }
  void SetLambda(float rhs) { FLambda = rhs; }
  float Omega() const { return FOmega; }
  void SetOmega(float rhs) { FOmega = rhs; }

private:
  int FOctaves;
  float FLambda;
  float FOmega;
  PInterface FInterface;

public:
  Vector3D Turbulence;
};

} // namespace RVL
