#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the blend-map pigment body dialog ("Blend Map Pigment Body" on the material
// editor).
class TRVLBlendMapPigmentBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLBlendMapPigmentBodyDialog(QObject *Owner = nullptr);
  ~TRVLBlendMapPigmentBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Clears, as an undoable command, the reference of a blend-map pigment body (Holder) to a
  // pigment about to be removed (Item).
  void Detach(PPersistent *Item, PPersistent *Holder) override;
};

} // namespace RVL
