/*
 * Edits the two extents of a plane as numbers and makes each edit undoable. Edit sets the plane
 * and fills the fields; a changed field saves the old extent in a command, writes the new one to
 * the plane, pushes the command and notifies. Reload fills the fields again from the plane and
 * fails its check if none was set.
 */
#include "RVLPlaneDialogForm.h"

#include "RVLPlaneDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

namespace RVL {

// The caption is read through APlane, so it must not be null. The command keeps the bare pointer
// without owning the plane, which must live as long as the command.
TRVLPlaneDialogForm::TRVLCommand::TRVLCommand(PPlane *APlane)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*APlane)), Plane(APlane) {}

TRVLPlaneDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLPlaneDialogForm::TRVLCommand::Restore() {
  switch (Kind) {
  case 0:
    // Swapping lets one command serve both undo and redo. After an edit from 2 to 5 it holds 2;
    // the first Restore writes 2 and keeps 5, the next writes 5 and keeps 2.
    SwapSavedValue(
        Extent, [this] { return Plane->XExtents(); },
        [this](float Value) { Plane->SetXExtents(Value); });
    break;
  case 1:
    SwapSavedValue(
        Extent, [this] { return Plane->ZExtents(); },
        [this](float Value) { Plane->SetZExtents(Value); });
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  Plane->Interface().UnevaluateParentAndObservers();
  FinishShapeCommandRestore(Dialog, Plane, true);
}

TRVLPlaneDialogForm::TRVLPlaneDialogForm(TRVLPlaneDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 84);
  Label1 = NewShapeFormLabel(this, "Label1", "Extent.x:", 48, 30, 41);
  RVLEdit_ExtentX =
      NewShapeFormEdit(this, "RVLEdit_ExtentX", 95, 27, 0.001, 10000000, "0.0##", Qt::red);
  Label2 = NewShapeFormLabel(this, "Label2", "Extent.z:", 48, 58, 41);
  RVLEdit_ExtentZ =
      NewShapeFormEdit(this, "RVLEdit_ExtentZ", 95, 55, 0.001, 10000000, "0.0##", Qt::blue);
  // Both fields share one handler, which tells them apart by Sender, so a further field needs its
  // own branch there.
  for (TRVLEdit *Field : {RVLEdit_ExtentX, RVLEdit_ExtentZ})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_ExtentXChanged(Sender); };
}

TRVLPlaneDialogForm::~TRVLPlaneDialogForm() = default;

void TRVLPlaneDialogForm::ReloadParameters() { Reload(); }

void TRVLPlaneDialogForm::Edit(PPersistent *Target) {
  FPlane = dynamic_cast<PPlane *>(Target);
  RVL_CHECK_TEXT(FPlane != nullptr, "FPlane != NULL");
  UpdateControls();
}

void TRVLPlaneDialogForm::Reload() {
  RVL_CHECK_TEXT(FPlane != nullptr, "FPlane!=NULL");
  UpdateControls();
}

void TRVLPlaneDialogForm::UpdateControls() {
  FUpdating = true;
  RVLEdit_ExtentX->SetValue(0, FPlane->XExtents());
  RVLEdit_ExtentZ->SetValue(0, FPlane->ZExtents());
  FUpdating = false;
}

void TRVLPlaneDialogForm::RVLEdit_ExtentXChanged(QObject *Sender) {
  if (FPlane == nullptr)
    return;
  auto *Command = new TRVLCommand(FPlane);
  if (Sender == RVLEdit_ExtentX) {
    Command->Kind = 0;
    // The old extent has to be read before the setter runs, or undo would have nothing to go back
    // to.
    Command->Extent = FPlane->XExtents();
    FPlane->SetXExtents(static_cast<float>(RVLEdit_ExtentX->Value()));
  } else if (Sender == RVLEdit_ExtentZ) {
    Command->Kind = 1;
    Command->Extent = FPlane->ZExtents();
    FPlane->SetZExtents(static_cast<float>(RVLEdit_ExtentZ->Value()));
  } else {
    // Nothing else owns the command until it is pushed, so it is freed before the check fails.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  PushCommand(Command);
  FPlane->Interface().UnevaluateParentAndObservers();
  NotifyChange(FPlane, ChangeTypes(), true);
}

} // namespace RVL
