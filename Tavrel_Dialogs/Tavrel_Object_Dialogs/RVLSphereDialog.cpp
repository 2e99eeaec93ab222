/*
 * Gives the sphere a single handle, at the end of a line from the origin along x, which is dragged
 * to change the radius. The base class drives the drag: NewDragCommand makes the command,
 * DragParameter gives the parameter it changes and DraggedValue turns the mouse offset into a new
 * radius.
 */
#include "RVLSphereDialog.h"

#include "RVLSphereDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLSphereDialog::TRVLSphereDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLSphereDialog::~TRVLSphereDialog() = default;

TRVLCustomDialogForm *TRVLSphereDialog::CreateDialogForm() {
  return new TRVLSphereDialogForm(this);
}

PModel *TRVLSphereDialog::CheckedShape() {
  auto *MySphere = dynamic_cast<PSphere *>(EditionTarget());
  RVL_CHECK_TEXT(MySphere != nullptr, "MySphere != NULL");
  return MySphere;
}

int TRVLSphereDialog::HandleCount() { return 1; }

std::string TRVLSphereDialog::HandleCaption(int) { return std::string(); }

void TRVLSphereDialog::DrawOutline(PModel &Shape, int Frame) {
  // The static_cast checks nothing, so Shape must be a PSphere; the line ends where HandlePosition
  // puts the handle.
  const float R = static_cast<float>(static_cast<PSphere &>(Shape).Radius().Value(Frame));
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(R, 0, 0);
  glEnd();
}

Vector3D TRVLSphereDialog::HandlePosition(PModel &Shape, int, int Frame) {
  return Vector3D(static_cast<float>(static_cast<PSphere &>(Shape).Radius().Value(Frame)), 0, 0);
}

bool TRVLSphereDialog::DragNeedsSelection() { return true; }

TRVLHandleDialog::TFloatCommand *TRVLSphereDialog::NewDragCommand(int) {
  auto *New =
      new TRVLSphereDialogForm::TRVLFloatParameterCommand(dynamic_cast<PSphere *>(EditionTarget()));
  // DraggedValue accepts no kind but 0.
  New->Kind = 0;
  return New;
}

PFloatParameter &TRVLSphereDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLSphereDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

double TRVLSphereDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float,
                                      float) {
  if (static_cast<TRVLSphereDialogForm::TRVLFloatParameterCommand &>(ACommand).Kind != 0)
    NotHere();
  // The handle lies on the x axis, so DX alone counts. Each call begins at Start: with 2 and an
  // offset of 0.5 the value heads for 2.5 before snapping.
  double V = Start;
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DX);
  return V;
}

} // namespace RVL
