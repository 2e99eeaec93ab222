/*
 * Gives the classical turbulence controller its form, built new on each CreateDialogForm call with
 * the controller as dialog.
 */
#include "RVLTurbulenceDialog.h"

#include "RVLTurbulenceDialogForm.h"

namespace RVL {

TRVLTurbulenceDialog::TRVLTurbulenceDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLTurbulenceDialog::~TRVLTurbulenceDialog() = default;

TRVLCustomDialogForm *TRVLTurbulenceDialog::CreateDialogForm() {
  return new TRVLTurbulenceDialogForm(this);
}

} // namespace RVL
