#include "RVLDiscDialog.h"

#include "RVLDiscDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

TRVLDiscDialog::TRVLDiscDialog(QObject *Owner) : TRVLHandleDialog(Owner) {}

TRVLDiscDialog::~TRVLDiscDialog() = default;

TRVLCustomDialogForm *TRVLDiscDialog::CreateDialogForm() { return new TRVLDiscDialogForm(this); }

PModel *TRVLDiscDialog::CheckedShape() {
  auto *MyDisc = dynamic_cast<PDisc *>(EditionTarget());
  RVL_CHECK_TEXT(MyDisc != nullptr, "MyDisc != NULL");
  return MyDisc;
}

int TRVLDiscDialog::HandleCount() { return 2; }

std::string TRVLDiscDialog::HandleCaption(int Index) {
  switch (Index) {
  case 0:
    return "disc radius control point";
  case 1:
    return "disc hole control point";
  }
  FailCheck("false", __FILE__, __LINE__);
}

void TRVLDiscDialog::DrawOutline(PModel &Shape, int Frame) {
  auto &Disc = static_cast<PDisc &>(Shape);
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glVertex3f(static_cast<float>(Disc.HoleRadius().Value(Frame)), 0, 0);
  glVertex3f(static_cast<float>(Disc.Radius().Value(Frame)), 0, 0);
  glEnd();
}

Vector3D TRVLDiscDialog::HandlePosition(PModel &Shape, int Index, int Frame) {
  auto &Disc = static_cast<PDisc &>(Shape);
  return Vector3D(Index == 0 ? Disc.Radius().Value(Frame) : Disc.HoleRadius().Value(Frame), 0, 0);
}

bool TRVLDiscDialog::DragNeedsSelection() { return false; }

TRVLHandleDialog::TFloatCommand *TRVLDiscDialog::NewDragCommand(int Handle) {
  auto *New =
      new TRVLDiscDialogForm::TRVLFloatParameterCommand(dynamic_cast<PDisc *>(EditionTarget()));
  New->ParameterIndex = static_cast<std::uint8_t>(Handle);
  return New;
}

PFloatParameter &TRVLDiscDialog::DragParameter(TFloatCommand &ACommand) {
  return static_cast<TRVLDiscDialogForm::TRVLFloatParameterCommand &>(ACommand).Parameter();
}

double TRVLDiscDialog::DraggedValue(TFloatCommand &ACommand, double Start, float DX, float, float) {
  auto &Float = static_cast<TRVLDiscDialogForm::TRVLFloatParameterCommand &>(ACommand);
  PDisc &Disc = *Float.EditedShape();
  double V = Start;
  SnapQuantize(TRVLCustomSnapper::stScalarControlPoint, V, DX);
  // The rim stays outside the hole by at least 0.000001.
  switch (Float.ParameterIndex) {
  case 0: {
    const double HoleRadius = Disc.HoleRadius().Value(Float.Frame);
    return V - HoleRadius >= 0.000001 ? V : HoleRadius + 0.000001;
  }
  case 1: {
    const double Radius = Disc.Radius().Value(Float.Frame);
    return Radius - V >= 0.000001 ? V : Radius - 0.000001;
  }
  }
  NotHere();
}

} // namespace RVL
