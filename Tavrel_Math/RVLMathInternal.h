#pragma once

#include <cmath>
#include <utility>

// Helpers shared by the units of the math library; not part of its public interface (the umbrella
// header does not include this file).

namespace RVL {
namespace MathInternal {

// π as a double, and the library's angle conversions, evaluated left to right so that every unit
// rounds alike: radians = degrees × π × (1/180), degrees = radians × 180 × (1/π).
constexpr double Pi = 3.141592653589793;
inline double DegreesToRadians(double degrees) { return degrees * Pi * (1.0 / 180.0); }
inline double RadiansToDegrees(double radians) { return radians * 180.0 * (1.0 / Pi); }

// One plane rotation of the pair (a, b) by the cosine c and sine s, in place; T is a row vector
// of either matrix or a single entry. PlusFirst: a = c·a + s·b, b = −s·a + c·b; otherwise
// a = c·a − s·b, b = s·a + c·b.
template <bool PlusFirst, class T> void RotatePair(T &a, T &b, double c, double s) {
  const T oldA = a;
  const T oldB = b;
  if (PlusFirst) {
    a = c * oldA + s * oldB;
    b = -s * oldA + c * oldB;
  } else {
    a = c * oldA - s * oldB;
    b = s * oldA + c * oldB;
  }
}

// The rotation by `angle` degrees applied from the left to the rows a and b of a 3x3 or 4x4
// matrix (whole rows, whatever their column count).
template <bool PlusFirst, class Matrix> void RotateRows(Matrix &m, int a, int b, double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  RotatePair<PlusFirst>(m[a], m[b], c, s);
}

// Whether a plane rotation by a zero angle leaves the entry as it is: a finite number other than
// a negative zero.
inline bool KeptByNoTurn(double x) { return std::isfinite(x) && !(x == 0.0 && std::signbit(x)); }

// The rotation by `angle` degrees applied from the right to the columns a and b of the upper
// three rows of a 3x3 or 4x4 matrix.
template <bool PlusFirst, class Matrix> void RotateColumns(Matrix &m, int a, int b, double angle) {
  // A turn by no angle (cosine 1, sine 0 of either sign) gives each entry back unchanged, except
  // a negative zero, which the added zero makes positive, and an infinite or undefined entry:
  // without such entries nothing is computed. A transform's unused rotations are all such turns.
  if (angle == 0.0) {
    bool Unchanged = true;
    for (int i = 0; i < 3; ++i)
      Unchanged = Unchanged && KeptByNoTurn(m[i][a]) && KeptByNoTurn(m[i][b]);
    if (Unchanged)
      return;
  }
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  for (int i = 0; i < 3; ++i)
    RotatePair<PlusFirst>(m[i][a], m[i][b], c, s);
}

// The rotation by `angle` degrees about the axis (x, y, z) taken as given: the matrix loaders
// normalise the axis first, Vector3D::Rotate does not.
inline void LoadAxisRotation(double angle, double x, double y, double z, double r[3][3]) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double t = 1.0 - c;
  r[0][0] = c + t * x * x;
  r[0][1] = t * x * y - s * z;
  r[0][2] = t * x * z + s * y;
  r[1][0] = t * x * y + s * z;
  r[1][1] = c + t * y * y;
  r[1][2] = t * y * z - s * x;
  r[2][0] = t * x * z - s * y;
  r[2][1] = t * y * z + s * x;
  r[2][2] = c + t * z * z;
}

// The axis test of the rotation loaders: false when the axis is shorter than 1e-10 or NaN
// (the caller loads the identity); otherwise the axis scaled to unit length unless it is within
// 1e-10 of it already.
inline bool NormalizeRotationAxis(double &x, double &y, double &z) {
  const double sum = x * x + y * y + z * z;
  const double length = sum >= 0.0 ? std::sqrt(sum) : 0.0;
  if (!(length >= 1e-10))
    return false;
  if (std::fabs(length - 1.0) > 1e-10) {
    const double reciprocal = 1.0 / length;
    x *= reciprocal;
    y *= reciprocal;
    z *= reciprocal;
  }
  return true;
}

// Gauss-Jordan inversion with partial pivoting of an n×n matrix: works on a copy and
// stores the result only on success; false when a pivot is exactly zero (no tolerance).
template <int N, class Matrix> bool InvertGaussJordan(Matrix &m) {
  Matrix w = m;
  Matrix r(1.0);
  for (int p = 0; p < N; ++p) {
    // On equal magnitudes the upper row stays.
    int q = p;
    for (int j = p + 1; j < N; ++j)
      if (std::fabs(w[j][p]) > std::fabs(w[q][p]))
        q = j;
    if (q != p) {
      std::swap(w[q], w[p]);
      std::swap(r[q], r[p]);
    }
    if (w[p][p] == 0.0)
      return false;
    const double pivot = w[p][p];
    for (int j = 0; j < N; ++j) {
      r[p][j] /= pivot;
      w[p][j] /= pivot;
    }
    for (int row = 0; row < N; ++row) {
      if (row == p)
        continue;
      const double f = w[row][p];
      for (int j = 0; j < N; ++j) {
        r[row][j] -= f * r[p][j];
        w[row][j] -= f * w[p][j];
      }
    }
  }
  m = r;
  return true;
}

} // namespace MathInternal
} // namespace RVL
