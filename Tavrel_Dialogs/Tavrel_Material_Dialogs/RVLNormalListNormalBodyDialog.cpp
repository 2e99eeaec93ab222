/*
 * Supplies the roll-up's controller, whose one addition to the optical dialog base is to create
 * the matching form with itself as its dialog.
 */
#include "RVLNormalListNormalBodyDialog.h"

#include "RVLNormalListNormalBodyDialogForm.h"

namespace RVL {

TRVLNormalListNormalBodyDialog::TRVLNormalListNormalBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLNormalListNormalBodyDialog::~TRVLNormalListNormalBodyDialog() = default;

TRVLCustomDialogForm *TRVLNormalListNormalBodyDialog::CreateDialogForm() {
  return new TRVLNormalListNormalBodyDialogForm(this);
}

} // namespace RVL
