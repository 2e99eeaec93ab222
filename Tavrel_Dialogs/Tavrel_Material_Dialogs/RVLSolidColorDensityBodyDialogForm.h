#pragma once

#include "RVLCustomSolidColorBodyDialogForm.h"

namespace RVL {

// The form of the solid colour body PSolidColorDensityBody: its one colour.
class TRVLSolidColorDensityBodyDialogForm : public TRVLCustomSolidColorBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLSolidColorBodyCommand<PSolidColorDensityBody>;

  explicit TRVLSolidColorDensityBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLSolidColorDensityBodyDialogForm() override;

  // Takes the target as the body; fails "SolidColorDensityBody != NULL" for another class.
  void Edit(PPersistent *Target) override;
  // Fails "SolidColorDensityBody!=NULL" without body.
  void Reload() override;
  void SetSolidColorDensityBody();

  PSolidColorDensityBody *SolidColorDensityBody = nullptr;

protected:
  POptical *BodyOptical() const override { return SolidColorDensityBody; }
  PColor &BodyColor() const override { return SolidColorDensityBody->Color; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SaveColor() const override {
    return new TRVLCommand(SolidColorDensityBody);
  }
};

} // namespace RVL
