/*
 * Creates the form for the blend-map texture body and clears its reference to a pigment that is
 * about to go, leaving the editing itself to the form.
 */
#include "RVLBlendMapTextureBodyDialog.h"

#include "RVLBlendMapTextureBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapTextureBody.h"

namespace RVL {

TRVLBlendMapTextureBodyDialog::TRVLBlendMapTextureBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLBlendMapTextureBodyDialog::~TRVLBlendMapTextureBodyDialog() = default;

TRVLCustomDialogForm *TRVLBlendMapTextureBodyDialog::CreateDialogForm() {
  return new TRVLBlendMapTextureBodyDialogForm(this);
}

// The template argument is the texture body class, although the helper's name speaks of a pigment;
// it has to match the class of Holder.
void TRVLBlendMapTextureBodyDialog::Detach(PPersistent *Item, PPersistent *Holder) {
  DetachBlendMapPigment<PBlendMapTextureBody>(*this, Item, Holder);
}

} // namespace RVL
