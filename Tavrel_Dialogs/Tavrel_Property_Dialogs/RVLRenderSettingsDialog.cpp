/*
 * Ties the render settings popup component to its form: each call of CreateDialogForm allocates a
 * new form and passes the component to it.
 */
#include "RVLRenderSettingsDialog.h"

#include "RVLRenderSettingsDialogForm.h"

namespace RVL {

TRVLRenderSettingsDialog::TRVLRenderSettingsDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLRenderSettingsDialog::~TRVLRenderSettingsDialog() = default;

TRVLCustomPopupDialogForm *TRVLRenderSettingsDialog::CreateDialogForm() {
  return new TRVLRenderSettingsDialogForm(this);
}

namespace Rvlrendersettingsdialog {
void Register() {}
} // namespace Rvlrendersettingsdialog

} // namespace RVL
