#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the blend-map density body dialog ("Blend Map Density Body" on the material
// editor).
class TRVLBlendMapDensityBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLBlendMapDensityBodyDialog(QObject *Owner = nullptr);
  ~TRVLBlendMapDensityBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Clears, as an undoable command, the reference of a blend-map density body (Holder) to a
  // pigment about to be removed (Item).
  void Detach(PPersistent *Item, PPersistent *Holder) override;
};

} // namespace RVL
