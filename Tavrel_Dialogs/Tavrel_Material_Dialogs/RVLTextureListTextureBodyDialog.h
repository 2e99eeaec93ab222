#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Texture List Texture Body" roll-up of the material editor; its form edits
// the body.
class TRVLTextureListTextureBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLTextureListTextureBodyDialog(QObject *Owner = nullptr);
  ~TRVLTextureListTextureBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
