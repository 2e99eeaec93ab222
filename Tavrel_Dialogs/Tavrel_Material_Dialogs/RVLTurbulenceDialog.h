#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the classical turbulence dialog ("Classical Turbulence" on the material
// editor).
class TRVLTurbulenceDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLTurbulenceDialog(QObject *Owner = nullptr);
  ~TRVLTurbulenceDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
