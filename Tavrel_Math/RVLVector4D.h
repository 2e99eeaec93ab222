#pragma once

#include "Tavrel_Math/RVLMathExport.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cmath>

namespace RVL {

// A homogeneous point or direction of four doubles x, y, z, w (indexes 0 to 3), stored
// contiguously. The default value is (0, 0, 0, 1), a point at the origin. A plain value like
// Vector3D; it has no equality operator.
class TAVREL3D_MATH_API Vector4D {
public:
  Vector4D() : FData{0.0, 0.0, 0.0, 1.0} {}
  Vector4D(const double &x, const double &y, const double &z, const double &w)
      : FData{x, y, z, w} {}
  // (x, y, z, 1): the point v.
  Vector4D(const Vector3D &v) : FData{v[0], v[1], v[2], 1.0} {}

  // Component i (0 to 3); the index is not tested.
  double &operator[](int i) { return FData[i]; }
  const double &operator[](int i) const { return FData[i]; }

  // Length and squared length of (x, y, z) only, exactly as Vector3D's.
  double Length() const {
    const double sum = SqrLength();
    return sum >= 0.0 ? std::sqrt(sum) : 0.0;
  }
  double SqrLength() const {
    return FData[0] * FData[0] + FData[1] * FData[1] + FData[2] * FData[2];
  }
  // Multiplies x, y and z by the reciprocal of Length() and sets w to 1. A zero vector is not
  // guarded against.
  Vector4D &Normalize() {
    const double reciprocal = 1.0 / Length();
    FData[0] *= reciprocal;
    FData[1] *= reciprocal;
    FData[2] *= reciprocal;
    FData[3] = 1.0;
    return *this;
  }

  // These act on all four components; operator/= divides.
  Vector4D &operator+=(const Vector4D &v) {
    for (int i = 0; i < 4; ++i)
      FData[i] += v.FData[i];
    return *this;
  }
  Vector4D &operator-=(const Vector4D &v) {
    for (int i = 0; i < 4; ++i)
      FData[i] -= v.FData[i];
    return *this;
  }
  Vector4D &operator*=(double d) {
    for (int i = 0; i < 4; ++i)
      FData[i] *= d;
    return *this;
  }
  Vector4D &operator/=(double d) {
    for (int i = 0; i < 4; ++i)
      FData[i] /= d;
    return *this;
  }

private:
  double FData[4];
};

static_assert(sizeof(Vector4D) == 4 * sizeof(double), "Vector4D is four contiguous doubles");

inline Vector3D::Vector3D(const Vector4D &v) : FData{v[0], v[1], v[2]} {}

// All on four components.
inline Vector4D operator-(const Vector4D &v) { return Vector4D(-v[0], -v[1], -v[2], -v[3]); }
inline Vector4D operator+(const Vector4D &a, const Vector4D &b) {
  return Vector4D(a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]);
}
inline Vector4D operator-(const Vector4D &a, const Vector4D &b) {
  return Vector4D(a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]);
}
inline Vector4D operator*(const Vector4D &v, double d) {
  return Vector4D(v[0] * d, v[1] * d, v[2] * d, v[3] * d);
}
inline Vector4D operator*(double d, const Vector4D &v) {
  return Vector4D(d * v[0], d * v[1], d * v[2], d * v[3]);
}
// Multiplies by 1/d, computed once and rounded to double.
inline Vector4D operator/(const Vector4D &v, double d) {
  const double reciprocal = 1.0 / d;
  return Vector4D(v[0] * reciprocal, v[1] * reciprocal, v[2] * reciprocal, v[3] * reciprocal);
}
// The four-term dot product x·x' + y·y' + z·z' + w·w'.
inline double operator*(const Vector4D &a, const Vector4D &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// There is no equality for Vector4D; without these the implicit conversion to Vector3D would
// compare x, y and z only.
bool operator==(const Vector4D &, const Vector4D &) = delete;
bool operator!=(const Vector4D &, const Vector4D &) = delete;

} // namespace RVL
