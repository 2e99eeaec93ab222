#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the colour map editor ("Color Map" on the material editor).
class TRVLColorMapDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLColorMapDialog(QObject *Owner = nullptr);
  ~TRVLColorMapDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
