#pragma once

#include "Tavrel_Math/RVLMathExport.h"
#include "Tavrel_Math/RVLVector4D.h"

namespace RVL {

// One segment of a Catmull-Rom spline through four values P0, P1, P2, P3: the cubic
// q(t) = a0 + a1·t + a2·t² + a3·t³ runs from P1 at t = 0 to P2 at t = 1, with the slopes
// (P2 − P0)/2 and (P3 − P1)/2 there. A plain value without virtual operations.
class TAVREL3D_MATH_API PCatmullRomInterpolator {
public:
  // The coefficients are zero until SetParameters.
  PCatmullRomInterpolator() = default;
  // As SetParameters(points).
  explicit PCatmullRomInterpolator(const Vector4D &points) { SetParameters(points); }
  // Copies the four coefficients and sets the flag.
  PCatmullRomInterpolator(const PCatmullRomInterpolator &other)
      : FParametersSet(true), FA0(other.FA0), FA1(other.FA1), FA2(other.FA2), FA3(other.FA3) {}
  PCatmullRomInterpolator &operator=(const PCatmullRomInterpolator &) = default;

  // P0 to P3 are the components x to w of `points`.
  void SetParameters(const Vector4D &points);
  // q(x) for 0 <= x <= 1, by Horner's rule. An x below 0, above 1 or NaN fails the check
  // "x >=0 && x <=1 && "interpolation range: [0,1]"" (RVL::EAssertionFailed) and computes nothing.
  double Value(float x) const;

private:
  // Set by SetParameters and the copy constructor; no operation reads it.
  bool FParametersSet = false;
  double FA0 = 0.0;
  double FA1 = 0.0;
  double FA2 = 0.0;
  double FA3 = 0.0;
};

// Whether a and b written in fixed notation with `digits` digits after the decimal point (in the
// classic locale) give the same text. Values on either side of a rounding boundary compare
// unequal however close they are; 0 digits compares the rounded integers.
TAVREL3D_MATH_API bool FloatCompare(double a, double b, unsigned char digits);

} // namespace RVL
