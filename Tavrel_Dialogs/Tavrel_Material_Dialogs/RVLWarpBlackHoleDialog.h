#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the black-hole warp dialog ("Warp Black Hole" on the material editor).
class TRVLWarpBlackHoleDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLWarpBlackHoleDialog(QObject *Owner = nullptr);
  ~TRVLWarpBlackHoleDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
