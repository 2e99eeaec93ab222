#include "Tavrel_Kernel/Tavrel_Objects/RVLViewVolume.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// The box is grown by this share of its largest side before the test: the drawn points are the
// box's surface rounded to single precision, and OpenGL transforms them in single precision.
constexpr double BoxMargin = 1e-3;

// The kinds whose Draw sends nothing but their tessellated surface, inside the bounding box they
// report, under the matrix PModel::Draw loads.
bool DrawsWithinItsBox(const PModel &Model) {
  switch (Model.Identifier()) {
  case idSphere:
  case idCylinder:
  case idTorus:
  case idCone:
  case idDisc:
  case idBox:
  case idSuperEllipsoid:
    return true;
  default:
    return false;
  }
}

// The box Model draws within, in its own space, and the matrix that places it relative to
// Relative at Frame; false for a kind that may draw beyond its box, or a box not yet known.
bool OwnBoxAndPlace(const PModel &Model, const PObject *Relative, int Frame, PBoundingBox &Own,
                    Matrix4D &Placed) {
  if (!DrawsWithinItsBox(Model))
    return false;
  Model.GetUntransformedBoundingBox(Own, Frame);
  if (!Own.Initialized())
    return false;
  Model.LoadModelViewMatrix(Relative, Placed, Frame);
  return true;
}

Matrix4D FromOpenGL(const GLdouble (&ColumnMajor)[16]) {
  Matrix4D M;
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 4; ++Column)
      M[Row][Column] = ColumnMajor[Column * 4 + Row];
  return M;
}

} // namespace

PViewVolume PViewVolume::Current() {
  GLdouble Projection[16];
  GLdouble ModelView[16];
  glGetDoublev(GL_PROJECTION_MATRIX, Projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, ModelView);
  return PViewVolume(FromOpenGL(Projection) * FromOpenGL(ModelView));
}

PViewVolume::PViewVolume(const Matrix4D &Clip) : FClip(Clip) {}

bool PViewVolume::Excludes(const PBoundingBox &Box) const {
  const Vector3D &Low = Box.Min();
  const Vector3D &High = Box.Max();
  const double Margin =
      BoxMargin * std::max({High[0] - Low[0], High[1] - Low[1], High[2] - Low[2], 0.0});
  // Bit i of Beyond: every corner so far lies beyond face i (x < -w, x > w, y < -w, ...). Every
  // point of the box is a blend of its corners, so corners all beyond one face put it all there.
  unsigned Beyond = 0x3F;
  for (int Corner = 0; Corner < 8 && Beyond != 0; ++Corner) {
    const Vector4D Point((Corner & 1) ? High[0] + Margin : Low[0] - Margin,
                         (Corner & 2) ? High[1] + Margin : Low[1] - Margin,
                         (Corner & 4) ? High[2] + Margin : Low[2] - Margin, 1.0);
    Vector4D Clipped;
    FClip.Multiply(Point, Clipped);
    const double W = Clipped[3];
    unsigned Faces = 0;
    for (int Axis = 0; Axis < 3; ++Axis) {
      if (Clipped[Axis] < -W)
        Faces |= 1u << (2 * Axis);
      if (Clipped[Axis] > W)
        Faces |= 1u << (2 * Axis + 1);
    }
    Beyond &= Faces;
  }
  return Beyond != 0;
}

bool PViewVolume::AddDrawnBox(const PModel &Model, const PObject *Relative, int Frame,
                              PBoundingBox &Box, PDrawnShape *Shape) {
  PBoundingBox Own;
  Matrix4D Placed;
  if (!OwnBoxAndPlace(Model, Relative, Frame, Own, Placed))
    return false;
  if (Shape != nullptr) {
    Shape->Kind = Model.Identifier();
    Shape->Own = Own;
    Shape->Placed = Placed;
  }
  Own.Transform(Placed);
  Box += Own;
  return true;
}

bool PViewVolume::DrawnAlike(const PDrawnShape &A, const PDrawnShape &B) {
  // A box's lengths and a sphere's radius are all their drawing takes beside the place; another
  // kind's box leaves its shape open (a cylinder's axis, a torus's radii).
  if (A.Kind != B.Kind || (A.Kind != idBox && A.Kind != idSphere))
    return false;
  if (A.Own.Min() != B.Own.Min() || A.Own.Max() != B.Own.Max())
    return false;
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 4; ++Column)
      if (A.Placed[Row][Column] != B.Placed[Row][Column])
        return false;
  return true;
}

bool PViewVolume::ReachesNearPlane(const PBoundingBox &Box) const {
  const Vector3D &Low = Box.Min();
  const Vector3D &High = Box.Max();
  for (int Corner = 0; Corner < 8; ++Corner) {
    const Vector4D Point((Corner & 1) ? High[0] : Low[0], (Corner & 2) ? High[1] : Low[1],
                         (Corner & 4) ? High[2] : Low[2], 1.0);
    Vector4D Clipped;
    FClip.Multiply(Point, Clipped);
    if (Clipped[3] <= 0 || Clipped[2] < -Clipped[3])
      return true;
  }
  return false;
}

bool PViewVolume::Excludes(const PModel &Model, const PObject *Relative, int Frame) const {
  PBoundingBox Box;
  Matrix4D Placed;
  return OwnBoxAndPlace(Model, Relative, Frame, Box, Placed) &&
         PViewVolume(FClip * Placed).Excludes(Box);
}

} // namespace RVL
