/*
 * Creates the form that edits a slope map; the rest of the dialog's behaviour comes from the
 * optical dialog base.
 */
#include "RVLSlopeMapDialog.h"

#include "RVLSlopeMapDialogForm.h"

namespace RVL {

TRVLSlopeMapDialog::TRVLSlopeMapDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLSlopeMapDialog::~TRVLSlopeMapDialog() = default;

TRVLCustomDialogForm *TRVLSlopeMapDialog::CreateDialogForm() {
  return new TRVLSlopeMapDialogForm(this);
}

} // namespace RVL
