#pragma once

#include "Tavrel_Math/Tavrel3DMath.h"

#include <gtest/gtest.h>

#include <cmath>

// Comparisons and reference matrices shared by the math library's tests. The reference
// rotations are written out from their definitions, independently of the Load* operations.
namespace RVL {
namespace MathTest {

constexpr double Tolerance = 1e-12;

inline void ExpectNear(const Vector3D &actual, const Vector3D &expected,
                       double tolerance = Tolerance) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

inline void ExpectNear(const Vector4D &actual, const Vector4D &expected,
                       double tolerance = Tolerance) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

inline void ExpectNear(const Matrix3D &actual, const Matrix3D &expected,
                       double tolerance = Tolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "element [" << i << "][" << j << "]";
}

inline void ExpectNear(const Matrix4D &actual, const Matrix4D &expected,
                       double tolerance = Tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "element [" << i << "][" << j << "]";
}

inline void ExpectExactly(const Matrix4D &actual, const Matrix4D &expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(actual[i][j], expected[i][j]) << "element [" << i << "][" << j << "]";
}

inline double Radians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }

inline Matrix3D Rx(double degrees) {
  const double c = std::cos(Radians(degrees));
  const double s = std::sin(Radians(degrees));
  return Matrix3D(1, 0, 0, 0, c, -s, 0, s, c);
}

inline Matrix3D Ry(double degrees) {
  const double c = std::cos(Radians(degrees));
  const double s = std::sin(Radians(degrees));
  return Matrix3D(c, 0, s, 0, 1, 0, -s, 0, c);
}

inline Matrix3D Rz(double degrees) {
  const double c = std::cos(Radians(degrees));
  const double s = std::sin(Radians(degrees));
  return Matrix3D(c, -s, 0, s, c, 0, 0, 0, 1);
}

// A matrix without special structure, for products and inversion.
inline Matrix3D General3() { return Matrix3D(2, -1, 0.5, 3, 4, -2, -1, 0.25, 5); }

// A 4x4 matrix whose row 3 is not (0, 0, 0, 1), to see which rows an operation touches.
inline Matrix4D General4() {
  Matrix4D m(0.0);
  const double values[4][4] = {{2, -1, 0.5, 7}, {3, 4, -2, -3}, {-1, 0.25, 5, 1}, {0.5, 6, -4, 9}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = values[i][j];
  return m;
}

// An affine matrix: a general linear part and a translation.
inline Matrix4D Affine4() {
  Matrix4D m(General3());
  m[0][3] = 7;
  m[1][3] = -3;
  m[2][3] = 1;
  return m;
}

} // namespace MathTest
} // namespace RVL
