/*
 * Creates the texture body form on request; the controller adds no state of its own and hands
 * itself to each form it creates.
 */
#include "RVLMaterialMapTextureBodyDialog.h"

#include "RVLMaterialMapTextureBodyDialogForm.h"

namespace RVL {

TRVLMaterialMapTextureBodyDialog::TRVLMaterialMapTextureBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLMaterialMapTextureBodyDialog::~TRVLMaterialMapTextureBodyDialog() = default;

TRVLCustomDialogForm *TRVLMaterialMapTextureBodyDialog::CreateDialogForm() {
  return new TRVLMaterialMapTextureBodyDialogForm(this);
}

} // namespace RVL
