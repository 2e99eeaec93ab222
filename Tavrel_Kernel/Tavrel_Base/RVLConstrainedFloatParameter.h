#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include <string>

namespace RVL {

// A float parameter held within [Min, Max]. The bounds come from the owner's constructor and are
// never stored: the chunk is the float parameter's.
class TAVREL3D_KERNEL_API PConstrainedFloatParameter : public PFloatParameter {
public:
  // The maximum comes before the minimum; the initial value is the minimum.
  PConstrainedFloatParameter(PCaption caption, double max, double min, Parameter_Kind kind);
  PConstrainedFloatParameter(PCaption caption, double max, double min, double value,
                             Parameter_Kind kind);
  PConstrainedFloatParameter(const PConstrainedFloatParameter &rhs);
  ~PConstrainedFloatParameter() noexcept(false) override;

  double Validate(double value, int frame) const override;

private:
  double FMax;
  double FMin;
};

// A float parameter held at or above a limit, which is not stored.
class TAVREL3D_KERNEL_API PLowerLimitedParameter : public PFloatParameter {
public:
  // The value given is also the limit.
  PLowerLimitedParameter(PCaption caption, double value, Parameter_Kind kind);
  PLowerLimitedParameter(PCaption caption, double limit, double value, Parameter_Kind kind);
  PLowerLimitedParameter(const PLowerLimitedParameter &rhs);
  ~PLowerLimitedParameter() noexcept(false) override;

  double Validate(double value, int frame) const override;

private:
  double FLimit;
};

} // namespace RVL
