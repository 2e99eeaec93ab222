/*
 * Creates the form that edits a pigment list body; everything else in this controller is inherited
 * from TRVLCustomOpticalDialog.
 */
#include "RVLPigmentListPigmentBodyDialog.h"

#include "RVLPigmentListPigmentBodyDialogForm.h"

namespace RVL {

TRVLPigmentListPigmentBodyDialog::TRVLPigmentListPigmentBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLPigmentListPigmentBodyDialog::~TRVLPigmentListPigmentBodyDialog() = default;

TRVLCustomDialogForm *TRVLPigmentListPigmentBodyDialog::CreateDialogForm() {
  return new TRVLPigmentListPigmentBodyDialogForm(this);
}

} // namespace RVL
