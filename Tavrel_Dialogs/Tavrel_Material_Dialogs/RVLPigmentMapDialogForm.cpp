/*
 * Narrows the generic map list form to pigments by casting the base's map, controller and working
 * entry to their pigment classes.
 */
#include "RVLPigmentMapDialogForm.h"

#include "RVLPigmentMapDialog.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"

namespace RVL {

TRVLPigmentMapDialogForm::TRVLPigmentMapDialogForm(TRVLPigmentMapDialog *PigmentMapDialog)
    : TRVLMapListDialogForm(PigmentMapDialog, "Pigment") {
  resize(392, 356);
  PlaceList(5, 22, 277);
}

TRVLPigmentMapDialogForm::~TRVLPigmentMapDialogForm() = default;

PPigmentMap *TRVLPigmentMapDialogForm::PigmentMap() const {
  // Unchecked cast: it relies on the base holding a map of the class that CastMap lets through.
  return static_cast<PPigmentMap *>(Map());
}

TRVLPigmentMapDialog *TRVLPigmentMapDialogForm::PigmentMapDialog() const {
  return static_cast<TRVLPigmentMapDialog *>(MapDialog());
}

PPigment *TRVLPigmentMapDialogForm::WorkingPigment() const {
  // Null when the working entry is null or no pigment.
  return dynamic_cast<PPigment *>(WorkingEntry());
}

POpticalMap *TRVLPigmentMapDialogForm::CastMap(PPersistent *Target) const {
  return dynamic_cast<PPigmentMap *>(Target);
}

} // namespace RVL
