#include "Tavrel_Math/RVLMatrix4D.h"

#include "Tavrel_Math/RVLMathInternal.h"

#include <cmath>

namespace RVL {

using MathInternal::DegreesToRadians;

const char Matrix4D::SingularText[] = "Matrix4D::inverse: singular matrix; can't invert\n";

namespace {

// The 3x3 rotation `r` in the upper-left block of the identity.
Matrix4D FromBlock(const double r[3][3]) {
  Matrix4D m(1.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      m[i][j] = r[i][j];
  return m;
}

} // namespace

void Matrix4D::LoadRotationX(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double r[3][3] = {{1.0, 0.0, 0.0}, {0.0, c, -s}, {0.0, s, c}};
  *this = FromBlock(r);
}

void Matrix4D::LoadRotationY(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double r[3][3] = {{c, 0.0, s}, {0.0, 1.0, 0.0}, {-s, 0.0, c}};
  *this = FromBlock(r);
}

void Matrix4D::LoadRotationZ(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double r[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}};
  *this = FromBlock(r);
}

void Matrix4D::LoadRotation(double angle, double x, double y, double z) {
  if (!MathInternal::NormalizeRotationAxis(x, y, z)) {
    LoadIdentity();
    return;
  }
  double r[3][3];
  MathInternal::LoadAxisRotation(angle, x, y, z, r);
  *this = FromBlock(r);
}

void Matrix4D::PreMultiplyRotationX(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const Vector4D row1 = FRows[1];
  const Vector4D row2 = FRows[2];
  FRows[1] = c * row1 - s * row2;
  FRows[2] = s * row1 + c * row2;
}

void Matrix4D::PreMultiplyRotationY(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const Vector4D row0 = FRows[0];
  const Vector4D row2 = FRows[2];
  FRows[0] = c * row0 + s * row2;
  FRows[2] = -s * row0 + c * row2;
}

void Matrix4D::PreMultiplyRotationZ(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const Vector4D row0 = FRows[0];
  const Vector4D row1 = FRows[1];
  FRows[0] = c * row0 - s * row1;
  FRows[1] = s * row0 + c * row1;
}

void Matrix4D::PreMultiplyRotation(double angle, double x, double y, double z) {
  Matrix3D r;
  r.LoadRotation(angle, x, y, z);
  const Vector4D rows[3] = {FRows[0], FRows[1], FRows[2]};
  for (int i = 0; i < 3; ++i)
    FRows[i] = r[i][0] * rows[0] + r[i][1] * rows[1] + r[i][2] * rows[2];
}

void Matrix4D::PostMultiplyRotationX(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  for (int i = 0; i < 3; ++i) {
    const double col1 = FRows[i][1];
    const double col2 = FRows[i][2];
    FRows[i][1] = c * col1 + s * col2;
    FRows[i][2] = -s * col1 + c * col2;
  }
}

void Matrix4D::PostMultiplyRotationY(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  for (int i = 0; i < 3; ++i) {
    const double col0 = FRows[i][0];
    const double col2 = FRows[i][2];
    FRows[i][0] = c * col0 - s * col2;
    FRows[i][2] = s * col0 + c * col2;
  }
}

void Matrix4D::PostMultiplyRotationZ(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  for (int i = 0; i < 3; ++i) {
    const double col0 = FRows[i][0];
    const double col1 = FRows[i][1];
    FRows[i][0] = c * col0 + s * col1;
    FRows[i][1] = -s * col0 + c * col1;
  }
}

void Matrix4D::PostMultiplyRotation(double angle, double x, double y, double z) {
  Matrix3D r;
  r.LoadRotation(angle, x, y, z);
  for (int i = 0; i < 3; ++i) {
    const Vector3D row(FRows[i][0], FRows[i][1], FRows[i][2]);
    for (int j = 0; j < 3; ++j)
      FRows[i][j] = row[0] * r[0][j] + row[1] * r[1][j] + row[2] * r[2][j];
  }
}

void Matrix4D::Invert() {
  if (!MathInternal::InvertGaussJordan<4>(*this))
    throw SingularText;
}

void Matrix4D::LoadInverse(const Matrix4D &m) {
  *this = m;
  Invert();
}

} // namespace RVL
