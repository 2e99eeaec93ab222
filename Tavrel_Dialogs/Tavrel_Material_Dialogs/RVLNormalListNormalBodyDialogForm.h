#pragma once

#include "RVLCustomListBodyDialogForm.h"

namespace RVL {

// The form of the list body PNormalListNormalBody: its pattern, mortar and brick size and its bump
// depth. The entries of the list are edited in the material editor's tree, not here.
class TRVLNormalListNormalBodyDialogForm : public TRVLCustomListBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLListBodyCommand<PNormalListNormalBody>;

  explicit TRVLNormalListNormalBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLNormalListNormalBodyDialogForm() override;

  // Takes the target as the body; fails "NormalBody != NULL" for another class.
  void Edit(PPersistent *Target) override;
  // Fails "NormalBody!=NULL" without body.
  void Reload() override;
  // Fails "NormalBody != NULL" without body.
  void SetNormalBody();

  PNormalListNormalBody *NormalBody = nullptr;

protected:
  POptical *BodyOptical() const override { return NormalBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SavePatternField(int Code) override {
    return NewListCommand(NormalBody, Code);
  }
  void WritePatternField(int Code, float Value) override {
    WriteListPatternField(*NormalBody, Code, Value);
  }
};

} // namespace RVL
