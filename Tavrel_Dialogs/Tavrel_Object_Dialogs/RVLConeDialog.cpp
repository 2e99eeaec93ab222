/*
 * Lets the user shape a cone by three handles in the view, each tied to one float parameter.
 * HandlePosition places the handles on corners of the profile that DrawOutline draws. A drag gets
 * its command from NewDragCommand, which turns the handle index into a parameter index, and
 * DraggedValue then reads that index to choose the axis of the movement.
 */
#include "RVLConeDialog.h"

#include "RVLConeDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

namespace {

// The parameter of each handle, in handle order: top radius, height, base radius.
const std::uint8_t ConeHandleParameters[3] = {0, 2, 1};

} // namespace

TRVLConeDialog::TRVLConeDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLConeDialog::~TRVLConeDialog() = default;

TRVLCustomDialogForm *TRVLConeDialog::CreateDialogForm() { return new TRVLConeDialogForm(this); }

// The cast gives null for an empty target as well as for another kind of object, so the check
// covers both.
PModel *TRVLConeDialog::CheckedShape() {
  auto *MyCone = dynamic_cast<PCone *>(EditionTarget());
  RVL_CHECK_TEXT(MyCone != nullptr, "MyCone != NULL");
  return MyCone;
}

int TRVLConeDialog::HandleCount() { return 3; }

std::string TRVLConeDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "cone top radius control point";
  case 1:
    return "cone height control point";
  case 2:
    return "cone base radius control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

// Draws half of the profile in the plane Z = 0, centred on the origin. Height 4, top radius 1 and
// base radius 2 give the points (0, 2), (1, 2), (2, -2), (0, -2). Shape must be a cone, as the
// cast is unchecked.
void TRVLConeDialog::DrawOutline(PModel &Shape, int Frame) {
  auto &Cone = static_cast<PCone &>(Shape);
  const float H = static_cast<float>(Cone.Height().Value(Frame) / 2);
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, H, 0);
  glVertex3f(static_cast<float>(Cone.TopRadius().Value(Frame)), H, 0);
  glVertex3f(static_cast<float>(Cone.BaseRadius().Value(Frame)), -H, 0);
  glVertex3f(0, -H, 0);
  glEnd();
}

Vector3D TRVLConeDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &Cone = static_cast<PCone &>(Shape);
  const double H = Cone.Height().Value(Frame) / 2;
  switch (Index) {
  case 0:
    return Vector3D(Cone.TopRadius().Value(Frame), H, 0);
  case 1:
    return Vector3D(0, H, 0);
  default:
    return Vector3D(Cone.BaseRadius().Value(Frame), -H, 0);
  }
}

bool TRVLConeDialog::DragNeedsSelection() { return false; }

// Handle must be 0 to 2, as it indexes the table directly. Handle 1, the height, gives
// ParameterIndex 2.
TRVLHandleDialog::TFloatCommand *TRVLConeDialog::NewDragCommand(int Handle) {
  auto *New =
      new TRVLConeDialogForm::TRVLFloatParameterCommand(dynamic_cast<PCone *>(EditionTarget()));
  New->ParameterIndex = ConeHandleParameters[Handle];
  return New;
}

PFloatParameter &TRVLConeDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLConeDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

// Switches on the parameter index, not the handle index. Radii follow DX alone. For the height, a
// cone of height 4 has its handle at 2; pulling it up by 0.5 must give height 5, hence twice DY,
// before any snapping.
double TRVLConeDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY,
                                    float) {
  double V = Start;
  switch (static_cast<TRVLConeDialogForm::TRVLFloatParameterCommand &>(ACommand).ParameterIndex) {
  case 0:
  case 1:
    SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DX);
    return V;
  case 2:
    // The height handle sits at half the height.
    SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, 2.0 * DY);
    return V;
  }
  NotHere();
}

} // namespace RVL
