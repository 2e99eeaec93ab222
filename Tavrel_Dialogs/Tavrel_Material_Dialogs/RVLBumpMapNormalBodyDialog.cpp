/*
 * Supplies the form for the bump-map normal body; all editing takes place in that form.
 */
#include "RVLBumpMapNormalBodyDialog.h"

#include "RVLBumpMapNormalBodyDialogForm.h"

namespace RVL {

TRVLBumpMapNormalBodyDialog::TRVLBumpMapNormalBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLBumpMapNormalBodyDialog::~TRVLBumpMapNormalBodyDialog() = default;

TRVLCustomDialogForm *TRVLBumpMapNormalBodyDialog::CreateDialogForm() {
  return new TRVLBumpMapNormalBodyDialogForm(this);
}

} // namespace RVL
