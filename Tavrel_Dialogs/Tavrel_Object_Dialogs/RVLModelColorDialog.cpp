/*
 * Creates the form that edits a model's colour, layer and flags, and passes that form's request to
 * edit a layer on to the handler the host has assigned.
 */
#include "RVLModelColorDialog.h"

#include "RVLModelColorDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLModelColorDialog::TRVLModelColorDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLModelColorDialog::~TRVLModelColorDialog() = default;

TRVLCustomDialogForm *TRVLModelColorDialog::CreateDialogForm() {
  return new TRVLModelColorDialogForm(this);
}

void TRVLModelColorDialog::RequestLayerEdition(PLayer *Layer) {
  RVL_CHECK_TEXT(Layer != nullptr, "Layer != NULL");
  if (OnRequestLayerEdition)
    OnRequestLayerEdition(Layer);
}

} // namespace RVL
