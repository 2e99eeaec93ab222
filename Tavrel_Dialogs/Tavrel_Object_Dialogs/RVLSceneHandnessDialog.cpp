/*
 * Switches a scene between right- and left-handed coordinates through two radio buttons, with
 * undo. Edit and Reload check the button that matches the scene, with FLoading set so that the
 * resulting toggle is ignored. A user's click reaches RadioButton_RightHandedClick, which writes
 * the choice to the scene and, if the value really changed, pushes a command with the former one
 * and notifies.
 */
#include "RVLSceneHandnessDialog.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QRadioButton>

namespace RVL {

TRVLSceneHandnessDialog::TRVLSceneHandnessDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLSceneHandnessDialog::~TRVLSceneHandnessDialog() = default;

TRVLCustomDialogForm *TRVLSceneHandnessDialog::CreateDialogForm() {
  return new TRVLSceneHandnessDialogForm(this);
}

TRVLSceneHandnessDialogForm::TRVLCommand::TRVLCommand(PScene *AScene, unsigned char AHandness)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Scene "), Scene(AScene), Handness(AHandness) {
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
}

TRVLSceneHandnessDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLSceneHandnessDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  // The old value is read before it is overwritten and then stored, so a second Restore brings
  // back what the first one replaced.
  const unsigned char Old = Scene->Handness();
  Scene->SetHandness(static_cast<PScene::Scene_Handness>(Handness));
  Handness = Old;
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Scene, ChangeTypes(), true);
  // Without this the buttons would go on showing the handedness from before the undo; a dialog
  // that edits something else is left alone.
  if (Dialog->EditionTarget() == Scene)
    Dialog->Reload();
}

TRVLSceneHandnessDialogForm::TRVLSceneHandnessDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLSceneHandnessDialogForm"));
  RadioButton_RightHanded = new QRadioButton(QStringLiteral("Right Handed"), this);
  RadioButton_RightHanded->setObjectName(QStringLiteral("RadioButton_RightHanded"));
  RadioButton_RightHanded->setGeometry(12, 8, 120, 17);
  RadioButton_LeftHanded = new QRadioButton(QStringLiteral("Left Handed"), this);
  RadioButton_LeftHanded->setObjectName(QStringLiteral("RadioButton_LeftHanded"));
  RadioButton_LeftHanded->setGeometry(12, 30, 120, 17);
  setTabOrder(RadioButton_RightHanded, RadioButton_LeftHanded);
  // A newly checked button, the user's or the load's, reports; the load's is ignored.
  for (QRadioButton *Button : {RadioButton_RightHanded, RadioButton_LeftHanded})
    connect(Button, &QRadioButton::toggled, this, [this](bool On) {
      // Switching checks one button and unchecks the other, and both emit toggled. Acting on the
      // checked one alone gives one call per switch.
      if (On)
        RadioButton_RightHandedClick();
    });
  resize(232, 54);
}

TRVLSceneHandnessDialogForm::~TRVLSceneHandnessDialogForm() = default;

void TRVLSceneHandnessDialogForm::LoadHandness() {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  // setChecked emits toggled synchronously when the state changes, so the flag has to be set
  // before it and cleared after it. Otherwise loading a left-handed scene would run the click
  // handler as if the user had chosen.
  FLoading = true;
  if (FScene->Handness() != PScene::shRightHanded)
    RadioButton_LeftHanded->setChecked(true);
  else
    RadioButton_RightHanded->setChecked(true);
  FLoading = false;
}

void TRVLSceneHandnessDialogForm::Edit(PPersistent *Target) {
  // FScene is replaced before the check, so a target of another type leaves it null rather than
  // pointing at the previous scene.
  FScene = dynamic_cast<PScene *>(Target);
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  LoadHandness();
}

void TRVLSceneHandnessDialogForm::Reload() {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  LoadHandness();
}

void TRVLSceneHandnessDialogForm::RadioButton_RightHandedClick() {
  if (FScene == nullptr || FLoading)
    return;
  const PScene::Scene_Handness Old = FScene->Handness();
  // Serves both buttons: the right-handed one being unchecked means left-handed, since the call
  // comes from a button that has just been checked.
  FScene->SetHandness(RadioButton_RightHanded->isChecked() ? PScene::shRightHanded
                                                           : PScene::shLeftHanded);
  // Choosing the value the scene already has leaves no undo step and sends no notification.
  if (FScene->Handness() == Old)
    return;
  PushCommand(new TRVLCommand(FScene, Old));
  NotifyChange(FScene, ChangeTypes(), true);
}

namespace Rvlscenehandnessdialog {
void Register() {}
} // namespace Rvlscenehandnessdialog

} // namespace RVL
