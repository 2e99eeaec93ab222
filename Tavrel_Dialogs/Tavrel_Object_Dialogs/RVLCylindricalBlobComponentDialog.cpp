#include "RVLCylindricalBlobComponentDialog.h"

#include "RVLCylindricalBlobComponentDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLCylindricalBlobComponentDialog::TRVLCylindricalBlobComponentDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLCylindricalBlobComponentDialog::~TRVLCylindricalBlobComponentDialog() = default;

TRVLCustomDialogForm *TRVLCylindricalBlobComponentDialog::CreateDialogForm() {
  return new TRVLCylindricalBlobComponentDialogForm(this);
}

PModel *TRVLCylindricalBlobComponentDialog::CheckedShape() {
  auto *MyCylindricalBlobComponent = dynamic_cast<PCylindricalBlobComponent *>(EditionTarget());
  RVL_CHECK_TEXT(MyCylindricalBlobComponent != nullptr, "MyCylindricalBlobComponent != NULL");
  return MyCylindricalBlobComponent;
}

int TRVLCylindricalBlobComponentDialog::HandleCount() { return 2; }

std::string TRVLCylindricalBlobComponentDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "cylinder radius control point";
  case 1:
    return "cylinder height control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

void TRVLCylindricalBlobComponentDialog::DrawOutline(PModel &Shape, int Frame) {
  auto &CylindricalBlobComponent = static_cast<PCylindricalBlobComponent &>(Shape);
  const float R = static_cast<float>(CylindricalBlobComponent.Radius().Value(Frame));
  const float H = static_cast<float>(CylindricalBlobComponent.Height().Value(Frame) / 2);
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(R, 0, 0);
  glVertex3f(R, H, 0);
  glVertex3f(0, H, 0);
  glEnd();
}

Vector3D TRVLCylindricalBlobComponentDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &CylindricalBlobComponent = static_cast<PCylindricalBlobComponent &>(Shape);
  if (Index == 0)
    return Vector3D(CylindricalBlobComponent.Radius().Value(Frame), 0, 0);
  return Vector3D(0, CylindricalBlobComponent.Height().Value(Frame) / 2, 0);
}

bool TRVLCylindricalBlobComponentDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLCylindricalBlobComponentDialog::NewDragCommand(int Handle) {
  auto *New = new TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PCylindricalBlobComponent *>(EditionTarget()));
  New->ParameterIndex = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLCylindricalBlobComponentDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

double TRVLCylindricalBlobComponentDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY,
                                   float) {
  double V = Start;
  switch (static_cast<TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand &>(ACommand).ParameterIndex) {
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
