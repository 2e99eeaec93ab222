/*
 * Edits a fog's five colour channels through a form built on the shared colour-channel form. A
 * kind number from 0 to 4 ties a control, its label, its parameter and its undo command together.
 * The base form deals with red, green and blue, while this one adds filter and transmit and
 * supplies the commands. Edit must set the fog before the form can load or build a command.
 */
#include "RVLFogColorDialog.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// Both the form's Parameter and the command's Restore go through this mapping, so an undo reaches
// the channel that was edited. A new kind needs a case here as well as in Control, Label and
// KindCount.
PFloatParameter &FogColorChannel(PFog &Fog, int Kind) {
  switch (Kind) {
  case 0:
    return Fog.Color().Red();
  case 1:
    return Fog.Color().Green();
  case 2:
    return Fog.Color().Blue();
  case 3:
    return Fog.Color().Filter();
  case 4:
    return Fog.Color().Transmit();
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Fog.Color().Red();
}

} // namespace

TRVLFogColorDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PFog *AFog)
    : Fog(AFog) {
  RVL_CHECK_TEXT(AFog != nullptr, "AFog != NULL");
  SetDescription("Edit Object " + AFog->Interface().Caption());
}

TRVLFogColorDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

void TRVLFogColorDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = FogColorChannel(*Fog, Kind);
  DoRestore(P);
  // Key is read after DoRestore, so the notification reflects the key as the restore left it.
  NotifyFloatParameterRestore(Dialog, Fog, P, Key != nullptr);
}

TRVLFogColorDialogForm::TRVLColorCommand::TRVLColorCommand(PFog *AFog)
    : TRVLColorChannelsCommand(AFog, AFog->Color().Red(), AFog->Color().Green(),
                               AFog->Color().Blue(), true),
      Fog(AFog) {}

TRVLFogColorDialogForm::TRVLFogColorDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLColorChannelsForm(Dialog) {
  setObjectName(QStringLiteral("RVLFogColorDialogForm"));
  MakeNumberRow(ParameterLabel_Filter, "ParameterLabel_Filter", "Filter:", RVLSpinEdit_Filter,
                "RVLSpinEdit_Filter");
  MakeNumberRow(ParameterLabel_Transmit, "ParameterLabel_Transmit",
                "Transmit:", RVLSpinEdit_Transmit, "RVLSpinEdit_Transmit");
}

TRVLFogColorDialogForm::~TRVLFogColorDialogForm() = default;

PObject *TRVLFogColorDialogForm::Target() const { return FFog; }

QWidget *TRVLFogColorDialogForm::Control(int Kind) const {
  // Kinds 3 and 4 belong to this form; 0 to 2 fall through to the base form's faders.
  if (Kind == 3)
    return RVLSpinEdit_Filter;
  if (Kind == 4)
    return RVLSpinEdit_Transmit;
  return TRVLColorChannelsForm::Control(Kind);
}

TRVLParameterLabel *TRVLFogColorDialogForm::Label(int Kind) const {
  if (Kind == 3)
    return ParameterLabel_Filter;
  if (Kind == 4)
    return ParameterLabel_Transmit;
  return TRVLColorChannelsForm::Label(Kind);
}

PFloatParameter &TRVLFogColorDialogForm::Parameter(int Kind) {
  return FogColorChannel(*FFog, Kind);
}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *
TRVLFogColorDialogForm::NewFloatCommand(int Kind) {
  auto *Made = new TRVLFloatParameterCommand(FFog);
  // Restore finds its channel by Kind alone; left at the default 0, the command would act on red.
  Made->Kind = static_cast<signed char>(Kind);
  return Made;
}

TRVLColorChannelsCommand *TRVLFogColorDialogForm::NewColorCommand() {
  return new TRVLColorCommand(FFog);
}

// Besides the swatch, the host hears of every move, of every load and of every value written
// back into a fader, so the views follow the dragged colour; the fog itself changes on commit.
void TRVLFogColorDialogForm::RVLFaderSpinEdit_RedChange(QObject *Sender) {
  if (FFog == nullptr || FLoading)
    return;
  TRVLColorChannelsForm::RVLFaderSpinEdit_RedChange(Sender);
  NotifyChange(FFog, ChangeTypes(), true);
}

void TRVLFogColorDialogForm::Edit(PPersistent *ATarget) {
  // The cast gives null for a null target as well as for another type, and the previous fog is
  // forgotten before the check fails.
  FFog = dynamic_cast<PFog *>(ATarget);
  RVL_CHECK_TEXT(FFog != nullptr, "FFog != NULL");
  LoadChannels();
}

void TRVLFogColorDialogForm::Reload() {
  RVL_CHECK_TEXT(FFog != nullptr, "FFog != NULL");
  LoadChannels();
}

void TRVLFogColorDialogForm::ReloadParameters() { Reload(); }

TRVLFogColorDialog::TRVLFogColorDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLFogColorDialog::~TRVLFogColorDialog() = default;

TRVLCustomDialogForm *TRVLFogColorDialog::CreateDialogForm() {
  return new TRVLFogColorDialogForm(this);
}

namespace Rvlfogcolordialog {
void Register() {}
} // namespace Rvlfogcolordialog

} // namespace RVL
