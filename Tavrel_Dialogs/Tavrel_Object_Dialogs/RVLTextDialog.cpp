/*
 * Gives a text one handle at (0, 0, depth), joined to the origin by a guide line, and turns a drag
 * along Z into a new extrusion depth. Drawing first checks the text's model status and shows
 * neither line nor handle unless the glyphs are built. Drags use the form's own command type with
 * Kind 0, the extrusion, so they address the same parameter as the form's Extrude field.
 */
#include "RVLTextDialog.h"

#include "RVLTextDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLTextDialog::TRVLTextDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLTextDialog::~TRVLTextDialog() = default;

TRVLCustomDialogForm *TRVLTextDialog::CreateDialogForm() { return new TRVLTextDialogForm(this); }

void TRVLTextDialog::DrawInnerObjectControls(int Frame) {
  auto *MyText = static_cast<PText *>(CheckedShape());
  // Without glyphs there is nothing to extrude: no guide, no handle, no handle selected.
  if (MyText->ModelStatus() != PText::msOk) {
    // Clears the index as well as skipping the drawing, so a handle picked earlier does not stay
    // selected while it is not shown.
    FInnerObjectIndex = -1;
    return;
  }
  TRVLHandleDialog::DrawInnerObjectControls(Frame);
}

PModel *TRVLTextDialog::CheckedShape() {
  auto *MyText = dynamic_cast<PText *>(EditionTarget());
  RVL_CHECK_TEXT(MyText != nullptr, "MyText != NULL");
  return MyText;
}

int TRVLTextDialog::HandleCount() { return 1; }

std::string TRVLTextDialog::HandleCaption(int) { return std::string(); }

void TRVLTextDialog::DrawOutline(PModel &Shape, int Frame) {
  const float Depth = static_cast<float>(static_cast<PText &>(Shape).Extrude().Value(Frame));
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(0, 0, Depth);
  glEnd();
}

Vector3D TRVLTextDialog::HandlePosition(PModel &Shape, int, int Frame) {
  // Goes through float as the guide line does, so the handle lies exactly on the line's end.
  return Vector3D(0, 0, static_cast<float>(static_cast<PText &>(Shape).Extrude().Value(Frame)));
}

bool TRVLTextDialog::DragNeedsSelection() { return true; }

TRVLHandleDialog::TFloatCommand *TRVLTextDialog::NewDragCommand(int) {
  auto *New =
      new TRVLTextDialogForm::TRVLFloatParameterCommand(dynamic_cast<PText *>(EditionTarget()));
  New->Kind = 0;
  return New;
}

PFloatParameter &TRVLTextDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLTextDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

double TRVLTextDialog::DraggedValue(TFloatCommand &ACommand, double Start, float, float, float DZ) {
  if (static_cast<TRVLTextDialogForm::TRVLFloatParameterCommand &>(ACommand).Kind != 0)
    NotHere();
  double V = Start;
  // The depth changes one for one with the Z offset, and X and Y are ignored: from a depth of 2, a
  // DZ of 0.5 asks the snapper for a change of 0.5.
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DZ);
  return V;
}

} // namespace RVL
