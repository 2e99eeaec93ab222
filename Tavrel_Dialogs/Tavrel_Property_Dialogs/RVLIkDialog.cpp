/*
 * Ties the joint limits popup to its form: CreateDialogForm allocates a new TRVLIkDialogForm bound
 * to this component.
 */
#include "RVLIkDialog.h"

#include "RVLIkDialogForm.h"

namespace RVL {

TRVLIkDialog::TRVLIkDialog(QObject *Owner) : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLIkDialog::~TRVLIkDialog() = default;

TRVLCustomPopupDialogForm *TRVLIkDialog::CreateDialogForm() { return new TRVLIkDialogForm(this); }

namespace Rvlikdialog {
void Register() {}
} // namespace Rvlikdialog

} // namespace RVL
