#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the reflection dialog ("Reflection" on the material editor).
class TRVLReflectionDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLReflectionDialog(QObject *Owner = nullptr);
  ~TRVLReflectionDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
