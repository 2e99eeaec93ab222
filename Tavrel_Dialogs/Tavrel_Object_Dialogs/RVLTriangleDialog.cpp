/*
 * Connects the shared dragging of keyed corner points to triangles and supplies the form for
 * typing coordinates.
 */
#include "RVLTriangleDialog.h"

#include "RVLTriangleDialogForm.h"

namespace RVL {

TRVLTriangleDialog::TRVLTriangleDialog(QObject *Owner)
    : TRVLKeyedPointsDialog<TRVLTrianglePointTraits>(Owner) {}

TRVLTriangleDialog::~TRVLTriangleDialog() = default;

TRVLCustomDialogForm *TRVLTriangleDialog::CreateDialogForm() {
  return new TRVLTriangleDialogForm(this);
}

} // namespace RVL
