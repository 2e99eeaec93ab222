#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

namespace RVL {

class PPersistent;

// The root of the factories through which items are created when only their class id is known. A
// factory owns the interface info of its class, which every item it makes refers to, so it lives
// as long as the registry that holds it.
class TAVREL3D_KERNEL_API PFactory {
public:
  PFactory() = default;
  PFactory(const PFactory &) = delete;
  PFactory &operator=(const PFactory &) = delete;
  virtual ~PFactory();

  // A new item that the caller owns.
  virtual PPersistent *Create() const = 0;
};

} // namespace RVL
