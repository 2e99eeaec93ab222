/*
 * Fits the general map list form to density maps, mainly by narrowing the base's map, dialog and
 * entry to their density classes.
 */
#include "RVLDensityMapDialogForm.h"

#include "RVLDensityMapDialog.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityMap.h"

namespace RVL {

TRVLDensityMapDialogForm::TRVLDensityMapDialogForm(TRVLDensityMapDialog *DensityMapDialog)
    : TRVLMapListDialogForm(DensityMapDialog, "Density") {
  resize(392, 345);
  PlaceList(5, 22, 281);
}

TRVLDensityMapDialogForm::~TRVLDensityMapDialogForm() = default;

PDensityMap *TRVLDensityMapDialogForm::DensityMap() const {
  // The unchecked cast counts on CastMap, which turns anything but a density map into null.
  return static_cast<PDensityMap *>(Map());
}

TRVLDensityMapDialog *TRVLDensityMapDialogForm::DensityMapDialog() const {
  // Holds because the constructor accepts only a TRVLDensityMapDialog.
  return static_cast<TRVLDensityMapDialog *>(MapDialog());
}

PDensity *TRVLDensityMapDialogForm::WorkingDensity() const {
  // Null when there is no working entry or it is not a density.
  return dynamic_cast<PDensity *>(WorkingEntry());
}

POpticalMap *TRVLDensityMapDialogForm::CastMap(PPersistent *Target) const {
  return dynamic_cast<PDensityMap *>(Target);
}

} // namespace RVL
