/*
 * Edits one turbulence through the shared TurbulenceFields helpers, which build, load, apply and
 * swap the settings. A committed field writes straight to the optical, and the command pushed
 * after it keeps the old value. Restore later exchanges the two.
 */
#include "RVLTurbulenceDialogForm.h"

#include "RVLTurbulenceFields.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTurbulence.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLTurbulenceDialogForm::TRVLCommand::TRVLCommand(PTurbulence *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit turbulence"), Optical(AOptical) {}

TRVLTurbulenceDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLTurbulenceDialogForm::TRVLCommand::Restore() {
  // An exchange rather than a plain write: the command then holds the value it replaced, so a
  // further Restore can bring that back.
  TurbulenceFields::Swap(*Optical, Code, Value, Octaves);
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // The dialog may have moved on to another optical by now; its controls are refreshed only if
    // they show this one.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLTurbulenceDialogForm::TRVLTurbulenceDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 110);
  const TurbulenceFields::TControls C = TurbulenceFields::Build(
      this, [this](QObject *Sender) { RVLEdit_Turbulence_XChanged(Sender); });
  RVLEdit_Turbulence_X = C.X;
  RVLEdit_Turbulence_Y = C.Y;
  RVLEdit_Turbulence_Z = C.Z;
  RVLSpinEdit_Octaves = C.Octaves;
  RVLSpinEdit_Omega = C.Omega;
  RVLSpinEdit_Lambda = C.Lambda;
}

TRVLTurbulenceDialogForm::~TRVLTurbulenceDialogForm() = default;

void TRVLTurbulenceDialogForm::Edit(PPersistent *Target) {
  Turbulence = dynamic_cast<PTurbulence *>(Target);
  RVL_CHECK_TEXT(Turbulence != nullptr, "Turbulence != NULL");
  Loading = true;
  TurbulenceFields::Load(Controls(), *Turbulence);
  Loading = false;
}

void TRVLTurbulenceDialogForm::Reload() {
  RVL_CHECK_TEXT(Turbulence != nullptr, "Turbulence != NULL");
  Edit(Turbulence);
}

void TRVLTurbulenceDialogForm::RVLEdit_Turbulence_XChanged(QObject *Sender) {
  // No Loading test: writing the controls in Edit raises no commit.
  if (Turbulence == nullptr)
    return;
  PTurbulence *Target = Turbulence;
  // Made before the change because Apply records the old setting in it while writing the new one.
  auto *Command = new TRVLCommand(Target);
  if (!TurbulenceFields::Apply(Controls(), Sender, *Target, *Command)) {
    // Sender was none of the six fields: nothing was written and the command was not pushed, so it
    // is freed here.
    delete Command;
    return;
  }
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

TurbulenceFields::TControls TRVLTurbulenceDialogForm::Controls() const {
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
