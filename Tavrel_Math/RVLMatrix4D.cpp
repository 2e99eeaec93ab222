/*
 * Loads, applies and inverts rotations held in the upper-left block of a 4x4 matrix. Loading
 * replaces everything, including any translation. Multiplying from the left turns all four columns
 * of rows 0 to 2, so the translation turns too; multiplying from the right leaves column 3 alone.
 * Row 3 is changed by loading and inversion, but by none of the rotation products.
 */
#include "Tavrel_Math/RVLMatrix4D.h"

#include "Tavrel_Math/RVLMathInternal.h"

#include <cmath>

namespace RVL {

using MathInternal::DegreesToRadians;

const char Matrix4D::SingularText[] = "Matrix4D::inverse: singular matrix; can't invert\n";

namespace {

// The 3x3 rotation `r` in the upper-left block of the identity.
Matrix4D FromBlock(const double r[3][3]) {
  // Starting from the identity supplies row 3 and column 3 as (0, 0, 0, 1), which the loop never
  // writes.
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
  MathInternal::RotateRows<false>(*this, 1, 2, angle);
}

void Matrix4D::PreMultiplyRotationY(double angle) {
  MathInternal::RotateRows<true>(*this, 0, 2, angle);
}

void Matrix4D::PreMultiplyRotationZ(double angle) {
  MathInternal::RotateRows<false>(*this, 0, 1, angle);
}

void Matrix4D::PreMultiplyRotation(double angle, double x, double y, double z) {
  Matrix3D r;
  r.LoadRotation(angle, x, y, z);
  // Each new row mixes all three old ones, so they are copied before the first is overwritten.
  // With a translation of (1, 0, 0), 90 degrees about z moves column 3 to (0, 1, 0), up to
  // rounding.
  const Vector4D rows[3] = {FRows[0], FRows[1], FRows[2]};
  for (int i = 0; i < 3; ++i)
    FRows[i] = r[i][0] * rows[0] + r[i][1] * rows[1] + r[i][2] * rows[2];
}

void Matrix4D::PostMultiplyRotationX(double angle) {
  MathInternal::RotateColumns<true>(*this, 1, 2, angle);
}

void Matrix4D::PostMultiplyRotationY(double angle) {
  MathInternal::RotateColumns<false>(*this, 0, 2, angle);
}

void Matrix4D::PostMultiplyRotationZ(double angle) {
  MathInternal::RotateColumns<true>(*this, 0, 1, angle);
}

void Matrix4D::PostMultiplyRotation(double angle, double x, double y, double z) {
  Matrix3D r;
  r.LoadRotation(angle, x, y, z);
  for (int i = 0; i < 3; ++i) {
    // The copy keeps the old entries for all three sums; without it, column 1 would be computed
    // from the new column 0.
    const Vector3D row(FRows[i][0], FRows[i][1], FRows[i][2]);
    for (int j = 0; j < 3; ++j)
      FRows[i][j] = row[0] * r[0][j] + row[1] * r[1][j] + row[2] * r[2][j];
  }
}

// Elimination covers all four rows, so a nonzero Det(), which sees only the 3x3 block, does not
// ensure success: diag(1, 1, 1, 0) has Det() 1 and still throws.
void Matrix4D::Invert() {
  if (!MathInternal::InvertGaussJordan<4>(*this))
    throw SingularText;
}

void Matrix4D::LoadInverse(const Matrix4D &m) {
  *this = m;
  Invert();
}

} // namespace RVL
