/*
 * Connects the repeat warp dialog's controller to its form: CreateDialogForm hands the controller
 * itself to each new form.
 */
#include "RVLWarpRepeatDialog.h"

#include "RVLWarpRepeatDialogForm.h"

namespace RVL {

TRVLWarpRepeatDialog::TRVLWarpRepeatDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLWarpRepeatDialog::~TRVLWarpRepeatDialog() = default;

TRVLCustomDialogForm *TRVLWarpRepeatDialog::CreateDialogForm() {
  return new TRVLWarpRepeatDialogForm(this);
}

} // namespace RVL
