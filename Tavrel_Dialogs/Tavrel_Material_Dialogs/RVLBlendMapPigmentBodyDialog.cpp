/*
 * Creates the form for the blend-map pigment body and clears its reference to a pigment that is
 * about to go, leaving the editing itself to the form.
 */
#include "RVLBlendMapPigmentBodyDialog.h"

#include "RVLBlendMapPigmentBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"

namespace RVL {

TRVLBlendMapPigmentBodyDialog::TRVLBlendMapPigmentBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLBlendMapPigmentBodyDialog::~TRVLBlendMapPigmentBodyDialog() = default;

TRVLCustomDialogForm *TRVLBlendMapPigmentBodyDialog::CreateDialogForm() {
  return new TRVLBlendMapPigmentBodyDialogForm(this);
}

// The template argument fixes the body class whose reference is cleared; the controller keeps no
// state of its own for this.
void TRVLBlendMapPigmentBodyDialog::Detach(PPersistent *Item, PPersistent *Holder) {
  DetachBlendMapPigment<PBlendMapPigmentBody>(*this, Item, Holder);
}

} // namespace RVL
