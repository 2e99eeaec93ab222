/*
 * Edits the three channels of a scene's background colour by supplying the shared colour channels
 * form with its target, its parameters and its commands. One function maps a channel number to a
 * parameter for both the form and the undo, so the two cannot disagree. Edit has to set the scene
 * before anything else is used.
 */
#include "RVLBackgroundDialog.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

PFloatParameter &BackgroundChannel(PScene &Scene, int Kind) {
  switch (Kind) {
  case 0:
    return Scene.Background().Red();
  case 1:
    return Scene.Background().Green();
  case 2:
    return Scene.Background().Blue();
  default:
    break;
  }
  // Another number fails the check; red is returned after it merely to give the function a result.
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Scene.Background().Red();
}

} // namespace

TRVLBackgroundDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PScene *AScene)
    : Scene(AScene) {
  RVL_CHECK_TEXT(AScene != nullptr, "AScene != NULL");
  SetDescription("Edit Object " + AScene->Interface().Caption());
}

TRVLBackgroundDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

void TRVLBackgroundDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = BackgroundChannel(*Scene, Kind);
  // The value goes back first, so that whatever the notification refreshes already finds the
  // restored channel.
  DoRestore(P);
  NotifyFloatParameterRestore(Dialog, Scene, P, Key != nullptr);
}

// The scene must not be null: its channels are read for the base class before the body runs.
TRVLBackgroundDialogForm::TRVLBackgroundCommand::TRVLBackgroundCommand(PScene *AScene)
    : TRVLColorChannelsCommand(AScene, AScene->Background().Red(), AScene->Background().Green(),
                               AScene->Background().Blue(), false),
      Scene(AScene) {}

TRVLBackgroundDialogForm::TRVLBackgroundDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLColorChannelsForm(Dialog) {
  setObjectName(QStringLiteral("RVLBackgroundDialogForm"));
}

TRVLBackgroundDialogForm::~TRVLBackgroundDialogForm() = default;

PObject *TRVLBackgroundDialogForm::Target() const { return FScene; }

PFloatParameter &TRVLBackgroundDialogForm::Parameter(int Kind) {
  return BackgroundChannel(*FScene, Kind);
}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *
TRVLBackgroundDialogForm::NewFloatCommand(int Kind) {
  auto *Made = new TRVLFloatParameterCommand(FScene);
  // Restore picks the channel by Kind, and its default of 0 would turn every undo into one of red.
  Made->Kind = static_cast<signed char>(Kind);
  return Made;
}

TRVLColorChannelsCommand *TRVLBackgroundDialogForm::NewColorCommand() {
  return new TRVLBackgroundCommand(FScene);
}

void TRVLBackgroundDialogForm::Edit(PPersistent *ATarget) {
  // Null and a persistent of another class both end as null here. The old scene is replaced before
  // the check, so it is gone even when the check fails.
  FScene = dynamic_cast<PScene *>(ATarget);
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  LoadChannels();
}

void TRVLBackgroundDialogForm::Reload() {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
  LoadChannels();
}

void TRVLBackgroundDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene!=NULL");
  LoadChannels();
}

TRVLBackgroundDialog::TRVLBackgroundDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLBackgroundDialog::~TRVLBackgroundDialog() = default;

TRVLCustomDialogForm *TRVLBackgroundDialog::CreateDialogForm() {
  return new TRVLBackgroundDialogForm(this);
}

namespace Rvlbackgrounddialog {
void Register() {}
} // namespace Rvlbackgrounddialog

} // namespace RVL
