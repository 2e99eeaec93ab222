#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the repeat warp dialog ("Warp Repeat" on the material editor).
class TRVLWarpRepeatDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLWarpRepeatDialog(QObject *Owner = nullptr);
  ~TRVLWarpRepeatDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
