#pragma once

#include "RVLPropertyPopupForm.h"

namespace RVL {

class PLightPhotons;

// The "Light Photons" popup of a light's photons block: three switches.
class TRVLLightPhotonsDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Fails "LightPhotons != NULL".
    explicit TRVLCommand(PLightPhotons *ALightPhotons);
    ~TRVLCommand() override;
    void Restore() override;

    PLightPhotons *LightPhotons;
    bool Refraction, Reflection, AreaLight;
  };

  explicit TRVLLightPhotonsDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLLightPhotonsDialogForm() override;

  // Fails "FPhotons == NULL" and "Command == NULL".
  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;
  // Fails "false" for a sender that is none of the three boxes.
  void CheckBox_RefractionClick(QObject *Sender);

  PLightPhotons *Photons() const { return FPhotons; }

  QCheckBox *CheckBox_Refraction;
  QCheckBox *CheckBox_Reflection;
  QCheckBox *CheckBox_AreaLight;

private:
  void SetPhotons();

  PLightPhotons *FPhotons = nullptr;
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
  bool FLoading = false;
};

} // namespace RVL
