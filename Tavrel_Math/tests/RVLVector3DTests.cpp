/*
 * Checks Vector3D from its memory layout up to its stream output, with results worked out by hand.
 * Most expectations compare doubles exactly, because the inputs give exact results or the test
 * repeats the operator's own arithmetic; rotations go through ExpectNear, since sines and cosines
 * round. Functions that change a vector in place are also checked for returning that same object,
 * so that calls can be chained.
 */
#include "Tavrel_Math/RVLVector3D.h"

#include "Tavrel_Math/tests/RVLMathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

namespace RVL {
namespace {

using MathTest::ExpectNear;

TEST(Vector3D, ConstructionIndexingAndLayout) {
  const Vector3D zero;
  EXPECT_EQ(zero[0], 0.0);
  EXPECT_EQ(zero[1], 0.0);
  EXPECT_EQ(zero[2], 0.0);

  Vector3D v(1, 2, 3);
  v[1] = 5;
  EXPECT_EQ(v, Vector3D(1, 5, 3));

  // Three contiguous doubles x, y, z with nothing before them, reachable through the pointer.
  double raw[3];
  // The copy takes sizeof v bytes into room for three doubles, so it relies on the class holding
  // nothing else. A virtual function would add a hidden pointer, which would move x away from
  // raw[0].
  std::memcpy(raw, &v, sizeof v);
  EXPECT_EQ(raw[0], 1.0);
  EXPECT_EQ(raw[1], 5.0);
  EXPECT_EQ(raw[2], 3.0);
  double *data = v;
  EXPECT_EQ(static_cast<void *>(data), static_cast<void *>(&v));
  data[2] = 9;
  EXPECT_EQ(v[2], 9.0);
  // A const reference picks the conversion to a const pointer, which is a separate path from the
  // writable one above.
  const Vector3D &constant = v;
  const double *constData = constant;
  EXPECT_EQ(constData[0], 1.0);

  Vector3D copy(v);
  Vector3D assigned;
  assigned = v;
  EXPECT_EQ(copy, v);
  EXPECT_EQ(assigned, v);
}

TEST(Vector3D, LengthAndSqrLength) {
  // 9 + 16 + 144 = 169 and its root is 13, both exact in a double, so no tolerance is needed.
  EXPECT_EQ(Vector3D(3, 4, 12).Length(), 13.0);
  EXPECT_EQ(Vector3D(3, 4, 12).SqrLength(), 169.0);
  EXPECT_EQ(Vector3D().Length(), 0.0);
  // A NaN sum is not >= 0, so the length is 0; the squared length has no such test.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Vector3D(nan, 1, 2).Length(), 0.0);
  EXPECT_TRUE(std::isnan(Vector3D(nan, 1, 2).SqrLength()));
}

TEST(Vector3D, NormalizeDividesByTheLengthAndReturnsTheVector) {
  Vector3D v(3, 4, 12);
  Vector3D &result = v.Normalize();
  EXPECT_EQ(&result, &v);
  // Exact equality holds if each component is divided by 13; multiplying by a rounded 1/13 could
  // differ in the last bit.
  EXPECT_EQ(v, Vector3D(3.0 / 13.0, 4.0 / 13.0, 12.0 / 13.0));
}

TEST(Vector3D, RotateIsRightHandedAndKeepsTheAxisAsGiven) {
  // Angles are in degrees and turn counter-clockwise when seen from the tip of the axis: 90 about
  // z takes x to y, and -90 takes x to -y. A vector along a unit axis stays put, whatever the
  // angle.
  const struct {
    const char *name;
    Vector3D v;
    double angle;
    Vector3D axis;
    Vector3D expected;
  } cases[] = {
      {"x by 90 about z", Vector3D(1, 0, 0), 90, Vector3D(0, 0, 1), Vector3D(0, 1, 0)},
      {"y by 90 about x", Vector3D(0, 1, 0), 90, Vector3D(1, 0, 0), Vector3D(0, 0, 1)},
      {"z by 90 about y", Vector3D(0, 0, 1), 90, Vector3D(0, 1, 0), Vector3D(1, 0, 0)},
      {"x by -90 about z", Vector3D(1, 0, 0), -90, Vector3D(0, 0, 1), Vector3D(0, -1, 0)},
      {"on the axis", Vector3D(0, 0, 5), 37, Vector3D(0, 0, 1), Vector3D(0, 0, 5)},
      // The axis is not normalised: (0, 0, 2) scales the perpendicular part.
      {"unnormalised axis", Vector3D(1, 0, 0), 90, Vector3D(0, 0, 2), Vector3D(0, 2, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Rotate works in place, so each overload gets its own copy of the constant table entry.
    Vector3D v = c.v;
    Vector3D &result = v.Rotate(c.angle, c.axis[0], c.axis[1], c.axis[2]);
    EXPECT_EQ(&result, &v);
    ExpectNear(v, c.expected);
    Vector3D w = c.v;
    w.Rotate(c.angle, c.axis);
    // Both overloads must do the same arithmetic on the same numbers, hence the exact comparison.
    EXPECT_EQ(w, v);
  }
}

TEST(Vector3D, RotateMatchesTheRotationMatrixOfAUnitAxis) {
  // The length is 3, so the unit axis is (1/3, 2/3, 2/3). With no zero component in the axis or in
  // v, a wrong sign or a swapped term shows up in the result.
  Vector3D axis(1, 2, 2);
  axis.Normalize();
  Matrix3D r;
  r.LoadRotation(33, axis);
  const Vector3D v(0.5, -1, 2);
  Vector3D rotated = v;
  rotated.Rotate(33, axis);
  ExpectNear(rotated, r * v);
}

TEST(Vector3D, CompoundAssignments) {
  Vector3D v(1, 2, 3);
  EXPECT_EQ(&(v += Vector3D(1, 1, 1)), &v);
  EXPECT_EQ(v, Vector3D(2, 3, 4));
  v -= Vector3D(2, 2, 2);
  EXPECT_EQ(v, Vector3D(0, 1, 2));
  v *= 3;
  EXPECT_EQ(v, Vector3D(0, 3, 6));
  v /= 2;
  EXPECT_EQ(v, Vector3D(0, 1.5, 3));
}

TEST(Vector3D, FreeOperators) {
  const Vector3D a(1, 2, 3);
  const Vector3D b(4, -5, 6);
  EXPECT_EQ(-a, Vector3D(-1, -2, -3));
  EXPECT_EQ(a + b, Vector3D(5, -3, 9));
  EXPECT_EQ(a - b, Vector3D(-3, 7, -3));
  // The product of two vectors is the dot product, here 12, whereas a vector times a number scales
  // it.
  EXPECT_EQ(a * b, 4.0 - 10.0 + 18.0);
  EXPECT_EQ(a * 2.0, Vector3D(2, 4, 6));
  EXPECT_EQ(2.0 * a, Vector3D(2, 4, 6));
  // Right-handed cross product.
  EXPECT_EQ(Vector3D(1, 0, 0) ^ Vector3D(0, 1, 0), Vector3D(0, 0, 1));
  EXPECT_EQ(Vector3D(0, 1, 0) ^ Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  // Gives (27, 6, -13). In ordinary expressions ^ binds more loosely than == and +, so a cross
  // product needs parentheses there; here the macro's comma separates the operands.
  EXPECT_EQ(a ^ b, Vector3D(2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4));
}

TEST(Vector3D, DivisionOperatorMultipliesByTheReciprocalButDivideAssignDivides) {
  // 7 / 10 is 0.7 but 7 × (1/10) is 0.7000000000000001.
  ASSERT_NE(7.0 / 10.0, 7.0 * (1.0 / 10.0));
  const Vector3D v(7, 7, 7);
  const Vector3D quotient = v / 10.0;
  EXPECT_EQ(quotient[0], 7.0 * (1.0 / 10.0));
  Vector3D divided = v;
  divided /= 10.0;
  EXPECT_EQ(divided[0], 7.0 / 10.0);
}

TEST(Vector3D, EqualityIsExact) {
  EXPECT_TRUE(Vector3D(0, 0, 0) == Vector3D(-0.0, 0, 0));
  EXPECT_FALSE(Vector3D(0, 0, 0) != Vector3D(-0.0, 0, 0));
  // The next double above 1 differs from it by about 2.2e-16, so a comparison with a tolerance
  // would fail here.
  const double next = std::nextafter(1.0, 2.0);
  EXPECT_FALSE(Vector3D(1, 1, 1) == Vector3D(1, 1, next));
  EXPECT_TRUE(Vector3D(1, 1, 1) != Vector3D(1, 1, next));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(Vector3D(nan, 0, 0) == Vector3D(nan, 0, 0));
}

TEST(Vector3D, ExportPovUsesTheStreamSettings) {
  const struct {
    const char *name;
    // Lambdas without captures convert to this plain function pointer, which lets the table hold
    // them.
    void (*setup)(std::ostream &);
    const char *expected;
  } cases[] = {
      {"defaults", [](std::ostream &) {}, "<1,0.5,-2>"},
      {"fixed 3", [](std::ostream &os) { os << std::fixed << std::setprecision(3); },
       "<1.000,0.500,-2.000>"},
      {"precision 2", [](std::ostream &os) { os << std::setprecision(2); }, "<1,0.5,-2>"},
  };
  const Vector3D v(1, 0.5, -2);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each path gets a fresh stream with the same settings, so neither text nor format carries
    // over from one to the other.
    std::ostringstream exported;
    c.setup(exported);
    v.ExportPov(exported);
    EXPECT_EQ(exported.str(), c.expected);
    std::ostringstream streamed;
    c.setup(streamed);
    std::ostream &returned = streamed << v;
    EXPECT_EQ(&returned, &streamed);
    EXPECT_EQ(streamed.str(), c.expected);
  }
}

} // namespace
} // namespace RVL
