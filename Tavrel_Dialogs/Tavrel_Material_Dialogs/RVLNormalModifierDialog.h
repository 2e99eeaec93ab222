#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the normal modifier dialog ("Normal Modifier" on the material editor).
class TRVLNormalModifierDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLNormalModifierDialog(QObject *Owner = nullptr);
  ~TRVLNormalModifierDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
