/*
 * Supplies the form for a solid colour pigment body; the base class does the remaining work, and
 * the new form is handed to the caller.
 */
#include "RVLSolidColorPigmentBodyDialog.h"

#include "RVLSolidColorPigmentBodyDialogForm.h"

namespace RVL {

TRVLSolidColorPigmentBodyDialog::TRVLSolidColorPigmentBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLSolidColorPigmentBodyDialog::~TRVLSolidColorPigmentBodyDialog() = default;

TRVLCustomDialogForm *TRVLSolidColorPigmentBodyDialog::CreateDialogForm() {
  return new TRVLSolidColorPigmentBodyDialogForm(this);
}

} // namespace RVL
