#include "RVLReflectionDialog.h"

#include "RVLReflectionDialogForm.h"

namespace RVL {

TRVLReflectionDialog::TRVLReflectionDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLReflectionDialog::~TRVLReflectionDialog() = default;

TRVLCustomDialogForm *TRVLReflectionDialog::CreateDialogForm() {
  return new TRVLReflectionDialogForm(this);
}

} // namespace RVL
