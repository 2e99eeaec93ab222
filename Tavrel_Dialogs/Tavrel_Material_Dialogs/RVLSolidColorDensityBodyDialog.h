#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Solid Color Density Body" roll-up of the material editor; its form edits
// the body.
class TRVLSolidColorDensityBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLSolidColorDensityBodyDialog(QObject *Owner = nullptr);
  ~TRVLSolidColorDensityBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
