/*
 * Ties the radiosity popup component to its form: CreateDialogForm allocates a fresh form on each
 * call and passes itself as the form's component.
 */
#include "RVLRadiosityDialog.h"

#include "RVLRadiosityDialogForm.h"

namespace RVL {

TRVLRadiosityDialog::TRVLRadiosityDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLRadiosityDialog::~TRVLRadiosityDialog() = default;

TRVLCustomPopupDialogForm *TRVLRadiosityDialog::CreateDialogForm() {
  return new TRVLRadiosityDialogForm(this);
}

namespace Rvlradiositydialog {
void Register() {}
} // namespace Rvlradiositydialog

} // namespace RVL
