#pragma once

#include "RVLMapListDialogForm.h"

namespace RVL {

class PNormalMap;
class PNormal;
class TRVLNormalMapDialog;

// The normal map list: the map list form on a NormalMap.
class TRVLNormalMapDialogForm : public TRVLMapListDialogForm {
  Q_OBJECT

public:
  explicit TRVLNormalMapDialogForm(TRVLNormalMapDialog *NormalMapDialog);
  ~TRVLNormalMapDialogForm() override;

  PNormalMap *NormalMap() const;
  TRVLNormalMapDialog *NormalMapDialog() const;
  PNormal *WorkingNormal() const;
  void SetNormalMap() { SetMap(); }

protected:
  POpticalMap *CastMap(PPersistent *Target) const override;
};

} // namespace RVL
