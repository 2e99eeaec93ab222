#include "RVLMeshDialog.h"

#include "RVLMeshDialogForm.h"

namespace RVL {

TRVLMeshDialog::TRVLMeshDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLMeshDialog::~TRVLMeshDialog() = default;

TRVLCustomDialogForm *TRVLMeshDialog::CreateDialogForm() { return new TRVLMeshDialogForm(this); }

} // namespace RVL
