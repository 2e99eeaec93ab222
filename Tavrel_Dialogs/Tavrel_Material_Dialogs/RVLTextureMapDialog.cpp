/*
 * Supplies the map list controller with the form for texture maps, made new by each
 * CreateDialogForm call.
 */
#include "RVLTextureMapDialog.h"

#include "RVLTextureMapDialogForm.h"

namespace RVL {

TRVLTextureMapDialog::TRVLTextureMapDialog(QObject *Owner) : TRVLMapListDialog(Owner) {}

TRVLTextureMapDialog::~TRVLTextureMapDialog() = default;

TRVLCustomDialogForm *TRVLTextureMapDialog::CreateDialogForm() {
  return new TRVLTextureMapDialogForm(this);
}

} // namespace RVL
