/*
 * Connects the shared image-file form to a bump-map normal body, which Edit selects and the base
 * class fills the controls from.
 */
#include "RVLBumpMapNormalBodyDialogForm.h"

namespace RVL {

TRVLBumpMapNormalBodyDialogForm::TRVLBumpMapNormalBodyDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomImageFileBodyDialogForm(Dialog, true) {}

TRVLBumpMapNormalBodyDialogForm::~TRVLBumpMapNormalBodyDialogForm() = default;

void TRVLBumpMapNormalBodyDialogForm::Edit(PPersistent *Target) {
  NormalBody = dynamic_cast<PBumpMapNormalBody *>(Target);
  LoadNormalBody();
}

void TRVLBumpMapNormalBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(NormalBody != nullptr, "NormalBody != NULL");
  LoadNormalBody();
}

void TRVLBumpMapNormalBodyDialogForm::LoadNormalBody() {
  // Edit makes no check of its own, so a null body gets here and the controls stay as they were.
  if (NormalBody != nullptr)
    LoadImageFileBody(*NormalBody);
}

TRVLCustomOpticalDialogForm::TRVLCommand *
TRVLBumpMapNormalBodyDialogForm::SaveField(std::uint8_t Code) {
  auto Command = std::make_unique<TRVLCommand>(NormalBody);
  // The code is set first, since SaveField() on the command takes no argument that names the
  // field.
  Command->FieldCode = Code;
  Command->SaveField();
  return Command.release();
}

void TRVLBumpMapNormalBodyDialogForm::WriteField(std::uint8_t Code) {
  WriteImageFileField(*NormalBody, Code);
}

} // namespace RVL
