/*
 * Keeps the preview of a texture in its thumbnail and ties it to the texture's state. The
 * interface reaches the thumbnail through OwnerTexture, takes a non-null buffer as the sign that a
 * preview exists, and clears it when the texture is unevaluated. Save and Load put the thumbnail
 * after the attribute part, so the two must keep the same order.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"

#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"

namespace RVL {

PTexture::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo) {}

PTexture::PInterface::PInterface(const PInterface &rhs) : POpticalAttribute::PInterface(rhs) {}

PTexture::PInterface::~PInterface() {}

PThumbnail *PTexture::PInterface::Thumbnail() { return &OwnerTexture().Thumbnail(); }

bool PTexture::PInterface::Evaluated() const {
  return OwnerTexture().Thumbnail().Buffer() != nullptr;
}

void PTexture::PInterface::Unevaluate() {
  OwnerTexture().Thumbnail().SetBuffer(nullptr, 0);
  UnevaluateParentAndObservers();
}

void PTexture::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  // The body gets true whatever CheckTexture holds for the texture itself.
  if (PTextureBody *Body = OwnerTexture().TextureBody())
    Body->Interface().LoadScriptReport(Report, true);
}

PTexture &PTexture::PInterface::OwnerTexture() const {
  return static_cast<PTexture &>(OwnerAttribute());
}

PTexture::PTexture() {}

PTexture::PTexture(const PTexture &rhs) : POpticalAttribute(rhs), FThumbnail(rhs.FThumbnail) {}

PTexture::~PTexture() noexcept(false) {}

void PTexture::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << FThumbnail;
}

void PTexture::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  filer >> FThumbnail;
}

} // namespace RVL
