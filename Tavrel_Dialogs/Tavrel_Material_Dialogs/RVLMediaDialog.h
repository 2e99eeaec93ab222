#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the media dialog ("Media" on the material editor).
class TRVLMediaDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLMediaDialog(QObject *Owner = nullptr);
  ~TRVLMediaDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
