#include "RVLSphereSweepDialog.h"

#include "RVLSphereSweepDialogForm.h"

namespace RVL {

void TRVLSphereSweepPointTraits::DrawOutline(PSphereSweep &Sweep, int) {
  glBegin(GL_LINE_STRIP);
  for (int I = 0; I < Sweep.Count(); ++I) {
    const PSphereSweep::PControlSphere S = Sweep.Sphere(I);
    glVertex3f(S.X(), S.Y(), S.Z());
  }
  glEnd();
}

TRVLCustomObjectDialogForm::TRVLCommand *
TRVLSphereSweepPointTraits::NewInsertionCommand(PSphereSweep *Sweep, int Index, const TPoint &P) {
  auto *Command = new TRVLSphereSweepDialogForm::TRVLCommand(Sweep);
  Command->Kind = TRVLSphereSweepDialogForm::sfkRemoveSphere;
  Command->Index = Index;
  Command->X = P.X();
  Command->Y = P.Y();
  Command->Z = P.Z();
  Command->Radius = P.Radius();
  return Command;
}

TRVLSphereSweepDialog::TRVLSphereSweepDialog(QObject *Owner) : TRVLPointListDialog(Owner) {}

TRVLSphereSweepDialog::~TRVLSphereSweepDialog() = default;

TRVLCustomDialogForm *TRVLSphereSweepDialog::CreateDialogForm() {
  return new TRVLSphereSweepDialogForm(this);
}

int TRVLSphereSweepDialog::GetInnerObjectImageIndex(int) {
  return PointListControlPointGlyph(ImageList.data(), FControlPointImageIndex);
}

void TRVLSphereSweepDialog::DeleteSelectedSpheres() { DeleteSelectedPoints(); }

} // namespace RVL
