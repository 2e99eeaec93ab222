#include "RVLLightGroupDialog.h"

#include "RVLLightGroupDialogForm.h"

namespace RVL {

TRVLLightGroupDialog::TRVLLightGroupDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLLightGroupDialog::~TRVLLightGroupDialog() = default;

TRVLCustomDialogForm *TRVLLightGroupDialog::CreateDialogForm() {
  return new TRVLLightGroupDialogForm(this);
}

namespace Rvllightgroupdialog {
void Register() {}
} // namespace Rvllightgroupdialog

} // namespace RVL
