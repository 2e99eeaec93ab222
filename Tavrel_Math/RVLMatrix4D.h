#pragma once

#include "Tavrel_Math/RVLMathExport.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <utility>

namespace RVL {

// A 4x4 matrix of doubles: four Vector4D rows, the sixteen doubles row after row. Acts on column
// vectors (M × v); A × B applies B first. An affine transformation holds its linear part in rows
// 0 to 2, columns 0 to 2, its translation in column 3 of rows 0 to 2, and (0, 0, 0, 1) in row 3;
// the operations marked "affine" give the full product only for such matrices.
//
// Pre-multiplying by X stores X × M and changes all four columns of the rows concerned;
// post-multiplying by a rotation or scale stores M × X and changes rows 0 to 2 only. There is no
// unary minus, no product with a scalar and no equality operator.
class TAVREL3D_MATH_API Matrix4D {
public:
  // d·I; the default is the identity.
  Matrix4D(const double d = 1.0)
      : FRows{Vector4D(d, 0.0, 0.0, 0.0), Vector4D(0.0, d, 0.0, 0.0), Vector4D(0.0, 0.0, d, 0.0),
              Vector4D(0.0, 0.0, 0.0, d)} {}
  Matrix4D &operator=(const double d) { return *this = Matrix4D(d); }
  Matrix4D(const Matrix4D &) = default;
  Matrix4D &operator=(const Matrix4D &) = default;
  // Rows (m[i][0], m[i][1], m[i][2], 0) for i = 0 to 2, row 3 = (0, 0, 0, 1).
  Matrix4D(const Matrix3D &m)
      : FRows{Vector4D(m[0][0], m[0][1], m[0][2], 0.0), Vector4D(m[1][0], m[1][1], m[1][2], 0.0),
              Vector4D(m[2][0], m[2][1], m[2][2], 0.0), Vector4D(0.0, 0.0, 0.0, 1.0)} {}

  // Row i, so that m[i][j] is element [i][j]; the index is not tested.
  Vector4D &operator[](int i) { return FRows[i]; }
  const Vector4D &operator[](int i) const { return FRows[i]; }

  void LoadIdentity() { *this = Matrix4D(1.0); }
  // diag(sx, sy, sz, 1).
  void LoadScale(double sx, double sy, double sz) {
    *this = Matrix4D(1.0);
    FRows[0][0] = sx;
    FRows[1][1] = sy;
    FRows[2][2] = sz;
  }
  // I with [0][3] = tx, [1][3] = ty, [2][3] = tz.
  void LoadTranslate(double tx, double ty, double tz) {
    *this = Matrix4D(1.0);
    FRows[0][3] = tx;
    FRows[1][3] = ty;
    FRows[2][3] = tz;
  }
  // Rx, Ry, Rz of Matrix3D in the upper-left block, [3][3] = 1, the rest 0.
  void LoadRotationX(double angle);
  void LoadRotationY(double angle);
  void LoadRotationZ(double angle);
  // The rotation of Matrix3D::LoadRotation in the upper-left block (the Vector4D form uses x, y
  // and z of the axis).
  void LoadRotation(double angle, double x, double y, double z);
  void LoadRotation(double angle, const Vector3D &axis) {
    LoadRotation(angle, axis[0], axis[1], axis[2]);
  }
  void LoadRotation(double angle, const Vector4D &axis) {
    LoadRotation(angle, axis[0], axis[1], axis[2]);
  }

  // Rx·M, Ry·M, Rz·M and R·M (R from LoadRotation): rows 0 to 2 are recombined, all columns.
  void PreMultiplyRotationX(double angle);
  void PreMultiplyRotationY(double angle);
  void PreMultiplyRotationZ(double angle);
  void PreMultiplyRotation(double angle, double x, double y, double z);
  // M·Rx, M·Ry, M·Rz and M·R: columns 0 to 2 are recombined in rows 0 to 2 only.
  void PostMultiplyRotationX(double angle);
  void PostMultiplyRotationY(double angle);
  void PostMultiplyRotationZ(double angle);
  void PostMultiplyRotation(double angle, double x, double y, double z);
  // S·M: rows 0, 1, 2 multiplied by sx, sy, sz (all columns).
  void PreMultiplyScale(double sx, double sy, double sz) {
    FRows[0] *= sx;
    FRows[1] *= sy;
    FRows[2] *= sz;
  }
  // M·S: columns 0, 1, 2 multiplied by sx, sy, sz in rows 0 to 2.
  void PostMultiplyScale(double sx, double sy, double sz) {
    for (int i = 0; i < 3; ++i) {
      FRows[i][0] *= sx;
      FRows[i][1] *= sy;
      FRows[i][2] *= sz;
    }
  }
  // T·M for affine M: [i][3] += tᵢ for rows 0 to 2.
  void PreMultiplyTranslate(double tx, double ty, double tz) {
    FRows[0][3] += tx;
    FRows[1][3] += ty;
    FRows[2][3] += tz;
  }
  // M·T for affine M: [i][3] += [i][0]·tx + [i][1]·ty + [i][2]·tz for rows 0 to 2.
  void PostMultiplyTranslate(double tx, double ty, double tz) {
    for (int i = 0; i < 3; ++i)
      FRows[i][3] += FRows[i][0] * tx + FRows[i][1] * ty + FRows[i][2] * tz;
  }

  Matrix4D &operator+=(const Matrix4D &m) {
    for (int i = 0; i < 4; ++i)
      FRows[i] += m.FRows[i];
    return *this;
  }
  Matrix4D &operator-=(const Matrix4D &m) {
    for (int i = 0; i < 4; ++i)
      FRows[i] -= m.FRows[i];
    return *this;
  }
  // this = this × b (full 4x4 product), worked from copies, so m *= m is safe.
  inline Matrix4D &operator*=(const Matrix4D &b);
  // this ± d·I: only the four diagonal entries change.
  Matrix4D &operator+=(const double d) {
    for (int i = 0; i < 4; ++i)
      FRows[i][i] += d;
    return *this;
  }
  Matrix4D &operator-=(const double d) {
    for (int i = 0; i < 4; ++i)
      FRows[i][i] -= d;
    return *this;
  }
  // Every one of the sixteen entries multiplied, or divided, once.
  Matrix4D &operator*=(const double d) {
    for (int i = 0; i < 4; ++i)
      FRows[i] *= d;
    return *this;
  }
  Matrix4D &operator/=(const double d) {
    for (int i = 0; i < 4; ++i)
      FRows[i] /= d;
    return *this;
  }

  // out = this × v, component by component: `out` must be another object than `v`.
  void Multiply(const Vector4D &v, Vector4D &out) const {
    for (int i = 0; i < 4; ++i)
      out[i] = FRows[i][0] * v[0] + FRows[i][1] * v[1] + FRows[i][2] * v[2] + FRows[i][3] * v[3];
  }
  void Transpose() {
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        std::swap(FRows[i][j], FRows[j][i]);
  }
  // this = mᵀ; `m` must be another object.
  void LoadTranspose(const Matrix4D &m) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        FRows[i][j] = m.FRows[j][i];
  }
  // As Matrix3D::Invert on 4x4: a pivot that is exactly zero throws the pointer SingularText
  // (a `const char *`) and leaves the matrix unchanged.
  void Invert();
  // Copies m, then Invert(): on failure this holds the copy of m.
  void LoadInverse(const Matrix4D &m);
  // The determinant of the upper-left 3x3 block only (that of an affine matrix):
  // m00·m11·m22 − m00·m12·m21 − m10·m01·m22 + m10·m02·m21 + m20·m12·m01 − m20·m02·m11.
  double Det() const {
    const Matrix4D &m = *this;
    return m[0][0] * m[1][1] * m[2][2] - m[0][0] * m[1][2] * m[2][1] - m[1][0] * m[0][1] * m[2][2] +
           m[1][0] * m[0][2] * m[2][1] + m[2][0] * m[1][2] * m[0][1] - m[2][0] * m[0][2] * m[1][1];
  }

  // The text thrown (as a pointer) by Invert and LoadInverse of a singular matrix.
  static const char SingularText[];

private:
  Vector4D FRows[4];
};

static_assert(sizeof(Matrix4D) == 16 * sizeof(double),
              "Matrix4D is sixteen doubles, row after row");

inline Matrix3D::Matrix3D(const Matrix4D &m)
    : FRows{Vector3D(m[0][0], m[0][1], m[0][2]), Vector3D(m[1][0], m[1][1], m[1][2]),
            Vector3D(m[2][0], m[2][1], m[2][2])} {}

// M × v: component i is row i dotted with v.
inline Vector4D operator*(const Matrix4D &m, const Vector4D &v) {
  Vector4D r;
  m.Multiply(v, r);
  return r;
}
// The full matrix product: [i][j] = Σₖ a[i][k]·b[k][j].
inline Matrix4D operator*(const Matrix4D &a, const Matrix4D &b) {
  Matrix4D r(0.0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
  return r;
}
inline Matrix4D &Matrix4D::operator*=(const Matrix4D &b) {
  *this = *this * b;
  return *this;
}
inline Matrix4D operator+(const Matrix4D &a, const Matrix4D &b) { return Matrix4D(a) += b; }
inline Matrix4D operator-(const Matrix4D &a, const Matrix4D &b) { return Matrix4D(a) -= b; }

// Matrix4D has no unary minus, no product or quotient with a number and no equality; without
// these the implicit conversion to Matrix3D would silently apply the 3x3 operators to the
// upper-left block.
Matrix3D operator-(const Matrix4D &) = delete;
Matrix3D operator*(const Matrix4D &, double) = delete;
Matrix3D operator*(double, const Matrix4D &) = delete;
Matrix3D operator/(const Matrix4D &, double) = delete;
bool operator==(const Matrix4D &, const Matrix4D &) = delete;
bool operator!=(const Matrix4D &, const Matrix4D &) = delete;

} // namespace RVL
