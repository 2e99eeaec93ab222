/*
 * Binds the keyed-points dialog to the smooth triangle's corner traits and supplies the form in
 * which its coordinates are typed.
 */
#include "RVLSmoothTriangleDialog.h"

#include "RVLSmoothTriangleDialogForm.h"

namespace RVL {

TRVLSmoothTriangleDialog::TRVLSmoothTriangleDialog(QObject *Owner)
    : TRVLKeyedPointsDialog<TRVLSmoothTrianglePointTraits>(Owner) {}

TRVLSmoothTriangleDialog::~TRVLSmoothTriangleDialog() = default;

TRVLCustomDialogForm *TRVLSmoothTriangleDialog::CreateDialogForm() {
  return new TRVLSmoothTriangleDialogForm(this);
}

} // namespace RVL
