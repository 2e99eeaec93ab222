/*
 * Creates the thumbnail grid form for its controller; everything else in this controller is
 * inherited from TRVLCustomOpticalDialog.
 */
#include "RVLPreviewableCollectionDialog.h"

#include "RVLPreviewableCollectionDialogForm.h"

namespace RVL {

TRVLPreviewableCollectionDialog::TRVLPreviewableCollectionDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLPreviewableCollectionDialog::~TRVLPreviewableCollectionDialog() = default;

TRVLCustomDialogForm *TRVLPreviewableCollectionDialog::CreateDialogForm() {
  return new TRVLPreviewableCollectionDialogForm(this);
}

} // namespace RVL
