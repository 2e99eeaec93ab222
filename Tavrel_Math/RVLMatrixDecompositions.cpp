/*
 * Takes 3x3 matrices apart into Euler angles, singular values, an orthogonal factor or the
 * eigenvalues of a symmetric matrix. Nothing is kept between calls, and the two iterative routines
 * report a spent limit through their return value instead of failing. NormalizeScalingParameters
 * builds on the singular value routine and ignores that count; the Euler extraction and Jacobi
 * stand alone. The singular value routine works in place: u stores the reflection vectors that
 * phase 2 reads and phase 3 overwrites, so its phases must keep their order.
 */
#include "Tavrel_Math/RVLMatrixDecompositions.h"

#include "Tavrel_Math/RVLMathInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace RVL {

namespace {

using MathInternal::Pi;
using MathInternal::RadiansToDegrees;

constexpr double TwoPi = 2.0 * Pi;
constexpr double DegreeInRadians = 0.017453292519943295;
// π/2 − 0.00001: from here on the rotation is treated as gimbal-locked.
constexpr double GimbalLimit = 1.5707863267948965;

// Truncation toward zero to a 32-bit integer. A value outside the range (or NaN) gives the
// integer-indefinite value of the x86 conversion instead of undefined behaviour.
std::int32_t TruncateToInt32(double value) {
  if (value > -2147483649.0 && value < 2147483648.0)
    return static_cast<std::int32_t>(value);
  return INT32_MIN;
}

// Brings an angle (radians) one whole turn nearer to `residual` when that is nearer; at most one
// step.
double WrapToward(double angle, double residual) {
  // At −170° with a residual of 185° the distance is 355°; one turn up gives 190°, only 5° away.
  // The comparisons are strict, so a tie leaves the angle as it is.
  const double distance = std::fabs(angle - residual);
  if (std::fabs(angle + TwoPi - residual) < distance)
    return angle + TwoPi;
  if (std::fabs(angle - TwoPi - residual) < distance)
    return angle - TwoPi;
  return angle;
}

// Zero counts as positive, so a reflection whose leading entry is 0 still gets a nonzero g.
double Sign(double f) { return f >= 0.0 ? 1.0 : -1.0; }

// √(α² + β²) without overflow.
double Hypotenuse(double alpha, double beta) {
  const double p = std::fabs(alpha);
  const double q = std::fabs(beta);
  if (p > q) {
    // Dividing by the larger side keeps the ratio at most 1: 3e200 and 4e200 give 4e200 × √1.5625
    // = 5e200, where the plain squares would overflow.
    const double ratio = q / p;
    return p * std::sqrt(1.0 + ratio * ratio);
  }
  if (q != 0.0) {
    const double ratio = p / q;
    return q * std::sqrt(1.0 + ratio * ratio);
  }
  return 0.0;
}

// The plane rotation of the Jacobi sweeps applied to the pair (g, h).
void RotatePair(double &g, double &h, double sn, double tau) {
  const double oldG = g;
  const double oldH = h;
  // With tau = sn / (1 + cs), 1 − sn·tau equals cs, so these are cs·g − sn·h and sn·g + cs·h
  // written as small corrections to the old values, which loses less to rounding.
  g = oldG - sn * (oldH + oldG * tau);
  h = oldH + sn * (oldG - oldH * tau);
}

} // namespace

Vector3D ExtractEulerAngles(const Vector3D &reference, const Matrix3D &m) {
  std::int32_t turns[3];
  double residual[3];
  for (int i = 0; i < 3; ++i) {
    // Whole turns are split off here and added back at the end: 725 gives 2 turns and a residual
    // of 5 degrees, −370 gives −1 and −10.
    turns[i] = TruncateToInt32(reference[i] * (1.0 / 360.0));
    residual[i] = (reference[i] - 360.0 * turns[i]) * DegreeInRadians;
  }

  // m[2][0] = −sin y, clamped into the domain of asin.
  double sy = m[2][0];
  if (sy > 1.0)
    sy = 1.0;
  else if (sy < -1.0)
    sy = -1.0;
  const double theta = std::asin(-sy);

  // At y = 90 degrees cos y is 0 and the entries used below vanish, leaving only a combination of
  // x and z. With x set to 0, row 0 holds −sin z and cos z; at −90 degrees the second one changes
  // sign.
  if (theta >= GimbalLimit)
    return Vector3D(0.0, RadiansToDegrees(theta) + 360.0 * turns[1],
                    RadiansToDegrees(std::atan2(-m[0][1], m[0][2])) + 360.0 * turns[2]);
  if (theta <= -GimbalLimit)
    return Vector3D(0.0, RadiansToDegrees(theta) + 360.0 * turns[1],
                    RadiansToDegrees(std::atan2(-m[0][1], -m[0][2])) + 360.0 * turns[2]);

  // Candidate A: the branch with cos y negative.
  double yA = std::fabs(Pi - theta - residual[1]) < std::fabs(-Pi - theta - residual[1])
                  ? Pi - theta
                  : -Pi - theta;
  yA = WrapToward(yA, residual[1]);
  // m[1][0] and m[0][0] are sin z and cos z times cos y. Negating both cancels the negative cos y,
  // since atan2 needs the true signs to find the quadrant.
  const double zA = WrapToward(std::atan2(-m[1][0], -m[0][0]), residual[2]);
  const double xA = WrapToward(std::atan2(-m[2][1], -m[2][2]), residual[0]);
  // Candidate B: cos y positive.
  const double yB = WrapToward(theta, residual[1]);
  const double zB = WrapToward(std::atan2(m[1][0], m[0][0]), residual[2]);
  const double xB = WrapToward(std::atan2(m[2][1], m[2][2]), residual[0]);

  const Vector3D a(RadiansToDegrees(xA) + 360.0 * turns[0], RadiansToDegrees(yA) + 360.0 * turns[1],
                   RadiansToDegrees(zA) + 360.0 * turns[2]);
  const Vector3D b(RadiansToDegrees(xB) + 360.0 * turns[0], RadiansToDegrees(yB) + 360.0 * turns[1],
                   RadiansToDegrees(zB) + 360.0 * turns[2]);
  // For the identity and reference (170, 175, 190), A is (180, 180, 180) and B is (0, 0, 0), so A
  // wins. A tie goes to B.
  return (a - reference).SqrLength() < (b - reference).SqrLength() ? a : b;
}

int SingularValueDecomposition(const Matrix3D &a, Matrix3D &v, Matrix3D &u, Vector3D &w,
                               int iterations) {
  constexpr int n = 3;
  u = a;
  double e[n] = {0.0, 0.0, 0.0};
  double g = 0.0;
  double scale = 0.0;
  double norm = 0.0;
  double s = 0.0;
  double f = 0.0;
  double h = 0.0;
  int l = 0;

  // 1. Householder reduction to bidiagonal form: w the diagonal, e the superdiagonal.
  for (int i = 0; i < n; ++i) {
    l = i + 1;
    // This stores the result of the previous round's row step; in round 0 both factors are still
    // 0, which makes e[0] zero.
    e[i] = scale * g;
    g = s = scale = 0.0;
    for (int k = i; k < n; ++k)
      scale += std::fabs(u[k][i]);
    if (scale != 0.0) {
      for (int k = i; k < n; ++k) {
        u[k][i] /= scale;
        s += u[k][i] * u[k][i];
      }
      // g takes the sign opposite to f so that f − g cannot cancel. A column (3, 4, 0) has scale
      // 7, f = 3/7 and g = −5/7, giving w = −5; signs are settled only in phase 4.
      f = u[i][i];
      g = -Sign(f) * std::sqrt(s);
      h = f * g - s;
      u[i][i] = f - g;
      for (int j = l; j < n; ++j) {
        s = 0.0;
        for (int k = i; k < n; ++k)
          s += u[k][i] * u[k][j];
        f = s / h;
        for (int k = i; k < n; ++k)
          u[k][j] += f * u[k][i];
      }
      for (int k = i; k < n; ++k)
        u[k][i] *= scale;
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    // In the last round l is 3, so the sum stays 0 and the block that would index u[i][3] is
    // skipped.
    for (int k = l; k < n; ++k)
      scale += std::fabs(u[i][k]);
    if (scale != 0.0) {
      for (int k = l; k < n; ++k) {
        u[i][k] /= scale;
        s += u[i][k] * u[i][k];
      }
      f = u[i][l];
      g = -Sign(f) * std::sqrt(s);
      h = f * g - s;
      u[i][l] = f - g;
      // The entries of e from l on are only scratch space here; later rounds overwrite them with
      // the real superdiagonal.
      for (int k = l; k < n; ++k)
        e[k] = u[i][k] / h;
      for (int j = l; j < n; ++j) {
        s = 0.0;
        for (int k = l; k < n; ++k)
          s += u[j][k] * u[i][k];
        for (int k = l; k < n; ++k)
          u[j][k] += s * e[k];
      }
      for (int k = l; k < n; ++k)
        u[i][k] *= scale;
    }
    // The largest such sum is the yardstick of phase 4: a value counts as negligible when adding
    // it to norm leaves norm unchanged.
    const double extent = std::fabs(w[i]) + std::fabs(e[i]);
    norm = norm > extent ? norm : extent;
  }

  // 2. Accumulation of the right-hand transformations into v.
  for (int i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0.0) {
        // g is e[i + 1] from the previous pass. Two separate divisions avoid forming the product
        // u[i][l]·g, which could underflow.
        for (int j = l; j < n; ++j)
          v[j][i] = (u[i][j] / u[i][l]) / g;
        for (int j = l; j < n; ++j) {
          s = 0.0;
          for (int k = l; k < n; ++k)
            s += u[i][k] * v[k][j];
          for (int k = l; k < n; ++k)
            v[k][j] += s * v[k][i];
        }
      }
      for (int j = l; j < n; ++j)
        v[i][j] = v[j][i] = 0.0;
    }
    v[i][i] = 1.0;
    g = e[i];
    l = i;
  }

  // 3. Accumulation of the left-hand transformations into u.
  for (int i = n - 1; i >= 0; --i) {
    l = i + 1;
    g = w[i];
    for (int j = l; j < n; ++j)
      u[i][j] = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int j = l; j < n; ++j) {
        s = 0.0;
        for (int k = l; k < n; ++k)
          s += u[k][i] * u[k][j];
        f = (s / u[i][i]) * g;
        for (int k = i; k < n; ++k)
          u[k][j] += f * u[k][i];
      }
      for (int j = i; j < n; ++j)
        u[j][i] *= g;
    } else {
      // A zero diagonal entry has no usable reciprocal; the column is cleared and becomes a unit
      // vector through the increment below.
      for (int j = i; j < n; ++j)
        u[j][i] = 0.0;
    }
    u[i][i] += 1.0;
  }

  // 4. Diagonalisation of the bidiagonal form by implicitly shifted QR.
  int largest = 0;
  // Values are settled from the last one upwards, so entries beyond k are final while k is being
  // worked on.
  for (int k = n - 1; k >= 0; --k) {
    int iteration = 1;
    for (; iteration <= iterations; ++iteration) {
      // Split test. e[0] is always 0, so the search ends at l = 0 at the latest; the loop stops
      // there explicitly so that a NaN norm cannot reach w[-1].
      bool cancel = true;
      for (l = k; l >= 0; --l) {
        if (l == 0 || std::fabs(e[l]) + norm == norm) {
          cancel = false;
          break;
        }
        if (std::fabs(w[l - 1]) + norm == norm)
          break;
      }
      if (cancel) {
        // Cancellation of e[l] when w[l − 1] is negligible.
        double cs = 0.0;
        double sn = 1.0;
        // Starting with cs = 0 and sn = 1, the first pass moves all of e[l] into f and leaves e[l]
        // zero; the later passes chase f along the rows. Only u changes, because these rotations
        // act from the left.
        for (int i = l; i <= k; ++i) {
          f = sn * e[i];
          e[i] = cs * e[i];
          if (std::fabs(f) + norm == norm)
            break;
          g = w[i];
          h = Hypotenuse(f, g);
          w[i] = h;
          h = 1.0 / h;
          cs = g * h;
          sn = -f * h;
          for (int j = 0; j < n; ++j) {
            const double y = u[j][l - 1];
            const double z = u[j][i];
            u[j][l - 1] = y * cs + z * sn;
            u[j][i] = z * cs - y * sn;
          }
        }
      }
      // This is read after the cancellation, which may have changed w[k].
      double z = w[k];
      if (l == k) {
        // Converged: make the singular value non-negative.
        if (z < 0.0) {
          // Negating w[k] together with column k of v leaves the product u × diag(w) × vᵀ
          // unchanged.
          w[k] = -z;
          for (int j = 0; j < n; ++j)
            v[j][k] = -v[j][k];
        }
        break;
      }
      // Shift from the bottom 2x2 minor.
      double x = w[l];
      double y = w[k - 1];
      g = e[k - 1];
      h = e[k];
      f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = Hypotenuse(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + Sign(f) * std::fabs(g))) - h)) / x;
      // QR sweep.
      double cs = 1.0;
      double sn = 1.0;
      // Each step rotates columns j and i of v to remove one unwanted entry, then the same columns
      // of u to remove the entry this creates, pushing it down until it leaves the block.
      for (int j = l; j <= k - 1; ++j) {
        const int i = j + 1;
        g = e[i];
        y = w[i];
        h = sn * g;
        g = cs * g;
        z = Hypotenuse(f, h);
        e[j] = z;
        cs = f / z;
        sn = h / z;
        f = x * cs + g * sn;
        g = g * cs - x * sn;
        h = y * sn;
        y *= cs;
        for (int row = 0; row < n; ++row) {
          const double p = v[row][j];
          const double q = v[row][i];
          v[row][j] = p * cs + q * sn;
          v[row][i] = q * cs - p * sn;
        }
        z = Hypotenuse(f, h);
        w[j] = z;
        // When z is 0 any rotation will do, so cs and sn keep their values from the rotation
        // above.
        if (z != 0.0) {
          z = 1.0 / z;
          cs = f * z;
          sn = h * z;
        }
        f = cs * g + sn * y;
        x = cs * y - sn * g;
        for (int row = 0; row < n; ++row) {
          const double p = u[row][j];
          const double q = u[row][i];
          u[row][j] = p * cs + q * sn;
          u[row][i] = q * cs - p * sn;
        }
      }
      // The first step of the sweep wrote to e[l], which lies outside the block and must be zero
      // again for the split to hold.
      e[l] = 0.0;
      e[k] = f;
      w[k] = x;
    }
    // The iteration at which the value converged, or iterations + 1 when the loop ran out (1 when
    // the limit allows no iteration at all).
    largest = std::max(largest, iteration);
  }
  return largest;
}

void NormalizeScalingParameters(const Matrix3D &m, Matrix3D &out) {
  Matrix3D v;
  Matrix3D u;
  Vector3D w;
  SingularValueDecomposition(m, v, u, w, 50);
  Matrix3D t(0.0);
  // Row i of t belongs to w[i], so flipping it moves the sign of w[i] into the factor. The negated
  // comparison also catches NaN. For example, diag(2, 3, −4) gives diag(1, 1, −1).
  t.LoadTranspose(v);
  for (int i = 0; i < 3; ++i)
    if (!(w[i] >= 0.0))
      t[i] = -t[i];
  out = u * t;
}

int Jacobi(const Matrix3D &a, Matrix3D &v, Vector3D &d, int sweeps) {
  Matrix3D work = a;
  work[1][0] = work[0][1];
  work[2][0] = work[0][2];
  work[2][1] = work[1][2];
  v.LoadIdentity();
  double b[3];
  double z[3];
  for (int i = 0; i < 3; ++i) {
    // d holds the running diagonal, b its value at the start of the sweep and z the changes since.
    // Rebuilding d from b + z after each sweep limits the build-up of rounding errors; the
    // diagonal of work is not updated.
    d[i] = b[i] = work[i][i];
    z[i] = 0.0;
  }

  for (int sweep = 1; sweep < sweeps; ++sweep) {
    double off = 0.0;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q)
        off += std::fabs(work[p][q]);
    if (off == 0.0)
      return sweep;
    // The first four sweeps rotate only the larger entries: a sum of 0.9 gives a threshold of
    // 0.02. Later sweeps take every nonzero one.
    const double threshold = sweep < 5 ? 0.2 * off * (1.0 / 9.0) : 0.0;

    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        const double g = 100.0 * std::fabs(work[p][q]);
        // From sweep 5 on, an entry too small to alter either diagonal value even at 100 times its
        // size is set to exactly 0, which lets the sum above reach its exact zero test.
        if (sweep >= 5 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
            std::fabs(d[q]) + g == std::fabs(d[q])) {
          work[p][q] = 0.0;
          continue;
        }
        // This also skips an entry of 0, which would otherwise be a divisor below.
        if (!(std::fabs(work[p][q]) > threshold))
          continue;
        double h = d[q] - d[p];
        double t;
        if (std::fabs(h) + g == std::fabs(h)) {
          t = work[p][q] / h;
        } else {
          const double theta = 0.5 * h / work[p][q];
          // This is the smaller root, so the rotation stays within 45 degrees. Two diagonal values
          // of 2 with an entry of 1 give theta 0 and t 1, and the diagonal becomes 1 and 3.
          t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
          if (theta < 0.0)
            t = -t;
        }
        const double cs = 1.0 / std::sqrt(t * t + 1.0);
        const double sn = t * cs;
        const double tau = sn / (1.0 + cs);
        h = t * work[p][q];
        z[p] -= h;
        z[q] += h;
        d[p] -= h;
        d[q] += h;
        work[p][q] = 0.0;
        // The three loops cover the indexes before p, between p and q, and after q, so that only
        // entries above the diagonal are touched.
        for (int j = 0; j < p; ++j)
          RotatePair(work[j][p], work[j][q], sn, tau);
        for (int j = p + 1; j < q; ++j)
          RotatePair(work[p][j], work[j][q], sn, tau);
        for (int j = q + 1; j < 3; ++j)
          RotatePair(work[p][j], work[q][j], sn, tau);
        for (int j = 0; j < 3; ++j)
          RotatePair(v[j][p], v[j][q], sn, tau);
      }
    }
    for (int i = 0; i < 3; ++i) {
      b[i] += z[i];
      d[i] = b[i];
      z[i] = 0.0;
    }
  }
  // The zero test runs at the start of a sweep, so a matrix made diagonal by the last permitted
  // sweep also ends here.
  return sweeps;
}

} // namespace RVL
