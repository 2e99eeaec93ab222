/*
 * Edits one turbulence warp through the shared TurbulenceFields helpers, which build the controls,
 * load them, apply a commit and swap values on restore. This form keeps the control pointers, the
 * current warp and the command handling around those calls.
 */
#include "RVLWarpTurbulenceDialogForm.h"

#include "RVLTurbulenceFields.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpTurbulence.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLWarpTurbulenceDialogForm::TRVLCommand::TRVLCommand(PWarpTurbulence *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit turbulence"), Optical(AOptical) {}

TRVLWarpTurbulenceDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swap works on the command's own Value and Octaves, so the command can be restored repeatedly.
// The form reloads only if it still shows this warp.
void TRVLWarpTurbulenceDialogForm::TRVLCommand::Restore() {
  TurbulenceFields::Swap(*Optical, Code, Value, Octaves);
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLWarpTurbulenceDialogForm::TRVLWarpTurbulenceDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 110);
  // One callback serves all the controls, and the sender tells them apart. WarpTurbulence is still
  // null here, so a call during the build would return at once.
  const TurbulenceFields::TControls C = TurbulenceFields::Build(
      this, [this](QObject *Sender) { RVLEdit_Turbulence_XChanged(Sender); });
  RVLEdit_Turbulence_X = C.X;
  RVLEdit_Turbulence_Y = C.Y;
  RVLEdit_Turbulence_Z = C.Z;
  RVLSpinEdit_Octaves = C.Octaves;
  RVLSpinEdit_Omega = C.Omega;
  RVLSpinEdit_Lambda = C.Lambda;
}

TRVLWarpTurbulenceDialogForm::~TRVLWarpTurbulenceDialogForm() = default;

void TRVLWarpTurbulenceDialogForm::Edit(PPersistent *Target) {
  WarpTurbulence = dynamic_cast<PWarpTurbulence *>(Target);
  RVL_CHECK_TEXT(WarpTurbulence != nullptr, "WarpTurbulence != NULL");
  Loading = true;
  TurbulenceFields::Load(Controls(), *WarpTurbulence);
  Loading = false;
}

void TRVLWarpTurbulenceDialogForm::Reload() {
  RVL_CHECK_TEXT(WarpTurbulence != nullptr, "WarpTurbulence!=NULL");
  Edit(WarpTurbulence);
}

void TRVLWarpTurbulenceDialogForm::RVLEdit_Turbulence_XChanged(QObject *Sender) {
  // No Loading test: writing the controls in Edit raises no commit.
  if (WarpTurbulence == nullptr)
    return;
  PWarpTurbulence *Target = WarpTurbulence;
  auto *Command = new TRVLCommand(Target);
  // Apply receives both the warp and the command. When it returns false, the command is deleted
  // unpushed and no change is announced.
  if (!TurbulenceFields::Apply(Controls(), Sender, *Target, *Command)) {
    delete Command;
    return;
  }
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

// Regroups the members for the helpers; it must mirror the assignments in the constructor, or a
// value would go to the wrong control.
TurbulenceFields::TControls TRVLWarpTurbulenceDialogForm::Controls() const {
  TurbulenceFields::TControls C;
  C.X = RVLEdit_Turbulence_X;
  C.Y = RVLEdit_Turbulence_Y;
  C.Z = RVLEdit_Turbulence_Z;
  C.Octaves = RVLSpinEdit_Octaves;
  C.Omega = RVLSpinEdit_Omega;
  C.Lambda = RVLSpinEdit_Lambda;
  return C;
}

} // namespace RVL
