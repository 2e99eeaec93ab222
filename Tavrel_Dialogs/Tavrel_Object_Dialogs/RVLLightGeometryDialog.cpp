#include "RVLLightGeometryDialog.h"

#include "RVLLightGeometryDialogForm.h"

namespace RVL {

TRVLLightGeometryDialog::TRVLLightGeometryDialog(QObject *Owner)
    : TRVLCustomInnerTransformDialog(Owner) {}

TRVLLightGeometryDialog::~TRVLLightGeometryDialog() = default;

TRVLCustomDialogForm *TRVLLightGeometryDialog::CreateDialogForm() {
  return new TRVLLightGeometryDialogForm(this);
}

std::string TRVLLightGeometryDialog::GetInnerObjectName(int Index) {
  return std::to_string(Index);
}

int TRVLLightGeometryDialog::GetInnerObjectImageIndex(int) { return -1; }

namespace Rvllightgeometrydialog {
void Register() {}
} // namespace Rvllightgeometrydialog

} // namespace RVL
