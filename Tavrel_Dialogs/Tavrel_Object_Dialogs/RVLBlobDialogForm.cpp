/*
 * Shows a blob's settings and turns each user edit into a change of the blob, a command that can
 * restore it and a notification. Commands for the flags and the resolution store the old value
 * before the blob is changed, while an evaluation is recorded only after it has had an effect.
 * Threshold and resolution edits also drop the preview meshes built from the old values and then
 * refill the controls from the blob. FUpdating marks the time when the form itself writes to its
 * controls, and most click handlers return early while it is set.
 */
#include "RVLBlobDialogForm.h"

#include "RVLBlobDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlob.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QLabel>

namespace RVL {

namespace {

// Lets a constructor check the pointer inside its initializer list. EditObjectCaption needs a
// reference to the blob there, so a check in the constructor body would come after the
// dereference.
PBlob *CheckedBlobOf(PBlob *Blob, const char *Check) {
  RVL_CHECK_TEXT(Blob != nullptr, Check);
  return Blob;
}

} // namespace

TRVLBlobDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PBlob *ABlob)
    : TRVLCustomObjectDialogForm::TRVLFloatParameterCommand(
          EditObjectCaption(*CheckedBlobOf(ABlob, "ABlob != NULL"))),
      Blob(ABlob) {}

void TRVLBlobDialogForm::TRVLFloatParameterCommand::Restore() {
  DoRestore(Blob->Threshold());
  // Without a dialog the value is still restored, but no preview is dropped and nobody is
  // notified.
  if (Dialog == nullptr)
    return;
  if (Unevaluate)
    Blob->Interface().UnevaluateParentAndObservers();
  NotifyFloatParameterRestore(Dialog, Blob, Blob->Threshold(), Key != nullptr);
}

TRVLBlobDialogForm::TRVLCommand::TRVLCommand(PBlob *ABlob, TRVLBlobDialog *ABlobDialog)
    : TRVLCustomObjectDialogForm::TRVLCommand(
          EditObjectCaption(*CheckedBlobOf(ABlob, "Blob != NULL"))),
      Blob(ABlob), BlobDialog(ABlobDialog) {
  // This check can wait for the body, because no initializer dereferences the dialog.
  RVL_CHECK_TEXT(BlobDialog != nullptr, "BlobDialog != NULL");
}

// Kinds 0, 1 and 3 exchange the saved value with the blob's current one, and kind 2 flips its own
// direction. After a call the command is therefore ready to reverse what it just did, so the same
// method serves undo and redo.
void TRVLBlobDialogForm::TRVLCommand::Restore() {
  bool RedrawNeeded = false;
  switch (Kind) {
  case 0:
    SwapSavedValue(
        Flag, [this] { return Blob->Hierarchy(); },
        [this](bool Value) { Blob->SetHierarchy(Value); });
    break;
  case 1:
    SwapSavedValue(
        Flag, [this] { return Blob->Sturm(); }, [this](bool Value) { Blob->SetSturm(Value); });
    break;
  case 2:
    if (Evaluate) {
      RVL_CHECK_TEXT(BlobDialog != nullptr, "BlobDialog != NULL");
      BlobDialog->Evaluate(Blob, Frame);
    } else {
      Blob->Interface().Unevaluate();
    }
    // Example: a command that starts with Evaluate false drops the mesh on its first Restore and
    // becomes true, so the second Restore evaluates the blob again at the stored frame.
    Evaluate = !Evaluate;
    // A blob without components has no mesh on show, so switching its evaluation needs no redraw.
    RedrawNeeded = Blob->ChildCount() != 0;
    break;
  case 3:
    SwapSavedValue(
        GridResolution, [this] { return Blob->GridResolution(); },
        [this](float Value) { Blob->SetGridResolution(Value); });
    // Must be read before the mesh is dropped below, since Evaluated describes the state that the
    // drop ends.
    RedrawNeeded = Blob->ChildCount() != 0 && Blob->Evaluated();
    Blob->Interface().Unevaluate();
    Blob->Interface().UnevaluateParentAndObservers();
    break;
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
  // Kinds 0 and 1 arrive here with RedrawNeeded still false, because the solver flags do not drop
  // the preview.
  FinishShapeCommandRestore(Dialog, Blob, RedrawNeeded);
}

TRVLBlobDialogForm::TRVLBlobDialogForm(TRVLBlobDialog *BlobDialog)
    : TRVLCustomObjectDialogForm(BlobDialog), FBlobDialog(BlobDialog) {
  RVL_CHECK_TEXT(BlobDialog != nullptr, "BlobDialog != NULL");
  resize(232, 135);
  RVLSpinEdit_Threshold =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_Threshold", 114, 22, 0.001, 100000, 3, 3);
  RVLParameterLabel_Threshold =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Threshold", "Threshold:", 41, 28, 67);
  CheckBox_Sturm =
      NewShapeFormCheckBox(this, "CheckBox_Sturm", "Use Sturmian Root Solver", 16, 109, 145);
  CheckBox_Hierarchy = NewShapeFormCheckBox(this, "CheckBox_Hierarchy", "Hierarchy", 114, 86, 83);
  CheckBox_Evaluate = NewShapeFormCheckBox(this, "CheckBox_Evaluate", "Evaluate", 16, 86, 81);
  RVLSpinEdit_GridResolution =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_GridResolution", 114, 52, 1, 10, 1, 1);
  Label1 = NewShapeFormLabel(this, "Label1", "Grid Resolution (%):", 16, 58, 92);
  setTabOrder(RVLSpinEdit_Threshold, RVLSpinEdit_GridResolution);
  setTabOrder(RVLSpinEdit_GridResolution, CheckBox_Evaluate);
  setTabOrder(CheckBox_Evaluate, CheckBox_Hierarchy);
  setTabOrder(CheckBox_Hierarchy, CheckBox_Sturm);

  RVLSpinEdit_Threshold->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_ThresholdChanged(Sender);
  };
  RVLSpinEdit_GridResolution->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_GridResolutionChanged(Sender);
  };
  OnShapeFormLabelMouseUp(RVLParameterLabel_Threshold,
                          [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
                            RVLParameterLabel_ThresholdMouseUp(Sender, Button, X, Y);
                          });
  // QCheckBox emits clicked for user actions but not for setChecked, so filling the controls does
  // not run these click handlers.
  connect(CheckBox_Sturm, &QCheckBox::clicked, this,
          [this] { CheckBox_SturmClick(CheckBox_Sturm); });
  connect(CheckBox_Hierarchy, &QCheckBox::clicked, this,
          [this] { CheckBox_HierarchyClick(CheckBox_Hierarchy); });
  connect(CheckBox_Evaluate, &QCheckBox::clicked, this,
          [this] { CheckBox_EvaluateClick(CheckBox_Evaluate); });
}

TRVLBlobDialogForm::~TRVLBlobDialogForm() = default;

void TRVLBlobDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog blobs only.
  FBlob = static_cast<PBlob *>(Target);
  UpdateControls();
}

void TRVLBlobDialogForm::Reload() {
  RVL_CHECK_TEXT(FBlob != nullptr, "FBlob!=NULL");
  UpdateControls();
}

void TRVLBlobDialogForm::ReloadParameters() { Reload(); }

// Copies the blob's state into the controls. The threshold is shown at the frame on edition, while
// the resolution and the three check boxes do not depend on a frame. FBlob must be set, which
// Reload checks before calling.
void TRVLBlobDialogForm::UpdateControls() {
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLSpinEdit_Threshold, RVLParameterLabel_Threshold, FBlob->Threshold(),
                         Frame);
  RVLSpinEdit_GridResolution->SetValue(FBlob->GridResolution());
  CheckBox_Sturm->setChecked(FBlob->Sturm());
  CheckBox_Hierarchy->setChecked(FBlob->Hierarchy());
  CheckBox_Evaluate->setChecked(FBlob->Evaluated());
  FUpdating = false;
}

bool TRVLBlobDialogForm::DropBlobPreviews() {
  // The answer has to be taken before Unevaluate. A blob with two components and a mesh gives
  // true; the same blob without a mesh gives false, yet the previews of its parent and observers
  // are still dropped.
  const bool RedrawNeeded = FBlob->ChildCount() != 0 && FBlob->Evaluated();
  FBlob->Interface().Unevaluate();
  // The blob's own drop reaches its parent and observers only when it had a mesh; theirs may
  // have been built from the blob all the same.
  FBlob->Interface().UnevaluateParentAndObservers();
  return RedrawNeeded;
}

void TRVLBlobDialogForm::RVLSpinEdit_ThresholdChanged(QObject *Sender) {
  if (FBlob == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FBlob);
  const int Frame = GetFrameOnEdition();
  if (Sender != RVLSpinEdit_Threshold) {
    // The command has not been handed to anyone yet, so it is deleted before the failure is
    // raised.
    delete Command;
    FailCheck("false", __FILE__, __LINE__);
  }
  // The edit goes through the command, so the new threshold is in place before the previews built
  // from the old one are dropped.
  EditFloatParameter(*this, FBlob, FBlob->Threshold(), Command, RVLSpinEdit_Threshold->GetValue());
  ShowShapeFormParameter(RVLSpinEdit_Threshold, RVLParameterLabel_Threshold, FBlob->Threshold(),
                         Frame);
  const bool RedrawNeeded = DropBlobPreviews();
  // Refills the form after the drop, which also clears the Evaluate box when a mesh was lost.
  UpdateControls();
  NotifyChange(FBlob, ChangeTypes(), RedrawNeeded);
}

void TRVLBlobDialogForm::RVLParameterLabel_ThresholdMouseUp(QObject *Sender, Qt::MouseButton Button,
                                                            int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  if (Sender != RVLParameterLabel_Threshold)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // The mouse position is relative to the label, while the popup menu is placed in screen
  // coordinates.
  RequestParameterPopupMenu(FBlob, FBlob->Threshold(),
                            RVLParameterLabel_Threshold->mapToGlobal(QPoint(X, Y)));
}

void TRVLBlobDialogForm::CheckBox_SturmClick(QObject *) {
  if (FBlob == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FBlob, FBlobDialog);
  Command->Kind = 1;
  // Saves the blob's value and not the box's: when clicked arrives, the check box already shows
  // the new state.
  Command->Flag = FBlob->Sturm();
  PushCommand(Command);
  FBlob->SetSturm(CheckBox_Sturm->isChecked());
  NotifyChange(FBlob, ChangeTypes(), false);
}

void TRVLBlobDialogForm::CheckBox_HierarchyClick(QObject *) {
  if (FBlob == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FBlob, FBlobDialog);
  Command->Kind = 0;
  Command->Flag = FBlob->Hierarchy();
  PushCommand(Command);
  FBlob->SetHierarchy(CheckBox_Hierarchy->isChecked());
  NotifyChange(FBlob, ChangeTypes(), false);
}

void TRVLBlobDialogForm::CheckBox_EvaluateClick(QObject *) {
  if (FBlob == nullptr || FUpdating)
    return;
  const bool WasEvaluated = FBlob->Evaluated();
  const int Frame = GetFrameOnEdition();
  // The box has already toggled at this point, so a checked box means that the user asks for a
  // mesh.
  if (CheckBox_Evaluate->isChecked()) {
    RVL_CHECK_TEXT(FBlobDialog != nullptr, "BlobDialog != NULL");
    FBlobDialog->Evaluate(FBlob, Frame);
    FUpdating = true;
    // The user can stop the evaluation, which leaves the blob without a mesh, so the box is set
    // from the blob's real state instead of from the click.
    CheckBox_Evaluate->setChecked(FBlob->Evaluated());
    FUpdating = false;
  } else {
    FBlob->Interface().Unevaluate();
  }
  // A stopped evaluation changed nothing, so it leaves no command behind and triggers no redraw.
  if (FBlob->Evaluated() == WasEvaluated)
    return;
  NotifyChange(FBlob, ChangeTypes(), true);
  auto *Command = new TRVLCommand(FBlob, FBlobDialog);
  Command->Kind = 2;
  // Holds what the next Restore has to do, the opposite of what just happened. After a successful
  // evaluation Evaluated is true, so false is stored and the first Restore drops the mesh.
  Command->Evaluate = !FBlob->Evaluated();
  // Kept so that a later Restore evaluates at the frame used here, even if another frame is on
  // edition by then.
  Command->Frame = Frame;
  PushCommand(Command);
}

void TRVLBlobDialogForm::RVLSpinEdit_GridResolutionChanged(QObject *) {
  if (FBlob == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FBlob, FBlobDialog);
  Command->Kind = 3;
  // Must be read before SetGridResolution below overwrites it.
  Command->GridResolution = FBlob->GridResolution();
  PushCommand(Command);
  FBlob->SetGridResolution(static_cast<float>(RVLSpinEdit_GridResolution->GetValue()));
  const bool RedrawNeeded = DropBlobPreviews();
  UpdateControls();
  NotifyChange(FBlob, ChangeTypes(), RedrawNeeded);
}

} // namespace RVL
