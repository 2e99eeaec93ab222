/*
 * Connects the lathe dialog to its form: each call of CreateDialogForm builds a new form for this
 * dialog.
 */
#include "RVLLatheDialog.h"

#include "RVLLatheDialogForm.h"

namespace RVL {

TRVLLatheDialog::TRVLLatheDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLLatheDialog::~TRVLLatheDialog() = default;

TRVLCustomDialogForm *TRVLLatheDialog::CreateDialogForm() { return new TRVLLatheDialogForm(this); }

} // namespace RVL
