/*
 * Provides two draggable handles for a torus, both on its X axis: handle 0 for the major radius
 * and handle 1 for the minor one. A drag reuses the float command of the torus form, and the
 * handle index becomes the command's Kind, which selects the radius to change.
 */
#include "RVLTorusDialog.h"

#include "RVLTorusDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLTorusDialog::TRVLTorusDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLTorusDialog::~TRVLTorusDialog() = default;

TRVLCustomDialogForm *TRVLTorusDialog::CreateDialogForm() { return new TRVLTorusDialogForm(this); }

PModel *TRVLTorusDialog::CheckedShape() {
  auto *MyTorus = dynamic_cast<PTorus *>(EditionTarget());
  RVL_CHECK_TEXT(MyTorus != nullptr, "MyTorus != NULL");
  return MyTorus;
}

int TRVLTorusDialog::HandleCount() { return 2; }

std::string TRVLTorusDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "torus major radius control point";
  case 1:
    return "torus minor radius control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

// Draws a line from the center through both handle positions: radii 5 and 1 give points at x = 0,
// 5 and 6. The cast is unchecked, so Shape must be a PTorus, as CheckedShape ensures for its
// result.
void TRVLTorusDialog::DrawOutline(PModel &Shape, int Frame) {
  auto &Torus = static_cast<PTorus &>(Shape);
  const double R = Torus.MajorRadius().Value(Frame);
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(static_cast<float>(R), 0, 0);
  glVertex3f(static_cast<float>(R + Torus.MinorRadius().Value(Frame)), 0, 0);
  glEnd();
}

Vector3D TRVLTorusDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &Torus = static_cast<PTorus &>(Shape);
  const double R = Torus.MajorRadius().Value(Frame);
  return Vector3D(Index == 0 ? R : R + Torus.MinorRadius().Value(Frame), 0, 0);
}

bool TRVLTorusDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLTorusDialog::NewDragCommand(int Handle) {
  auto *New =
      new TRVLTorusDialogForm::TRVLFloatParameterCommand(dynamic_cast<PTorus *>(EditionTarget()));
  // Handle and Kind must use the same numbering, as Parameter() picks the radius from Kind.
  New->Kind = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLTorusDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLTorusDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

// Only DX counts, because both handles move along X. The minor handle sits at major plus minor
// radius, so with the major radius fixed, moving it by DX changes the minor radius by the same
// amount.
double TRVLTorusDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float,
                                     float) {
  if (static_cast<TRVLTorusDialogForm::TRVLFloatParameterCommand &>(ACommand).Kind > 1)
    NotHere();
  double V = Start;
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DX);
  return V;
}

} // namespace RVL
