/*
 * Supplies the popup with its form: each call of CreateDialogForm builds another one, hands it
 * this dialog and keeps no pointer to it here.
 */
#include "RVLShapePhotonsDialog.h"

#include "RVLShapePhotonsDialogForm.h"

namespace RVL {

TRVLShapePhotonsDialog::TRVLShapePhotonsDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLShapePhotonsDialog::~TRVLShapePhotonsDialog() = default;

TRVLCustomPopupDialogForm *TRVLShapePhotonsDialog::CreateDialogForm() {
  return new TRVLShapePhotonsDialogForm(this);
}

namespace Rvlshapephotonsdialog {
void Register() {}
} // namespace Rvlshapephotonsdialog

} // namespace RVL
