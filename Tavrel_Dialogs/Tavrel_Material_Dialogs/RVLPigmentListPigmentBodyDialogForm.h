#pragma once

#include "RVLCustomListBodyDialogForm.h"

namespace RVL {

// The form of the list body PPigmentListPigmentBody: its pattern, mortar and brick size. The
// entries of the list are edited in the material editor's tree, not here.
class TRVLPigmentListPigmentBodyDialogForm : public TRVLCustomListBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLListBodyCommand<PPigmentListPigmentBody>;

  explicit TRVLPigmentListPigmentBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLPigmentListPigmentBodyDialogForm() override;

  // Takes the target as the body; fails "PigmentBody != NULL" for another class.
  void Edit(PPersistent *Target) override;
  // Fails "PigmentBody!=NULL" without body.
  void Reload() override;
  // Fails "PigmentBody != NULL" without body.
  void SetPigmentBody();

  PPigmentListPigmentBody *PigmentBody = nullptr;

protected:
  POptical *BodyOptical() const override { return PigmentBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SavePatternField(int Code) override {
    return NewListCommand(PigmentBody, Code);
  }
  void WritePatternField(int Code, float Value) override {
    WriteListPatternField(*PigmentBody, Code, Value);
  }
};

} // namespace RVL
