#include "RVLReferenceArrayOffsetsDialog.h"

#include "RVLReferenceArrayOffsetsDialogForm.h"

#include <QTabWidget>

namespace RVL {

TRVLReferenceArrayOffsetsDialog::TRVLReferenceArrayOffsetsDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLReferenceArrayOffsetsDialog::~TRVLReferenceArrayOffsetsDialog() {
  // The base frees the form after this part of the dialog is gone.
  if (auto *Form = dynamic_cast<TRVLReferenceArrayOffsetsDialogForm *>(DialogForm()))
    Form->ReleaseOffsetsDialog();
}

TRVLCustomDialogForm *TRVLReferenceArrayOffsetsDialog::CreateDialogForm() {
  auto *Form = new TRVLReferenceArrayOffsetsDialogForm(this);
  Form->PageControl_Offsets->setCurrentIndex(FActivePageIndex);
  return Form;
}

} // namespace RVL
