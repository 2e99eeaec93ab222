/*
 * Shows three values of one iridescence on faders and turns each commit into a command that can
 * swap the old value back. Edit and Reload fill the faders from the optical; a commit goes the
 * other way, through one shared handler that notes the old value, writes the new one, pushes the
 * command and notifies. A code picks the matching getter and setter, so handler and command share
 * the same two lookups.
 */
#include "RVLIridescenceDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLIridescence.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// These codes are stored in a command and read again by its Restore, so the handler and both
// lookups must agree on them.
constexpr std::uint8_t IridescenceTurbulence = 0, IridescenceThickness = 1, IridescenceAmount = 2;

// Null for an unknown code, which Restore takes as nothing to swap.
float (PIridescence::*IridescenceGetter(std::uint8_t Code))() const {
  switch (Code) {
  case IridescenceTurbulence:
    return &PIridescence::Turbulence;
  case IridescenceThickness:
    return &PIridescence::Thickness;
  case IridescenceAmount:
    return &PIridescence::Amount;
  default:
    return nullptr;
  }
}

// Must know the same codes as IridescenceGetter: Restore tests only the getter before it calls
// through both pointers.
void (PIridescence::*IridescenceSetter(std::uint8_t Code))(float) {
  switch (Code) {
  case IridescenceTurbulence:
    return &PIridescence::SetTurbulence;
  case IridescenceThickness:
    return &PIridescence::SetThickness;
  case IridescenceAmount:
    return &PIridescence::SetAmount;
  default:
    return nullptr;
  }
}

} // namespace

TRVLIridescenceDialogForm::TRVLCommand::TRVLCommand(PIridescence *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("edit iridescence"), Optical(AOptical) {}

TRVLIridescenceDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLIridescenceDialogForm::TRVLCommand::Restore() {
  if (const auto Getter = IridescenceGetter(Code)) {
    const float Current = (Optical->*Getter)();
    (Optical->*IridescenceSetter(Code))(static_cast<float>(Value));
    Value = Current;
  }
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // The faders are refilled only while the dialog still shows this optical; it may have moved on
    // to another since the commit.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLIridescenceDialogForm::TRVLIridescenceDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 100);
  RowLabel(this, "Label_Amount", "Irid. Amount:", 8, 8);
  RVLFaderSpinEdit_Iridescence_Amount =
      Fader(this, "RVLFaderSpinEdit_Iridescence_Amount", 0, 1, 96, 8);
  RowLabel(this, "Label_Thickness", "Thickness:", 8, 38);
  RVLFaderSpinEdit_Iridescence_Thickness =
      Fader(this, "RVLFaderSpinEdit_Iridescence_Thickness", 0, 1, 96, 38);
  RowLabel(this, "Label_Turbulence", "Turbulence:", 8, 68);
  RVLFaderSpinEdit_Iridescence_Turbulence =
      Fader(this, "RVLFaderSpinEdit_Iridescence_Turbulence", 0, 1, 96, 68);
  for (TRVLFaderSpinEdit *Control :
       {RVLFaderSpinEdit_Iridescence_Amount, RVLFaderSpinEdit_Iridescence_Thickness,
        RVLFaderSpinEdit_Iridescence_Turbulence})
    Control->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_Iridescence_AmountChanged(S); };
}

TRVLIridescenceDialogForm::~TRVLIridescenceDialogForm() = default;

void TRVLIridescenceDialogForm::Edit(PPersistent *Target) {
  Iridescence = dynamic_cast<PIridescence *>(Target);
  RVL_CHECK_TEXT(Iridescence != nullptr, "Iridescence != NULL");
  LoadIridescence();
}

void TRVLIridescenceDialogForm::Reload() {
  RVL_CHECK_TEXT(Iridescence != nullptr, "Iridescence != NULL");
  LoadIridescence();
}

void TRVLIridescenceDialogForm::LoadIridescence() {
  if (Iridescence == nullptr)
    return;
  Loading = true;
  RVLFaderSpinEdit_Iridescence_Amount->SetValue(Iridescence->Amount());
  RVLFaderSpinEdit_Iridescence_Thickness->SetValue(Iridescence->Thickness());
  RVLFaderSpinEdit_Iridescence_Turbulence->SetValue(Iridescence->Turbulence());
  Loading = false;
}

void TRVLIridescenceDialogForm::RVLFaderSpinEdit_Iridescence_AmountChanged(QObject *Sender) {
  // No Loading test: the faders raise OnChanged only on the user's commits.
  if (Iridescence == nullptr)
    return;
  PIridescence *Target = Iridescence;
  auto *Command = new TRVLCommand(Target);
  if (Sender == RVLFaderSpinEdit_Iridescence_Amount)
    Command->Code = IridescenceAmount;
  else if (Sender == RVLFaderSpinEdit_Iridescence_Thickness)
    Command->Code = IridescenceThickness;
  else if (Sender == RVLFaderSpinEdit_Iridescence_Turbulence)
    Command->Code = IridescenceTurbulence;
  else {
    // Not pushed yet, so still owned here.
    delete Command;
    RVL_CHECK_TEXT(false, "false && \"not here\"");
    return;
  }
  // The old value is read before the setter overwrites it, as it is what Restore puts back.
  Command->Value = (Target->*IridescenceGetter(Command->Code))();
  (Target->*IridescenceSetter(Command->Code))(
      static_cast<float>(static_cast<TRVLFaderSpinEdit *>(Sender)->GetValue()));
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
}

} // namespace RVL
