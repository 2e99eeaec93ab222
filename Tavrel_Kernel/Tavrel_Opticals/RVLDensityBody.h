#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

namespace RVL {

class PAbstractParser;
class PDensity;
class PWaveModifier;

// What gives a density its kind: a solid colour, a list of densities or a blend map. Every body
// may hold one wave modifier, registered as its child; it goes only into a density.
class TAVREL3D_KERNEL_API PDensityBody : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // Through the target's density-body pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

    // Hands the body to the parser operation of its kind, with Parent, which must be the
    // density that holds it (checks "Parent != NULL" and "Owner().Parent() == Parent"); the
    // parser's answer is passed back.
    virtual POpticalAttribute *InvokeParser(PDensity *Parent, PAbstractParser &Parser) = 0;

    PDensityBody &OwnerBody() const;
  };

  PDensityBody();
  PDensityBody(const PDensityBody &rhs);
  ~PDensityBody() noexcept(false) override;

  PInterface &Interface() override = 0;
  virtual PWaveModifier *WaveModifier() const = 0;
  // Registers the new modifier, unregisters the old one and keeps the new one; the old one is
  // not deleted. The modifier already held changes nothing.
  virtual void SetWaveModifier(PWaveModifier *rhs) = 0;
};

} // namespace RVL
