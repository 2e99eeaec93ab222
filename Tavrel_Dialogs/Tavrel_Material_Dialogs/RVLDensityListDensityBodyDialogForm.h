#pragma once

#include "RVLCustomListBodyDialogForm.h"

namespace RVL {

// The form of the list body PDensityListDensityBody: its pattern, mortar and brick size. The
// entries of the list are edited in the material editor's tree, not here.
class TRVLDensityListDensityBodyDialogForm : public TRVLCustomListBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLListBodyCommand<PDensityListDensityBody>;

  explicit TRVLDensityListDensityBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLDensityListDensityBodyDialogForm() override;

  // Takes the target as the body; fails "DensityBody != NULL" for another class.
  void Edit(PPersistent *Target) override;
  // Fails "DensityBody!=NULL" without body.
  void Reload() override;
  // Fails "DensityBody != NULL" without body.
  void SetDensityBody();

  PDensityListDensityBody *DensityBody = nullptr;

protected:
  POptical *BodyOptical() const override { return DensityBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SavePatternField(int Code) override {
    return NewListCommand(DensityBody, Code);
  }
  void WritePatternField(int Code, float Value) override {
    WriteListPatternField(*DensityBody, Code, Value);
  }
};

} // namespace RVL
