/*
 * Supplies the form that shows and edits a surface of revolution's open flag.
 */
#include "RVLSorDialog.h"

#include "RVLSorDialogForm.h"

namespace RVL {

TRVLSorDialog::TRVLSorDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLSorDialog::~TRVLSorDialog() = default;

TRVLCustomDialogForm *TRVLSorDialog::CreateDialogForm() { return new TRVLSorDialogForm(this); }

} // namespace RVL
