/*
 * Ties the base image file form to one texture body, which Edit() selects and the load, save and
 * write methods then work on.
 */
#include "RVLMaterialMapTextureBodyDialogForm.h"

namespace RVL {

TRVLMaterialMapTextureBodyDialogForm::TRVLMaterialMapTextureBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomImageFileBodyDialogForm(Dialog, false) {}

TRVLMaterialMapTextureBodyDialogForm::~TRVLMaterialMapTextureBodyDialogForm() = default;

void TRVLMaterialMapTextureBodyDialogForm::Edit(PPersistent *Target) {
  TextureBody = dynamic_cast<PMaterialMapTextureBody *>(Target);
  LoadTextureBody();
}

void TRVLMaterialMapTextureBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(TextureBody != nullptr, "TextureBody != NULL");
  LoadTextureBody();
}

void TRVLMaterialMapTextureBodyDialogForm::LoadTextureBody() {
  if (TextureBody != nullptr)
    LoadImageFileBody(*TextureBody);
}

TRVLCustomOpticalDialogForm::TRVLCommand *
TRVLMaterialMapTextureBodyDialogForm::SaveField(std::uint8_t Code) {
  // The unique_ptr frees the command if SaveField() throws; release() then passes ownership to the
  // caller.
  auto Command = std::make_unique<TRVLCommand>(TextureBody);
  Command->FieldCode = Code;
  Command->SaveField();
  return Command.release();
}

// TextureBody must be set here, as it is dereferenced.
void TRVLMaterialMapTextureBodyDialogForm::WriteField(std::uint8_t Code) {
  WriteImageFileField(*TextureBody, Code);
}

} // namespace RVL
