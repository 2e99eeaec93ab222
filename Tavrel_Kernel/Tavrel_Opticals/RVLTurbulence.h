#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>

namespace RVL {

// The classical turbulence of a whole pigment, normal, density or patterned texture. Its four
// lines stand inside the owner's block, without braces of their own.
class TAVREL3D_KERNEL_API PTurbulence : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PTurbulence &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PTurbulence &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PTurbulence *Owner() const override;
    // Through the target's turbulence pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PTurbulence &FOwner;
  };

  // Octaves 6, lambda 2, omega 0.5, no turbulence.
  explicit PTurbulence(const POpticalInterfaceInfo &AInfo);
  PTurbulence(const PTurbulence &rhs);
  ~PTurbulence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, then octaves, lambda, omega and the three components of the vector.
  void Save(PFiler &filer) const override;
  // Stores what it reads, without the writers' clamping.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PTurbulence *Clone() const override;

  int Octaves() { return FOctaves; }
  // Clamped to 1 .. 10.
  void SetOctaves(int rhs);
  float Lambda() { return FLambda; }
  void SetLambda(float rhs) { FLambda = rhs; }
  float Omega() { return FOmega; }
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
