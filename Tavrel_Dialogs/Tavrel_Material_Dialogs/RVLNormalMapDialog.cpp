/*
 * Supplies the normal map list's controller, which extends the map list dialog only by creating
 * its form.
 */
#include "RVLNormalMapDialog.h"

#include "RVLNormalMapDialogForm.h"

namespace RVL {

TRVLNormalMapDialog::TRVLNormalMapDialog(QObject *Owner) : TRVLMapListDialog(Owner) {}

TRVLNormalMapDialog::~TRVLNormalMapDialog() = default;

TRVLCustomDialogForm *TRVLNormalMapDialog::CreateDialogForm() {
  return new TRVLNormalMapDialogForm(this);
}

} // namespace RVL
