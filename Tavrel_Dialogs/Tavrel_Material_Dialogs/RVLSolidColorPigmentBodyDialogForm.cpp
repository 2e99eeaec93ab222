/*
 * Ties the shared solid colour form to the pigment body: a target is cast and checked once, then
 * its colour is loaded through the base.
 */
#include "RVLSolidColorPigmentBodyDialogForm.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLSolidColorPigmentBodyDialogForm::TRVLSolidColorPigmentBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomSolidColorBodyDialogForm(Dialog, 388) {}

TRVLSolidColorPigmentBodyDialogForm::~TRVLSolidColorPigmentBodyDialogForm() = default;

void TRVLSolidColorPigmentBodyDialogForm::Edit(PPersistent *Target) {
  // The cast gives null for a target of another class as well as for null, so the one check below
  // covers both.
  SolidColorPigmentBody = dynamic_cast<PSolidColorPigmentBody *>(Target);
  RVL_CHECK_TEXT(SolidColorPigmentBody != nullptr, "SolidColorPigmentBody != NULL");
  SetSolidColorPigmentBody();
}

void TRVLSolidColorPigmentBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(SolidColorPigmentBody != nullptr, "SolidColorPigmentBody!=NULL");
  SetSolidColorPigmentBody();
}

void TRVLSolidColorPigmentBodyDialogForm::SetSolidColorPigmentBody() { LoadColor(); }

} // namespace RVL
