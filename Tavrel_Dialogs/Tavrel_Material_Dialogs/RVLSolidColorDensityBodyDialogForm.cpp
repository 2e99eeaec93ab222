/*
 * Ties the shared solid colour form to one body class: Edit and Reload check the body, then the
 * inherited LoadColor shows its colour.
 */
#include "RVLSolidColorDensityBodyDialogForm.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLSolidColorDensityBodyDialogForm::TRVLSolidColorDensityBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomSolidColorBodyDialogForm(Dialog, 392) {}

TRVLSolidColorDensityBodyDialogForm::~TRVLSolidColorDensityBodyDialogForm() = default;

void TRVLSolidColorDensityBodyDialogForm::Edit(PPersistent *Target) {
  SolidColorDensityBody = dynamic_cast<PSolidColorDensityBody *>(Target);
  // BodyColor dereferences this pointer without a test, so the check must come before the colour
  // is loaded.
  RVL_CHECK_TEXT(SolidColorDensityBody != nullptr, "SolidColorDensityBody != NULL");
  SetSolidColorDensityBody();
}

void TRVLSolidColorDensityBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(SolidColorDensityBody != nullptr, "SolidColorDensityBody!=NULL");
  SetSolidColorDensityBody();
}

void TRVLSolidColorDensityBodyDialogForm::SetSolidColorDensityBody() { LoadColor(); }

} // namespace RVL
