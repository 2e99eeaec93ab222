#pragma once

#include "RVLCustomSolidColorBodyDialogForm.h"

namespace RVL {

// The form of the solid colour body PSolidColorPigmentBody: its one colour.
class TRVLSolidColorPigmentBodyDialogForm : public TRVLCustomSolidColorBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLSolidColorBodyCommand<PSolidColorPigmentBody>;

  explicit TRVLSolidColorPigmentBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLSolidColorPigmentBodyDialogForm() override;

  // Takes the target as the body; fails "SolidColorPigmentBody != NULL" for another class.
  void Edit(PPersistent *Target) override;
  // Fails "SolidColorPigmentBody!=NULL" without body.
  void Reload() override;
  void SetSolidColorPigmentBody();

  PSolidColorPigmentBody *SolidColorPigmentBody = nullptr;

protected:
  POptical *BodyOptical() const override { return SolidColorPigmentBody; }
  PColor &BodyColor() const override { return SolidColorPigmentBody->Color; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SaveColor() const override {
    return new TRVLCommand(SolidColorPigmentBody);
  }
};

} // namespace RVL
