/*
 * Supplies the form for a solid colour density body; the base class does the remaining work, and
 * the new form is handed to the caller.
 */
#include "RVLSolidColorDensityBodyDialog.h"

#include "RVLSolidColorDensityBodyDialogForm.h"

namespace RVL {

TRVLSolidColorDensityBodyDialog::TRVLSolidColorDensityBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLSolidColorDensityBodyDialog::~TRVLSolidColorDensityBodyDialog() = default;

TRVLCustomDialogForm *TRVLSolidColorDensityBodyDialog::CreateDialogForm() {
  return new TRVLSolidColorDensityBodyDialogForm(this);
}

} // namespace RVL
