#pragma once

#include "RVLPropertyPopupForm.h"

namespace RVL {

class PShapePhotons;

// The "Object Photons" popup of a shape's photons block: five switches and the spacing
// multiplier, which only a target uses.
class TRVLShapePhotonsDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Fails "ShapePhotons != NULL".
    explicit TRVLCommand(PShapePhotons *AShapePhotons);
    ~TRVLCommand() override;
    void Restore() override;

    PShapePhotons *ShapePhotons;
    bool Refraction, Reflection, Collect, Target, PassThrough;
    float SpacingMultiplier;
  };

  explicit TRVLShapePhotonsDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLShapePhotonsDialogForm() override;

  // Fails "FPhotons == NULL" and "Command == NULL".
  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;
  // Fails "false" for a sender that is none of the five boxes.
  void CheckBox_RefractionClick(QObject *Sender);
  void RVLSpinEdit_SpacingMultiplierChanged();

  PShapePhotons *Photons() const { return FPhotons; }

  QCheckBox *CheckBox_Refraction;
  QCheckBox *CheckBox_Reflection;
  QCheckBox *CheckBox_Collect;
  QCheckBox *CheckBox_Target;
  QCheckBox *CheckBox_PassThrough;
  TRVLSpinEdit *RVLSpinEdit_SpacingMultiplier;

private:
  void SetPhotons();

  PShapePhotons *FPhotons = nullptr;
  std::unique_ptr<TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand> Command;
  bool FLoading = false;
};

} // namespace RVL
