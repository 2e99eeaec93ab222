/*
 * Ties the optical dialog controller to the colour map form, created on request with the
 * controller as its dialog.
 */
#include "RVLColorMapDialog.h"

#include "RVLColorMapDialogForm.h"

namespace RVL {

TRVLColorMapDialog::TRVLColorMapDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLColorMapDialog::~TRVLColorMapDialog() = default;

TRVLCustomDialogForm *TRVLColorMapDialog::CreateDialogForm() {
  return new TRVLColorMapDialogForm(this);
}

} // namespace RVL
