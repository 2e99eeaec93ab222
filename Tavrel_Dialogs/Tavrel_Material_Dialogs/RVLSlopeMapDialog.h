#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the slope map editor ("Slope Map" on the material editor).
class TRVLSlopeMapDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLSlopeMapDialog(QObject *Owner = nullptr);
  ~TRVLSlopeMapDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
