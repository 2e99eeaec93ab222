/*
 * Edits the three photon switches of a light directly while the popup is open. Edit accepts the
 * object, takes a snapshot of its switches in a TRVLCommand and then fills the boxes; from then on
 * a toggle goes straight to the object through one shared handler. FormClose hands the snapshot
 * on, and Restore uses it to put the earlier values back.
 */
#include "RVLLightPhotonsDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace RVL {

TRVLLightPhotonsDialogForm::TRVLCommand::TRVLCommand(PLightPhotons *ALightPhotons)
    : LightPhotons(ALightPhotons) {
  RVL_CHECK_TEXT(LightPhotons != nullptr, "LightPhotons != NULL");
  Refraction = LightPhotons->Refraction();
  Reflection = LightPhotons->Reflection();
  AreaLight = LightPhotons->AreaLight();
}

TRVLLightPhotonsDialogForm::TRVLCommand::~TRVLCommand() = default;

// Each snapshot field is paired here with its own getter and setter, so a switch added to the
// constructor needs a line here too, or it would not be put back.
void TRVLLightPhotonsDialogForm::TRVLCommand::Restore() {
  PLightPhotons &P = *LightPhotons;
  PopupSwapValue(P, Refraction, &PLightPhotons::Refraction, &PLightPhotons::SetRefraction);
  PopupSwapValue(P, Reflection, &PLightPhotons::Reflection, &PLightPhotons::SetReflection);
  PopupSwapValue(P, AreaLight, &PLightPhotons::AreaLight, &PLightPhotons::SetAreaLight);
  if (Dialog != nullptr)
    Dialog->NotifyChange(LightPhotons, false);
}

TRVLLightPhotonsDialogForm::TRVLLightPhotonsDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLLightPhotonsDialogForm"));
  setWindowTitle(QStringLiteral("Light Photons"));
  CheckBox_Refraction = NewCheckBox("CheckBox_Refraction", QStringLiteral("Refraction"));
  CheckBox_Reflection = NewCheckBox("CheckBox_Reflection", QStringLiteral("Reflection"));
  CheckBox_AreaLight = NewCheckBox("CheckBox_AreaLight", QStringLiteral("Area Light"));
  auto *Layout = new QVBoxLayout(this);
  for (QCheckBox *Box : {CheckBox_Refraction, CheckBox_Reflection, CheckBox_AreaLight}) {
    Layout->addWidget(Box);
    connect(Box, &QCheckBox::toggled, this, [this, Box](bool) { CheckBox_RefractionClick(Box); });
  }
  Layout->addStretch(1);
  Layout->addWidget(MakeButtons(TButtons::OkHelpCancel));
  setFixedSize(253, 119);
}

TRVLLightPhotonsDialogForm::~TRVLLightPhotonsDialogForm() = default;

void TRVLLightPhotonsDialogForm::Edit(PPersistent *APersistent) {
  RVL_CHECK_TEXT(FPhotons == nullptr, "FPhotons == NULL");
  RVL_CHECK_TEXT(Command == nullptr, "Command == NULL");
  FPhotons = dynamic_cast<PLightPhotons *>(APersistent);
  // An object of another type, or null, leaves the cast result null, and the command's constructor
  // then fails its check.
  Command = std::make_unique<TRVLCommand>(FPhotons);
  SetPhotons();
}

void TRVLLightPhotonsDialogForm::SetPhotons() {
  // setChecked emits toggled at once when it changes a box, which runs CheckBox_RefractionClick;
  // the flag keeps loading from writing to the object.
  FLoading = true;
  CheckBox_Reflection->setChecked(FPhotons->Reflection());
  CheckBox_Refraction->setChecked(FPhotons->Refraction());
  CheckBox_AreaLight->setChecked(FPhotons->AreaLight());
  FLoading = false;
}

void TRVLLightPhotonsDialogForm::CheckBox_RefractionClick(QObject *Sender) {
  if (FLoading || FPhotons == nullptr)
    return;
  if (Sender == CheckBox_Refraction)
    FPhotons->SetRefraction(CheckBox_Refraction->isChecked());
  else if (Sender == CheckBox_Reflection)
    FPhotons->SetReflection(CheckBox_Reflection->isChecked());
  else if (Sender == CheckBox_AreaLight)
    FPhotons->SetAreaLight(CheckBox_AreaLight->isChecked());
  else
    RVL_CHECK_TEXT(false, "false");
}

void TRVLLightPhotonsDialogForm::FormClose(int ModalResult) {
  CloseWithSnapshot(ModalResult, Command, FPhotons, "Edit Property photons for object ");
}

} // namespace RVL
