#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"

#include <cstdint>

namespace RVL {

// POV-Ray's object statement naming another shape of the scene: no geometry of its own, only
// its target and its own modifiers.
class TAVREL3D_KERNEL_API PReference : public PCustomReference {
public:
  class TAVREL3D_KERNEL_API PInterface : public PCustomReference::PInterface {
  public:
    PInterface(PReference &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PReference &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PReference *Owner() const override;

  private:
    PReference &FOwner;
  };

  explicit PReference(const PObjectInterfaceInfo &Info);
  PReference(const PReference &rhs);
  ~PReference() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PInterface &Interface() override { return FInterface; }
  PModel *Clone() const override;

private:
  PInterface FInterface;
};

} // namespace RVL
