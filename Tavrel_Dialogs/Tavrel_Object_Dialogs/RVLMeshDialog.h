#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// The "Mesh" dialog of a mesh2: whether the views draw only its bounding box.
class TRVLMeshDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLMeshDialog(QObject *Owner = nullptr);
  ~TRVLMeshDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
