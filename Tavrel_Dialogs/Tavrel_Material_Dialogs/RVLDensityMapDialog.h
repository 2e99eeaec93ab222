#pragma once

#include "RVLMapListDialog.h"

namespace RVL {

// The controller of the density map list ("Density Map" on the material editor).
class TRVLDensityMapDialog : public TRVLMapListDialog {
  Q_OBJECT

public:
  explicit TRVLDensityMapDialog(QObject *Owner = nullptr);
  ~TRVLDensityMapDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
