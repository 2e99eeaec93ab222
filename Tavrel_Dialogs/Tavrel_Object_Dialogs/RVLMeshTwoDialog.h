#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Texture List" dialog of a mesh2: the texture of each of its slots.
class TRVLMeshTwoDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLMeshTwoDialog(QObject *Owner = nullptr);
  ~TRVLMeshTwoDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Empties every slot of the mesh2 Owner that holds Removed, one command a slot.
  void Detach(PPersistent *Removed, PPersistent *Owner) override;
};

} // namespace RVL
