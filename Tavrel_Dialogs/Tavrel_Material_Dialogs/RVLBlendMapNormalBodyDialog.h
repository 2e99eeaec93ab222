#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the blend-map normal body dialog ("Blend Map Normal Body" on the material
// editor).
class TRVLBlendMapNormalBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLBlendMapNormalBodyDialog(QObject *Owner = nullptr);
  ~TRVLBlendMapNormalBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Clears, as an undoable command, the reference of a blend-map normal body (Holder) to a
  // pigment about to be removed (Item).
  void Detach(PPersistent *Item, PPersistent *Holder) override;
};

} // namespace RVL
