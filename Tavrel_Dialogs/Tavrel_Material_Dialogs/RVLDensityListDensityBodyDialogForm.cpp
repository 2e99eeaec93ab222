/*
 * Binds the shared list pattern form to a density list body: Edit takes the target, and
 * SetDensityBody fills the controls from it.
 */
#include "RVLDensityListDensityBodyDialogForm.h"

namespace RVL {

// No bump depth on this form, so RVLEdit_BumpDepth stays null.
TRVLDensityListDensityBodyDialogForm::TRVLDensityListDensityBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomListBodyDialogForm(Dialog, false, 93) {}

TRVLDensityListDensityBodyDialogForm::~TRVLDensityListDensityBodyDialogForm() = default;

void TRVLDensityListDensityBodyDialogForm::Edit(PPersistent *Target) {
  // A target of another class gives null here and fails the next check.
  DensityBody = dynamic_cast<PDensityListDensityBody *>(Target);
  RVL_CHECK_TEXT(DensityBody != nullptr, "DensityBody != NULL");
  SetDensityBody();
}

void TRVLDensityListDensityBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(DensityBody != nullptr, "DensityBody!=NULL");
  SetDensityBody();
}

void TRVLDensityListDensityBodyDialogForm::SetDensityBody() {
  RVL_CHECK_TEXT(DensityBody != nullptr, "DensityBody != NULL");
  TBodyLoadingScope Scope(Loading);
  ShowListPattern(*DensityBody);
}

} // namespace RVL
