#include "RVLSphericalBlobComponentDialog.h"

#include "RVLSphericalBlobComponentDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLSphericalBlobComponentDialog::TRVLSphericalBlobComponentDialog(QObject *Owner)
    : TRVLHandleDialog(Owner) {}

TRVLSphericalBlobComponentDialog::~TRVLSphericalBlobComponentDialog() = default;

TRVLCustomDialogForm *TRVLSphericalBlobComponentDialog::CreateDialogForm() {
  return new TRVLSphericalBlobComponentDialogForm(this);
}

PModel *TRVLSphericalBlobComponentDialog::CheckedShape() {
  auto *MySphericalBlobComponent = dynamic_cast<PSphericalBlobComponent *>(EditionTarget());
  RVL_CHECK_TEXT(MySphericalBlobComponent != nullptr, "MySphericalBlobComponent != NULL");
  return MySphericalBlobComponent;
}

int TRVLSphericalBlobComponentDialog::HandleCount() { return 1; }

std::string TRVLSphericalBlobComponentDialog::HandleCaption(int) { return std::string(); }

void TRVLSphericalBlobComponentDialog::DrawOutline(PModel &Shape, int Frame) {
  const float R =
      static_cast<float>(static_cast<PSphericalBlobComponent &>(Shape).Radius().Value(Frame));
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(R, 0, 0);
  glEnd();
}

Vector3D TRVLSphericalBlobComponentDialog::HandlePosition(PModel &Shape, int, int Frame) {
  return Vector3D(
      static_cast<float>(static_cast<PSphericalBlobComponent &>(Shape).Radius().Value(Frame)), 0,
      0);
}

bool TRVLSphericalBlobComponentDialog::DragNeedsSelection() { return true; }

TRVLHandleDialog::TFloatCommand *TRVLSphericalBlobComponentDialog::NewDragCommand(int) {
  auto *New = new TRVLSphericalBlobComponentDialogForm::TRVLFloatParameterCommand(
      dynamic_cast<PSphericalBlobComponent *>(EditionTarget()));
  New->Kind = 0;
  return New;
}

PFloatParameter &TRVLSphericalBlobComponentDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLSphericalBlobComponentDialogForm::TRVLFloatParameterCommand &>(ACommand)
      .Parameter();
}

double TRVLSphericalBlobComponentDialog::DraggedValue(TFloatCommand &ACommand, double Start,
                                                      float DX, float, float) {
  if (static_cast<TRVLSphericalBlobComponentDialogForm::TRVLFloatParameterCommand &>(ACommand)
          .Kind != 0)
    NotHere();
  double V = Start;
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DX);
  return V;
}

} // namespace RVL
