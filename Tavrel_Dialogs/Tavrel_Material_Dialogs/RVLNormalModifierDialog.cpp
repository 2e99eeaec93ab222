/*
 * Supplies the normal modifier's controller, which does no editing itself and only creates the
 * form that loads and changes the modifier.
 */
#include "RVLNormalModifierDialog.h"

#include "RVLNormalModifierDialogForm.h"

namespace RVL {

TRVLNormalModifierDialog::TRVLNormalModifierDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLNormalModifierDialog::~TRVLNormalModifierDialog() = default;

TRVLCustomDialogForm *TRVLNormalModifierDialog::CreateDialogForm() {
  return new TRVLNormalModifierDialogForm(this);
}

} // namespace RVL
