/*
 * Draws the profile of a revolution solid, builds the undo command for an inserted point and
 * limits how far points can be dragged. A mouse edit of selected points first passes through
 * LimitDrag, which works from the start positions recorded in Command, and then goes on to the
 * point list base class with the reduced displacement. Command must therefore exist before such a
 * drag arrives.
 */
#include "RVLRevolutionSolidDialog.h"

#include "RVLRevolutionSolidDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

namespace RVL {

namespace {

// Heights of a surface of revolution stay this far apart.
constexpr double RevolutionSolidHeightGap = 0.001;

} // namespace

void TRVLRevolutionSolidPointTraits::DrawOutline(PRevolutionSolid &Solid, int) {
  glBegin(GL_LINE_STRIP);
  for (int I = 0; I < Solid.Count(); ++I) {
    const PRevolutionSolid::PXYPoint P = Solid.Point(I);
    glVertex3f(static_cast<float>(P.X()), static_cast<float>(P.Y()), 0.0f);
  }
  glEnd();
}

TRVLCustomObjectDialogForm::TRVLCommand *
TRVLRevolutionSolidPointTraits::NewInsertionCommand(PRevolutionSolid *Solid, int Index,
                                                    const TPoint &P) {
  auto *Command = new TRVLRevolutionSolidDialogForm::TRVLCommand(Solid);
  // The command describes the undo, not the insertion: its first Restore removes the point at
  // Index and turns the command into an insertion for redo.
  Command->Kind = TRVLRevolutionSolidDialogForm::pfkRemovePoint;
  Command->Index = Index;
  Command->X = P.X();
  Command->Y = P.Y();
  return Command;
}

TRVLRevolutionSolidDialog::TRVLRevolutionSolidDialog(QObject *Owner) : TRVLPointListDialog(Owner) {}

TRVLRevolutionSolidDialog::~TRVLRevolutionSolidDialog() = default;

TRVLCustomDialogForm *TRVLRevolutionSolidDialog::CreateDialogForm() {
  return new TRVLRevolutionSolidDialogForm(this);
}

int TRVLRevolutionSolidDialog::GetInnerObjectImageIndex(int) {
  return PointListControlPointGlyph(ImageList.data(), FControlPointImageIndex);
}

void TRVLRevolutionSolidDialog::LimitDrag(float &DX, float &DY) {
  PRevolutionSolid *Solid = CheckedShape();
  const int N = Solid->Count();
  const bool Sor = Solid->Identifier() == idSor;
  double X = DX, Y = DY;
  // Each record can only shrink the displacement further, and one result serves the whole group,
  // which keeps its shape. For points starting at x = 2 and x = 5 with DX = -3, the first reduces
  // the shift to -2, and the second then lands on 3.
  for (const auto &Record : Command->Points) {
    Check(Record.Index >= 0, "(*It).Index >= 0");
    Check(Record.Index < N, "(*It).Index < MyRevolutionSolid->Count()");
    const double X0 = Record.Position.X(), Y0 = Record.Position.Y();
    if (X0 + X < 0.0)
      X = -X0;
    // Other solids than idSor have no height limit, so their Y displacement passes unchanged.
    if (!Sor)
      continue;
    // Only the neighbour in the direction of movement matters, and an end point has none on its
    // outer side. With Y0 = 1, a previous height of 0.5 and Y = -0.8, the point would reach 0.2,
    // below 0.501, so Y becomes -0.499.
    if (Y < 0.0 && Record.Index > 0) {
      const double Previous = Solid->Point(Record.Index - 1).Y();
      if (Y0 + Y < Previous + RevolutionSolidHeightGap)
        Y = Previous + RevolutionSolidHeightGap - Y0;
    } else if (Y > 0.0 && Record.Index < N - 1) {
      const double Next = Solid->Point(Record.Index + 1).Y();
      if (Y0 + Y > Next - RevolutionSolidHeightGap)
        Y = Next - RevolutionSolidHeightGap - Y0;
    }
  }
  DX = static_cast<float>(X);
  DY = static_cast<float>(Y);
}

void TRVLRevolutionSolidDialog::DoOnMouseEdition(float DX, float DY, float DZ, int Frame) {
  // Without selected points there are no records to limit against, and the displacement reaches
  // the base class as it came.
  if (!FInnerObjectIndices.empty()) {
    Check(Command != nullptr, "Command != NULL");
    LimitDrag(DX, DY);
  }
  TRVLPointListDialog::DoOnMouseEdition(DX, DY, DZ, Frame);
}

} // namespace RVL
