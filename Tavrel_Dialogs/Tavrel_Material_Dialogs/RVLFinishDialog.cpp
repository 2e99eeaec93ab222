/*
 * Supplies the form for editing a finish; CreateDialogForm returns a new form tied to this
 * controller.
 */
#include "RVLFinishDialog.h"

#include "RVLFinishDialogForm.h"

namespace RVL {

TRVLFinishDialog::TRVLFinishDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLFinishDialog::~TRVLFinishDialog() = default;

TRVLCustomDialogForm *TRVLFinishDialog::CreateDialogForm() {
  return new TRVLFinishDialogForm(this);
}

} // namespace RVL
