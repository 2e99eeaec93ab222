/*
 * Supplies the array dialog with its form and, when a detached object is its target, lets
 * DetachReferenceTarget clear it through the form's own command type, so both paths record the
 * change alike.
 */
#include "RVLReferenceArrayDialog.h"

#include "RVLReferenceArrayDialogForm.h"

namespace RVL {

TRVLReferenceArrayDialog::TRVLReferenceArrayDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLReferenceArrayDialog::~TRVLReferenceArrayDialog() = default;

TRVLCustomDialogForm *TRVLReferenceArrayDialog::CreateDialogForm() {
  return new TRVLReferenceArrayDialogForm(this);
}

void TRVLReferenceArrayDialog::Detach(PPersistent *Detached, PPersistent *Owner) {
  DetachReferenceTarget(*this, Detached, Owner, [](PCustomReference *Reference) {
    return new TRVLReferenceArrayDialogForm::TRVLCommand(Reference);
  });
}

} // namespace RVL
