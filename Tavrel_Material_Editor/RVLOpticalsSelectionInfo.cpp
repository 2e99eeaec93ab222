/*
 * Holds the selected optical and property index as one state: changing the optical resets the
 * index, and setting an index from 0 up reloads the list it points into.
 */
#include "Tavrel_Material_Editor/RVLOpticalsSelectionInfo.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLOpticalsSelectionInfo::TRVLOpticalsSelectionInfo() = default;

void TRVLOpticalsSelectionInfo::SetOptical(PSceneItem *rhs) {
  if (rhs == FOptical)
    return;
  FOptical = rhs;
  // The old list stays, but index -1 makes SelectedProperty return null.
  FPropertyIndex = -1;
}

void TRVLOpticalsSelectionInfo::SetPropertyIndex(int rhs) {
  if (rhs == FPropertyIndex)
    return;
  // Reached only on a change, so setting -1 again without an optical passes.
  RVL_CHECK_TEXT(FOptical != nullptr, "FOptical != NULL");
  if (rhs >= 0) {
    PropertiesVector.clear();
    auto *Optical = static_cast<POptical *>(FOptical);
    Optical->Interface().GetProperties(PropertiesVector);
    RVL_CHECK_TEXT(rhs < static_cast<int>(PropertiesVector.size()),
                   "rhs < (int) PropertiesVector.size()");
  }
  FPropertyIndex = rhs;
}

POpticalProperty *TRVLOpticalsSelectionInfo::SelectedProperty() const {
  if (FPropertyIndex < 0 || FPropertyIndex >= static_cast<int>(PropertiesVector.size()))
    return nullptr;
  return PropertiesVector[static_cast<std::size_t>(FPropertyIndex)];
}

} // namespace RVL
