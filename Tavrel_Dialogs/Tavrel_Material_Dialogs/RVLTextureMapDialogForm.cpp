/*
 * Narrows the general map list form to texture maps; the list handling itself comes from the base
 * class.
 */
#include "RVLTextureMapDialogForm.h"

#include "RVLTextureMapDialog.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureMap.h"

namespace RVL {

TRVLTextureMapDialogForm::TRVLTextureMapDialogForm(TRVLTextureMapDialog *TextureMapDialog)
    : TRVLMapListDialogForm(TextureMapDialog, "Texture") {
  resize(392, 356);
  PlaceList(5, 22, 277);
}

TRVLTextureMapDialogForm::~TRVLTextureMapDialogForm() = default;

PTextureMap *TRVLTextureMapDialogForm::TextureMap() const {
  // Unchecked cast: it relies on the map being a PTextureMap, the class that CastMap tests for.
  return static_cast<PTextureMap *>(Map());
}

TRVLTextureMapDialog *TRVLTextureMapDialogForm::TextureMapDialog() const {
  return static_cast<TRVLTextureMapDialog *>(MapDialog());
}

PTexture *TRVLTextureMapDialogForm::WorkingTexture() const {
  // Null when the working entry is not a PTexture.
  return dynamic_cast<PTexture *>(WorkingEntry());
}

POpticalMap *TRVLTextureMapDialogForm::CastMap(PPersistent *Target) const {
  return dynamic_cast<PTextureMap *>(Target);
}

} // namespace RVL
