/*
 * Connects the turbulence warp dialog's controller to its form: CreateDialogForm passes the
 * controller itself to each form it creates.
 */
#include "RVLWarpTurbulenceDialog.h"

#include "RVLWarpTurbulenceDialogForm.h"

namespace RVL {

TRVLWarpTurbulenceDialog::TRVLWarpTurbulenceDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLWarpTurbulenceDialog::~TRVLWarpTurbulenceDialog() = default;

TRVLCustomDialogForm *TRVLWarpTurbulenceDialog::CreateDialogForm() {
  return new TRVLWarpTurbulenceDialogForm(this);
}

} // namespace RVL
