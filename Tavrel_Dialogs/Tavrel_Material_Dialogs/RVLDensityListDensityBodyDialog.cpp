/*
 * Supplies the form for editing a density list body; CreateDialogForm returns a new form tied to
 * this controller.
 */
#include "RVLDensityListDensityBodyDialog.h"

#include "RVLDensityListDensityBodyDialogForm.h"

namespace RVL {

TRVLDensityListDensityBodyDialog::TRVLDensityListDensityBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLDensityListDensityBodyDialog::~TRVLDensityListDensityBodyDialog() = default;

TRVLCustomDialogForm *TRVLDensityListDensityBodyDialog::CreateDialogForm() {
  return new TRVLDensityListDensityBodyDialogForm(this);
}

} // namespace RVL
