/*
 * Gives the popup dialog base its light photons form: CreateDialogForm returns a new one bound to
 * this dialog on each call, and Register does nothing.
 */
#include "RVLLightPhotonsDialog.h"

#include "RVLLightPhotonsDialogForm.h"

namespace RVL {

TRVLLightPhotonsDialog::TRVLLightPhotonsDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLLightPhotonsDialog::~TRVLLightPhotonsDialog() = default;

TRVLCustomPopupDialogForm *TRVLLightPhotonsDialog::CreateDialogForm() {
  return new TRVLLightPhotonsDialogForm(this);
}

namespace Rvllightphotonsdialog {
void Register() {}
} // namespace Rvllightphotonsdialog

} // namespace RVL
