/*
 * Gives the popup dialog base its photon map form: CreateDialogForm returns a new one bound to
 * this dialog on each call; Register does nothing.
 */
#include "RVLPhotonMapDialog.h"

#include "RVLPhotonMapDialogForm.h"

namespace RVL {

TRVLPhotonMapDialog::TRVLPhotonMapDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLPhotonMapDialog::~TRVLPhotonMapDialog() = default;

TRVLCustomPopupDialogForm *TRVLPhotonMapDialog::CreateDialogForm() {
  return new TRVLPhotonMapDialogForm(this);
}

namespace Rvlphotonmapdialog {
void Register() {}
} // namespace Rvlphotonmapdialog

} // namespace RVL
