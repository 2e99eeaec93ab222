/*
 * Checks a four-point cubic interpolator and a comparison of doubles by their rounded decimal
 * text. The interpolator runs from the second point to the third while t goes from 0 to 1, with
 * the outer points shaping only the slopes, and a t outside that range raises EAssertionFailed.
 * Expected values are small enough to work out by hand.
 */
#include "Tavrel_Math/RVLSplines.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace RVL {
namespace {

TEST(PCatmullRomInterpolator, ValuesOfTheSegment) {
  // At t = 0.5 the curve is (-P0 + 9 P1 + 9 P2 - P3) / 16, so (1, 0, 0, 1) gives -2 / 16 = -0.125,
  // below all four points.
  const struct {
    Vector4D points;
    float t;
    double expected;
  } cases[] = {
      // A straight line stays straight.
      {Vector4D(0, 1, 2, 3), 0.0f, 1.0},
      {Vector4D(0, 1, 2, 3), 1.0f, 2.0},
      {Vector4D(0, 1, 2, 3), 0.5f, 1.5},
      {Vector4D(0, 1, 2, 3), 0.25f, 1.25},
      {Vector4D(0, 0, 1, 1), 0.5f, 0.5},
      {Vector4D(1, 0, 0, 1), 0.5f, -0.125},
      // The segment runs from P1 to P2 whatever the neighbours.
      {Vector4D(-7, 3, 5, 40), 0.0f, 3.0},
      {Vector4D(-7, 3, 5, 40), 1.0f, 5.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.points[0] << ", " << c.points[1] << ", "
                                    << c.points[2] << ", " << c.points[3] << ") at " << c.t);
    const PCatmullRomInterpolator interpolator(c.points);
    EXPECT_DOUBLE_EQ(interpolator.Value(c.t), c.expected);
    // Setting the points later must give the same result as passing them to the constructor.
    PCatmullRomInterpolator set;
    set.SetParameters(c.points);
    EXPECT_EQ(set.Value(c.t), interpolator.Value(c.t));
  }
}

TEST(PCatmullRomInterpolator, SlopesAtTheEndsComeFromTheNeighbours) {
  const PCatmullRomInterpolator interpolator(Vector4D(1, 2, 6, 3));
  // A power of two, so 1 - h is exact in float. The curve bends by at most 17 here, which puts the
  // quotient off by up to 17 * h / 2, about 0.0083, just inside the tolerance of 0.01.
  const float h = 1.0f / 1024;
  // q'(0) = (P2 − P0)/2 = 2.5 and q'(1) = (P3 − P1)/2 = 0.5.
  EXPECT_NEAR((interpolator.Value(h) - interpolator.Value(0)) / h, 2.5, 0.01);
  EXPECT_NEAR((interpolator.Value(1) - interpolator.Value(1 - h)) / h, 0.5, 0.01);
}

TEST(PCatmullRomInterpolator, CopiesAndDefaults) {
  const PCatmullRomInterpolator original(Vector4D(1, 0, 0, 1));
  const PCatmullRomInterpolator copy(original);
  EXPECT_EQ(copy.Value(0.5f), -0.125);
  PCatmullRomInterpolator assigned;
  // Without points the curve is zero.
  EXPECT_EQ(assigned.Value(0.5f), 0.0);
  assigned = original;
  EXPECT_EQ(assigned.Value(0.5f), -0.125);
}

TEST(PCatmullRomInterpolator, OutOfRangeFailsTheCheck) {
  const PCatmullRomInterpolator interpolator(Vector4D(0, 1, 2, 3));
  // NaN fails because both comparisons in the check are false for it.
  const float outside[] = {-0.01f, 1.01f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (float t : outside) {
    SCOPED_TRACE(t);
    try {
      interpolator.Value(t);
      // Records the failure and goes on to the next t, where FAIL would leave the test.
      ADD_FAILURE() << "no failure";
    } catch (const EAssertionFailed &failure) {
      // The whole text is compared, including the position it reports, so moving the check in the
      // source changes the expected string.
      EXPECT_EQ(std::string(failure.what()),
                "Debug Assertion Failed: 'x >=0 && x <=1 && \"interpolation range: [0,1]\"'. "
                "File: RVLSplines. Line: 44");
    }
  }
  EXPECT_NO_THROW(interpolator.Value(0.0f));
  // Negative zero satisfies x >= 0 and is accepted.
  EXPECT_NO_THROW(interpolator.Value(-0.0f));
  EXPECT_NO_THROW(interpolator.Value(1.0f));
}

TEST(FloatCompare, ComparesTheFixedPointTexts) {
  // This is not a tolerance: 2.4 and 1.6 differ by 0.8 and match with no decimals, while 1.0000006
  // and 1.0000004 round to different sixth decimals. As fixed-point text 1e300 has 301 digits
  // before the point, which the comparison must be able to hold.
  const struct {
    double a;
    double b;
    unsigned char digits;
    bool equal;
  } cases[] = {
      {1.0004, 1.0001, 3, true},  // both 1.000
      {0.1234, 0.1236, 3, false}, // 0.123 against 0.124
      {2.4, 1.6, 0, true},        // both 2
      {2.4, 2.6, 0, false},       // 2 against 3
      {1.5, 1.5, 6, true},
      {1.0000004, 1.0000001, 6, true},
      {1.0000006, 1.0000004, 6, false}, // either side of a rounding boundary
      {0.0, -0.0, 6, false},            // 0.000000 against -0.000000
      {-0.0000001, 0.0, 6, false},      // -0.000000 against 0.000000
      {12345678.25, 12345678.25, 2, true},
      {1e300, 1e300, 2, true},
  };
  for (const auto &c : cases) {
    // The cast prints digits as a number; an unsigned char would appear as a character.
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << int(c.digits));
    EXPECT_EQ(FloatCompare(c.a, c.b, c.digits), c.equal);
    EXPECT_EQ(FloatCompare(c.b, c.a, c.digits), c.equal);
  }
}

} // namespace
} // namespace RVL
