/*
 * Checks Matrix4D against references built by simpler means: a plain triple-loop product, the
 * Matrix3D form of the same rotation, or values written out by hand. In-place operations start
 * from a matrix with a full last row and column, run on a copy, and are compared with the product
 * they stand for. Exact comparisons are used where bits or untouched entries matter, tolerant ones
 * where rounding may differ. Vectors are columns, so a translation sits in column 3 and a
 * pre-multiplied factor acts last.
 */
#include "Tavrel_Math/RVLMatrix4D.h"

#include "Tavrel_Math/tests/RVLMathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace RVL {
namespace {

using MathTest::Affine4;
using MathTest::ExpectExactly;
using MathTest::ExpectNear;
using MathTest::General3;
using MathTest::General4;

// The full 4x4 product, written out here as the reference of the in-place operations.
Matrix4D Product(const Matrix4D &a, const Matrix4D &b) {
  // The sums accumulate into r, so it must start as zero; the default constructor gives the
  // identity and would add 1 to each diagonal entry.
  Matrix4D r(0.0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k)
        r[i][j] += a[i][k] * b[k][j];
  return r;
}

// Runs a load on a matrix that is already filled, so an entry the load forgets to write keeps its
// old value and fails the comparison.
Matrix4D Loaded(const std::function<void(Matrix4D &)> &load) {
  Matrix4D m = General4();
  load(m);
  return m;
}

TEST(Matrix4D, Construction) {
  const Matrix4D scaled(2.5);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(scaled[i][j], i == j ? 2.5 : 0.0);
  ExpectExactly(Matrix4D(), Matrix4D(1.0));

  Matrix4D assigned = General4();
  // Assigning a number replaces the whole matrix: the diagonal takes 3 and the old off-diagonal
  // values must become zero.
  assigned = 3.0;
  ExpectExactly(assigned, Matrix4D(3.0));

  // The 3x3 block is extended with the last row and column of the identity, so it acts as a
  // transform without translation.
  const Matrix4D fromBlock(General3());
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(fromBlock[i][j], General3()[i][j]);
    EXPECT_EQ(fromBlock[i][3], 0.0);
    EXPECT_EQ(fromBlock[3][i], 0.0);
  }
  EXPECT_EQ(fromBlock[3][3], 1.0);

  // And back: the upper-left block.
  EXPECT_EQ(Matrix3D(General4()), Matrix3D(2, -1, 0.5, 3, 4, -2, -1, 0.25, 5));

  // The sixteen doubles lie row after row.
  const Matrix4D m = General4();
  // Element [i][j] is found at raw[4 * i + j]: raw[3] is [0][3], raw[4] is [1][0] and raw[15] is
  // [3][3]. The copy takes sizeof m bytes, so the class may hold nothing besides its sixteen
  // doubles.
  double raw[16];
  std::memcpy(raw, &m, sizeof m);
  EXPECT_EQ(raw[3], 7.0);
  EXPECT_EQ(raw[4], 3.0);
  EXPECT_EQ(raw[15], 9.0);
}

TEST(Matrix4D, LoadOperations) {
  ExpectExactly(Loaded([](Matrix4D &m) { m.LoadIdentity(); }), Matrix4D(1.0));

  Matrix4D scale(1.0);
  scale[0][0] = 2;
  scale[1][1] = 3;
  scale[2][2] = 4;
  ExpectExactly(Loaded([](Matrix4D &m) { m.LoadScale(2, 3, 4); }), scale);

  Matrix4D translate(1.0);
  translate[0][3] = 1;
  translate[1][3] = 2;
  translate[2][3] = 3;
  const Matrix4D loaded = Loaded([](Matrix4D &m) { m.LoadTranslate(1, 2, 3); });
  ExpectExactly(loaded, translate);
  // The point at the origin picks out column 3. The next check gets the same result from a
  // Vector3D, which shows that the conversion to Vector4D sets w to 1.
  ExpectNear(loaded * Vector4D(0, 0, 0, 1), Vector4D(1, 2, 3, 1));
  ExpectNear(loaded * Vector4D(Vector3D()), Vector4D(1, 2, 3, 1));
  // A direction (w = 0) is not translated.
  ExpectNear(loaded * Vector4D(1, 1, 1, 0), Vector4D(1, 1, 1, 0));
}

TEST(Matrix4D, RotationsFillTheUpperLeftBlock) {
  // Pairs a 4x4 load with the 3x3 load that must give the same block. A zero axis has no direction
  // to turn about, so its partner is the identity.
  const struct {
    const char *name;
    std::function<void(Matrix4D &)> load4;
    std::function<void(Matrix3D &)> load3;
  } cases[] = {
      {"x", [](Matrix4D &m) { m.LoadRotationX(33); }, [](Matrix3D &m) { m.LoadRotationX(33); }},
      {"y", [](Matrix4D &m) { m.LoadRotationY(33); }, [](Matrix3D &m) { m.LoadRotationY(33); }},
      {"z", [](Matrix4D &m) { m.LoadRotationZ(33); }, [](Matrix3D &m) { m.LoadRotationZ(33); }},
      {"axis", [](Matrix4D &m) { m.LoadRotation(33, 1, 2, 3); },
       [](Matrix3D &m) { m.LoadRotation(33, 1, 2, 3); }},
      {"Vector3D axis", [](Matrix4D &m) { m.LoadRotation(33, Vector3D(1, 2, 3)); },
       [](Matrix3D &m) { m.LoadRotation(33, 1, 2, 3); }},
      // The Vector4D form reads x, y and z only.
      {"Vector4D axis", [](Matrix4D &m) { m.LoadRotation(33, Vector4D(1, 2, 3, 7)); },
       [](Matrix3D &m) { m.LoadRotation(33, 1, 2, 3); }},
      {"zero axis", [](Matrix4D &m) { m.LoadRotation(33, 0, 0, 0); },
       [](Matrix3D &m) { m.LoadIdentity(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D block;
    c.load3(block);
    // The comparison is exact, so both classes have to compute the rotation entries with the same
    // rounding, and the last row and column must be reset to those of the identity.
    ExpectExactly(Loaded(c.load4), Matrix4D(block));
  }
}

TEST(Matrix4D, PreMultiplicationsChangeAllColumnsOfTheirRows) {
  const auto loaded = [](const std::function<void(Matrix4D &)> &load) {
    Matrix4D r;
    load(r);
    return r;
  };
  // Column 3 is filled here, so a version that combined only the first three columns would fail. A
  // turn about x, for example, mixes rows 1 and 2 in column 3 too.
  const Matrix4D m = General4();
  const struct {
    const char *name;
    std::function<void(Matrix4D &)> operation;
    Matrix4D expected;
  } cases[] = {
      {"PreMultiplyRotationX", [](Matrix4D &x) { x.PreMultiplyRotationX(25); },
       Product(loaded([](Matrix4D &r) { r.LoadRotationX(25); }), m)},
      {"PreMultiplyRotationY", [](Matrix4D &x) { x.PreMultiplyRotationY(25); },
       Product(loaded([](Matrix4D &r) { r.LoadRotationY(25); }), m)},
      {"PreMultiplyRotationZ", [](Matrix4D &x) { x.PreMultiplyRotationZ(25); },
       Product(loaded([](Matrix4D &r) { r.LoadRotationZ(25); }), m)},
      {"PreMultiplyRotation", [](Matrix4D &x) { x.PreMultiplyRotation(25, 1, -2, 0.5); },
       Product(loaded([](Matrix4D &r) { r.LoadRotation(25, 1, -2, 0.5); }), m)},
      {"PreMultiplyScale", [](Matrix4D &x) { x.PreMultiplyScale(2, -3, 0.5); },
       Product(loaded([](Matrix4D &r) { r.LoadScale(2, -3, 0.5); }), m)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix4D actual = m;
    c.operation(actual);
    ExpectNear(actual, c.expected);
  }
}

TEST(Matrix4D, PostMultiplicationsChangeRowsZeroToTwoOnly) {
  const auto loaded = [](const std::function<void(Matrix4D &)> &load) {
    Matrix4D r;
    load(r);
    return r;
  };
  // On a matrix whose row 3 is not (0, 0, 0, 1): rows 0 to 2 get the product, row 3 stays.
  const Matrix4D m = General4();
  const struct {
    const char *name;
    std::function<void(Matrix4D &)> operation;
    Matrix4D factor;
  } cases[] = {
      {"PostMultiplyRotationX", [](Matrix4D &x) { x.PostMultiplyRotationX(25); },
       loaded([](Matrix4D &r) { r.LoadRotationX(25); })},
      {"PostMultiplyRotationY", [](Matrix4D &x) { x.PostMultiplyRotationY(25); },
       loaded([](Matrix4D &r) { r.LoadRotationY(25); })},
      {"PostMultiplyRotationZ", [](Matrix4D &x) { x.PostMultiplyRotationZ(25); },
       loaded([](Matrix4D &r) { r.LoadRotationZ(25); })},
      {"PostMultiplyRotation", [](Matrix4D &x) { x.PostMultiplyRotation(25, 1, -2, 0.5); },
       loaded([](Matrix4D &r) { r.LoadRotation(25, 1, -2, 0.5); })},
      {"PostMultiplyScale", [](Matrix4D &x) { x.PostMultiplyScale(2, -3, 0.5); },
       loaded([](Matrix4D &r) { r.LoadScale(2, -3, 0.5); })},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix4D actual = m;
    c.operation(actual);
    Matrix4D expected = Product(m, c.factor);
    // The full product would change row 3 as well; scaling by (2, -3, 0.5) would double its first
    // entry. The in-place forms leave that row alone, so the original is put back into the
    // expected matrix.
    expected[3] = m[3];
    ExpectNear(actual, expected);
    // Row 3 must be untouched, not merely close, hence an exact check after the tolerant one.
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(actual[3][j], m[3][j]);
  }
}

// A turn by no angle (as a transform's unused rotations are) is the plane rotation with cosine 1
// and a sine of zero, of the angle's sign, entry for entry and bit for bit: a negative zero turns
// positive and an infinite entry spreads an undefined one into its row's other column.
TEST(Matrix4D, ATurnByNoAngleIsThePlaneRotationByCosineOneAndSineZero) {
  const double Inf = std::numeric_limits<double>::infinity();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Fills row by row: entry k = 6 goes to [1][2]. The list must hold exactly sixteen numbers,
  // since more would index past row 3 and fewer would leave identity values in place.
  const auto Rows = [](std::initializer_list<double> Entries) {
    Matrix4D m;
    int k = 0;
    for (const double Entry : Entries) {
      m[k / 4][k % 4] = Entry;
      ++k;
    }
    return m;
  };
  const Matrix4D Plain = Rows({1, 2, 3, 4, 0, -5, 6, 7, 8, 9, 0, -1, 0, 0, 0, 1});
  // In row 1, a turn about x by +0 computes -0 + 0 * 6, which is +0, whereas by -0 it computes -0
  // + -0 * 6, which stays -0. Returning early for a zero angle would lose this difference.
  const Matrix4D NegativeZeros = Rows({-0.0, 2, 3, 4, 0, -0.0, 6, 7, 8, 9, -0.0, -1, 0, 0, 0, 1});
  // In row 0, a turn about z computes 1 + 0 * Inf for column 0, which is NaN, so the zero sine
  // term cannot be dropped.
  const Matrix4D Unbounded = Rows({1, Inf, 3, 4, 0, -5, NaN, 7, -Inf, 9, 0, -1, 0, 0, 0, 1});
  // Columns a and b, and whether a = c·a + s·b (else a = c·a − s·b), per axis.
  const struct {
    const char *name;
    void (Matrix4D::*turn)(double);
    int a, b;
    bool plusFirst;
  } axes[] = {{"X", &Matrix4D::PostMultiplyRotationX, 1, 2, true},
              {"Y", &Matrix4D::PostMultiplyRotationY, 0, 2, false},
              {"Z", &Matrix4D::PostMultiplyRotationZ, 0, 1, true}};
  for (const Matrix4D &m : {Plain, NegativeZeros, Unbounded})
    for (const auto &axis : axes)
      for (const double angle : {0.0, -0.0}) {
        // The two angles compare equal, so only the sign bit tells them apart in the trace.
        SCOPED_TRACE(std::string(axis.name) + (std::signbit(angle) ? " by -0" : " by +0"));
        // The sine of -0.0 is -0.0, which carries the sign of the angle into the products below.
        const double s = std::sin(angle);
        Matrix4D expected = m;
        for (int i = 0; i < 3; ++i) {
          // Both old values are read before either is replaced, because the second formula still
          // needs the original a.
          const double a = m[i][axis.a];
          const double b = m[i][axis.b];
          expected[i][axis.a] = axis.plusFirst ? 1.0 * a + s * b : 1.0 * a - s * b;
          expected[i][axis.b] = axis.plusFirst ? -s * a + 1.0 * b : s * a + 1.0 * b;
        }
        Matrix4D actual = m;
        (actual.*axis.turn)(angle);
        // An undefined entry's sign and payload depend on the order of the operands.
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            // Skipped only when both sides are NaN; a NaN on one side alone goes on to the byte
            // comparison and fails.
            if (std::isnan(actual[i][j]) && std::isnan(expected[i][j]))
              continue;
            // Bytes are compared because == treats 0.0 and -0.0 as equal.
            EXPECT_EQ(0, std::memcmp(&actual[i][j], &expected[i][j], sizeof(double)))
                << "element [" << i << "][" << j << "]: " << actual[i][j] << " against "
                << expected[i][j];
          }
      }
}

TEST(Matrix4D, TranslationsOfAffineMatrices) {
  // With a last row of (0, 0, 0, 1), pre-multiplying by a translation just adds the offset to
  // column 3.
  const Matrix4D m = Affine4();
  Matrix4D translate;
  translate.LoadTranslate(1, -2, 3);

  Matrix4D pre = m;
  pre.PreMultiplyTranslate(1, -2, 3);
  ExpectNear(pre, Product(translate, m));
  Matrix4D post = m;
  post.PostMultiplyTranslate(1, -2, 3);
  ExpectNear(post, Product(m, translate));
  // The point that post-multiplication adds is moved by the linear part first.
  ExpectNear(post * Vector4D(0, 0, 0, 1), m * Vector4D(1, -2, 3, 1));
}

TEST(Matrix4D, ProductsAndCompoundAssignments) {
  const Matrix4D a = General4();
  const Matrix4D b = Affine4();
  // Exact equality ties operator* to the rounding of the reference; adding the four terms in
  // another order could change the last bits.
  ExpectExactly(a * b, Product(a, b));
  Matrix4D m = a;
  m *= b;
  ExpectExactly(m, Product(a, b));
  m = a;
  // Both operands are the same object, so the product must not overwrite entries it has yet to
  // read.
  m *= m;
  ExpectExactly(m, Product(a, a));

  m = a;
  m += b;
  ExpectExactly(m, a + b);
  EXPECT_EQ(m[3][3], 10.0);
  m -= b;
  ExpectExactly(m, a);
  ExpectExactly(a - a, Matrix4D(0.0));

  // Adding or subtracting a number changes the diagonal only.
  m = a;
  // A number stands for that multiple of the identity, so 2.0 acts like Matrix4D(2.0) in sums.
  m += 2.0;
  ExpectExactly(m, a + Matrix4D(2.0));
  m -= 2.0;
  ExpectExactly(m, a);

  m *= 3.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(m[i][j], a[i][j] * 3.0);
  m = Matrix4D(7.0);
  // Each entry must really be divided: multiplying 7 by a rounded 0.1 gives a double slightly
  // above 7.0 / 10.0.
  m /= 10.0;
  EXPECT_EQ(m[3][3], 7.0 / 10.0);
}

TEST(Matrix4D, VectorProductsAndTransposition) {
  const Matrix4D m = General4();
  const Vector4D v(1, -2, 3, 0.5);
  Vector4D out;
  m.Multiply(v, out);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(out[i], m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3]);
  ExpectExactly(Matrix4D(0.0) + Matrix4D(1.0), Matrix4D(1.0));
  // A tolerance of zero makes this an exact comparison between operator* and Multiply.
  ExpectNear(m * v, out, 0.0);

  Matrix4D t = m;
  t.Transpose();
  Matrix4D loaded;
  loaded.LoadTranspose(m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(t[i][j], m[j][i]);
      EXPECT_EQ(loaded[i][j], m[j][i]);
    }
}

TEST(Matrix4D, DeterminantOfTheUpperLeftBlock) {
  // Row 3 and column 3 are ignored.
  EXPECT_NEAR(General4().Det(), General3().Det(), 1e-12);
  EXPECT_NEAR(Affine4().Det(), General3().Det(), 1e-12);
  // The block gives 2 * 2 * 2 = 8; a full 4x4 determinant would give 16.
  EXPECT_EQ(Matrix4D(2.0).Det(), 8.0);
  Matrix4D rotation;
  // The axis (1, 1, 0) has length √2, so a determinant of 1 also shows that the load normalizes
  // it.
  rotation.LoadRotation(71, 1, 1, 0);
  EXPECT_NEAR(rotation.Det(), 1.0, 1e-15);
}

TEST(Matrix4D, Inversion) {
  // General4 has a full last row, so a shortcut for affine matrices would not pass. The product is
  // checked from both sides.
  for (const Matrix4D &m : {General4(), Affine4()}) {
    Matrix4D inverse = m;
    inverse.Invert();
    ExpectNear(Product(inverse, m), Matrix4D(1.0));
    ExpectNear(Product(m, inverse), Matrix4D(1.0));
    Matrix4D loaded;
    loaded.LoadInverse(m);
    ExpectExactly(loaded, inverse);
  }

  const char *const expected = "Matrix4D::inverse: singular matrix; can't invert\n";
  Matrix4D singular = General4();
  for (int i = 0; i < 4; ++i)
    singular[i][2] = 0; // a zero column
  Matrix4D m = singular;
  try {
    m.Invert();
    FAIL() << "no exception";
  } catch (const char *text) {
    EXPECT_EQ(std::string(text), expected);
    // Compares pointers, not characters: the thrown value must be the SingularText member itself.
    EXPECT_EQ(text, Matrix4D::SingularText);
  }
  // A failed Invert leaves its matrix as it was.
  ExpectExactly(m, singular);
  Matrix4D loaded = General4();
  try {
    loaded.LoadInverse(Matrix4D(0.0));
    FAIL() << "no exception";
  } catch (const char *text) {
    EXPECT_EQ(std::string(text), expected);
  }
  // After a failed LoadInverse the destination holds the source, here all zeros, and not its own
  // former values.
  ExpectExactly(loaded, Matrix4D(0.0));
}

} // namespace
} // namespace RVL
