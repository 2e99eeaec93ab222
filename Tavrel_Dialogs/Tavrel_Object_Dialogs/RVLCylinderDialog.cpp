#include "RVLCylinderDialog.h"

#include "RVLCylinderDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLCylinderDialog::TRVLCylinderDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLCylinderDialog::~TRVLCylinderDialog() = default;

TRVLCustomDialogForm *TRVLCylinderDialog::CreateDialogForm() {
  return new TRVLCylinderDialogForm(this);
}

PModel *TRVLCylinderDialog::CheckedShape() {
  auto *MyCylinder = dynamic_cast<PCylinder *>(EditionTarget());
  RVL_CHECK_TEXT(MyCylinder != nullptr, "MyCylinder != NULL");
  return MyCylinder;
}

int TRVLCylinderDialog::HandleCount() { return 2; }

std::string TRVLCylinderDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "cylinder radius control point";
  case 1:
    return "cylinder height control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

void TRVLCylinderDialog::DrawOutline(PModel &Shape, int Frame) {
  auto &Cylinder = static_cast<PCylinder &>(Shape);
  const float R = static_cast<float>(Cylinder.Radius().Value(Frame));
  const float H = static_cast<float>(Cylinder.Height().Value(Frame) / 2);
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(R, 0, 0);
  glVertex3f(R, H, 0);
  glVertex3f(0, H, 0);
  glEnd();
}

Vector3D TRVLCylinderDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &Cylinder = static_cast<PCylinder &>(Shape);
  if (Index == 0)
    return Vector3D(Cylinder.Radius().Value(Frame), 0, 0);
  return Vector3D(0, Cylinder.Height().Value(Frame) / 2, 0);
}

bool TRVLCylinderDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLCylinderDialog::NewDragCommand(int Handle) {
  auto *New = new TRVLCylinderDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PCylinder *>(EditionTarget()));
  New->ParameterIndex = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLCylinderDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLCylinderDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

double TRVLCylinderDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY,
                                   float) {
  double V = Start;
  switch (static_cast<TRVLCylinderDialogForm::TRVLFloatParameterCommand &>(ACommand).ParameterIndex) {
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
