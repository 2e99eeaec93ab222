#pragma once

#include "RVLMapListDialogForm.h"

namespace RVL {

class PDensityMap;
class PDensity;
class TRVLDensityMapDialog;

// The density map list: the map list form on a DensityMap.
class TRVLDensityMapDialogForm : public TRVLMapListDialogForm {
  Q_OBJECT

public:
  explicit TRVLDensityMapDialogForm(TRVLDensityMapDialog *DensityMapDialog);
  ~TRVLDensityMapDialogForm() override;

  PDensityMap *DensityMap() const;
  TRVLDensityMapDialog *DensityMapDialog() const;
  PDensity *WorkingDensity() const;
  void SetDensityMap() { SetMap(); }

protected:
  POpticalMap *CastMap(PPersistent *Target) const override;
};

} // namespace RVL
