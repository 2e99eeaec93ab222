#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Light Dialog" roll-up of a light: its colour, multiplier, fading, switches and the shapes
// it looks like and is projected through.
class TRVLLightDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLLightDialog(QObject *Owner = nullptr);
  ~TRVLLightDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Item is going away with its dependencies: the light Holder lets go of it as looks_like,
  // projected_through or both, in one command.
  void Detach(PPersistent *Item, PPersistent *Holder) override;
};

namespace Rvllightdialog {
void Register();
} // namespace Rvllightdialog

} // namespace RVL
