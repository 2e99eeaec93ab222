/*
 * Gives the shared map list controller its pigment version of the form, created with the
 * controller as argument.
 */
#include "RVLPigmentMapDialog.h"

#include "RVLPigmentMapDialogForm.h"

namespace RVL {

TRVLPigmentMapDialog::TRVLPigmentMapDialog(QObject *Owner) : TRVLMapListDialog(Owner) {}

TRVLPigmentMapDialog::~TRVLPigmentMapDialog() = default;

TRVLCustomDialogForm *TRVLPigmentMapDialog::CreateDialogForm() {
  return new TRVLPigmentMapDialogForm(this);
}

} // namespace RVL
