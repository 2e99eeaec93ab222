/*
 * Holds the vector operations that need the shared axis rotation or a full stream definition; the
 * stream operator delegates to ExportPov.
 */
#include "Tavrel_Math/RVLVector3D.h"

#include "Tavrel_Math/RVLMathInternal.h"

#include <ostream>

namespace RVL {

Vector3D &Vector3D::Rotate(double angle, double ax, double ay, double az) {
  double r[3][3];
  MathInternal::LoadAxisRotation(angle, ax, ay, az, r);
  // Copies are needed because the loop overwrites components that later rows still read.
  const double x = FData[0];
  const double y = FData[1];
  const double z = FData[2];
  for (int i = 0; i < 3; ++i)
    FData[i] = r[i][0] * x + r[i][1] * y + r[i][2] * z;
  return *this;
}

void Vector3D::ExportPov(std::ostream &os) const {
  os << '<' << FData[0] << ',' << FData[1] << ',' << FData[2] << '>';
}

std::ostream &operator<<(std::ostream &os, const Vector3D &v) {
  v.ExportPov(os);
  return os;
}

} // namespace RVL
