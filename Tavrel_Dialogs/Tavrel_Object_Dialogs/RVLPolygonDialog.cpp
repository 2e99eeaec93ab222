/*
 * Draws the polygon's outline, builds the undo command for a vertex inserted in a view, and
 * creates the form that lists the vertices.
 */
#include "RVLPolygonDialog.h"

#include "RVLPolygonDialogForm.h"

namespace RVL {

void TRVLPolygonPointTraits::DrawOutline(PPolygon &Polygon, int) {
  glBegin(GL_LINE_STRIP);
  for (int I = 0; I < Polygon.Count(); ++I)
    glVertex3dv(&Polygon.Point(I)[0]);
  // Repeating the first vertex closes the strip; two vertices already form their single edge.
  if (Polygon.Count() > 2)
    glVertex3dv(&Polygon.Point(0)[0]);
  glEnd();
}

TRVLCustomObjectDialogForm::TRVLCommand *
TRVLPolygonPointTraits::NewInsertionCommand(PPolygon *Polygon, int Index, const TPoint &P) {
  auto *Command = new TRVLPolygonDialogForm::TRVLCommand(Polygon);
  // Kind names what the next Restore does: the vertex is already in, so undo removes it.
  Command->Kind = TRVLPolygonDialogForm::pfkRemovePoint;
  Command->Index = Index;
  Command->Point = P;
  return Command;
}

TRVLPolygonDialog::TRVLPolygonDialog(QObject *Owner) : TRVLPointListDialog(Owner) {}

TRVLPolygonDialog::~TRVLPolygonDialog() = default;

TRVLCustomDialogForm *TRVLPolygonDialog::CreateDialogForm() {
  return new TRVLPolygonDialogForm(this);
}

} // namespace RVL
