/*
 * Edits the three settings of a normal modifier and makes each change restorable. Edit stores the
 * target and loads its values into the controls. A change in a control then runs its handler,
 * which records the old value in a command, pushes it, notifies and writes the new value to the
 * modifier. Restoring a command swaps the recorded value with the current one and reloads the form
 * if it still shows that modifier. The Loading flag separates the form's own writes to the
 * controls from the user's.
 */
#include "RVLNormalModifierDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalModifier.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// These codes tell Restore which property to swap. Bump size and accuracy share the command's
// Value, while the flag has its own NoBumpScale field.
constexpr std::uint8_t NormalModBumpSize = 0, NormalModNoBumpScale = 1, NormalModAccuracy = 2;

} // namespace

TRVLNormalModifierDialogForm::TRVLCommand::TRVLCommand(PNormalModifier *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit NormalModifier"), Optical(AOptical) {}

TRVLNormalModifierDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swapping rather than just writing makes the command reversible: if bump size went from 1 to 2,
// Value holds 1; the first Restore sets 1 and keeps 2, and the next sets 2 again.
void TRVLNormalModifierDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Optical != nullptr, "Modifier != NULL");
  if (Code == NormalModBumpSize)
    SwapField(*Optical, &PNormalModifier::BumpSize, &PNormalModifier::SetBumpSize, Value);
  else if (Code == NormalModNoBumpScale)
    SwapField(*Optical, &PNormalModifier::NoBumpScale, &PNormalModifier::SetNoBumpScale,
              NoBumpScale);
  else if (Code == NormalModAccuracy)
    SwapField(*Optical, &PNormalModifier::Accuracy, &PNormalModifier::SetAccuracy, Value);
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), true);
    // The form may have moved on to another target since the command was made. Its controls are
    // refreshed only if they show the object that was restored.
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLNormalModifierDialogForm::TRVLNormalModifierDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 72);
  Label_BumpSize = RowLabel(this, "Label_BumpSize", "Bump Size:", 8, 8);
  RVLEdit_BumpSize = NumberEdit(this, "RVLEdit_BumpSize", -10000, 10000, 96, 8);
  CheckBox_NoBumpScale = new QCheckBox("No Bump Scale", this);
  CheckBox_NoBumpScale->setObjectName("CheckBox_NoBumpScale");
  CheckBox_NoBumpScale->setGeometry(200, 8, 150, 20);
  // Despite its name, this label captions the accuracy field.
  Label_Phase = RowLabel(this, "Label_Phase", "Accuracy:", 8, 40);
  RVLEdit_Accuracy = NumberEdit(this, "RVLEdit_Accuracy", -10000, 10000, 96, 40);
  RVLEdit_BumpSize->OnChanged = [this](QObject *S) { RVLEdit_BumpSizeChanged(S); };
  RVLEdit_Accuracy->OnChanged = [this](QObject *S) { RVLEdit_AccuracyChanged(S); };
  // A check box reacts to the program's own changes too; Loading mutes them.
  connect(CheckBox_NoBumpScale, &QCheckBox::toggled, this, [this] { CheckBox_NoBumpScaleClick(); });
}

TRVLNormalModifierDialogForm::~TRVLNormalModifierDialogForm() = default;

void TRVLNormalModifierDialogForm::Edit(PPersistent *Target) {
  // No check: a foreign target leaves the form inert until the next modifier.
  Modifier = dynamic_cast<PNormalModifier *>(Target);
  LoadNormalModifier();
}

void TRVLNormalModifierDialogForm::Reload() {
  RVL_CHECK_TEXT(Modifier != nullptr, "Modifier != NULL");
  LoadNormalModifier();
}

// With no modifier the controls keep the values they last showed, and the change handlers ignore
// input.
void TRVLNormalModifierDialogForm::LoadNormalModifier() {
  if (Modifier == nullptr)
    return;
  // Without the flag, setChecked would fire toggled when the state differs, and merely loading a
  // modifier would push a command.
  Loading = true;
  RVLEdit_Accuracy->SetValue(Modifier->Accuracy());
  RVLEdit_BumpSize->SetValue(Modifier->BumpSize());
  CheckBox_NoBumpScale->setChecked(Modifier->NoBumpScale());
  Loading = false;
}

void TRVLNormalModifierDialogForm::RVLEdit_BumpSizeChanged(QObject *) {
  if (Modifier == nullptr || Loading)
    return;
  PNormalModifier *Target = Modifier;
  auto *Command = new TRVLCommand(Target);
  Command->Code = NormalModBumpSize;
  // The old value has to be read before the setter below runs, since it is what Restore brings
  // back.
  Command->Value = Target->BumpSize();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetBumpSize(static_cast<float>(RVLEdit_BumpSize->Value()));
}

void TRVLNormalModifierDialogForm::RVLEdit_AccuracyChanged(QObject *) {
  if (Modifier == nullptr || Loading)
    return;
  PNormalModifier *Target = Modifier;
  auto *Command = new TRVLCommand(Target);
  Command->Code = NormalModAccuracy;
  Command->Value = Target->Accuracy();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetAccuracy(static_cast<float>(RVLEdit_Accuracy->Value()));
}

void TRVLNormalModifierDialogForm::CheckBox_NoBumpScaleClick() {
  if (Modifier == nullptr || Loading)
    return;
  PNormalModifier *Target = Modifier;
  auto *Command = new TRVLCommand(Target);
  Command->Code = NormalModNoBumpScale;
  // By now the box already shows the new state, so the old one has to come from the modifier.
  Command->NoBumpScale = Target->NoBumpScale();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  Target->SetNoBumpScale(CheckBox_NoBumpScale->isChecked());
}

} // namespace RVL
