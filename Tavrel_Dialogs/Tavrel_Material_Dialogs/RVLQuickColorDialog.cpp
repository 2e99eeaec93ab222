#include "RVLQuickColorDialog.h"

#include "RVLQuickColorDialogForm.h"

namespace RVL {

TRVLQuickColorDialog::TRVLQuickColorDialog(QObject *Owner) : TRVLCustomOpticalDialog(Owner) {}

TRVLQuickColorDialog::~TRVLQuickColorDialog() = default;

TRVLCustomDialogForm *TRVLQuickColorDialog::CreateDialogForm() {
  return new TRVLQuickColorDialogForm(this);
}

} // namespace RVL
