/*
 * Loads, applies and inverts 3x3 rotations, with the arithmetic shared with the 4x4 matrix through
 * MathInternal. The Load functions overwrite the whole matrix. The X, Y and Z multiplications
 * recombine two rows or columns in place, while those about a free axis build a second matrix and
 * take the full product.
 */
#include "Tavrel_Math/RVLMatrix3D.h"

#include "Tavrel_Math/RVLMathInternal.h"

#include <cmath>

namespace RVL {

using MathInternal::DegreesToRadians;

// Static storage keeps the thrown pointer valid after the stack has unwound.
const char Matrix3D::SingularText[] = "Matrix3D::inverse: singular matrix; can't invert\n";

void Matrix3D::LoadRotationX(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  *this = Matrix3D(1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c);
}

void Matrix3D::LoadRotationY(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  *this = Matrix3D(c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c);
}

void Matrix3D::LoadRotationZ(double angle) {
  const double radians = DegreesToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  *this = Matrix3D(c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0);
}

void Matrix3D::LoadRotation(double angle, double x, double y, double z) {
  if (!MathInternal::NormalizeRotationAxis(x, y, z)) {
    LoadIdentity();
    return;
  }
  double r[3][3];
  MathInternal::LoadAxisRotation(angle, x, y, z, r);
  *this = Matrix3D(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
}

void Matrix3D::PreMultiplyRotationX(double angle) {
  MathInternal::RotateRows<false>(*this, 1, 2, angle);
}

// The sign flag is opposite to X and Z because the pair (0, 2) runs against the cyclic order: Ry
// has +s in row 0, giving row0 = c·row0 + s·row2. From the right the signs swap, so all three
// flags are reversed there.
void Matrix3D::PreMultiplyRotationY(double angle) {
  MathInternal::RotateRows<true>(*this, 0, 2, angle);
}

void Matrix3D::PreMultiplyRotationZ(double angle) {
  MathInternal::RotateRows<false>(*this, 0, 1, angle);
}

void Matrix3D::PostMultiplyRotationX(double angle) {
  MathInternal::RotateColumns<true>(*this, 1, 2, angle);
}

void Matrix3D::PostMultiplyRotationY(double angle) {
  MathInternal::RotateColumns<false>(*this, 0, 2, angle);
}

void Matrix3D::PostMultiplyRotationZ(double angle) {
  MathInternal::RotateColumns<true>(*this, 0, 1, angle);
}

void Matrix3D::PreMultiplyRotation(double angle, double x, double y, double z) {
  Matrix3D r;
  r.LoadRotation(angle, x, y, z);
  *this = r * *this;
}

void Matrix3D::PostMultiplyRotation(double angle, double x, double y, double z) {
  Matrix3D r;
  r.LoadRotation(angle, x, y, z);
  *this = *this * r;
}

// A zero on the diagonal alone is no failure, since rows are swapped: [0 1 0; 1 0 0; 0 0 1]
// inverts. The thrown value is a plain pointer, which a handler for std::exception does not catch.
void Matrix3D::Invert() {
  if (!MathInternal::InvertGaussJordan<3>(*this))
    throw SingularText;
}

void Matrix3D::LoadInverse(const Matrix3D &m) {
  *this = m;
  Invert();
}

} // namespace RVL
