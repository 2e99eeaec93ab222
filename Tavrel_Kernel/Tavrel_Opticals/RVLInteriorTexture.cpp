/*
 * Holds at most one texture for the inside of a surface and passes insertion, reports, file access
 * and export on to it. Changes of the texture run through SetTexture, which detaches the old one
 * without deleting it, so whoever replaces a texture has to take care of the previous one. The
 * nested interface offers three kinds of new texture while the place is empty and refuses a second
 * one. In a file, the presence of a texture chunk alone tells whether there is a texture.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLInteriorTexture.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <memory>

namespace RVL {

namespace {

// LoadVerbs lists these texts and GetVerbStatus compares against them, so both must keep using the
// same constants.
const char *const InteriorNonPatternedVerb = "new non-patterned texture";
const char *const InteriorPatternedVerb = "new patterned texture";
const char *const InteriorMaterialMapVerb = "new material_map texture";

using OpticalsShared::IsTextureChunkId;

} // namespace

PInteriorTexture::PInterface::PInterface(PInteriorTexture &AOwner,
                                         const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PInteriorTexture::PInterface::PInterface(PInteriorTexture &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PInteriorTexture::PInterface::~PInterface() {}

PItem *PInteriorTexture::PInterface::Owner() const { return &FOwner; }

void PInteriorTexture::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertInteriorTexture(Index, FOwner);
}

InsertResult PInteriorTexture::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertInteriorTexture(Index, FOwner);
}

// There is a single place, so the index is ignored. The displaced texture goes back to the caller,
// who then has to own it; inserting the texture already held returns null, because handing it back
// would give it two owners.
PTexture *PInteriorTexture::PInterface::InsertTexture(int, PTexture &rhs) {
  PTexture *Old = FOwner.Texture();
  FOwner.SetTexture(&rhs);
  return Old == &rhs ? nullptr : Old;
}

InsertResult PInteriorTexture::PInterface::CanInsertTexture(int, PTexture &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // The texture already held does not count as an obstacle: offering it again gives irOk at 0,
  // while a different one gives irOccupied.
  if (FOwner.Texture() != nullptr && FOwner.Texture() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PInteriorTexture::PInterface::InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) {
  // InsertTexture's result is dropped below, so a displaced texture would be lost; refusing
  // beforehand ensures that there is none.
  if (FOwner.Texture() != nullptr && FOwner.Texture() != &rhs)
    RVL_THROW("modifier overwrite attempt");
  InsertTexture(Index, rhs);
}

InsertResult PInteriorTexture::PInterface::CanInsertNonPatternedTexture(int Index,
                                                                        PNonPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

void PInteriorTexture::PInterface::InsertCustomPatternedTexture(int Index,
                                                                PCustomPatternedTexture &rhs) {
  // The same guard as for a non-patterned texture, again because the returned pointer is not kept.
  if (FOwner.Texture() != nullptr && FOwner.Texture() != &rhs)
    RVL_THROW("modifier overwrite attempt");
  InsertTexture(Index, rhs);
}

InsertResult
PInteriorTexture::PInterface::CanInsertCustomPatternedTexture(int Index,
                                                              PCustomPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

POptical *PInteriorTexture::PInterface::Children(int Index) const {
  if (Index == 0 && FOwner.Texture() != nullptr)
    return FOwner.Texture();
  // The base class counts from 0 after the own child: with a texture, index 1 becomes 0 there;
  // without one, the index is unchanged.
  return POpticalAttributeModifier::PInterface::Children(Index - ChildCount());
}

int PInteriorTexture::PInterface::ChildCount() const { return FOwner.Texture() != nullptr ? 1 : 0; }

void PInteriorTexture::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(InteriorNonPatternedVerb, idNonPatternedTexture);
  Custom.emplace_back(InteriorPatternedVerb, idPatternedTexture);
  Custom.emplace_back(InteriorMaterialMapVerb, idMaterialMapTexture);
  POpticalAttributeModifier::PInterface::LoadVerbs(Verbs);
}

bool PInteriorTexture::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == InteriorNonPatternedVerb || Verb == InteriorPatternedVerb ||
      Verb == InteriorMaterialMapVerb)
    return FOwner.Texture() == nullptr;
  return POpticalAttributeModifier::PInterface::GetVerbStatus(Verb);
}

void PInteriorTexture::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                    bool CheckTexture) {
  POpticalAttributeModifier::PInterface::LoadScriptReport(Report, CheckTexture);
  // A texture reports for itself, with the flag forced to true; the error entry below is reached
  // only when there is none.
  if (FOwner.Texture() != nullptr) {
    FOwner.Texture()->Interface().LoadScriptReport(Report, true);
    return;
  }
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.Message = "no texture given";
  Entry.IsError = true;
  Report.Add(Entry);
}

PInteriorTexture::PInteriorTexture(const POpticalInterfaceInfo &AInfo)
    : FTexture(nullptr), FInterface(*this, AInfo) {}

// FTexture has to be null before SetTexture runs, since that call replaces whatever the field
// holds; the clone then gives each object a texture of its own.
PInteriorTexture::PInteriorTexture(const PInteriorTexture &rhs)
    : POpticalAttributeModifier(rhs), FTexture(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FTexture != nullptr) {
    std::unique_ptr<PTexture> Copy(static_cast<PTexture *>(rhs.FTexture->Clone()));
    SetTexture(Copy.get());
    Copy.release();
  }
}

PInteriorTexture::~PInteriorTexture() noexcept(false) {
  // SetTexture clears the field, so the pointer is kept aside. The texture is detached first and
  // deleted afterwards; with no texture, deleting null does nothing.
  PTexture *Old = FTexture;
  SetTexture(nullptr);
  delete Old;
}

std::uint32_t PInteriorTexture::Identifier() const { return idInteriorTexture; }

// No flag is written for a missing texture: Load finds out by looking at the id of the next chunk.
void PInteriorTexture::Save(PFiler &filer) const {
  if (FTexture != nullptr)
    filer << *FTexture;
}

void PInteriorTexture::Load(PFiler &filer) {
  const std::uint32_t Id = filer.LookAheadNextChunkId();
  // When a texture is already held, or the next chunk is of another kind, nothing is consumed and
  // the chunk stays for the caller to read.
  if (FTexture == nullptr && IsTextureChunkId(Id)) {
    std::unique_ptr<PTexture> Made = CreateOpticalChild<PTexture>(Id);
    // Attached before reading, so that a failed read leaves the texture owned by this object.
    SetTexture(Made.get());
    filer >> *Made.release();
  }
}

PInteriorTexture::PInterface &PInteriorTexture::Interface() { return FInterface; }

void PInteriorTexture::ExportPov(PPovStream &S) const {
  if (FTexture == nullptr) {
    S.Indent() << kwInteriorTexture << " {\n";
    S.Indent() << "}\n";
    return;
  }
  // The texture writes the whole block here, with no keyword added by this method. Both stream
  // flags are changed just for that call and then put back, since the caller goes on using S.
  const bool WasDeclaring = S.Declaring;
  const bool WasInteriorTexture = S.InteriorTexture;
  S.Declaring = false;
  S.InteriorTexture = true;
  FTexture->ExportPov(S);
  S.Declaring = WasDeclaring;
  S.InteriorTexture = WasInteriorTexture;
}

// Detaches the texture without deleting it; an attribute other than the held texture is left to
// the base class.
void PInteriorTexture::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FTexture)
    SetTexture(nullptr);
  else
    POpticalAttributeModifier::DoRemoveCustomAttribute(rhs);
}

PInteriorTexture *PInteriorTexture::Clone() const { return new PInteriorTexture(*this); }

// FTexture is changed nowhere else once the constructors have set it to null, which keeps the
// field and the attribute's registration in step.
void PInteriorTexture::SetTexture(PTexture *rhs) { ReplaceCustomAttribute(FTexture, rhs); }

} // namespace RVL
