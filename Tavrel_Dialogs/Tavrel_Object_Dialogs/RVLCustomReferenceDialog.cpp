/*
 * Supplies the form that picks a reference's target, and clears that target with a command when
 * the shape is detached.
 */
#include "RVLCustomReferenceDialog.h"

#include "RVLCustomReferenceDialogForm.h"

namespace RVL {

TRVLCustomReferenceDialog::TRVLCustomReferenceDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLCustomReferenceDialog::~TRVLCustomReferenceDialog() = default;

TRVLCustomDialogForm *TRVLCustomReferenceDialog::CreateDialogForm() {
  return new TRVLCustomReferenceDialogForm(this);
}

// Uses the form's own command class, so undoing a detach takes the same path as undoing a choice.
void TRVLCustomReferenceDialog::Detach(PPersistent *Detached, PPersistent *Owner) {
  DetachReferenceTarget(*this, Detached, Owner, [](PCustomReference *Reference) {
    return new TRVLCustomReferenceDialogForm::TRVLCommand(Reference);
  });
}

} // namespace RVL
