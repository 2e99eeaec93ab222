/*
 * Supplies the media form on request, handing each new form this controller as its dialog.
 */
#include "RVLMediaDialog.h"

#include "RVLMediaDialogForm.h"

namespace RVL {

TRVLMediaDialog::TRVLMediaDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLMediaDialog::~TRVLMediaDialog() = default;

TRVLCustomDialogForm *TRVLMediaDialog::CreateDialogForm() { return new TRVLMediaDialogForm(this); }

} // namespace RVL
