#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Texture" dialog of a blob component: which of the scene's textures it wears, if any, and
// in which space.
class TRVLBlobComponentDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLBlobComponentDialog(QObject *Owner = nullptr);
  ~TRVLBlobComponentDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Takes Item off the component Object, as one command, when the component wears it.
  void Detach(PPersistent *Item, PPersistent *Object) override;
};

} // namespace RVL
