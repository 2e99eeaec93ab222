#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

namespace RVL {

// The base of the infinite solids, parametric or implicit. It adds nothing but the common base
// of their interfaces.
class TAVREL3D_KERNEL_API PInfiniteSolid : public PSolid {
public:
  // Keeps no owner: the interfaces of the two infinite kinds supply it.
  class TAVREL3D_KERNEL_API PInterface : public PSolid::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;
  };

  PInfiniteSolid();
  PInfiniteSolid(const PInfiniteSolid &rhs);
  ~PInfiniteSolid() noexcept(false) override;
};

} // namespace RVL
