/*
 * Builds the iridescence dialog's form on demand, handing itself to the form as the dialog it
 * serves.
 */
#include "RVLIridescenceDialog.h"

#include "RVLIridescenceDialogForm.h"

namespace RVL {

TRVLIridescenceDialog::TRVLIridescenceDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLIridescenceDialog::~TRVLIridescenceDialog() = default;

TRVLCustomDialogForm *TRVLIridescenceDialog::CreateDialogForm() {
  return new TRVLIridescenceDialogForm(this);
}

} // namespace RVL
