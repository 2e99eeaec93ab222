#include "RVLLightGroupDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

TRVLLightGroupDialogForm::TRVLCommand::TRVLCommand(PLightGroup *ALightGroup)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit LightGroup "), LightGroup(ALightGroup) {}

TRVLLightGroupDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLLightGroupDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(LightGroup != nullptr, "LightGroup != NULL");
  LightGroup->SetGlobalLights(!LightGroup->GlobalLights());
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(LightGroup, ChangeTypes(), false);
  if (Dialog->EditionTarget() == LightGroup)
    Dialog->Reload();
}

TRVLLightGroupDialogForm::TRVLLightGroupDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLLightGroupDialogForm"));
  resize(232, 43);
  CheckBox_GlobalLights = new QCheckBox(QStringLiteral("Global Lights"), this);
  CheckBox_GlobalLights->setObjectName(QStringLiteral("CheckBox_GlobalLights"));
  CheckBox_GlobalLights->setGeometry(8, 20, 216, 17);
  // Setting the box while loading fires the handler too; the loading guard turns it away.
  connect(CheckBox_GlobalLights, &QCheckBox::toggled, this,
          [this](bool) { CheckBox_GlobalLightsClick(); });
}

TRVLLightGroupDialogForm::~TRVLLightGroupDialogForm() = default;

void TRVLLightGroupDialogForm::LoadControls() {
  RVL_CHECK_TEXT(FLightGroup != nullptr, "FLightGroup != NULL");
  FLoading = true;
  CheckBox_GlobalLights->setChecked(FLightGroup->GlobalLights());
  FLoading = false;
}

void TRVLLightGroupDialogForm::Edit(PPersistent *Target) {
  FLightGroup = dynamic_cast<PLightGroup *>(Target);
  RVL_CHECK_TEXT(FLightGroup != nullptr, "FLightGroup != NULL");
  LoadControls();
}

void TRVLLightGroupDialogForm::Reload() {
  RVL_CHECK_TEXT(FLightGroup != nullptr, "FLightGroup!=NULL");
  LoadControls();
}

void TRVLLightGroupDialogForm::CheckBox_GlobalLightsClick() {
  if (FLightGroup == nullptr || FLoading)
    return;
  // Pushed first: under a locked manager the push flips the switch and drops the command, and
  // the switch is then set from the box, so the change stays without an undo entry.
  PushCommand(new TRVLCommand(FLightGroup));
  FLightGroup->SetGlobalLights(CheckBox_GlobalLights->isChecked());
  NotifyChange(FLightGroup, ChangeTypes(), false);
}

} // namespace RVL
