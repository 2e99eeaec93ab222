#pragma once

#include "Tavrel_Math/RVLMathExport.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <utility>

namespace RVL {

class Matrix4D;

// A 3x3 matrix of doubles: three Vector3D rows, element [i][j] in row i, column j, the nine
// doubles row after row. Acts on column vectors (M × v); A × B applies B first. Angles are in
// degrees, rotations right-handed. A plain value: no base class, no virtual operations.
//
// Pre-multiplying by X stores X × M (X acts after M); post-multiplying stores M × X (X acts
// before M). Post-multiplying by Rz(z), then Ry(y), then Rx(x) appends Rz·Ry·Rx, the order that
// ExtractEulerAngles inverts.
class TAVREL3D_MATH_API Matrix3D {
public:
  // d·I; the default is the identity.
  Matrix3D(const double d = 1.0)
      : FRows{Vector3D(d, 0.0, 0.0), Vector3D(0.0, d, 0.0), Vector3D(0.0, 0.0, d)} {}
  // The three rows.
  Matrix3D(const Vector3D &row0, const Vector3D &row1, const Vector3D &row2)
      : FRows{row0, row1, row2} {}
  // Row-major: [0][0], [0][1], [0][2], [1][0], ... [2][2].
  Matrix3D(const double m00, const double m01, const double m02, const double m10, const double m11,
           const double m12, const double m20, const double m21, const double m22)
      : FRows{Vector3D(m00, m01, m02), Vector3D(m10, m11, m12), Vector3D(m20, m21, m22)} {}
  // The upper-left 3x3 block (defined in RVLMatrix4D.h).
  inline Matrix3D(const Matrix4D &m);

  // Row i, so that m[i][j] is element [i][j]; the index is not tested.
  Vector3D &operator[](int i) { return FRows[i]; }
  const Vector3D &operator[](int i) const { return FRows[i]; }

  void LoadIdentity() { *this = Matrix3D(1.0); }
  // diag(sx, sy, sz).
  void LoadScale(double sx, double sy, double sz) {
    *this = Matrix3D(sx, 0.0, 0.0, 0.0, sy, 0.0, 0.0, 0.0, sz);
  }
  // Rx = [1 0 0; 0 c −s; 0 s c], Ry = [c 0 s; 0 1 0; −s 0 c], Rz = [c −s 0; s c 0; 0 0 1].
  void LoadRotationX(double angle);
  void LoadRotationY(double angle);
  void LoadRotationZ(double angle);
  // The rotation by `angle` about the axis (x, y, z): an axis shorter than 1e-10 (or NaN) loads
  // the identity; an axis not within 1e-10 of unit length is normalised first.
  void LoadRotation(double angle, double x, double y, double z);
  void LoadRotation(double angle, const Vector3D &axis) {
    LoadRotation(angle, axis[0], axis[1], axis[2]);
  }

  // Rx·M, Ry·M, Rz·M: the two rows concerned are recombined.
  void PreMultiplyRotationX(double angle);
  void PreMultiplyRotationY(double angle);
  void PreMultiplyRotationZ(double angle);
  // M·Rx, M·Ry, M·Rz: the two columns concerned are recombined.
  void PostMultiplyRotationX(double angle);
  void PostMultiplyRotationY(double angle);
  void PostMultiplyRotationZ(double angle);
  // R·M and M·R with R from LoadRotation(angle, x, y, z).
  void PreMultiplyRotation(double angle, double x, double y, double z);
  void PostMultiplyRotation(double angle, double x, double y, double z);
  // S·M multiplies rows 0, 1, 2 by sx, sy, sz; M·S multiplies columns 0, 1, 2.
  void PreMultiplyScale(double sx, double sy, double sz) {
    FRows[0] *= sx;
    FRows[1] *= sy;
    FRows[2] *= sz;
  }
  void PostMultiplyScale(double sx, double sy, double sz) {
    for (int i = 0; i < 3; ++i) {
      FRows[i][0] *= sx;
      FRows[i][1] *= sy;
      FRows[i][2] *= sz;
    }
  }

  Matrix3D &operator+=(const Matrix3D &m) {
    for (int i = 0; i < 3; ++i)
      FRows[i] += m.FRows[i];
    return *this;
  }
  Matrix3D &operator-=(const Matrix3D &m) {
    for (int i = 0; i < 3; ++i)
      FRows[i] -= m.FRows[i];
    return *this;
  }
  // this = this × b, worked from copies of both operands, so m *= m is safe.
  inline Matrix3D &operator*=(const Matrix3D &b);
  Matrix3D &operator*=(double d) {
    for (int i = 0; i < 3; ++i)
      FRows[i] *= d;
    return *this;
  }
  // Divides every entry.
  Matrix3D &operator/=(double d) {
    for (int i = 0; i < 3; ++i)
      FRows[i] /= d;
    return *this;
  }

  // out = this × v, written component by component: `out` must be another object than `v`.
  void Multiply(const Vector3D &v, Vector3D &out) const {
    for (int i = 0; i < 3; ++i)
      out[i] = FRows[i][0] * v[0] + FRows[i][1] * v[1] + FRows[i][2] * v[2];
  }
  void Transpose() {
    std::swap(FRows[0][1], FRows[1][0]);
    std::swap(FRows[0][2], FRows[2][0]);
    std::swap(FRows[1][2], FRows[2][1]);
  }
  // this = mᵀ; `m` must be another object.
  void LoadTranspose(const Matrix3D &m) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        FRows[i][j] = m.FRows[j][i];
  }
  // Inverts in place by Gauss-Jordan elimination with partial pivoting. A pivot that is exactly
  // zero throws the pointer SingularText (a `const char *`) and leaves the matrix unchanged;
  // there is no tolerance, so a nearly singular matrix inverts to very large entries.
  void Invert();
  // Copies m, then Invert(): on failure this holds the copy of m.
  void LoadInverse(const Matrix3D &m);
  // The determinant, summed as m22·m00·m11 − m00·m12·m21 − m22·m10·m01 + m10·m02·m21
  // + m20·m01·m12 − m20·m02·m11.
  double Det() const {
    const Matrix3D &m = *this;
    return m[2][2] * m[0][0] * m[1][1] - m[0][0] * m[1][2] * m[2][1] - m[2][2] * m[1][0] * m[0][1] +
           m[1][0] * m[0][2] * m[2][1] + m[2][0] * m[0][1] * m[1][2] - m[2][0] * m[0][2] * m[1][1];
  }

  // The text thrown (as a pointer) by Invert and LoadInverse of a singular matrix.
  static const char SingularText[];

private:
  Vector3D FRows[3];
};

static_assert(sizeof(Matrix3D) == 9 * sizeof(double), "Matrix3D is nine doubles, row after row");

// M × v: component i is row i dotted with v.
inline Vector3D operator*(const Matrix3D &m, const Vector3D &v) {
  return Vector3D(m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
                  m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
                  m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]);
}
// The matrix product: [i][j] = Σₖ a[i][k]·b[k][j].
inline Matrix3D operator*(const Matrix3D &a, const Matrix3D &b) {
  Matrix3D r(0.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  return r;
}
inline Matrix3D &Matrix3D::operator*=(const Matrix3D &b) {
  *this = *this * b;
  return *this;
}
inline Matrix3D operator-(const Matrix3D &m) { return Matrix3D(-m[0], -m[1], -m[2]); }
inline Matrix3D operator+(const Matrix3D &a, const Matrix3D &b) {
  return Matrix3D(a[0] + b[0], a[1] + b[1], a[2] + b[2]);
}
inline Matrix3D operator-(const Matrix3D &a, const Matrix3D &b) {
  return Matrix3D(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
inline Matrix3D operator*(const Matrix3D &m, const double d) { return Matrix3D(m) *= d; }
inline Matrix3D operator*(const double d, const Matrix3D &m) { return Matrix3D(m) *= d; }
// Divides every entry (a copy with /= applied).
inline Matrix3D operator/(const Matrix3D &m, const double d) { return Matrix3D(m) /= d; }
// All nine entries exactly equal, row by row with the Vector3D test.
inline bool operator==(const Matrix3D &a, const Matrix3D &b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}
inline bool operator!=(const Matrix3D &a, const Matrix3D &b) { return !(a == b); }

} // namespace RVL
