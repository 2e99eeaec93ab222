#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Color List Pigment Body" roll-up of the material editor; its form edits
// the body.
class TRVLColorListPigmentBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLColorListPigmentBodyDialog(QObject *Owner = nullptr);
  ~TRVLColorListPigmentBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
