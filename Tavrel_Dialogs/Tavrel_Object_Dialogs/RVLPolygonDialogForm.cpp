/*
 * Lists a polygon's vertices in a table and lets their x and z be typed, each accepted value
 * becoming one undoable command. The table pulls its text, colours and edit permission from this
 * form by row and column, so the form keeps no copy of the points. Restore changes the polygon
 * directly, then has the dialog drop selected indices that no longer fit and reload the table.
 */
#include "RVLPolygonDialogForm.h"

#include "RVLPolygonDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

namespace RVL {

TRVLPolygonDialogForm::TRVLCommand::TRVLCommand(PPolygon *APolygon)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*APolygon)), Polygon(APolygon) {}

TRVLPolygonDialogForm::TRVLCommand::~TRVLCommand() = default;

// Each call does the pending step and prepares the opposite one. For a vertex inserted as index 3
// of 4, the first call saves and removes it, leaving 3 and pfkInsertPoint; the next puts it back
// at 3 and returns to pfkRemovePoint.
void TRVLPolygonDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Polygon != nullptr, "Polygon != NULL");
  switch (Kind) {
  case pfkPoint: {
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < Polygon->Count(), "Index < Polygon->Count()");
    // Swaps the stored and the current vertex: with x typed from 1 to 5, Point holds 1, and after
    // undo it holds 5 for the redo.
    const Vector3D Current = Polygon->Point(Index);
    Polygon->SetPoint(Index, Point);
    Point = Current;
    break;
  }
  case pfkRemovePoint:
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < Polygon->Count(), "Index < Polygon->Count()");
    // Saved before the removal, as the later insertion takes its coordinates from here.
    Point = Polygon->Point(Index);
    Polygon->RemovePoint(Index);
    Kind = pfkInsertPoint;
    break;
  case pfkInsertPoint:
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    // Index may equal the count here, which appends the vertex at the end.
    RVL_CHECK_TEXT(Index <= Polygon->Count(), "Index <= Polygon->Count()");
    Polygon->InsertPoint(Index, Point);
    Kind = pfkRemovePoint;
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  Polygon->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Polygon, ChangeTypes(), true);
  if (Dialog->EditionTarget() == Polygon) {
    // Removing a vertex can leave selected indices past the end, so they are dropped before the
    // reload repaints the rows.
    if (auto *Points = dynamic_cast<TRVLPolygonDialog *>(Dialog))
      Points->DropStaleSelection();
    Dialog->Reload();
  }
}

TRVLPolygonDialogForm::TRVLPolygonDialogForm(TRVLPolygonDialog *SplineBasedDialog)
    : TRVLCustomObjectDialogForm(SplineBasedDialog), FPolygonDialog(SplineBasedDialog) {
  RVL_CHECK_TEXT(SplineBasedDialog != nullptr, "SplineBasedDialog != NULL");
  resize(232, 273);
  Label1 = NewShapeFormLabel(this, "Label1", "Points:", 8, 8, 81);
  VirtualStringTree_Points = new TRVLPointTableView(*this, {"point", "x", "z"}, {78, 75, 75}, this);
  VirtualStringTree_Points->setObjectName(QStringLiteral("VirtualStringTree_Points"));
  VirtualStringTree_Points->setGeometry(8, 24, 216, 241);
  VirtualStringTree_Points->OnResize = [this](QObject *Sender) {
    VirtualStringTree_PointsResize(Sender);
  };
}

TRVLPolygonDialogForm::~TRVLPolygonDialogForm() = default;

// LoadPoints also runs its check here, so a null FPolygon fails before the table is touched.
void TRVLPolygonDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this form polygons only; anything else fails the load's check.
  FPolygon = dynamic_cast<PPolygon *>(Target);
  LoadPoints();
}

void TRVLPolygonDialogForm::Reload() {
  RVL_CHECK_TEXT(FPolygon != nullptr, "FPolygon!=NULL");
  LoadPoints();
}

void TRVLPolygonDialogForm::LoadPoints() {
  RVL_CHECK_TEXT(FPolygon != nullptr, "FPolygon!=NULL");
  // While this is set, VirtualStringTree_PointsNewText ignores changes, so filling the rows cannot
  // be taken for typing.
  FUpdating = true;
  // The selection belongs to the dialog's own target and is pruned only when that is the polygon
  // shown here.
  if (FPolygonDialog->EditionTarget() == FPolygon)
    FPolygonDialog->DropStaleSelection();
  VirtualStringTree_Points->LoadRows(FPolygon->Count());
  FUpdating = false;
}

void TRVLPolygonDialogForm::VirtualStringTree_PointsResize(QObject *) {
  VirtualStringTree_Points->ShareCoordinateColumns();
}

QString TRVLPolygonDialogForm::VirtualStringTree_PointsGetText(int Row, int Column) {
  // A row outside the polygon gives empty text instead of reading past its points.
  if (FPolygon == nullptr || Row < 0 || Row >= FPolygon->Count())
    return QString();
  switch (Column) {
  case 0:
    return QStringLiteral("Point %1").arg(Row);
  case 1:
    return PointTableNumber(FPolygon->Point(Row)[0]);
  case 2:
    // Column 2 shows coordinate 2, which is z; y has no column.
    return PointTableNumber(FPolygon->Point(Row)[2]);
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  return QString();
}

QColor TRVLPolygonDialogForm::VirtualStringTree_PointsPaintText(int Row, int Column) {
  switch (Column) {
  case 1:
    return Qt::red;
  case 2:
    return Qt::blue;
  default:
    // The name column turns orange while the dialog's selection contains this row's index.
    return FPolygonDialog->FInnerObjectIndices.count(Row) != 0
               ? QColor(255, 128, 0)
               : palette().color(QPalette::WindowText);
  }
}

bool TRVLPolygonDialogForm::VirtualStringTree_PointsEditing(int Column) {
  return Column == 1 || Column == 2;
}

void TRVLPolygonDialogForm::VirtualStringTree_PointsNewText(int Row, int Column,
                                                            const QString &NewText) {
  if (FPolygon == nullptr || FUpdating)
    return;
  RVL_CHECK_TEXT(Row < FPolygon->Count(), "(int)Node->Index < FPolygon->Count()");
  // The text is read as typed: a comma is a decimal comma only where the user's locale says so.
  double Value = 0.0;
  // Text that does not read as a number leaves the polygon unchanged and records nothing.
  if (!ReadPointTableNumber(NewText, Value))
    return;
  Vector3D Vertex = FPolygon->Point(Row);
  // Leaving a cell without a visible change must not add an empty undo step.
  if (SameDisplayedValue(Column == 1 ? Vertex[0] : Vertex[2], Value))
    return;
  auto *Command = new TRVLCommand(FPolygon);
  Command->Kind = pfkPoint;
  Command->Index = Row;
  // The command keeps the old vertex, y included, before one coordinate is replaced below; the
  // first Restore swaps it back in.
  Command->Point = Vertex;
  if (Column == 1) {
    Vertex[0] = Value;
  } else if (Column == 2) {
    Vertex[2] = Value;
  } else {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  FPolygon->SetPoint(Row, Vertex);
  PushCommand(Command);
  FPolygon->Interface().UnevaluateParentAndObservers();
  NotifyChange(FPolygon, ChangeTypes(), true);
}

} // namespace RVL
