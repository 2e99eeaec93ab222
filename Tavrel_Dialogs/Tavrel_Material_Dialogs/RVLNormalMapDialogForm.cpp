/*
 * Narrows the general map list form to normal maps, mostly by casting what the base class holds.
 */
#include "RVLNormalMapDialogForm.h"

#include "RVLNormalMapDialog.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalMap.h"

namespace RVL {

TRVLNormalMapDialogForm::TRVLNormalMapDialogForm(TRVLNormalMapDialog *NormalMapDialog)
    : TRVLMapListDialogForm(NormalMapDialog, "Normal") {
  resize(392, 344);
  PlaceList(8, 24, 277);
}

TRVLNormalMapDialogForm::~TRVLNormalMapDialogForm() = default;

PNormalMap *TRVLNormalMapDialogForm::NormalMap() const { return static_cast<PNormalMap *>(Map()); }

TRVLNormalMapDialog *TRVLNormalMapDialogForm::NormalMapDialog() const {
  // The static cast holds because the constructor accepts no other dialog class.
  return static_cast<TRVLNormalMapDialog *>(MapDialog());
}

// Null when there is no working entry or it isn't a PNormal.
PNormal *TRVLNormalMapDialogForm::WorkingNormal() const {
  return dynamic_cast<PNormal *>(WorkingEntry());
}

// Null for any target that isn't a PNormalMap; NormalMap's unchecked cast relies on this.
POpticalMap *TRVLNormalMapDialogForm::CastMap(PPersistent *Target) const {
  return dynamic_cast<PNormalMap *>(Target);
}

} // namespace RVL
