/*
 * Binds the list body form to one normal list body: Edit picks the body, and Edit and Reload both
 * refill the controls through SetNormalBody.
 */
#include "RVLNormalListNormalBodyDialogForm.h"

namespace RVL {

TRVLNormalListNormalBodyDialogForm::TRVLNormalListNormalBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomListBodyDialogForm(Dialog, true, 93) {}

TRVLNormalListNormalBodyDialogForm::~TRVLNormalListNormalBodyDialogForm() = default;

void TRVLNormalListNormalBodyDialogForm::Edit(PPersistent *Target) {
  // A null target and one of another class both give null here.
  NormalBody = dynamic_cast<PNormalListNormalBody *>(Target);
  RVL_CHECK_TEXT(NormalBody != nullptr, "NormalBody != NULL");
  SetNormalBody();
}

void TRVLNormalListNormalBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(NormalBody != nullptr, "NormalBody!=NULL");
  SetNormalBody();
}

void TRVLNormalListNormalBodyDialogForm::SetNormalBody() {
  RVL_CHECK_TEXT(NormalBody != nullptr, "NormalBody != NULL");
  // Scope lives until the method returns, so it covers the filling of the controls.
  TBodyLoadingScope Scope(Loading);
  ShowListPattern(*NormalBody);
}

} // namespace RVL
