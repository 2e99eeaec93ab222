/*
 * Shows and edits the settings and profile points of a revolution solid, with undo for each
 * change. A control's handler saves the old value in a command, writes the new one to the solid,
 * and then notifies; slices, divisions and points also drop the previews that depend on the solid.
 * FUpdating marks the times when the form itself fills its controls, so that the handlers do not
 * take this for user input. Restore exchanges the saved state with the solid's and reloads the
 * dialog if it is editing that solid.
 */
#include "RVLRevolutionSolidDialogForm.h"

#include "RVLRevolutionSolidDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

namespace RVL {

namespace {

QFrame *NewRevolutionSolidBevel(QWidget *Form, const char *Name, int Top) {
  auto *Bevel = new QFrame(Form);
  Bevel->setObjectName(QString::fromLatin1(Name));
  Bevel->setFrameShape(QFrame::HLine);
  Bevel->setFrameShadow(QFrame::Sunken);
  // A width of 224 from x = 4 ends at 228, which leaves the same margin of 4 on both sides of the
  // 232 wide form.
  Bevel->setGeometry(4, Top, 224, 4);
  return Bevel;
}

} // namespace

TRVLRevolutionSolidDialogForm::TRVLCommand::TRVLCommand(PRevolutionSolid *ARevolutionSolid)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*ARevolutionSolid)),
      RevolutionSolid(ARevolutionSolid) {}

TRVLRevolutionSolidDialogForm::TRVLCommand::~TRVLCommand() = default;

// Each run leaves the command holding the opposite change, so the same object is used for undo and
// redo in turn. The runs must alternate with the states they belong to, since Index is only
// meaningful for the point list as it was then.
void TRVLRevolutionSolidDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(RevolutionSolid != nullptr, "RevolutionSolid != NULL");
  bool Changed = true;
  switch (Kind) {
  case pfkPoint: {
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < RevolutionSolid->Count(), "Index < RevolutionSolid->Count()");
    // A copy taken before SetPoint overwrites the point; it becomes the saved position for the
    // next run.
    const PRevolutionSolid::PXYPoint Current = RevolutionSolid->Point(Index);
    RevolutionSolid->SetPoint(Index, PRevolutionSolid::PXYPoint(X, Y));
    X = Current.X();
    Y = Current.Y();
    break;
  }
  case pfkRemovePoint: {
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    RVL_CHECK_TEXT(Index < RevolutionSolid->Count(), "Index < RevolutionSolid->Count()");
    // The coordinates are read before the removal, as the later insertion needs them. Undoing an
    // insertion at index 2 of 5 points leaves 4 points and a command that puts the same point back
    // at 2.
    const PRevolutionSolid::PXYPoint Current = RevolutionSolid->Point(Index);
    X = Current.X();
    Y = Current.Y();
    RevolutionSolid->RemovePoint(Index);
    Kind = pfkInsertPoint;
    break;
  }
  case pfkInsertPoint:
    RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
    // Index may equal the count here, unlike in the other point cases: with 4 points, index 4
    // appends, which is how a removed last point comes back.
    RVL_CHECK_TEXT(Index <= RevolutionSolid->Count(), "Index <= RevolutionSolid->Count()");
    RevolutionSolid->InsertPoint(Index, PRevolutionSolid::PXYPoint(X, Y));
    Kind = pfkRemovePoint;
    break;
  case pfkSturm:
    SwapSavedValue(
        Flag, [this] { return RevolutionSolid->Sturm(); },
        [this](bool V) { RevolutionSolid->SetSturm(V); });
    // The Sturm flag changes how the renderer solves, not the preview.
    Changed = false;
    break;
  case pfkDivisions:
    SwapSavedValue(
        Value, [this] { return RevolutionSolid->Divisions(); },
        [this](int V) { RevolutionSolid->SetDivisions(V); });
    break;
  case pfkSlices:
    SwapSavedValue(
        Value, [this] { return RevolutionSolid->Slices(); },
        [this](int V) { RevolutionSolid->SetSlices(V); });
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  // Comes before the dialog test, so the previews are dropped even when the command has no dialog
  // to notify.
  if (Changed)
    RevolutionSolid->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(RevolutionSolid, ChangeTypes(), Changed);
  if (Dialog->EditionTarget() == RevolutionSolid) {
    // The point list may have become shorter or longer, so the selection is brought in line before
    // the reload. The cast allows for a dialog of another class editing the same solid.
    if (auto *Points = dynamic_cast<TRVLRevolutionSolidDialog *>(Dialog))
      Points->DropStaleSelection();
    Dialog->Reload();
  }
}

// Builds the controls with fixed positions and connects them last, so the starting values set here
// do not reach the change handlers.
TRVLRevolutionSolidDialogForm::TRVLRevolutionSolidDialogForm(
    TRVLRevolutionSolidDialog *SplineBasedDialog)
    : TRVLCustomObjectDialogForm(SplineBasedDialog), FRevolutionSolidDialog(SplineBasedDialog) {
  RVL_CHECK_TEXT(SplineBasedDialog != nullptr, "SplineBasedDialog != NULL");
  resize(232, 365);
  CheckBox_Sturm =
      NewShapeFormCheckBox(this, "CheckBox_Sturm", "Use Sturmian Root Solver", 8, 16, 216);
  Bevel1 = NewRevolutionSolidBevel(this, "Bevel1", 38);
  Label2 = NewShapeFormLabel(this, "Label2", "Slices:", 8, 54, 120);
  RVLSpinEdit_Slices = NewShapeFormSpinEdit(this, "RVLSpinEdit_Slices", 133, 48, 8, 32, 0, 0);
  RVLSpinEdit_Slices->SetValue(10);
  Label3 = NewShapeFormLabel(this, "Label3", "Segment Divisions:", 8, 84, 120);
  RVLSpinEdit_Divisions = NewShapeFormSpinEdit(this, "RVLSpinEdit_Divisions", 133, 78, 1, 32, 0, 0);
  RVLSpinEdit_Divisions->SetValue(4);
  Bevel2 = NewRevolutionSolidBevel(this, "Bevel2", 106);
  Label1 = NewShapeFormLabel(this, "Label1", "Points:", 8, 118, 81);
  VirtualStringTree_Points = new TRVLPointTableView(*this, {"point", "x", "y"}, {78, 75, 75}, this);
  VirtualStringTree_Points->setObjectName(QStringLiteral("VirtualStringTree_Points"));
  // The top is 365 - 229 = 136, which makes the table end exactly at the lower edge of the form.
  VirtualStringTree_Points->setGeometry(0, 365 - 229, 232, 229);

  // Qt emits clicked for user actions but not for setChecked, so loading the box does not trigger
  // the handler.
  connect(CheckBox_Sturm, &QCheckBox::clicked, this,
          [this] { CheckBox_SturmClick(CheckBox_Sturm); });
  RVLSpinEdit_Slices->OnChanged = [this](QObject *Sender) { RVLSpinEdit_SlicesChanged(Sender); };
  RVLSpinEdit_Divisions->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_DivisionsChanged(Sender);
  };
  VirtualStringTree_Points->OnResize = [this](QObject *Sender) {
    VirtualStringTree_PointsResize(Sender);
  };
}

TRVLRevolutionSolidDialogForm::~TRVLRevolutionSolidDialogForm() = default;

// A target of another class, or null, makes the cast give null, and the check in
// LoadRevolutionSolid then fails.
void TRVLRevolutionSolidDialogForm::Edit(PPersistent *Target) {
  FRevolutionSolid = dynamic_cast<PRevolutionSolid *>(Target);
  LoadRevolutionSolid();
}

void TRVLRevolutionSolidDialogForm::Reload() {
  RVL_CHECK_TEXT(FRevolutionSolid != nullptr, "FRevolutionSolid != NULL");
  LoadRevolutionSolid();
}

void TRVLRevolutionSolidDialogForm::LoadRevolutionSolid() {
  RVL_CHECK_TEXT(FRevolutionSolid != nullptr, "FRevolutionSolid != NULL");
  // Setting the spin edits can call their change handlers; the flag makes these return, so that
  // merely showing a solid pushes no commands.
  FUpdating = true;
  CheckBox_Sturm->setChecked(FRevolutionSolid->Sturm());
  RVLSpinEdit_Divisions->SetValue(FRevolutionSolid->Divisions());
  RVLSpinEdit_Slices->SetValue(FRevolutionSolid->Slices());
  LoadPoints();
  FUpdating = false;
}

void TRVLRevolutionSolidDialogForm::LoadPoints() {
  RVL_CHECK_TEXT(FRevolutionSolid != nullptr, "FRevolutionSolid != NULL");
  // The selected indices belong to the solid the dialog is editing, so they are left alone when
  // that is a different one.
  if (FRevolutionSolidDialog->EditionTarget() == FRevolutionSolid)
    FRevolutionSolidDialog->DropStaleSelection();
  // Only the number of rows is passed on; the cell texts are read from the solid by
  // VirtualStringTree_PointsGetText.
  VirtualStringTree_Points->LoadRows(FRevolutionSolid->Count());
}

// Captures the setting as it is now, so it must be called before the solid is changed. Point kinds
// are not accepted: for them the command is deleted and the check fails.
TRVLRevolutionSolidDialogForm::TRVLCommand *
TRVLRevolutionSolidDialogForm::NewSettingsCommand(TCommandKind Kind) {
  auto *Command = new TRVLCommand(FRevolutionSolid);
  Command->Kind = Kind;
  switch (Kind) {
  case pfkSturm:
    Command->Flag = FRevolutionSolid->Sturm();
    break;
  case pfkDivisions:
    Command->Value = FRevolutionSolid->Divisions();
    break;
  case pfkSlices:
    Command->Value = FRevolutionSolid->Slices();
    break;
  default:
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  return Command;
}

// Puts the value the solid really holds into the field, in case its setter kept a different one
// from that entered. Without the flag, this correction could run the change handler again and push
// a second command.
void TRVLRevolutionSolidDialogForm::ShowKept(TRVLSpinEdit *Field, int Value) {
  FUpdating = true;
  Field->SetValue(Value);
  FUpdating = false;
}

void TRVLRevolutionSolidDialogForm::CheckBox_SturmClick(QObject *) {
  if (FRevolutionSolid == nullptr || FUpdating)
    return;
  // The command is built while the solid still has the old flag; swapping this with SetSturm would
  // save the new flag and make undo do nothing.
  PushCommand(NewSettingsCommand(pfkSturm));
  FRevolutionSolid->SetSturm(CheckBox_Sturm->isChecked());
  // The Sturm flag changes how the renderer solves, not what the views show.
  NotifyChange(FRevolutionSolid, ChangeTypes(), false);
}

void TRVLRevolutionSolidDialogForm::RVLSpinEdit_SlicesChanged(QObject *) {
  if (FRevolutionSolid == nullptr || FUpdating)
    return;
  PushCommand(NewSettingsCommand(pfkSlices));
  // The cast drops any fraction, so 12.7 is passed to the solid as 12, and ShowKept then brings
  // the field into line with the stored count.
  FRevolutionSolid->SetSlices(static_cast<int>(RVLSpinEdit_Slices->GetValue()));
  ShowKept(RVLSpinEdit_Slices, FRevolutionSolid->Slices());
  FRevolutionSolid->Interface().UnevaluateParentAndObservers();
  NotifyChange(FRevolutionSolid, ChangeTypes(), true);
}

void TRVLRevolutionSolidDialogForm::RVLSpinEdit_DivisionsChanged(QObject *) {
  if (FRevolutionSolid == nullptr || FUpdating)
    return;
  // Follows the same order as the slices: save the old count, set the new one, show what was kept,
  // drop previews, notify.
  PushCommand(NewSettingsCommand(pfkDivisions));
  FRevolutionSolid->SetDivisions(static_cast<int>(RVLSpinEdit_Divisions->GetValue()));
  ShowKept(RVLSpinEdit_Divisions, FRevolutionSolid->Divisions());
  FRevolutionSolid->Interface().UnevaluateParentAndObservers();
  NotifyChange(FRevolutionSolid, ChangeTypes(), true);
}

void TRVLRevolutionSolidDialogForm::VirtualStringTree_PointsResize(QObject *) {
  VirtualStringTree_Points->ShareCoordinateColumns();
}

QString TRVLRevolutionSolidDialogForm::VirtualStringTree_PointsGetText(int Row, int Column) {
  // Rows outside the current point list give an empty text, so a request for a row that has since
  // been removed does not read past the points.
  if (FRevolutionSolid == nullptr || Row < 0 || Row >= FRevolutionSolid->Count())
    return QString();
  switch (Column) {
  case 0:
    return QStringLiteral("Point %1").arg(Row);
  case 1:
    return PointTableNumber(FRevolutionSolid->Point(Row).X());
  case 2:
    return PointTableNumber(FRevolutionSolid->Point(Row).Y());
  default:
    return QString();
  }
}

QColor TRVLRevolutionSolidDialogForm::VirtualStringTree_PointsPaintText(int Row, int Column) {
  switch (Column) {
  case 1:
    return Qt::red;
  case 2:
    return QColor(RVLAxisYGreen);
  default:
    // Selection is shown in the name column alone: orange for a point selected in the dialog, the
    // normal text colour otherwise. The coordinate columns keep their axis colours either way.
    return FRevolutionSolidDialog->FInnerObjectIndices.count(Row) != 0
               ? QColor(255, 128, 0)
               : palette().color(QPalette::WindowText);
  }
}

// The name in column 0 is made from the row number and has nothing to store, so only x and y can
// be edited.
bool TRVLRevolutionSolidDialogForm::VirtualStringTree_PointsEditing(int Column) {
  return Column == 1 || Column == 2;
}

// Reads the typed text, ignores what cannot be parsed or changes nothing, and otherwise writes one
// coordinate of the point with undo.
void TRVLRevolutionSolidDialogForm::VirtualStringTree_PointsNewText(int Row, int Column,
                                                                    const QString &NewText) {
  // A decimal comma is read as a point.
  QString Text = NewText;
  const int Comma = static_cast<int>(Text.indexOf(QLatin1Char(',')));
  if (Comma >= 0)
    Text[Comma] = QLatin1Char('.');
  if (FRevolutionSolid == nullptr || FUpdating)
    return;
  RVL_CHECK_TEXT(Row < FRevolutionSolid->Count(), "(int)Node->Index < FRevolutionSolid->Count()");
  double Value = 0.0;
  if (!ReadPointTableNumber(Text, Value))
    return;
  PRevolutionSolid::PXYPoint Point = FRevolutionSolid->Point(Row);
  // An entry that counts as equal to the stored value when displayed ends here. Closing a cell
  // without a real change therefore pushes no command and leaves the stored coordinate as it is.
  if (SameDisplayedValue(Column == 1 ? Point.X() : Point.Y(), Value))
    return;
  auto *Command = new TRVLCommand(FRevolutionSolid);
  Command->Kind = pfkPoint;
  Command->Index = Row;
  // Both old coordinates are saved though only one is edited, because Restore writes the whole
  // point. Changing (2, 3) to (4, 3) saves 2 and 3.
  Command->X = Point.X();
  Command->Y = Point.Y();
  if (Column == 1) {
    Point.SetX(Value);
  } else if (Column == 2) {
    Point.SetY(Value);
  } else {
    // A column other than x or y fails the check; the command has not been pushed yet, so it has
    // to be freed here first.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
  }
  FRevolutionSolid->SetPoint(Row, Point);
  // Pushing after the change is possible here because the command was filled from the old point
  // before SetPoint.
  PushCommand(Command);
  FRevolutionSolid->Interface().UnevaluateParentAndObservers();
  NotifyChange(FRevolutionSolid, ChangeTypes(), true);
}

} // namespace RVL
