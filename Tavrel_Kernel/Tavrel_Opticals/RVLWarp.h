#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"

namespace RVL {

// A bend of the space in which a pattern is evaluated; each warp writes one "warp { ... }"
// block among its owner's pattern modifiers.
class TAVREL3D_KERNEL_API PWarp : public PPatternModifier {
public:
  PWarp();
  PWarp(const PWarp &rhs);
  ~PWarp() noexcept(false) override;
};

} // namespace RVL
