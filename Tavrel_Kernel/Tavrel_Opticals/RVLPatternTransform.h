#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"

#include <cstdint>

namespace RVL {

// An animatable scale, rotation and translation of the pattern space. Its script is the
// transform's own lines, so an identity writes nothing.
class TAVREL3D_KERNEL_API PPatternTransform : public PPatternModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatternModifier::PInterface {
  public:
    PInterface(PPatternTransform &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPatternTransform &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPatternTransform *Owner() const override;
    // Through the target's pattern-transform pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PPatternTransform &FOwner;
  };

  explicit PPatternTransform(const POpticalInterfaceInfo &AInfo);
  PPatternTransform(const PPatternTransform &rhs);
  ~PPatternTransform() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PPatternTransform *Clone() const override;

  PSolidTransform &Transform() { return FTransform; }
  const PSolidTransform &Transform() const { return FTransform; }

private:
  PSolidTransform FTransform;
  PInterface FInterface;
};

} // namespace RVL
