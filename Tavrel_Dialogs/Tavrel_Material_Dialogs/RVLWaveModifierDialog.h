#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the wave modifier dialog ("Wave Modifier" on the material editor).
class TRVLWaveModifierDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLWaveModifierDialog(QObject *Owner = nullptr);
  ~TRVLWaveModifierDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
