/*
 * Draws the half section of a cylinder and turns handle drags into new radius or height values.
 * Subclasses supply the two parameters and the index of the one being dragged, which matches the
 * handle index used here.
 */
#include "RVLCylinderHandlesDialog.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

int TRVLCylinderHandlesDialog::HandleCount() { return 2; }

std::string TRVLCylinderHandlesDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "cylinder radius control point";
  case 1:
    return "cylinder height control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

// Radius 4 and height 10 give the points (0,0), (4,0), (4,5) and (0,5); the strip leaves the side
// on the axis undrawn.
void TRVLCylinderHandlesDialog::DrawOutline(PModel &Shape, int Frame) {
  const float R = static_cast<float>(CylinderRadius(Shape).Value(Frame));
  const float H = static_cast<float>(CylinderHeight(Shape).Value(Frame) / 2);
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(R, 0, 0);
  glVertex3f(R, H, 0);
  glVertex3f(0, H, 0);
  glEnd();
}

Vector3D TRVLCylinderHandlesDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  if (Index == 0)
    return Vector3D(CylinderRadius(Shape).Value(Frame), 0, 0);
  return Vector3D(0, CylinderHeight(Shape).Value(Frame) / 2, 0);
}

bool TRVLCylinderHandlesDialog::DragNeedsSelection() { return false; }

// Doubling DY keeps the handle level with the drag: height 10 puts it at 5, and moving it by 1
// takes height 12, whose half is 6.
double TRVLCylinderHandlesDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX,
                                               float DY, float) {
  double V = Start;
  switch (DragIndex(ACommand)) {
  case 0:
    SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DX);
    return V;
  case 1:
    // The height handle sits at half the height.
    SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, 2.0 * DY);
    return V;
  }
  NotHere();
}

} // namespace RVL
