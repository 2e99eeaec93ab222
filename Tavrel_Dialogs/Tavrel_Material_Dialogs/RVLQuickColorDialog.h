#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the quick colour dialog ("Quick Color" on the material editor).
class TRVLQuickColorDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLQuickColorDialog(QObject *Owner = nullptr);
  ~TRVLQuickColorDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
