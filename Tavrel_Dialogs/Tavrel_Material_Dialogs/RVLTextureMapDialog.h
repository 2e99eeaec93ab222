#pragma once

#include "RVLMapListDialog.h"

namespace RVL {

// The controller of the texture map list ("Texture Map" on the material editor).
class TRVLTextureMapDialog : public TRVLMapListDialog {
  Q_OBJECT

public:
  explicit TRVLTextureMapDialog(QObject *Owner = nullptr);
  ~TRVLTextureMapDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
