#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the blend-map texture body dialog ("Blend Map Texture Body" on the material
// editor).
class TRVLBlendMapTextureBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLBlendMapTextureBodyDialog(QObject *Owner = nullptr);
  ~TRVLBlendMapTextureBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Clears, as an undoable command, the reference of a blend-map texture body (Holder) to a
  // pigment about to be removed (Item).
  void Detach(PPersistent *Item, PPersistent *Holder) override;
};

} // namespace RVL
