#include "RVLScatteringDialog.h"

#include "RVLScatteringDialogForm.h"

namespace RVL {

TRVLScatteringDialog::TRVLScatteringDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLScatteringDialog::~TRVLScatteringDialog() = default;

TRVLCustomDialogForm *TRVLScatteringDialog::CreateDialogForm() {
  return new TRVLScatteringDialogForm(this);
}

} // namespace RVL
