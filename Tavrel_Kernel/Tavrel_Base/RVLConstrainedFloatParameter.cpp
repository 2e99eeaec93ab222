/*
 * Narrows the float parameter's clamp to an interval or to a lower limit. Both classes do so by
 * overriding Validate, which first applies the general float limits and then their own. Because
 * reading a value at a frame passes through Validate as well, the bounds also hold for curve
 * values and for numbers loaded from a file.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// The float parameter starts at 0; the value is set once the bounds are known, through this
// class's own clamp.
PConstrainedFloatParameter::PConstrainedFloatParameter(PCaption caption, double max, double min,
                                                       Parameter_Kind kind)
    : PFloatParameter(caption, kind), FMax(max), FMin(min) {
  // Equal bounds fail this check too, and so does a NaN bound, since the comparison is then false.
  RVL_CHECK_TEXT(FMin < FMax, "Min < Max");
  SetValue(min, -1);
}

PConstrainedFloatParameter::PConstrainedFloatParameter(PCaption caption, double max, double min,
                                                       double value, Parameter_Kind kind)
    : PFloatParameter(caption, kind), FMax(max), FMin(min) {
  RVL_CHECK_TEXT(FMin < FMax, "Min<Max");
  SetValue(value, -1);
}

// The bounds travel with the copy, so it clamps exactly as its source does.
PConstrainedFloatParameter::PConstrainedFloatParameter(const PConstrainedFloatParameter &rhs)
    : PFloatParameter(rhs), FMax(rhs.FMax), FMin(rhs.FMin) {}

PConstrainedFloatParameter::~PConstrainedFloatParameter() noexcept(false) {}

double PConstrainedFloatParameter::Validate(double value, int frame) const {
  const double y = PFloatParameter::Validate(value, frame);
  if (!(y > FMin)) // a NaN lands here too
    return FMin;
  // With Max 5 and Min 1, a value of 3 passes, 7 gives 5, and 0 or a NaN gives 1.
  if (y < FMax)
    return y;
  return FMax;
}

PLowerLimitedParameter::PLowerLimitedParameter(PCaption caption, double value, Parameter_Kind kind)
    : PLowerLimitedParameter(caption, value, value, kind) {}

PLowerLimitedParameter::PLowerLimitedParameter(PCaption caption, double limit, double value,
                                               Parameter_Kind kind)
    : PFloatParameter(caption, kind), FLimit(limit) {
  SetValue(value, -1);
}

PLowerLimitedParameter::PLowerLimitedParameter(const PLowerLimitedParameter &rhs)
    : PFloatParameter(rhs), FLimit(rhs.FLimit) {}

PLowerLimitedParameter::~PLowerLimitedParameter() noexcept(false) {}

double PLowerLimitedParameter::Validate(double value, int frame) const {
  const double y = PFloatParameter::Validate(value, frame);
  // A NaN compares false and so becomes the limit.
  return y > FLimit ? y : FLimit;
}

} // namespace RVL
