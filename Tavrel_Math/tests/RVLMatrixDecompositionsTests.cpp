/*
 * Checks Euler angle extraction, singular value decomposition, removal of scale and the Jacobi
 * eigenvalue method, mostly by putting results back together. Inputs are built from axis rotations
 * and diagonal matrices, so the right answer is known in advance or the factors can be multiplied
 * out and compared. Factor signs and the order of values are pinned only in a few simple cases.
 * The iterative functions return a count that has to be read against the limit passed in, and the
 * two use different conventions for running out.
 */
#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include "Tavrel_Math/tests/RVLMathTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RVL {
namespace {

using MathTest::ExpectNear;
using MathTest::General3;
using MathTest::Rx;
using MathTest::Ry;
using MathTest::Rz;

// In degrees, and therefore looser than the 1e-12 used for matrix entries.
constexpr double AngleTolerance = 1e-9;

// On a column vector the turn about x acts first, then y, then z.
Matrix3D Euler(double x, double y, double z) { return Rz(z) * Ry(y) * Rx(x); }

// Multiplying by this on the right scales columns, on the left it scales rows.
Matrix3D Diagonal(const Vector3D &d) { return Matrix3D(d[0], 0, 0, 0, d[1], 0, 0, 0, d[2]); }

Matrix3D Transposed(const Matrix3D &m) {
  Matrix3D t;
  t.LoadTranspose(m);
  return t;
}

TEST(ExtractEulerAngles, ChoosesTheSolutionNearestTheReference) {
  // Away from y = ±90, (x, y, z) and (x + 180, 180 - y, z + 180) give the same matrix, and whole
  // turns may be added to any angle. So (10, 20, 30) is also (-170, 160, -150). For reference (10,
  // 160, 30) the first is off by 140 in y alone, the second by 180 in both x and z, so the first
  // is chosen. With x = -170 and reference 175, 190 is 15 away and wins.
  const struct {
    const char *name;
    Vector3D reference;
    Matrix3D m;
    Vector3D expected;
  } cases[] = {
      {"plain", Vector3D(0, 0, 0), Euler(10, 20, 30), Vector3D(10, 20, 30)},
      {"whole turn of x", Vector3D(370, 0, 0), Euler(10, 20, 30), Vector3D(370, 20, 30)},
      {"negative whole turn of z", Vector3D(0, 0, -350), Euler(10, 20, 30), Vector3D(10, 20, -330)},
      {"the nearer branch", Vector3D(10, 160, 30), Euler(10, 20, 30), Vector3D(10, 20, 30)},
      {"the other branch", Vector3D(-170, 160, -150), Euler(10, 20, 30), Vector3D(-170, 160, -150)},
      {"wrapped across 180", Vector3D(175, 0, 0), Euler(-170, 5, 0), Vector3D(190, 5, 0)},
      {"identity", Vector3D(0, 0, 0), Matrix3D(1.0), Vector3D(0, 0, 0)},
      {"gimbal +90", Vector3D(0, 0, 0), Ry(90), Vector3D(0, 90, 0)},
      {"gimbal +90 with turns of y", Vector3D(0, 360, 0), Ry(90), Vector3D(0, 450, 0)},
      {"gimbal +90 gives x - z to z", Vector3D(0, 0, 0), Euler(10, 90, 40), Vector3D(0, 90, 30)},
      {"gimbal -90", Vector3D(0, 0, 0), Ry(-90), Vector3D(0, -90, 0)},
      // m[2][0] above 1 is clamped: θ = −π/2, the second gimbal case.
      {"clamped", Vector3D(0, 0, 0), Matrix3D(0, 0, -1, 0, 1, 0, 1.0000001, 0, 0),
       Vector3D(0, -90, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(ExtractEulerAngles(c.reference, c.m), c.expected, AngleTolerance);
  }
}

TEST(ExtractEulerAngles, GimbalCasesGiveExactlyZeroForX) {
  // At y = 90 only the difference of z and x is determined. The function puts it all into z, 40 -
  // 10 = 30, and the reference of 50 does not pull x away from zero.
  const Vector3D plus = ExtractEulerAngles(Vector3D(50, 0, 0), Euler(10, 90, 40));
  EXPECT_EQ(plus[0], 0.0);
  const Vector3D minus = ExtractEulerAngles(Vector3D(50, 0, 0), Euler(10, -90, 40));
  EXPECT_EQ(minus[0], 0.0);
  // In the gimbal cases z is not wrapped toward the reference: only whole turns are added.
  const Vector3D notWrapped = ExtractEulerAngles(Vector3D(0, 0, 350), Ry(90) * Rx(10));
  // Here z is 0 - 10 = -10. A reference of 350 adds no turn, although -10 + 360 would meet it
  // exactly.
  EXPECT_NEAR(notWrapped[2], -10, AngleTolerance);
}

TEST(ExtractEulerAngles, RoundTripsThroughPostMultipliedRotations) {
  const double angles[][3] = {
      {0, 0, 0}, {10, 20, 30}, {-45, 60, 120}, {170, -80, -170}, {90, 45, -90}, {-120, 10, 179},
  };
  for (const auto &a : angles) {
    SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2]);
    Matrix4D m;
    // Starting from the identity, post-multiplying by z, y and x in this order builds the same
    // product as Euler.
    m.PostMultiplyRotationZ(a[2]);
    m.PostMultiplyRotationY(a[1]);
    m.PostMultiplyRotationX(a[0]);
    const Vector3D reference(a[0], a[1], a[2]);
    // The original angles serve as the reference, so they are their own nearest solution. None of
    // the rows has y at ±90, where x could not be recovered.
    ExpectNear(ExtractEulerAngles(reference, Matrix3D(m)), reference, AngleTolerance);
    // From another reference the angles differ but the rotation is the same.
    const Vector3D other = ExtractEulerAngles(Vector3D(0, 180, 0), Matrix3D(m));
    ExpectNear(Euler(other[0], other[1], other[2]), Matrix3D(m), 1e-12);
  }
}

TEST(ExtractEulerAngles, NaNAndHugeReferencesDoNotCrash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The result is ignored; the call only has to return. With 1e300 below, adding 360 does not
  // change the double, so wrapping step by step would never end.
  ExtractEulerAngles(Vector3D(nan, 0, 0), Euler(10, 20, 30));
  ExtractEulerAngles(Vector3D(1e300, -1e300, 0), Euler(10, 20, 30));
  // The NaN sits in m[2][0], the entry that determines y, and must pass through the clamping
  // instead of turning into a limit.
  const Vector3D fromNaN =
      ExtractEulerAngles(Vector3D(0, 0, 0), Matrix3D(1, 0, 0, 0, 1, 0, nan, 0, 1));
  EXPECT_TRUE(std::isnan(fromNaN[1]));
}

// Checks a = u × diag(w) × vᵀ with orthogonal u and v.
void ExpectDecomposition(const Matrix3D &a, const Matrix3D &v, const Matrix3D &u,
                         const Vector3D &w) {
  // Multiplying the factors out accepts any valid choice of signs. The two checks that follow ask
  // for orthonormal columns, but reflections are allowed as well as rotations.
  ExpectNear(u * Diagonal(w) * Transposed(v), a, 1e-12);
  ExpectNear(Transposed(u) * u, Matrix3D(1.0), 1e-12);
  ExpectNear(Transposed(v) * v, Matrix3D(1.0), 1e-12);
}

TEST(SingularValueDecomposition, FactorsTheMatrix) {
  // The rank 2 rows satisfy row 2 = 2 * row 1 - row 0, and the rank 1 rows are multiples of (1, 2,
  // 3), so these have one and two zero singular values.
  const struct {
    const char *name;
    Matrix3D a;
  } cases[] = {
      {"general", General3()},
      {"rotation and scale", Euler(10, 20, 30) * Diagonal(Vector3D(2, 3, 4))},
      {"rank 2", Matrix3D(1, 2, 3, 4, 5, 6, 7, 8, 9)},
      {"rank 1", Matrix3D(1, 2, 3, 2, 4, 6, 3, 6, 9)},
      {"reflection", Matrix3D(-1, 0, 0, 0, 1, 0, 0, 0, 1) * Euler(5, 15, 25)},
      {"shear", Matrix3D(1, 0.5, 0, 0, 1, 0.25, 0, 0, 1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D v;
    Matrix3D u;
    Vector3D w;
    const int taken = SingularValueDecomposition(c.a, v, u, w, 50);
    EXPECT_GE(taken, 1);
    EXPECT_LE(taken, 50);
    // Holds for the reflection too: its minus sign has to end up in u or v.
    for (int i = 0; i < 3; ++i)
      EXPECT_GE(w[i], 0.0);
    ExpectDecomposition(c.a, v, u, w);
  }
}

TEST(SingularValueDecomposition, IdentityReflectionsAndLimits) {
  Matrix3D v;
  Matrix3D u;
  Vector3D w;
  SCOPED_TRACE("identity: converged at once, u and v come out as -I");
  EXPECT_EQ(SingularValueDecomposition(Matrix3D(1.0), v, u, w, 50), 1);
  EXPECT_EQ(w, Vector3D(1, 1, 1));
  // Both factors are negative, and (-I) * I * (-I) is the identity again.
  EXPECT_EQ(u, Matrix3D(-1.0));
  EXPECT_EQ(v, Matrix3D(-1.0));

  // Unsorted: w[i] belongs to column i.
  const Matrix3D a(-2, 0, 0, 0, 1, 0, 0, 0, 1);
  SingularValueDecomposition(a, v, u, w, 50);
  // The entry -2 gives the singular value 2, with the sign moved into a factor.
  ExpectNear(w, Vector3D(2, 1, 1));
  ExpectDecomposition(a, v, u, w);
  const Matrix3D unsorted = Diagonal(Vector3D(1, 5, 3));
  SingularValueDecomposition(unsorted, v, u, w, 50);
  ExpectNear(w, Vector3D(1, 5, 3));

  // No iteration allowed: returns 1 and leaves the bidiagonal values as they are.
  EXPECT_EQ(SingularValueDecomposition(Matrix3D(1.0), v, u, w, 0), 1);
  // The identity's values are -1 at this stage. Compared with the run above, they become positive
  // only when an iteration is allowed to find convergence.
  EXPECT_EQ(w, Vector3D(-1, -1, -1));

  // A zero matrix has zero singular values.
  EXPECT_EQ(SingularValueDecomposition(Matrix3D(0.0), v, u, w, 50), 1);
  EXPECT_EQ(w, Vector3D(0, 0, 0));
}

TEST(SingularValueDecomposition, RunningOutOfIterationsIsNotAnError) {
  Matrix3D v;
  Matrix3D u;
  Vector3D w;
  // A general matrix needs more than one QR iteration per value: with a limit of 1 the
  // function reports limit + 1 and returns whatever it reached.
  EXPECT_EQ(SingularValueDecomposition(General3(), v, u, w, 1), 2);
  // A result above the limit means the iterations ran out. With limit needed the function
  // converges and returns needed; with needed - 1 it fails and returns limit + 1, the same number.
  // Callers must therefore compare the result with the limit they passed.
  const int needed = SingularValueDecomposition(General3(), v, u, w, 50);
  EXPECT_GT(needed, 1);
  EXPECT_EQ(SingularValueDecomposition(General3(), v, u, w, needed), needed);
  EXPECT_EQ(SingularValueDecomposition(General3(), v, u, w, needed - 1), needed);
}

TEST(SingularValueDecomposition, NaNInputDoesNotCrash) {
  Matrix3D v;
  Matrix3D u;
  Vector3D w;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Comparisons with NaN are false, so convergence may never be detected and the limit has to end
  // the loop. Up to 5 + 1 = 6 can come back.
  for (const Matrix3D &a : {Matrix3D(1, 2, 3, 4, nan, 6, 7, 8, 9), Matrix3D(nan)}) {
    const int taken = SingularValueDecomposition(a, v, u, w, 5);
    EXPECT_GE(taken, 1);
    EXPECT_LE(taken, 6);
  }
}

TEST(NormalizeScalingParameters, KeepsTheOrthogonalFactor) {
  // The expected matrix is the input without its scale. A uniform scale commutes with the
  // rotation, so on the left it must give the same result as on the right.
  const struct {
    const char *name;
    Matrix3D m;
    Matrix3D expected;
  } cases[] = {
      {"scaled rotation", Rz(30) * Diagonal(Vector3D(2, 3, 4)), Rz(30)},
      {"scale applied after the rotation", Diagonal(Vector3D(2, 2, 2)) * Rz(30), Rz(30)},
      {"rotation", Euler(10, 20, 30), Euler(10, 20, 30)},
      {"rotation and scale", Euler(-40, 70, 100) * Diagonal(Vector3D(0.5, 7, 2)),
       Euler(-40, 70, 100)},
      {"identity", Matrix3D(1.0), Matrix3D(1.0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D out;
    NormalizeScalingParameters(c.m, out);
    ExpectNear(out, c.expected, 1e-12);
  }
}

TEST(NormalizeScalingParameters, KeepsAReflection) {
  Matrix3D out;
  NormalizeScalingParameters(Euler(10, 20, 30) * Diagonal(Vector3D(2, -3, 4)), out);
  // One negative factor among 2, -3 and 4 makes the determinant negative. Only the sizes are
  // removed, so the -1 stays in the middle column.
  EXPECT_NEAR(out.Det(), -1.0, 1e-12);
  ExpectNear(Transposed(out) * out, Matrix3D(1.0), 1e-12);
  ExpectNear(out, Euler(10, 20, 30) * Diagonal(Vector3D(1, -1, 1)), 1e-12);
}

TEST(Jacobi, DiagonalMatrices) {
  const Matrix3D a = Diagonal(Vector3D(3, -1, 2));
  for (int limit : {2, 3, 50}) {
    SCOPED_TRACE(limit);
    // Starts as zero to show that Jacobi sets v itself.
    Matrix3D v(0.0);
    Vector3D d;
    EXPECT_EQ(Jacobi(a, v, d, limit), 1);
    EXPECT_EQ(d, Vector3D(3, -1, 2));
    EXPECT_EQ(v, Matrix3D(1.0));
  }
  // A limit of 1 or less performs no sweep, whatever the matrix.
  for (int limit : {1, 0, -4}) {
    SCOPED_TRACE(limit);
    Matrix3D v(0.0);
    Vector3D d;
    // The limit comes back unchanged, even when negative, while d already holds the diagonal of
    // the input and v the identity: both are set before the first sweep.
    EXPECT_EQ(Jacobi(General3(), v, d, limit), limit);
    EXPECT_EQ(d, Vector3D(2, 4, 5));
    EXPECT_EQ(v, Matrix3D(1.0));
  }
}

TEST(Jacobi, EigenvaluesAndEigenvectors) {
  // Jacobi gets a, while symmetric is the matrix it stands for, with the upper triangle mirrored;
  // the eigenvectors are checked against the latter.
  const struct {
    const char *name;
    Matrix3D a;
    Matrix3D symmetric;
  } cases[] = {
      {"block", Matrix3D(2, 1, 0, 1, 2, 0, 0, 0, 3), Matrix3D(2, 1, 0, 1, 2, 0, 0, 0, 3)},
      // Values below the diagonal are ignored.
      {"lower triangle ignored", Matrix3D(2, 1, 0, 99, 2, 0, -7, 42, 3),
       Matrix3D(2, 1, 0, 1, 2, 0, 0, 0, 3)},
      {"full", Matrix3D(4, 1, -2, 0, 3, 0.5, 0, 0, -1), Matrix3D(4, 1, -2, 1, 3, 0.5, -2, 0.5, -1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3D v;
    Vector3D d;
    const int sweep = Jacobi(c.a, v, d, 50);
    // One sweep has to rotate and a later one has to find nothing left to do, so 2 is the least. A
    // result of 50 would mean no convergence.
    EXPECT_GE(sweep, 2);
    EXPECT_LT(sweep, 50);
    // Columns of v are unit eigenvectors: A × v = v × diag(d).
    ExpectNear(c.symmetric * v, v * Diagonal(d), 1e-12);
    ExpectNear(Transposed(v) * v, Matrix3D(1.0), 1e-12);
  }

  Matrix3D v;
  Vector3D d;
  Jacobi(Matrix3D(2, 1, 0, 1, 2, 0, 0, 0, 3), v, d, 50);
  double sorted[3] = {d[0], d[1], d[2]};
  // The eigenvalues come in no promised order. The block [2 1; 1 2] gives 2 - 1 and 2 + 1, and the
  // separate 3 completes the set.
  std::sort(sorted, sorted + 3);
  EXPECT_NEAR(sorted[0], 1, 1e-12);
  EXPECT_NEAR(sorted[1], 3, 1e-12);
  EXPECT_NEAR(sorted[2], 3, 1e-12);
}

TEST(Jacobi, ReturnsTheLimitWhenItDoesNotConverge) {
  Matrix3D v;
  Vector3D d;
  // A limit of 2 leaves room for one sweep, too few for this matrix. Unlike the singular value
  // decomposition, running out returns the limit itself, not limit + 1.
  EXPECT_EQ(Jacobi(Matrix3D(4, 1, -2, 0, 3, 0.5, 0, 0, -1), v, d, 2), 2);
}

} // namespace
} // namespace RVL
