/*
 * Ties the texture list body's controller to its form: CreateDialogForm returns a new form that
 * gets this controller as its dialog.
 */
#include "RVLTextureListTextureBodyDialog.h"

#include "RVLTextureListTextureBodyDialogForm.h"

namespace RVL {

TRVLTextureListTextureBodyDialog::TRVLTextureListTextureBodyDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLTextureListTextureBodyDialog::~TRVLTextureListTextureBodyDialog() = default;

TRVLCustomDialogForm *TRVLTextureListTextureBodyDialog::CreateDialogForm() {
  return new TRVLTextureListTextureBodyDialogForm(this);
}

} // namespace RVL
