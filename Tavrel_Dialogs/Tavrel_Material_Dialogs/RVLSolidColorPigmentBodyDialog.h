#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Solid Color Pigment Body" roll-up of the material editor; its form edits
// the body.
class TRVLSolidColorPigmentBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLSolidColorPigmentBodyDialog(QObject *Owner = nullptr);
  ~TRVLSolidColorPigmentBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
