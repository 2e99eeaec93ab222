/*
 * Draws the x and z extents of a plane as two lines from its origin and lets a handle at the end
 * of each change them. StartDrag saves the extent in one of the form's commands, and MoveDrag
 * works from that command alone. Handle 0 is x and handle 1 is z throughout, matching the Kind
 * that the command's Restore switches on.
 */
#include "RVLPlaneDialog.h"

#include "RVLPlaneDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLPlaneDialog::TRVLPlaneDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLPlaneDialog::~TRVLPlaneDialog() = default;

TRVLCustomDialogForm *TRVLPlaneDialog::CreateDialogForm() { return new TRVLPlaneDialogForm(this); }

PModel *TRVLPlaneDialog::CheckedShape() {
  // The cast gives null for a missing target as well as for one of another class, so both fail the
  // check.
  auto *MyPlane = dynamic_cast<PPlane *>(EditionTarget());
  RVL_CHECK_TEXT(MyPlane != nullptr, "MyPlane != NULL");
  return MyPlane;
}

int TRVLPlaneDialog::HandleCount() { return 2; }

std::string TRVLPlaneDialog::HandleCaption(int) { return std::string(); }

void TRVLPlaneDialog::DrawOutline(PModel &Shape, int) {
  auto &Plane = static_cast<PPlane &>(Shape);
  glBegin(GL_LINES);
  glVertex3f(0, 0, 0);
  glVertex3f(Plane.XExtents(), 0, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(0, 0, Plane.ZExtents());
  glEnd();
}

Vector3D TRVLPlaneDialog::HandlePosition(PModel &Shape, int Index, int) {
  auto &Plane = static_cast<PPlane &>(Shape);
  if (Index == 0)
    return Vector3D(Plane.XExtents(), 0, 0);
  return Vector3D(0, 0, Plane.ZExtents());
}

TRVLCustomUndoRedoManager::TRVLCommand *TRVLPlaneDialog::StartDrag(int Handle, int) {
  auto *Plane = static_cast<PPlane *>(CheckedShape());
  auto *New = new TRVLPlaneDialogForm::TRVLCommand(Plane);
  New->Kind = static_cast<std::uint8_t>(Handle);
  New->Extent = Handle == 0 ? Plane->XExtents() : Plane->ZExtents();
  return New;
}

void TRVLPlaneDialog::MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX, float,
                               float DZ) {
  auto &Plain = static_cast<TRVLPlaneDialogForm::TRVLCommand &>(ACommand);
  PPlane &Plane = *Plain.Plane;
  // Each move starts again from the saved extent, so DX and DZ count from the start of the drag
  // and moves don't add up. With a saved extent of 2, displacements of 0.5 and then 1.5 aim at 2.5
  // and 3.5, not 4, before snapping. Extent itself must stay unchanged here, as undo swaps it back
  // in.
  double V = Plain.Extent;
  switch (Plain.Kind) {
  case 0:
    SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, V, DX);
    Plane.SetXExtents(static_cast<float>(V));
    break;
  case 1:
    SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, V, DZ);
    Plane.SetZExtents(static_cast<float>(V));
    break;
  default:
    NotHere();
  }
  Plane.Interface().UnevaluateParentAndObservers();
  Reload();
  NotifyChange(&Plane, ChangeTypes(), true);
}

} // namespace RVL
