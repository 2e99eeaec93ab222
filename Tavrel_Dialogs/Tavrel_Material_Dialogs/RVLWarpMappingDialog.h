#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the mapping warp dialog ("Warp Mapping" on the material editor).
class TRVLWarpMappingDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLWarpMappingDialog(QObject *Owner = nullptr);
  ~TRVLWarpMappingDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
