/*
 * Supplies the controller of the roll-up; its one addition to the base class is to create the
 * matching form.
 */
#include "RVLImageMapPigmentBodyDialog.h"

#include "RVLImageMapPigmentBodyDialogForm.h"

namespace RVL {

TRVLImageMapPigmentBodyDialog::TRVLImageMapPigmentBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLImageMapPigmentBodyDialog::~TRVLImageMapPigmentBodyDialog() = default;

TRVLCustomDialogForm *TRVLImageMapPigmentBodyDialog::CreateDialogForm() {
  return new TRVLImageMapPigmentBodyDialogForm(this);
}

} // namespace RVL
