#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

class QRadioButton;

namespace RVL {

class PScene;

// The "Handness" roll-up of the scene: right- or left-handed coordinates, one step per change.
class TRVLSceneHandnessDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLSceneHandnessDialog(QObject *Owner = nullptr);
  ~TRVLSceneHandnessDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

class TRVLSceneHandnessDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Restore swaps the stored handedness with the scene's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    // Fails "Scene != NULL".
    TRVLCommand(PScene *AScene, unsigned char AHandness);
    ~TRVLCommand() override;
    void Restore() override;

    PScene *Scene;
    unsigned char Handness;
  };

  explicit TRVLSceneHandnessDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLSceneHandnessDialogForm() override;

  // Fails "FScene != NULL" for a persistent that is not a scene.
  void Edit(PPersistent *Target) override;
  // Fails "FScene != NULL" without a scene.
  void Reload() override;
  void RadioButton_RightHandedClick();

  QRadioButton *RadioButton_RightHanded;
  QRadioButton *RadioButton_LeftHanded;

private:
  void LoadHandness();

  PScene *FScene = nullptr;
  bool FLoading = true;
};

namespace Rvlscenehandnessdialog {
void Register();
} // namespace Rvlscenehandnessdialog

} // namespace RVL
