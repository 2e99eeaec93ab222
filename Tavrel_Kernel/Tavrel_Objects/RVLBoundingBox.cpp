/*
 * Keeps an axis-aligned box as two corners plus a flag for whether they hold anything yet. Adding
 * a point or another box consults that flag, so the origin corners of a new box stay out of the
 * result, while the geometric queries read the corners alone. Growing, intersecting and
 * transforming all work through the component-wise Min and Max.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"

#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <GL/gl.h>

#include <algorithm>

namespace RVL {

PBoundingBox::PBoundingBox() : FMin(0, 0, 0), FMax(0, 0, 0), FInitialized(0.0f) {}

PBoundingBox::PBoundingBox(const PBoundingBox &rhs) = default;

PBoundingBox::~PBoundingBox() = default;

PBoundingBox &PBoundingBox::operator=(const PBoundingBox &rhs) = default;

Vector3D PBoundingBox::Extents() const { return FMax - FMin; }

Vector3D PBoundingBox::Center() const { return (FMax + FMin) * 0.5; }

void PBoundingBox::SetInitialized(bool Value) { FInitialized = Value ? 1.0f : 0.0f; }

void PBoundingBox::SetBounds(const Vector3D &A, const Vector3D &B) {
  FMin = Min(A, B);
  FMax = Max(A, B);
  FInitialized = 1.0f;
}

Vector3D PBoundingBox::Min(const Vector3D &A, const Vector3D &B) const {
  return Vector3D(std::min(A[0], B[0]), std::min(A[1], B[1]), std::min(A[2], B[2]));
}

Vector3D PBoundingBox::Max(const Vector3D &A, const Vector3D &B) const {
  return Vector3D(std::max(A[0], B[0]), std::max(A[1], B[1]), std::max(A[2], B[2]));
}

PBoundingBox &PBoundingBox::operator+=(const Vector3D &Point) {
  if (Initialized()) {
    FMax = Max(FMax, Point);
    FMin = Min(FMin, Point);
  } else {
    FMin = Point;
    FMax = Point;
    FInitialized = 1.0f;
  }
  return *this;
}

PBoundingBox &PBoundingBox::operator+=(const std::vector<Vector3D> &Points) {
  for (const Vector3D &Point : Points) {
    FMax = Max(FMax, Point);
    FMin = Min(FMin, Point);
  }
  return *this;
}

// Testing rhs first means that adding an empty box never changes this one, whatever corners rhs
// still carries.
PBoundingBox &PBoundingBox::operator+=(const PBoundingBox &rhs) {
  if (!rhs.Initialized())
    return *this;
  if (Initialized()) {
    FMax = Max(FMax, rhs.FMax);
    FMin = Min(FMin, rhs.FMin);
  } else {
    *this = rhs;
    FInitialized = 1.0f;
  }
  return *this;
}

PBoundingBox &PBoundingBox::operator*=(const PBoundingBox &rhs) {
  FInitialized = rhs.FInitialized;
  // The intersection runs from the larger minimum to the smaller maximum, so boxes that are apart
  // give crossed corners: 0 to 1 against 3 to 5 on one axis yields minimum 3 and maximum 1.
  FMax = Min(FMax, rhs.FMax);
  FMin = Max(FMin, rhs.FMin);
  for (int Axis = 0; Axis < 3; ++Axis)
    if (FMin[Axis] >= FMax[Axis]) {
      // One crossed or flat axis collapses all three. The centre is taken before either corner is
      // overwritten; for minimum 3 and maximum 1 it is 2 on that axis.
      const Vector3D Centre = Center();
      FMin = Centre;
      FMax = Centre;
      break;
    }
  return *this;
}

bool PBoundingBox::Inside(const Vector3D &Point) const {
  for (int Axis = 0; Axis < 3; ++Axis)
    if (Point[Axis] < FMin[Axis] || Point[Axis] > FMax[Axis])
      return false;
  return true;
}

bool PBoundingBox::Intersects(const PBoundingBox &rhs) const {
  for (int Axis = 0; Axis < 3; ++Axis)
    if (FMin[Axis] > rhs.FMax[Axis] || FMax[Axis] < rhs.FMin[Axis])
      return false;
  return true;
}

// The result encloses the transformed corners, not the rotated shape itself: a cube from -1 to 1
// turned 45 degrees about z reaches about 1.414 in x and y. Repeated rotations can therefore keep
// enlarging the box.
void PBoundingBox::Transform(const Matrix4D &M) {
  const Vector3D D = Extents();
  Vector3D NewMin;
  Vector3D NewMax;
  bool First = true;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        Vector4D P = M * Vector4D(FMin[0] + i * D[0], FMin[1] + j * D[1], FMin[2] + k * D[2], 1.0);
        const Vector3D Corner(P[0] / P[3], P[1] / P[3], P[2] / P[3]);
        // The first corner seeds both results, so the origin is not counted by accident. FMin
        // stays untouched until the loops end, because each corner is computed from it.
        if (First) {
          NewMin = Corner;
          NewMax = Corner;
          First = false;
        } else {
          NewMin = Min(NewMin, Corner);
          NewMax = Max(NewMax, Corner);
        }
      }
  FMin = NewMin;
  FMax = NewMax;
}

void PBoundingBox::Draw() const {
  if (!Initialized())
    return;
  const float lx = static_cast<float>(FMin[0]), ly = static_cast<float>(FMin[1]),
              lz = static_cast<float>(FMin[2]);
  const float hx = static_cast<float>(FMax[0]), hy = static_cast<float>(FMax[1]),
              hz = static_cast<float>(FMax[2]);
  glBegin(GL_QUADS);
  // z = hi
  glVertex3f(lx, ly, hz);
  glVertex3f(hx, ly, hz);
  glVertex3f(hx, hy, hz);
  glVertex3f(lx, hy, hz);
  // z = lo
  glVertex3f(lx, ly, lz);
  glVertex3f(lx, hy, lz);
  glVertex3f(hx, hy, lz);
  glVertex3f(hx, ly, lz);
  // y = hi
  glVertex3f(lx, hy, lz);
  glVertex3f(lx, hy, hz);
  glVertex3f(hx, hy, hz);
  glVertex3f(hx, hy, lz);
  // y = lo
  glVertex3f(lx, ly, lz);
  glVertex3f(hx, ly, lz);
  glVertex3f(hx, ly, hz);
  glVertex3f(lx, ly, hz);
  // x = hi
  glVertex3f(hx, ly, lz);
  glVertex3f(hx, hy, lz);
  glVertex3f(hx, hy, hz);
  glVertex3f(hx, ly, hz);
  // x = lo
  glVertex3f(lx, ly, lz);
  glVertex3f(lx, ly, hz);
  glVertex3f(lx, hy, hz);
  glVertex3f(lx, hy, lz);
  glEnd();
}

} // namespace RVL
