#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

class QCheckBox;

namespace RVL {

class PLightGroup;

// The form of the light group dialog: the check box "Global Lights". A click is one undoable
// command.
class TRVLLightGroupDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // A click on the switch. It stores no value: a click always flips the switch, so each Restore
  // flips it back.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PLightGroup *ALightGroup);
    ~TRVLCommand() override;
    // Fails "LightGroup != NULL".
    void Restore() override;

    PLightGroup *LightGroup;
  };

  explicit TRVLLightGroupDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLLightGroupDialogForm() override;

  // Fails "FLightGroup != NULL" for a persistent that is not a light group.
  void Edit(PPersistent *Target) override;
  // Fails "FLightGroup!=NULL" without a group.
  void Reload() override;

  void CheckBox_GlobalLightsClick();

  PLightGroup *LightGroup() const { return FLightGroup; }

  QCheckBox *CheckBox_GlobalLights;

private:
  void LoadControls();

  PLightGroup *FLightGroup = nullptr;
  bool FLoading = true;
};

} // namespace RVL
