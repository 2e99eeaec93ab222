#pragma once

#include "Tavrel_Math/RVLMathExport.h"

#include <cmath>
#include <iosfwd>

namespace RVL {

class Matrix3D;
class Vector4D;

// A point or direction of three doubles x, y, z (indexes 0, 1, 2), stored contiguously in that
// order with nothing before them, so that the address of x can be handed to OpenGL and the
// scene file. A plain value: no base class, no virtual operations, copied member by member.
class TAVREL3D_MATH_API Vector3D {
public:
  // (0, 0, 0).
  Vector3D() : FData{0.0, 0.0, 0.0} {}
  Vector3D(double x, double y, double z) : FData{x, y, z} {}
  // x, y and z of a homogeneous vector; w is dropped, nothing is divided by it (defined in
  // RVLVector4D.h, which any caller holding a Vector4D has included).
  inline Vector3D(const Vector4D &v);

  // Component i (0 x, 1 y, 2 z); the index is not tested.
  double &operator[](int i) { return FData[i]; }
  const double &operator[](int i) const { return FData[i]; }
  // The address of x, followed by y and z.
  operator double *() { return FData; }
  operator const double *() const { return FData; }

  // √(x² + y² + z²); the sum is rounded to double first and a sum that is not >= 0 (NaN)
  // gives 0.
  double Length() const {
    const double sum = SqrLength();
    return sum >= 0.0 ? std::sqrt(sum) : 0.0;
  }
  // x² + y² + z², without the test of Length().
  double SqrLength() const {
    return FData[0] * FData[0] + FData[1] * FData[1] + FData[2] * FData[2];
  }
  // Divides the three components by Length(). A zero vector is not guarded against.
  Vector3D &Normalize() {
    const double length = Length();
    FData[0] /= length;
    FData[1] /= length;
    FData[2] /= length;
    return *this;
  }
  // Rotates the vector by `angle` degrees, right-handed, about the axis (ax, ay, az) through the
  // origin, with the matrix of Matrix3D::LoadRotation built from the axis as given: the axis is
  // neither normalised nor tested for zero, so only a unit axis gives a pure rotation.
  Vector3D &Rotate(double angle, double ax, double ay, double az);
  Vector3D &Rotate(double angle, const Vector3D &axis) {
    return Rotate(angle, axis.FData[0], axis.FData[1], axis.FData[2]);
  }

  Vector3D &operator+=(const Vector3D &v) {
    FData[0] += v.FData[0];
    FData[1] += v.FData[1];
    FData[2] += v.FData[2];
    return *this;
  }
  Vector3D &operator-=(const Vector3D &v) {
    FData[0] -= v.FData[0];
    FData[1] -= v.FData[1];
    FData[2] -= v.FData[2];
    return *this;
  }
  Vector3D &operator*=(double d) {
    FData[0] *= d;
    FData[1] *= d;
    FData[2] *= d;
    return *this;
  }
  // Divides each component (unlike operator/, which multiplies by the reciprocal).
  Vector3D &operator/=(double d) {
    FData[0] /= d;
    FData[1] /= d;
    FData[2] /= d;
    return *this;
  }

  // Writes "<x,y,z>" without blanks, each number in the stream's current floating-point format.
  void ExportPov(std::ostream &os) const;

private:
  double FData[3];
};

static_assert(sizeof(Vector3D) == 3 * sizeof(double), "Vector3D is three contiguous doubles");

inline Vector3D operator-(const Vector3D &v) { return Vector3D(-v[0], -v[1], -v[2]); }
inline Vector3D operator+(const Vector3D &a, const Vector3D &b) {
  return Vector3D(a[0] + b[0], a[1] + b[1], a[2] + b[2]);
}
inline Vector3D operator-(const Vector3D &a, const Vector3D &b) {
  return Vector3D(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
// The dot product.
inline double operator*(const Vector3D &a, const Vector3D &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// The right-handed cross product a × b.
inline Vector3D operator^(const Vector3D &a, const Vector3D &b) {
  return Vector3D(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
inline Vector3D operator*(const Vector3D &v, const double d) {
  return Vector3D(v[0] * d, v[1] * d, v[2] * d);
}
inline Vector3D operator*(const double d, const Vector3D &v) {
  return Vector3D(d * v[0], d * v[1], d * v[2]);
}
// Multiplies by 1/d, computed once and rounded to double.
inline Vector3D operator/(const Vector3D &v, const double d) {
  const double reciprocal = 1.0 / d;
  return Vector3D(v[0] * reciprocal, v[1] * reciprocal, v[2] * reciprocal);
}
// Exact comparison of the three components, without tolerance (-0 equals 0, NaN equals nothing).
inline bool operator==(const Vector3D &a, const Vector3D &b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}
inline bool operator!=(const Vector3D &a, const Vector3D &b) { return !(a == b); }
// The text of ExportPov; returns the stream.
TAVREL3D_MATH_API std::ostream &operator<<(std::ostream &os, const Vector3D &v);

} // namespace RVL
