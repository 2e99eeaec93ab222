#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"

#include <string>

namespace RVL {

// A direction that never collapses to the zero vector: when x and y are both near zero, a near-zero
// z is read (and stored, when set as a plain value) as plus or minus the persistent epsilon. Only z
// is ever corrected; keys are stored unchanged, so an animated vector passing through the origin
// reads (0, 0, +-1e-6) there.
class TAVREL3D_KERNEL_API PNonZeroVectorParameter : public PVectorParameter {
public:
  PNonZeroVectorParameter(const std::string &caption, double x, double y, double z,
                          Parameter_Kind kind);
  PNonZeroVectorParameter(const PNonZeroVectorParameter &rhs);
  ~PNonZeroVectorParameter() noexcept(false) override;

  // Fails the check "Sender != NULL" for a null sender.
  double Validate(double value, int frame, const PFloatParameter *sender) const override;
};

} // namespace RVL
