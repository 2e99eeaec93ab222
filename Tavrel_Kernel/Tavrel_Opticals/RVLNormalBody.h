#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

namespace RVL {

class PAbstractParser;
class PNormal;
class PNormalModifier;
class PWaveModifier;

// What gives a normal its kind: a list of normals, a blend map or a bump map. Every body may hold
// one wave modifier and one normal modifier, both registered as its children; it goes only into
// a normal.
class TAVREL3D_KERNEL_API PNormalBody : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // Through the target's normal-body pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

    // Hands the body to the parser operation of its kind, with Parent, which must be the normal
    // that holds it (checks "Parent != NULL" and "Owner().Parent() == Parent"); the parser's
    // answer is passed back.
    virtual POpticalAttribute *InvokeParser(PNormal *Parent, PAbstractParser &Parser) = 0;

    PNormalBody &OwnerBody() const;
  };

  PNormalBody();
  PNormalBody(const PNormalBody &rhs);
  ~PNormalBody() noexcept(false) override;

  PInterface &Interface() override = 0;
  virtual PWaveModifier *WaveModifier() const = 0;
  virtual PNormalModifier *NormalModifier() const = 0;
  // Each registers the new child, unregisters the old one and keeps the new one; the old one is
  // not deleted. The child already held changes nothing.
  virtual void SetWaveModifier(PWaveModifier *rhs) = 0;
  virtual void SetNormalModifier(PNormalModifier *rhs) = 0;
};

} // namespace RVL
