/*
 * Supplies the form for the density map list; CreateDialogForm returns a new form tied to this
 * controller.
 */
#include "RVLDensityMapDialog.h"

#include "RVLDensityMapDialogForm.h"

namespace RVL {

TRVLDensityMapDialog::TRVLDensityMapDialog(QObject *Owner) : TRVLMapListDialog(Owner) {}

TRVLDensityMapDialog::~TRVLDensityMapDialog() = default;

TRVLCustomDialogForm *TRVLDensityMapDialog::CreateDialogForm() {
  return new TRVLDensityMapDialogForm(this);
}

} // namespace RVL
