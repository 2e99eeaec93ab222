#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Modifiers" dialog of every shape: its seven object modifiers, each switch one undo step.
class TRVLShapeModifierDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLShapeModifierDialog(QObject *Owner = nullptr);
  ~TRVLShapeModifierDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
