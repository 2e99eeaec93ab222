#pragma once

#include "RVLCustomImageFileBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTextureBody.h"

namespace RVL {

// The form of the "Material Map Texture Body" roll-up on TextureBody.
class TRVLMaterialMapTextureBodyDialogForm : public TRVLCustomImageFileBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLImageFileBodyCommand<PMaterialMapTextureBody>;

  explicit TRVLMaterialMapTextureBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLMaterialMapTextureBodyDialogForm() override;

  // Takes the target as the body (none for another class) and loads it.
  void Edit(PPersistent *Target) override;
  // Fails "TextureBody != NULL" without body.
  void Reload() override;
  void LoadTextureBody();

  PMaterialMapTextureBody *TextureBody = nullptr;

protected:
  POptical *BodyOptical() const override { return TextureBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SaveField(std::uint8_t Code) override;
  void WriteField(std::uint8_t Code) override;
};

} // namespace RVL
