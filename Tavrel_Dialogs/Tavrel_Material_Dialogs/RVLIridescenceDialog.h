#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the iridescence dialog ("Iridescence" on the material editor).
class TRVLIridescenceDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLIridescenceDialog(QObject *Owner = nullptr);
  ~TRVLIridescenceDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
