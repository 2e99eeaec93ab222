/*
 * Does the arithmetic, comparison and geometry of the parser's numeric values, and the ordering of
 * mesh vertex keys. The binary operators go through Combine or Compare, which broadcast a float
 * operand, take the larger dimension and clear what lies beyond it; division has its own loop
 * because each divisor must be checked. Computed results drop the from-identifier flag, so it
 * survives only on values that were copied. Numeric failures leave through Fail as exceptions,
 * while a bad index or unit-vector token goes to the assertion check.
 */
#include "Tavrel_Parser/RVLPovVector.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserExceptions.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace RVL {

// The do/while wrapper makes the macro one statement, so it also works in an unbraced if/else.
// Being a macro, it passes the line of its use.
#define RVL_VECTOR_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLPovVector", __LINE__);                                            \
  } while (0)

namespace {

// Being noreturn lets a value-returning function such as Component end with a call to it.
[[noreturn]] void Fail(const char *Message) { throw PParserNumericException(Message); }

// The tolerance of ToBool, == and !=. The ordering operators, !, && and || compare exactly.
const double Epsilon = 0.00001;
const double SmallestDivisor = 1.5e-45;

} // namespace

// Defined here so that the inline members of the header can throw without including the exception
// header.
void PPovVector::RaiseOverflow() { Fail("float overflow"); }

void PPovVector::RaiseFloatExpected() { Fail("float expected"); }

// The token also picks the dimension, which later carries into results: x + t is the 4D <1,0,0,1>.
PPovVector::PPovVector(Pov_Token unitVector)
    : FComponents{0, 0, 0, 0, 0}, FDimension(3), FFromIdentifier(false) {
  switch (unitVector) {
  case tkX:
    FComponents[0] = 1;
    break;
  case tkU:
    FComponents[0] = 1;
    FDimension = 2;
    break;
  case tkY:
    FComponents[1] = 1;
    break;
  case tkV:
    FComponents[1] = 1;
    FDimension = 2;
    break;
  case tkZ:
    FComponents[2] = 1;
    break;
  case tkT:
    FComponents[3] = 1;
    FDimension = 4;
    break;
  default:
    RVL_VECTOR_CHECK(false, "false");
  }
}

// Sets the dimension to 1 outright, whereas assigning another PPovVector keeps the larger
// dimension. NaN is accepted.
PPovVector &PPovVector::operator=(double value) {
  if (std::isinf(value))
    Fail("float overflow");
  FComponents[0] = value;
  FDimension = 1;
  FFromIdentifier = false;
  ClearUnused();
  return *this;
}

void PPovVector::ClearUnused() {
  for (int i = std::max(FDimension, 0); i < 5; ++i)
    FComponents[i] = 0;
}

// Growing does not broadcast: a float 2 set to dimension 3 becomes <2,0,0>.
void PPovVector::SetDimension(int n) {
  FDimension = std::min(std::max(n, 0), 5);
  if (FDimension > 0)
    ClearUnused();
}

double PPovVector::operator[](int i) const {
  RVL_VECTOR_CHECK(i >= 0 && i < 5, "i>=0 && i<5");
  return FComponents[i];
}

// Infinity is not checked here; for a float, ToFloat catches it on reading.
void PPovVector::SetComponent(int i, double value) {
  RVL_VECTOR_CHECK(i >= 0 && i < 5, "i>=0 && i<5");
  FComponents[i] = value;
  if (FDimension < i + 1)
    FDimension = i + 1;
}

// Only a float has a truth value; a vector raises "float expected". 0.000005 counts as false.
bool PPovVector::ToBool() const { return std::fabs(ToFloat()) > Epsilon; }

int PPovVector::ToInt() const {
  const double x = ToFloat();
  // 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
  const double Rounded = x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
  // Must come before the cast, which is undefined for values out of range. The negated form also
  // rejects NaN, since every comparison with NaN is false.
  if (!(Rounded >= static_cast<double>(INT_MIN) && Rounded <= static_cast<double>(INT_MAX)))
    Fail("float overflow");
  return static_cast<int>(Rounded);
}

double PPovVector::Component(int token) const {
  switch (token) {
  case tkX:
  case tkU:
  case tkRed:
    return FComponents[0];
  case tkY:
  case tkV:
  case tkGreen:
    // A component the value does not have is an error, not 0: y of a float ends at Fail below.
    if (FDimension > 1)
      return FComponents[1];
    break;
  case tkZ:
  case tkBlue:
    if (FDimension > 2)
      return FComponents[2];
    break;
  case tkT:
  case tkFilter:
    if (FDimension > 3)
      return FComponents[3];
    break;
  case tkTransmit:
    if (FDimension > 4)
      return FComponents[4];
    break;
  // A float is weighted as red alone, so the gray of 1 is 0.297, while that of <1,1,1> is 1.
  case tkGray:
    if (FDimension == 1)
      return 0.297 * FComponents[0];
    if (FDimension == 2)
      return 0.297 * FComponents[0] + 0.589 * FComponents[1];
    return 0.297 * FComponents[0] + 0.589 * FComponents[1] + 0.114 * FComponents[2];
  default:
    break;
  }
  Fail("dot operator bad operand");
}

template <class F> PPovVector &PPovVector::Combine(const PPovVector &rhs, F Op) {
  if (FDimension == 1 && rhs.FDimension == 1) {
    FComponents[0] = Op(FComponents[0], rhs.FComponents[0]);
  } else if (FDimension == 1) {
    // Saved because the first pass overwrites component 0: 1 + <2,4> is <3,5>, but would give 3 +
    // 4 = 7 in second place without the copy.
    const double Left = FComponents[0];
    for (int i = 0; i < 5; ++i)
      FComponents[i] = Op(Left, rhs.FComponents[i]);
  } else {
    for (int i = 0; i < 5; ++i)
      FComponents[i] = Op(FComponents[i], rhs.FComponents[rhs.FDimension == 1 ? 0 : i]);
  }
  FDimension = std::max(FDimension, rhs.FDimension);
  FFromIdentifier = false;
  // The loops run over all five components, so <1,2,3> + 1 first holds <2,3,4,1,1>; clearing makes
  // it <2,3,4>.
  ClearUnused();
  return *this;
}

PPovVector &PPovVector::operator+=(const PPovVector &rhs) {
  return Combine(rhs, [](double a, double b) { return a + b; });
}

PPovVector &PPovVector::operator-=(const PPovVector &rhs) {
  return Combine(rhs, [](double a, double b) { return a - b; });
}

PPovVector &PPovVector::operator*=(const PPovVector &rhs) {
  return Combine(rhs, [](double a, double b) { return a * b; });
}

// A divisor lacking components counts them as zero; a float divisor divides every component and
// a float dividend is divided by every component of the divisor.
PPovVector &PPovVector::operator/=(const PPovVector &rhs) {
  // Rejects <1,2,3>/<1,2> before anything is changed.
  if (rhs.FDimension < FDimension && rhs.FDimension != 1)
    Fail("float division by zero");
  const bool FloatDividend = FDimension == 1;
  ClearUnused();
  FDimension = std::max(FDimension, rhs.FDimension);
  // Kept apart because component 0 is overwritten first: 1/<2,4> would otherwise end with 0.5/4
  // instead of 1/4.
  const double Dividend = FComponents[0];
  for (int i = 0; i < FDimension; ++i) {
    const double d = rhs.FComponents[rhs.FDimension == 1 ? 0 : i];
    // Written as a negation so that a NaN divisor fails too.
    if (!(std::fabs(d) > SmallestDivisor))
      Fail("float division by zero");
    const double Quotient = (FloatDividend ? Dividend : FComponents[i]) / d;
    // An overflowing quotient is reported as division by zero as well, such as 1e300/1e-30.
    if (std::isinf(Quotient))
      Fail("float division by zero");
    FComponents[i] = Quotient;
  }
  FFromIdentifier = false;
  ClearUnused();
  return *this;
}

PPovVector PPovVector::operator-() const {
  PPovVector Result(*this);
  for (double &c : Result.FComponents)
    c = -c;
  Result.FFromIdentifier = false;
  return Result;
}

PPovVector PPovVector::operator!() const {
  PPovVector Result(*this);
  for (double &c : Result.FComponents)
    c = c == 0 ? 1 : 0;
  Result.FFromIdentifier = false;
  // Unused zeros have just turned into ones and must go back to 0.
  Result.ClearUnused();
  return Result;
}

// Yields 1 or 0 per component, not one verdict: <1,5> < 3 is <1,0>. ToBool accepts the result only
// when both operands were floats.
template <class F> PPovVector PPovVector::Compare(const PPovVector &rhs, F Relation) const {
  PPovVector Result(*this);
  if (FDimension == 1 && rhs.FDimension == 1) {
    Result.FComponents[0] = Relation(FComponents[0], rhs.FComponents[0]) ? 1 : 0;
  } else {
    for (int i = 0; i < 5; ++i) {
      const double a = FComponents[FDimension == 1 ? 0 : i];
      const double b = rhs.FComponents[rhs.FDimension == 1 ? 0 : i];
      Result.FComponents[i] = Relation(a, b) ? 1 : 0;
    }
  }
  Result.FDimension = std::max(FDimension, rhs.FDimension);
  Result.FFromIdentifier = false;
  Result.ClearUnused();
  return Result;
}

PPovVector PPovVector::operator==(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return std::fabs(a - b) < Epsilon; });
}
PPovVector PPovVector::operator!=(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return std::fabs(a - b) >= Epsilon; });
}
PPovVector PPovVector::operator<(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return a < b; });
}
PPovVector PPovVector::operator<=(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return a <= b; });
}
PPovVector PPovVector::operator>(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return a > b; });
}
PPovVector PPovVector::operator>=(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return a >= b; });
}
PPovVector PPovVector::operator&&(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return a != 0 && b != 0; });
}
PPovVector PPovVector::operator||(const PPovVector &rhs) const {
  return Compare(rhs, [](double a, double b) { return a != 0 || b != 0; });
}

double PPovVector::Length() const {
  return std::sqrt(FComponents[0] * FComponents[0] + FComponents[1] * FComponents[1] +
                   FComponents[2] * FComponents[2]);
}

// <3,0,4> has length 5 and becomes <0.6,0,0.8>. A zero length raises "float division by zero".
// Components 3 and 4 do not count towards the length but are divided by it.
void PPovVector::Normalize() {
  *this /= PPovVector(Length());
  FFromIdentifier = false;
}

// The transpose of the usual right-handed rotation matrix: a right-handed turn by -angle.
void PPovVector::AxisRotate(double angle, double ax, double ay, double az) {
  const double Theta = angle * 3.141592653589793 * (1.0 / 180.0);
  const double sn = std::sin(Theta), cs = std::cos(Theta), t = 1 - cs;
  // All three inputs are read before any is overwritten. The axis must already have unit length;
  // with 90 degrees about z, <1,0,0> becomes <0,-1,0>.
  const double x = FComponents[0], y = FComponents[1], z = FComponents[2];
  FComponents[0] =
      (t * ax * ax + cs) * x + (t * ax * ay + sn * az) * y + (t * ax * az - sn * ay) * z;
  FComponents[1] =
      (t * ax * ay - sn * az) * x + (t * ay * ay + cs) * y + (t * ay * az + sn * ax) * z;
  FComponents[2] =
      (t * ax * az + sn * ay) * x + (t * ay * az - sn * ax) * y + (t * az * az + cs) * z;
  FFromIdentifier = false;
}

PPovVector PPovVector::Cross(const PPovVector &a, const PPovVector &b) {
  PPovVector A(a), B(b);
  if (A.FDimension >= 4 || B.FDimension >= 4)
    Fail("vector expected but color found");
  // Works on the copies, so the operands stay as they are: a float 2 acts as <2,2,2>, and a 2D
  // vector gets z = 0.
  for (PPovVector *V : {&A, &B}) {
    if (V->FDimension == 1)
      V->FComponents[1] = V->FComponents[2] = V->FComponents[0];
    else if (V->FDimension == 2)
      V->FComponents[2] = 0;
  }
  PPovVector Result;
  Result.FComponents[0] = A.FComponents[1] * B.FComponents[2] - A.FComponents[2] * B.FComponents[1];
  Result.FComponents[1] = A.FComponents[2] * B.FComponents[0] - A.FComponents[0] * B.FComponents[2];
  Result.FComponents[2] = A.FComponents[0] * B.FComponents[1] - A.FComponents[1] * B.FComponents[0];
  Result.FDimension = 3;
  return Result;
}

PMeshVector::PMeshVector(const Vector3D &v) : x(v[0]), y(v[1]), z(v[2]) {}

bool PMeshVector::operator<(const PMeshVector &other) const {
  const double dx = other.x - x, dy = other.y - y, dz = other.z - z;
  // Keys closer than Tolerance are not less either way round, so an ordered container treats them
  // as one vertex. Comparing squares avoids a square root.
  if (dx * dx + dy * dy + dz * dz < Tolerance * Tolerance)
    return false;
  if (x != other.x)
    return x < other.x;
  if (y != other.y)
    return y < other.y;
  return z < other.z;
}

} // namespace RVL
