/*
 * Gives the mapping warp controller its form, which CreateDialogForm builds new each time with
 * this dialog.
 */
#include "RVLWarpMappingDialog.h"

#include "RVLWarpMappingDialogForm.h"

namespace RVL {

TRVLWarpMappingDialog::TRVLWarpMappingDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLWarpMappingDialog::~TRVLWarpMappingDialog() = default;

TRVLCustomDialogForm *TRVLWarpMappingDialog::CreateDialogForm() {
  return new TRVLWarpMappingDialogForm(this);
}

} // namespace RVL
