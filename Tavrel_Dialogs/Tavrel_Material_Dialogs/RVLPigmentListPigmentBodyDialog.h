#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Pigment List Pigment Body" roll-up of the material editor; its form edits
// the body.
class TRVLPigmentListPigmentBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLPigmentListPigmentBodyDialog(QObject *Owner = nullptr);
  ~TRVLPigmentListPigmentBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
