/*
 * Tests Matrix3D from construction and loading through products and transposition to inversion and
 * equality. Loaded rotations are compared with the independent reference matrices of the test
 * support header, and the in-place multiplications with full products of loaded matrices. Exact
 * comparison is used where the arithmetic involves no rounding or both sides should run the same
 * computation; results involving sines, cosines or elimination mostly get a tolerance. Several
 * tests first fill the target with a general matrix, so that an entry left unwritten shows up.
 */
#include "Tavrel_Math/RVLMatrix3D.h"

#include "Tavrel_Math/tests/RVLMathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace RVL {
namespace {

using MathTest::ExpectNear;
using MathTest::General3;
using MathTest::Rx;
using MathTest::Ry;
using MathTest::Rz;

// The text of a failed inversion, or "" when it succeeded.
std::string InversionFailure(const std::function<void()> &invert) {
  // Only a thrown C string is turned into a result; an exception of another type passes on to the
  // test framework.
  try {
    invert();
  } catch (const char *text) {
    return text;
  }
  return "";
}

TEST(Matrix3D, Construction) {
  const Matrix3D scaled(2.5);
  EXPECT_EQ(scaled, Matrix3D(2.5, 0, 0, 0, 2.5, 0, 0, 0, 2.5));
  EXPECT_EQ(Matrix3D(), Matrix3D(1.0));
  EXPECT_EQ(Matrix3D(0.0), Matrix3D(0, 0, 0, 0, 0, 0, 0, 0, 0));

  const Matrix3D rows(Vector3D(1, 2, 3), Vector3D(4, 5, 6), Vector3D(7, 8, 9));
  const Matrix3D nine(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(rows, nine);
  EXPECT_EQ(nine[1][2], 6.0);
  EXPECT_EQ(nine[2], Vector3D(7, 8, 9));

  // The nine doubles lie row after row.
  double raw[9];
  // Copying the bytes checks the memory layout itself, independently of the index operators.
  std::memcpy(raw, &nine, sizeof nine);
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(raw[k], k + 1.0);

  Matrix3D m(0.0);
  // Writing through two indexes must reach the stored row, not a copy of it.
  m[0][1] = 4;
  EXPECT_EQ(m[0], Vector3D(0, 4, 0));
}

TEST(Matrix3D, LoadIdentityAndScale) {
  Matrix3D m = General3();
  m.LoadIdentity();
  EXPECT_EQ(m, Matrix3D(1.0));
  m.LoadScale(2, 3, 4);
  EXPECT_EQ(m, Matrix3D(2, 0, 0, 0, 3, 0, 0, 0, 4));
}

TEST(Matrix3D, ElementaryRotationsAreRightHanded) {
  // Each row gives a loader, its reference and an axis with its image at +90 degrees; z, for
  // instance, must carry x to y. A rotation of the wrong sense would give the opposite vector.
  const struct {
    const char *name;
    void (Matrix3D::*load)(double);
    Matrix3D (*reference)(double);
    Vector3D from;
    Vector3D to;
  } cases[] = {
      {"z", &Matrix3D::LoadRotationZ, Rz, Vector3D(1, 0, 0), Vector3D(0, 1, 0)},
      {"x", &Matrix3D::LoadRotationX, Rx, Vector3D(0, 1, 0), Vector3D(0, 0, 1)},
      {"y", &Matrix3D::LoadRotationY, Ry, Vector3D(0, 0, 1), Vector3D(1, 0, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D m;
    (m.*c.load)(90);
    // The second load goes into the same matrix, so it must replace all that the first one left.
    // Its angle of −37.5 degrees has unequal sine and cosine, which exposes swapped entries.
    ExpectNear(m * c.from, c.to);
    (m.*c.load)(-37.5);
    ExpectNear(m, c.reference(-37.5));
    EXPECT_NEAR(m.Det(), 1.0, 1e-15);
  }
}

TEST(Matrix3D, RotationAboutAnAxis) {
  Matrix3D m = General3();
  SCOPED_TRACE("a zero or NaN axis loads the identity");
  m.LoadRotation(30, 0, 0, 0);
  EXPECT_EQ(m, Matrix3D(1.0));
  m = General3();
  m.LoadRotation(30, std::numeric_limits<double>::quiet_NaN(), 0, 0);
  EXPECT_EQ(m, Matrix3D(1.0));
  // The matrix is refilled before each load; otherwise the identity from the previous case would
  // let a load that does nothing pass. A length of 1e-11 is not zero but must still count as no
  // axis.
  m = General3();
  m.LoadRotation(30, 1e-11, 0, 0);
  EXPECT_EQ(m, Matrix3D(1.0));

  // Axes of length 2 and 3 must give the same pure rotations as unit axes, and a negative axis
  // reverses the angle.
  const struct {
    const char *name;
    Vector3D axis;
    Matrix3D expected;
  } cases[] = {
      {"z axis of length 2", Vector3D(0, 0, 2), Rz(40)},
      {"x axis", Vector3D(1, 0, 0), Rx(40)},
      {"negative y axis", Vector3D(0, -3, 0), Ry(-40)},
      // About (1, 1, 1) by 120 degrees the axes cycle x → y → z.
      {"diagonal", Vector3D(1, 1, 1), Matrix3D(0, 0, 1, 1, 0, 0, 0, 1, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The name is wrapped in a string because comparing two C string pointers would compare
    // addresses. Only the diagonal case needs 120 degrees to produce a permutation.
    const double angle = std::string(c.name) == "diagonal" ? 120 : 40;
    m.LoadRotation(angle, c.axis[0], c.axis[1], c.axis[2]);
    ExpectNear(m, c.expected);
    Matrix3D fromVector;
    fromVector.LoadRotation(angle, c.axis);
    // Both overloads receive identical numbers, so not even a rounding difference is accepted.
    EXPECT_EQ(fromVector, m);
  }
}

TEST(Matrix3D, PreAndPostMultiplicationsEqualTheProducts) {
  // Turns a member loader into a value, so that the expected products can be written inside the
  // table.
  const auto loaded = [](void (Matrix3D::*load)(double), double angle) {
    Matrix3D r;
    (r.*load)(angle);
    return r;
  };
  Matrix3D axisRotation;
  // The axis is neither unit length nor aligned, and the scale factors differ in size and sign, so
  // mixed-up components or a wrong multiplication side change the result.
  axisRotation.LoadRotation(25, 1, -2, 0.5);
  Matrix3D scale;
  scale.LoadScale(2, -3, 0.5);

  const Matrix3D m = General3();
  const struct {
    const char *name;
    std::function<void(Matrix3D &)> operation;
    Matrix3D expected;
  } cases[] = {
      {"PreMultiplyRotationX", [](Matrix3D &x) { x.PreMultiplyRotationX(25); },
       loaded(&Matrix3D::LoadRotationX, 25) * m},
      {"PreMultiplyRotationY", [](Matrix3D &x) { x.PreMultiplyRotationY(25); },
       loaded(&Matrix3D::LoadRotationY, 25) * m},
      {"PreMultiplyRotationZ", [](Matrix3D &x) { x.PreMultiplyRotationZ(25); },
       loaded(&Matrix3D::LoadRotationZ, 25) * m},
      {"PostMultiplyRotationX", [](Matrix3D &x) { x.PostMultiplyRotationX(25); },
       m * loaded(&Matrix3D::LoadRotationX, 25)},
      {"PostMultiplyRotationY", [](Matrix3D &x) { x.PostMultiplyRotationY(25); },
       m * loaded(&Matrix3D::LoadRotationY, 25)},
      {"PostMultiplyRotationZ", [](Matrix3D &x) { x.PostMultiplyRotationZ(25); },
       m * loaded(&Matrix3D::LoadRotationZ, 25)},
      {"PreMultiplyRotation", [](Matrix3D &x) { x.PreMultiplyRotation(25, 1, -2, 0.5); },
       axisRotation * m},
      {"PostMultiplyRotation", [](Matrix3D &x) { x.PostMultiplyRotation(25, 1, -2, 0.5); },
       m * axisRotation},
      {"PreMultiplyScale", [](Matrix3D &x) { x.PreMultiplyScale(2, -3, 0.5); }, scale * m},
      {"PostMultiplyScale", [](Matrix3D &x) { x.PostMultiplyScale(2, -3, 0.5); }, m * scale},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each operation works on a fresh copy; otherwise the effects of earlier cases would add up.
    Matrix3D actual = m;
    c.operation(actual);
    ExpectNear(actual, c.expected);
  }
}

TEST(Matrix3D, PostMultipliedRotationsApplyTheLastFirst) {
  Matrix3D m;
  // The default matrix is the identity, so the product consists of these three rotations alone. A
  // vector multiplied by it meets the x rotation first, the order that ExtractEulerAngles assumes.
  m.PostMultiplyRotationZ(30);
  m.PostMultiplyRotationY(20);
  m.PostMultiplyRotationX(10);
  ExpectNear(m, Rz(30) * Ry(20) * Rx(10));
}

TEST(Matrix3D, ProductsAndCompoundAssignments) {
  const Matrix3D a = General3();
  const Matrix3D b(1, 2, 3, 0, 1, 4, 5, 6, 0);
  const Matrix3D product = a * b;
  // The entries are small multiples of 0.25, so products and sums are exact in binary and need no
  // tolerance.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(product[i][j], a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j]);

  Matrix3D m = a;
  m *= b;
  EXPECT_EQ(m, product);
  // *= works from copies, so squaring in place is safe.
  m = a;
  m *= m;
  EXPECT_EQ(m, a * a);

  m = a;
  m += b;
  EXPECT_EQ(m, a + b);
  // A literal value, −1 + 5, guards against += and + sharing the same mistake.
  EXPECT_EQ(m[2][0], 4.0);
  m -= b;
  EXPECT_EQ(m, a);
  EXPECT_EQ(a - a, Matrix3D(0.0));
  EXPECT_EQ(-a + a, Matrix3D(0.0));
  m *= 2;
  EXPECT_EQ(m, a * 2.0);
  EXPECT_EQ(m, 2.0 * a);
  EXPECT_EQ(m, a + a);

  // Scalar division divides every entry (7 / 10 is not 7 × 0.1).
  const Matrix3D sevens(7, 7, 7, 7, 7, 7, 7, 7, 7);
  // In doubles 7 × 0.1 is 0.7000000000000001 while 7 / 10 is 0.7, so multiplying by a reciprocal
  // would fail here.
  const Matrix3D tenths = sevens / 10.0;
  EXPECT_EQ(tenths[1][1], 7.0 / 10.0);
  m = sevens;
  m /= 10;
  EXPECT_EQ(m, tenths);
}

TEST(Matrix3D, VectorProducts) {
  const Matrix3D m = General3();
  const Vector3D v(1, -2, 3);
  // The three sums are 5.5, −11 and 13.5; the operator and the form with an output argument must
  // both give them exactly.
  const Vector3D expected(2 * 1 + -1 * -2 + 0.5 * 3, 3 * 1 + 4 * -2 + -2 * 3,
                          -1 * 1 + 0.25 * -2 + 5 * 3);
  EXPECT_EQ(m * v, expected);
  Vector3D out;
  m.Multiply(v, out);
  EXPECT_EQ(out, expected);
}

TEST(Matrix3D, Transposition) {
  const Matrix3D m(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const Matrix3D transposed(1, 4, 7, 2, 5, 8, 3, 6, 9);
  // A matrix without symmetry is used because a symmetric one would pass even if nothing were
  // transposed.
  Matrix3D t = m;
  t.Transpose();
  EXPECT_EQ(t, transposed);
  Matrix3D loaded;
  loaded.LoadTranspose(m);
  EXPECT_EQ(loaded, transposed);
}

TEST(Matrix3D, Determinant) {
  // The swap of two rows must give −1, which checks the sign. The general value is expanded along
  // row 0: 41 + 13 + 2.375 = 56.375.
  const struct {
    const char *name;
    Matrix3D m;
    double det;
  } cases[] = {
      {"identity", Matrix3D(1.0), 1},
      {"scale", Matrix3D(2, 0, 0, 0, 3, 0, 0, 0, 4), 24},
      {"swap", Matrix3D(0, 1, 0, 1, 0, 0, 0, 0, 1), -1},
      {"singular", Matrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9), 0},
      {"general", General3(), 2 * (20 + 0.5) - -1 * (15 - 2) + 0.5 * (0.75 + 4)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.m.Det(), c.det, 1e-12);
  }
}

TEST(Matrix3D, InvertAndLoadInverse) {
  // The swap matrix has 0 as its first pivot, so elimination cannot start without exchanging rows;
  // the last case starts with a pivot of 0.001 above a 4.
  const struct {
    const char *name;
    Matrix3D m;
  } cases[] = {
      {"general", General3()},
      {"rotation", Rz(30) * Ry(20) * Rx(10)},
      {"needs a row swap", Matrix3D(0, 1, 0, 1, 0, 0, 0, 0, 1)},
      {"needs pivoting", Matrix3D(1e-3, 2, 1, 4, 1, 0, 1, 1, 5)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D inverse = c.m;
    inverse.Invert();
    // The product is checked from both sides.
    ExpectNear(inverse * c.m, Matrix3D(1.0));
    ExpectNear(c.m * inverse, Matrix3D(1.0));
    Matrix3D loaded;
    loaded.LoadInverse(c.m);
    // Exact equality requires LoadInverse to arrive at the same rounded values as Invert.
    EXPECT_EQ(loaded, inverse);
  }
  // A permutation inverts exactly to its transpose.
  Matrix3D swap(0, 1, 0, 1, 0, 0, 0, 0, 1);
  swap.Invert();
  EXPECT_EQ(swap, Matrix3D(0, 1, 0, 1, 0, 0, 0, 0, 1));
  // The test is for an exact zero, not a tolerance.
  Matrix3D tiny(1e-300, 0, 0, 0, 1, 0, 0, 0, 1);
  // The determinant here is only 1e-300, yet the inverse entry 1e300 is still a finite double.
  tiny.Invert();
  EXPECT_EQ(tiny[0][0], 1.0 / 1e-300);
}

TEST(Matrix3D, SingularInversionThrowsTheTextAndKeepsTheMatrix) {
  const char *const expected = "Matrix3D::inverse: singular matrix; can't invert\n";
  const Matrix3D singulars[] = {
      Matrix3D(1, 0, 2, 3, 0, 4, 5, 0, 6), // zero column
      Matrix3D(1, 2, 3, 2, 4, 6, 0, 1, 1), // dependent rows
      Matrix3D(0.0),
  };
  for (const Matrix3D &singular : singulars) {
    Matrix3D m = singular;
    EXPECT_EQ(InversionFailure([&] { m.Invert(); }), expected);
    // A failed inversion must not leave a half-eliminated matrix behind.
    EXPECT_EQ(m, singular);
    Matrix3D loaded = General3();
    EXPECT_EQ(InversionFailure([&] { loaded.LoadInverse(singular); }), expected);
    // LoadInverse differs on failure: the target loses its old contents and holds the singular
    // source.
    EXPECT_EQ(loaded, singular);
  }
  // The object thrown is a pointer to the one static text.
  Matrix3D m(0.0);
  try {
    m.Invert();
    FAIL() << "no exception";
  } catch (const char *text) {
    // Both sides are C string pointers, so this compares addresses, whereas the checks above
    // compare text.
    EXPECT_EQ(text, Matrix3D::SingularText);
  }
}

TEST(Matrix3D, EqualityIsExact) {
  Matrix3D a = General3();
  Matrix3D b = General3();
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  // A change of one unit in the last place is the smallest possible, so even the tightest
  // tolerance would show.
  b[2][2] = std::nextafter(b[2][2], 10.0);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  a[0][0] = 0.0;
  b = a;
  // Positive and negative zero have different bits but compare equal, so a bytewise comparison
  // would fail here.
  b[0][0] = -0.0;
  EXPECT_TRUE(a == b);
}

} // namespace
} // namespace RVL
