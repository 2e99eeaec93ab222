/*
 * Declares a small child object that holds three bump settings, together with the interface
 * through which it is inserted into a target. The settings are plain values without links between
 * them, and the interface is a member that refers back to the modifier around it.
 */
#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>

namespace RVL {

// The bump size, accuracy and no-bump-scale switch of a normal body.
class TAVREL3D_KERNEL_API PNormalModifier : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PNormalModifier &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PNormalModifier &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PNormalModifier *Owner() const override;
    // Through the target's normal-modifier pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    // Bound for life at construction; the interface is itself a member of this modifier, so the
    // two end together.
    PNormalModifier &FOwner;
  };

  // Bump size 0.5, accuracy 0.02, bumps scaled.
  explicit PNormalModifier(const POpticalInterfaceInfo &AInfo);
  PNormalModifier(const PNormalModifier &rhs);
  ~PNormalModifier() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  // Returns a new object that the caller owns.
  PNormalModifier *Clone() const override;

  bool NoBumpScale() const { return FNoBumpScale; }
  void SetNoBumpScale(bool rhs) { FNoBumpScale = rhs; }
  float Accuracy() const { return FAccuracy; }
  // Stored as given, with no range check; the same holds for the bump size.
  void SetAccuracy(float rhs) { FAccuracy = rhs; }
  float BumpSize() const { return FBumpSize; }
  void SetBumpSize(float rhs) { FBumpSize = rhs; }

private:
  bool FNoBumpScale;
  float FAccuracy;
  float FBumpSize;
  PInterface FInterface;
};

} // namespace RVL
