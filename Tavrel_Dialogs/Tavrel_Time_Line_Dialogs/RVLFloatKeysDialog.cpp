/*
 * Supplies the window that scales and offsets several float keys: CreateDialogForm returns a new
 * TRVLFloatKeysDialogForm tied to this dialog.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialog.h"

#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialogForm.h"

namespace RVL {

TRVLFloatKeysDialog::TRVLFloatKeysDialog(QObject *Owner) : TRVLCustomKeysDialog(Owner) {}

TRVLFloatKeysDialog::~TRVLFloatKeysDialog() = default;

TRVLCustomKeysDialogForm *TRVLFloatKeysDialog::CreateDialogForm() {
  return new TRVLFloatKeysDialogForm(this);
}

} // namespace RVL
