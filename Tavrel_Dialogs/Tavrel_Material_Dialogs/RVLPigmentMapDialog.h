#pragma once

#include "RVLMapListDialog.h"

namespace RVL {

// The controller of the pigment map list ("Pigment Map" on the material editor).
class TRVLPigmentMapDialog : public TRVLMapListDialog {
  Q_OBJECT

public:
  explicit TRVLPigmentMapDialog(QObject *Owner = nullptr);
  ~TRVLPigmentMapDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
