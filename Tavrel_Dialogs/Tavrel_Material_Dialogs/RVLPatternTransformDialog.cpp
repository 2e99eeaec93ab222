/*
 * Supplies the pattern transform's controller, which leaves all reading and writing of the
 * parameters to the form it creates.
 */
#include "RVLPatternTransformDialog.h"

#include "RVLPatternTransformDialogForm.h"

namespace RVL {

TRVLPatternTransformDialog::TRVLPatternTransformDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLPatternTransformDialog::~TRVLPatternTransformDialog() = default;

TRVLCustomDialogForm *TRVLPatternTransformDialog::CreateDialogForm() {
  return new TRVLPatternTransformDialogForm(this);
}

} // namespace RVL
