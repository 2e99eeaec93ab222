#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Density List Density Body" roll-up of the material editor; its form edits
// the body.
class TRVLDensityListDensityBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLDensityListDensityBodyDialog(QObject *Owner = nullptr);
  ~TRVLDensityListDensityBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
