/*
 * Ties the shared list body form to one PPigmentListPigmentBody; Edit and Reload both fill the
 * controls through SetPigmentBody.
 */
#include "RVLPigmentListPigmentBodyDialogForm.h"

namespace RVL {

TRVLPigmentListPigmentBodyDialogForm::TRVLPigmentListPigmentBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomListBodyDialogForm(Dialog, false, 95) {}

TRVLPigmentListPigmentBodyDialogForm::~TRVLPigmentListPigmentBodyDialogForm() = default;

void TRVLPigmentListPigmentBodyDialogForm::Edit(PPersistent *Target) {
  // The cast replaces the former body before the check, so a failed Edit leaves PigmentBody null.
  PigmentBody = dynamic_cast<PPigmentListPigmentBody *>(Target);
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  SetPigmentBody();
}

void TRVLPigmentListPigmentBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody!=NULL");
  SetPigmentBody();
}

void TRVLPigmentListPigmentBodyDialogForm::SetPigmentBody() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  TBodyLoadingScope Scope(Loading);
  ShowListPattern(*PigmentBody);
}

} // namespace RVL
