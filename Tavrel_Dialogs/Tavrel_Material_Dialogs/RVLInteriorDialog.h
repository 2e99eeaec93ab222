#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the interior dialog ("Interior" on the material editor).
class TRVLInteriorDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLInteriorDialog(QObject *Owner = nullptr);
  ~TRVLInteriorDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Detaching changes nothing this dialog shows.
  void Detach(PPersistent *Item, PPersistent *Holder) override;
};

} // namespace RVL
