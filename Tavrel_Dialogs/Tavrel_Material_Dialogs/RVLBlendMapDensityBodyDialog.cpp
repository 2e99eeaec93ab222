/*
 * Creates the form that edits a blend-map density body and passes Detach to the shared template,
 * whose type argument makes it leave holders of any other class alone.
 */
#include "RVLBlendMapDensityBodyDialog.h"

#include "RVLBlendMapDensityBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapDensityBody.h"

namespace RVL {

TRVLBlendMapDensityBodyDialog::TRVLBlendMapDensityBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLBlendMapDensityBodyDialog::~TRVLBlendMapDensityBodyDialog() = default;

TRVLCustomDialogForm *TRVLBlendMapDensityBodyDialog::CreateDialogForm() {
  return new TRVLBlendMapDensityBodyDialogForm(this);
}

void TRVLBlendMapDensityBodyDialog::Detach(PPersistent *Item, PPersistent *Holder) {
  DetachBlendMapPigment<PBlendMapDensityBody>(*this, Item, Holder);
}

} // namespace RVL
