#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Lathe" dialog: a lathe's interpolation. Its profile is the "Spline Control" dialog's.
class TRVLLatheDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLLatheDialog(QObject *Owner = nullptr);
  ~TRVLLatheDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
