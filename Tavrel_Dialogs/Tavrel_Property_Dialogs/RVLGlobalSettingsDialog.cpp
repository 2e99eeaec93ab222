/*
 * Ties the global settings popup to its form: when a form is wanted, CreateDialogForm allocates a
 * new TRVLGlobalSettingsDialogForm that is given this component as its dialog.
 */
#include "RVLGlobalSettingsDialog.h"

#include "RVLGlobalSettingsDialogForm.h"

namespace RVL {

TRVLGlobalSettingsDialog::TRVLGlobalSettingsDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLGlobalSettingsDialog::~TRVLGlobalSettingsDialog() = default;

TRVLCustomPopupDialogForm *TRVLGlobalSettingsDialog::CreateDialogForm() {
  return new TRVLGlobalSettingsDialogForm(this);
}

namespace Rvlglobalsettingsdialog {
void Register() {}
} // namespace Rvlglobalsettingsdialog

} // namespace RVL
