#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Sor" dialog: whether a surface of revolution is open. Its profile is the "Spline Control"
// dialog's.
class TRVLSorDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLSorDialog(QObject *Owner = nullptr);
  ~TRVLSorDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
