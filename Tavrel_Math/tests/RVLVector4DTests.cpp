/*
 * Checks Vector4D, whose fourth component w is treated differently by different operations.
 * Length, normalisation and the conversion to Vector3D work on x, y and z, while the arithmetic
 * operators include w. The inputs therefore use w values that would change the result if w were
 * handled the other way.
 */
#include "Tavrel_Math/RVLVector4D.h"

#include "Tavrel_Math/tests/RVLMathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace RVL {
namespace {

using MathTest::ExpectNear;

// Compares the components one by one and exactly, so that a failure names the component that is
// off.
void ExpectComponents(const Vector4D &v, double x, double y, double z, double w) {
  EXPECT_EQ(v[0], x);
  EXPECT_EQ(v[1], y);
  EXPECT_EQ(v[2], z);
  EXPECT_EQ(v[3], w);
}

TEST(Vector4D, ConstructionAndLayout) {
  SCOPED_TRACE("default is the origin point");
  ExpectComponents(Vector4D(), 0, 0, 0, 1);
  ExpectComponents(Vector4D(1, 2, 3, 4), 1, 2, 3, 4);
  // A Vector3D is taken as a point and gets w = 1, as the default vector does.
  ExpectComponents(Vector4D(Vector3D(1, 2, 3)), 1, 2, 3, 1);

  Vector4D v(1, 2, 3, 4);
  v[3] = 8;
  const Vector4D copy(v);
  ExpectComponents(copy, 1, 2, 3, 8);
  double raw[4];
  std::memcpy(raw, &copy, sizeof copy);
  EXPECT_EQ(raw[3], 8.0);
}

TEST(Vector4D, ToVector3DDropsWWithoutDividing) {
  // Dividing by w = 2 would give (1, 2, 3) instead.
  const Vector3D v = Vector4D(2, 4, 6, 2);
  EXPECT_EQ(v, Vector3D(2, 4, 6));
}

TEST(Vector4D, LengthUsesXYZOnly) {
  EXPECT_EQ(Vector4D(3, 4, 12, 100).Length(), 13.0);
  EXPECT_EQ(Vector4D(3, 4, 12, 100).SqrLength(), 169.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Vector4D(nan, 0, 0, 1).Length(), 0.0);
  EXPECT_EQ(Vector4D(0, 0, 0, nan).Length(), 0.0);
}

TEST(Vector4D, NormalizeScalesXYZAndSetsWToOne) {
  // 1 + 4 + 9 = 14 is the squared length; the 9 in w stays out of it and is replaced by 1.
  Vector4D v(1, 2, 3, 9);
  Vector4D &result = v.Normalize();
  EXPECT_EQ(&result, &v);
  const double root = std::sqrt(14.0);
  ExpectNear(v, Vector4D(1 / root, 2 / root, 3 / root, 1));
  EXPECT_EQ(v[3], 1.0);
  // The reciprocal is multiplied, not divided.
  const double reciprocal = 1.0 / root;
  EXPECT_EQ(v[2], 3 * reciprocal);
}

TEST(Vector4D, CompoundAssignmentsActOnAllFourComponents) {
  Vector4D v(1, 2, 3, 4);
  v += Vector4D(1, 1, 1, 1);
  ExpectComponents(v, 2, 3, 4, 5);
  v -= Vector4D(2, 2, 2, 2);
  ExpectComponents(v, 0, 1, 2, 3);
  v *= 2;
  ExpectComponents(v, 0, 2, 4, 6);
  Vector4D sevens(7, 7, 7, 7);
  sevens /= 10;
  // Compound division divides directly and gives 0.7, unlike the binary operator tested below.
  ExpectComponents(sevens, 0.7, 0.7, 0.7, 0.7);
}

TEST(Vector4D, FreeOperatorsActOnAllFourComponents) {
  const Vector4D a(1, 2, 3, 1);
  const Vector4D b(4, -5, 6, 1);
  ExpectComponents(-a, -1, -2, -3, -1);
  // w is added and subtracted like the rest: two points with w = 1 sum to w = 2 and differ by w =
  // 0. Nothing is brought back to 1.
  ExpectComponents(a + b, 5, -3, 9, 2);
  ExpectComponents(a - b, -3, 7, -3, 0);
  ExpectComponents(a * 2.0, 2, 4, 6, 2);
  ExpectComponents(2.0 * a, 2, 4, 6, 2);
  // The dot product includes w: 12 from x, y and z, plus 1 × 1, gives 13.
  EXPECT_EQ(a * b, 4.0 - 10.0 + 18.0 + 1.0);
  // Division multiplies by the reciprocal: 7 × (1/10) is not 0.7.
  const double scaled = 7.0 * (1.0 / 10.0);
  ExpectComponents(Vector4D(7, 7, 7, 7) / 10.0, scaled, scaled, scaled, scaled);
}

} // namespace
} // namespace RVL
