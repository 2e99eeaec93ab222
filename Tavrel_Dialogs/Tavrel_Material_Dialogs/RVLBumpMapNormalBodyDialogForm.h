#pragma once

#include "RVLCustomImageFileBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBumpMapNormalBody.h"

namespace RVL {

// The form of the "Bump Map Normal Body" roll-up on NormalBody.
class TRVLBumpMapNormalBodyDialogForm : public TRVLCustomImageFileBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLImageFileBodyCommand<PBumpMapNormalBody>;

  explicit TRVLBumpMapNormalBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLBumpMapNormalBodyDialogForm() override;

  // Takes the target as the body (none for another class) and loads it.
  void Edit(PPersistent *Target) override;
  // Fails "NormalBody != NULL" without body.
  void Reload() override;
  void LoadNormalBody();

  PBumpMapNormalBody *NormalBody = nullptr;

protected:
  POptical *BodyOptical() const override { return NormalBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SaveField(std::uint8_t Code) override;
  void WriteField(std::uint8_t Code) override;
};

} // namespace RVL
