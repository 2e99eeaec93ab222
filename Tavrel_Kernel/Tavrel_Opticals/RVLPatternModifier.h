#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

namespace RVL {

// What may stand in an owner's ordered list of pattern modifiers: the pattern transforms and the
// warps, mixed, in the order the script writes them.
class TAVREL3D_KERNEL_API PPatternModifier : public POpticalAttributeModifier {
public:
  PPatternModifier();
  PPatternModifier(const PPatternModifier &rhs);
  ~PPatternModifier() noexcept(false) override;
};

} // namespace RVL
