/*
 * Supplies the optical dialog base with a new interior form bound to this controller, and ignores
 * detach notifications.
 */
#include "RVLInteriorDialog.h"

#include "RVLInteriorDialogForm.h"

namespace RVL {

TRVLInteriorDialog::TRVLInteriorDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLInteriorDialog::~TRVLInteriorDialog() = default;

TRVLCustomDialogForm *TRVLInteriorDialog::CreateDialogForm() {
  return new TRVLInteriorDialogForm(this);
}

void TRVLInteriorDialog::Detach(PPersistent *, PPersistent *) {}

} // namespace RVL
