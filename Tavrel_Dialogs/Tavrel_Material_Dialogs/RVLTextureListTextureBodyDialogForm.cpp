/*
 * Takes a texture list body as edit target and shows its pattern settings through the list form
 * base. Edit stores the body, Reload shows the stored one again, and both end in SetTextureBody.
 */
#include "RVLTextureListTextureBodyDialogForm.h"

namespace RVL {

TRVLTextureListTextureBodyDialogForm::TRVLTextureListTextureBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomListBodyDialogForm(Dialog, false, 95) {}

TRVLTextureListTextureBodyDialogForm::~TRVLTextureListTextureBodyDialogForm() = default;

void TRVLTextureListTextureBodyDialogForm::Edit(PPersistent *Target) {
  TextureBody = dynamic_cast<PTextureListTextureBody *>(Target);
  RVL_CHECK_TEXT(TextureBody != nullptr, "TextureBody != NULL");
  SetTextureBody();
}

void TRVLTextureListTextureBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(TextureBody != nullptr, "TextureBody!=NULL");
  SetTextureBody();
}

void TRVLTextureListTextureBodyDialogForm::SetTextureBody() {
  RVL_CHECK_TEXT(TextureBody != nullptr, "TextureBody != NULL");
  // Marks the form as loading while ShowListPattern fills the controls.
  TBodyLoadingScope Scope(Loading);
  ShowListPattern(*TextureBody);
}

} // namespace RVL
