#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Bump Map Normal Body" roll-up of the material editor; its form edits the
// body.
class TRVLBumpMapNormalBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLBumpMapNormalBodyDialog(QObject *Owner = nullptr);
  ~TRVLBumpMapNormalBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
