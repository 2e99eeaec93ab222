#pragma once

#include "RVLMapListDialogForm.h"

namespace RVL {

class PPigmentMap;
class PPigment;
class TRVLPigmentMapDialog;

// The pigment map list: the map list form on a PigmentMap.
class TRVLPigmentMapDialogForm : public TRVLMapListDialogForm {
  Q_OBJECT

public:
  explicit TRVLPigmentMapDialogForm(TRVLPigmentMapDialog *PigmentMapDialog);
  ~TRVLPigmentMapDialogForm() override;

  PPigmentMap *PigmentMap() const;
  TRVLPigmentMapDialog *PigmentMapDialog() const;
  PPigment *WorkingPigment() const;
  void SetPigmentMap() { SetMap(); }

protected:
  POpticalMap *CastMap(PPersistent *Target) const override;
};

} // namespace RVL
