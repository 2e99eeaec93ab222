#pragma once

#include "RVLMapListDialog.h"

namespace RVL {

// The controller of the normal map list ("Normal Map" on the material editor).
class TRVLNormalMapDialog : public TRVLMapListDialog {
  Q_OBJECT

public:
  explicit TRVLNormalMapDialog(QObject *Owner = nullptr);
  ~TRVLNormalMapDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
