/*
 * Creates the form that edits a blend-map normal body; Detach goes to the shared template,
 * instantiated for that body, so the command it pushes uses the normal's own codes.
 */
#include "RVLBlendMapNormalBodyDialog.h"

#include "RVLBlendMapNormalBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapNormalBody.h"

namespace RVL {

TRVLBlendMapNormalBodyDialog::TRVLBlendMapNormalBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLBlendMapNormalBodyDialog::~TRVLBlendMapNormalBodyDialog() = default;

TRVLCustomDialogForm *TRVLBlendMapNormalBodyDialog::CreateDialogForm() {
  return new TRVLBlendMapNormalBodyDialogForm(this);
}

void TRVLBlendMapNormalBodyDialog::Detach(PPersistent *Item, PPersistent *Holder) {
  DetachBlendMapPigment<PBlendMapNormalBody>(*this, Item, Holder);
}

} // namespace RVL
