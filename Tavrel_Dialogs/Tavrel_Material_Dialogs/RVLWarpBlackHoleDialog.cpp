/*
 * Gives the black-hole warp controller its form; each CreateDialogForm call builds a new one with
 * this dialog.
 */
#include "RVLWarpBlackHoleDialog.h"

#include "RVLWarpBlackHoleDialogForm.h"

namespace RVL {

TRVLWarpBlackHoleDialog::TRVLWarpBlackHoleDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLWarpBlackHoleDialog::~TRVLWarpBlackHoleDialog() = default;

TRVLCustomDialogForm *TRVLWarpBlackHoleDialog::CreateDialogForm() {
  return new TRVLWarpBlackHoleDialogForm(this);
}

} // namespace RVL
