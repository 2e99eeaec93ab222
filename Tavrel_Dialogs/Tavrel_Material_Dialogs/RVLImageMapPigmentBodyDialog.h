#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Image Map Pigment Body" roll-up of the material editor; its form edits the
// body.
class TRVLImageMapPigmentBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLImageMapPigmentBodyDialog(QObject *Owner = nullptr);
  ~TRVLImageMapPigmentBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
