/*
 * Computes the cubic coefficients of a spline segment once, evaluates them on demand, and compares
 * numbers by their printed text.
 */
#include "Tavrel_Math/RVLSplines.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <ios>
#include <locale>
#include <sstream>
#include <string>

namespace RVL {

namespace {

// The text and line that a failed range check reports: both are fixed, not taken from this file.
constexpr const char *InterpolationRangeText = "x >=0 && x <=1 && \"interpolation range: [0,1]\"";
constexpr int InterpolationRangeLine = 44;

} // namespace

void PCatmullRomInterpolator::SetParameters(const Vector4D &points) {
  FParametersSet = true;
  const double p0 = points[0];
  const double p1 = points[1];
  const double p2 = points[2];
  const double p3 = points[3];
  // Points (0, 1, 4, 9) give coefficients 1, 2, 1, 0, so q(t) = (1 + t)², running from 1 to 4.
  FA0 = p1;
  FA1 = (p2 - p0) * 0.5;
  FA2 = p0 + (4.0 * p2 - 5.0 * p1 - p3) * 0.5;
  FA3 = (p3 - 3.0 * p2 + 3.0 * p1 - p0) * 0.5;
}

double PCatmullRomInterpolator::Value(float x) const {
  RVL_CHECK_AT(x >= 0 && x <= 1, InterpolationRangeText, InterpolationRangeLine);
  const double t = x;
  return ((FA3 * t + FA2) * t + FA1) * t + FA0;
}

bool FloatCompare(double a, double b, unsigned char digits) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream.setf(std::ios::fixed, std::ios::floatfield);
  stream.precision(digits);
  stream << a;
  const std::string first = stream.str();
  // Emptying the text keeps the locale, notation and precision for b. With one digit, 0.149 and
  // 0.151 become "0.1" and "0.2" and differ.
  stream.str(std::string());
  stream << b;
  return first == stream.str();
}

} // namespace RVL
