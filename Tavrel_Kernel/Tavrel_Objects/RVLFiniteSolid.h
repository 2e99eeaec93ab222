#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

namespace RVL {

// The base of the finite solids, parametric or implicit. It adds nothing, and has no interface
// class of its own: the two finite interfaces derive from the solid's interface directly.
class TAVREL3D_KERNEL_API PFiniteSolid : public PSolid {
public:
  PFiniteSolid();
  PFiniteSolid(const PFiniteSolid &rhs);
  ~PFiniteSolid() noexcept(false) override;
};

} // namespace RVL
