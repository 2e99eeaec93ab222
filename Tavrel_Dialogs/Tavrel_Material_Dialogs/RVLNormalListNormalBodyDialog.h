#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Normal List Normal Body" roll-up of the material editor; its form edits
// the body.
class TRVLNormalListNormalBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLNormalListNormalBodyDialog(QObject *Owner = nullptr);
  ~TRVLNormalListNormalBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
