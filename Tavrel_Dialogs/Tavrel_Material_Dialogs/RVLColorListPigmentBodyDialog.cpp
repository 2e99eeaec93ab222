/*
 * Supplies the form for the colour list pigment body; all editing takes place in that form.
 */
#include "RVLColorListPigmentBodyDialog.h"

#include "RVLColorListPigmentBodyDialogForm.h"

namespace RVL {

TRVLColorListPigmentBodyDialog::TRVLColorListPigmentBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLColorListPigmentBodyDialog::~TRVLColorListPigmentBodyDialog() = default;

TRVLCustomDialogForm *TRVLColorListPigmentBodyDialog::CreateDialogForm() {
  return new TRVLColorListPigmentBodyDialogForm(this);
}

} // namespace RVL
