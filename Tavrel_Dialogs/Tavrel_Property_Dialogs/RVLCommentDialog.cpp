/*
 * Ties the comment popup to its form: when a form is wanted, CreateDialogForm allocates a new
 * TRVLCommentDialogForm bound to this component.
 */
#include "RVLCommentDialog.h"

#include "RVLCommentDialogForm.h"

namespace RVL {

TRVLCommentDialog::TRVLCommentDialog(QObject *Owner) : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLCommentDialog::~TRVLCommentDialog() = default;

TRVLCustomPopupDialogForm *TRVLCommentDialog::CreateDialogForm() {
  return new TRVLCommentDialogForm(this);
}

namespace Rvlcommentdialog {
void Register() {}
} // namespace Rvlcommentdialog

} // namespace RVL
