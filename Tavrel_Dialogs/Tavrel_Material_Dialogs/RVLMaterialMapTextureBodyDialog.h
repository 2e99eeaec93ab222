#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

namespace RVL {

// The controller of the "Material Map Texture Body" roll-up of the material editor; its form edits
// the body.
class TRVLMaterialMapTextureBodyDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLMaterialMapTextureBodyDialog(QObject *Owner = nullptr);
  ~TRVLMaterialMapTextureBodyDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
