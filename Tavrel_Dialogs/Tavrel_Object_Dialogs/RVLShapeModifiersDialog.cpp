/*
 * Supplies the form for the shape modifiers dialog; the editing itself is left to that form.
 */
#include "RVLShapeModifiersDialog.h"

#include "RVLShapeModifiersDialogForm.h"

namespace RVL {

TRVLShapeModifierDialog::TRVLShapeModifierDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLShapeModifierDialog::~TRVLShapeModifierDialog() = default;

TRVLCustomDialogForm *TRVLShapeModifierDialog::CreateDialogForm() {
  return new TRVLShapeModifiersDialogForm(this);
}

} // namespace RVL
