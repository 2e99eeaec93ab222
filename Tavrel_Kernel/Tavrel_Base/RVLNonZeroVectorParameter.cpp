/*
 * Adjusts a vector's z component during validation so that the three components are not all near
 * zero at one frame.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLNonZeroVectorParameter.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>

namespace RVL {

PNonZeroVectorParameter::PNonZeroVectorParameter(const std::string &caption, double x, double y,
                                                 double z, Parameter_Kind kind)
    : PVectorParameter(caption, x, y, z, kind) {}

PNonZeroVectorParameter::PNonZeroVectorParameter(const PNonZeroVectorParameter &rhs)
    : PVectorParameter(rhs) {}

PNonZeroVectorParameter::~PNonZeroVectorParameter() noexcept(false) {}

double PNonZeroVectorParameter::Validate(double value, int frame,
                                         const PFloatParameter *sender) const {
  RVL_CHECK_TEXT(sender != nullptr, "Sender != NULL");
  constexpr double NearZero = 0.001;
  // The sender's address tells which component is being validated; x and y pass through unchanged.
  if (sender == &Z() && std::fabs(value) < NearZero && std::fabs(X().Value(frame)) < NearZero &&
      std::fabs(Y().Value(frame)) < NearZero) {
    const double epsilon = Epsilon();
    // The sign of z is kept, and zero counts as positive: with x 0 and y 0.0005, a z of -0.0002
    // becomes -1e-6.
    return value >= 0.0 ? epsilon : -epsilon;
  }
  return value;
}

} // namespace RVL
