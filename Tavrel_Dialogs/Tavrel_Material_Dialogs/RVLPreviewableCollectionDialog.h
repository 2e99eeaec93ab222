#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the thumbnail grid of the texture and material collections ("Collection
// Preview" on the material editor).
class TRVLPreviewableCollectionDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLPreviewableCollectionDialog(QObject *Owner = nullptr);
  ~TRVLPreviewableCollectionDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
