/*
 * Gives a box three handles in the views, one for each axis, and converts dragging them into new
 * lengths. The handle index is also the ParameterIndex of the drag command, so captions,
 * positions, parameters and pointer offsets must all keep the order x, y, z. NewDragCommand stores
 * that index, and DragParameter and DraggedValue read it back from the command during the drag.
 */
#include "RVLBoxDialog.h"

#include "RVLBoxDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLBoxDialog::TRVLBoxDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLBoxDialog::~TRVLBoxDialog() = default;

TRVLCustomDialogForm *TRVLBoxDialog::CreateDialogForm() { return new TRVLBoxDialogForm(this); }

PModel *TRVLBoxDialog::CheckedShape() {
  // The cast gives null both for no target and for a target that is not a box, so one check covers
  // the two cases.
  auto *MyBox = dynamic_cast<PBox *>(EditionTarget());
  RVL_CHECK_TEXT(MyBox != nullptr, "MyBox != NULL");
  return MyBox;
}

int TRVLBoxDialog::HandleCount() { return 3; }

std::string TRVLBoxDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "box x length control point";
  case 1:
    return "box y length control point";
  case 2:
    return "box z length control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

void TRVLBoxDialog::DrawOutline(PModel &Shape, int Frame) {
  glBegin(GL_LINES);
  // Each pass emits two vertices, which GL_LINES joins into a segment from the origin to one
  // handle.
  for (int I = 0; I < 3; ++I) {
    const Vector3D P = HandlePosition(Shape, I, Frame);
    glVertex3f(0, 0, 0);
    glVertex3f(static_cast<float>(P[0]), static_cast<float>(P[1]), static_cast<float>(P[2]));
  }
  glEnd();
}

Vector3D TRVLBoxDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &Box = static_cast<PBox &>(Shape);
  switch (Index) {
  case 0:
    // A length of 4 puts the handle at x = 2.
    return Vector3D(Box.LengthX().Value(Frame) / 2, 0, 0);
  case 1:
    return Vector3D(0, Box.LengthY().Value(Frame) / 2, 0);
  default:
    return Vector3D(0, 0, Box.LengthZ().Value(Frame) / 2);
  }
}

bool TRVLBoxDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLBoxDialog::NewDragCommand(int Handle) {
  auto *New =
      new TRVLBoxDialogForm::TRVLFloatParameterCommand(dynamic_cast<PBox *>(EditionTarget()));
  New->ParameterIndex = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLBoxDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLBoxDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

double TRVLBoxDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY,
                                   float DZ) {
  // A handle sits at half a length: the length moves by twice the pointer's displacement.
  const float Offsets[3] = {DX, DY, DZ};
  const int Index =
      static_cast<TRVLBoxDialogForm::TRVLFloatParameterCommand &>(ACommand).ParameterIndex;
  if (Index > 2)
    NotHere();
  double V = Start;
  // Moving the x handle by 0.5 passes an offset of 1.0, which keeps the handle under the pointer
  // before snapping.
  SnapQuantize(TRVLCustomSnapper::stSingleVectorControlPoint, V, 2.0 * Offsets[Index]);
  return V;
}

} // namespace RVL
