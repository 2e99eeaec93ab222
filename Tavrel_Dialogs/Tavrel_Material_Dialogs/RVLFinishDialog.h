#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the finish dialog ("Finish" on the material editor).
class TRVLFinishDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLFinishDialog(QObject *Owner = nullptr);
  ~TRVLFinishDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
