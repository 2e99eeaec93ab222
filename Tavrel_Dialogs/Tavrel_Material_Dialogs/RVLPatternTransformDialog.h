#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the pattern transform dialog ("Transform" on the material editor).
class TRVLPatternTransformDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLPatternTransformDialog(QObject *Owner = nullptr);
  ~TRVLPatternTransformDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
