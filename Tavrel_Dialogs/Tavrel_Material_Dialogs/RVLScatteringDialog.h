#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the scattering dialog ("Scattering" on the material editor).
class TRVLScatteringDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLScatteringDialog(QObject *Owner = nullptr);
  ~TRVLScatteringDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
