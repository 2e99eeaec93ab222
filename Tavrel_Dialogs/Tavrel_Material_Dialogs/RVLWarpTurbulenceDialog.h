#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the turbulence warp dialog ("Warp Turbulence" on the material editor).
class TRVLWarpTurbulenceDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLWarpTurbulenceDialog(QObject *Owner = nullptr);
  ~TRVLWarpTurbulenceDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
