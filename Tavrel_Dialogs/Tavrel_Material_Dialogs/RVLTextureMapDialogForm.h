#pragma once

#include "RVLMapListDialogForm.h"

namespace RVL {

class PTextureMap;
class PTexture;
class TRVLTextureMapDialog;

// The texture map list: the map list form on a TextureMap.
class TRVLTextureMapDialogForm : public TRVLMapListDialogForm {
  Q_OBJECT

public:
  explicit TRVLTextureMapDialogForm(TRVLTextureMapDialog *TextureMapDialog);
  ~TRVLTextureMapDialogForm() override;

  PTextureMap *TextureMap() const;
  TRVLTextureMapDialog *TextureMapDialog() const;
  PTexture *WorkingTexture() const;
  void SetTextureMap() { SetMap(); }

protected:
  POpticalMap *CastMap(PPersistent *Target) const override;
};

} // namespace RVL
