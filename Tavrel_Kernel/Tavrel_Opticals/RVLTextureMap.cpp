/*
 * Fits textures into the generic optical map: the base keeps the entries and their positions, and
 * the overrides here tell it which chunk ids, verbs, keyword and message belong to textures. The
 * interface sends the texture kinds it accepts through one InsertTexture and CanInsertTexture
 * pair, which leads to InsertEntry and CanInsertEntry. Export departs from the base in one case:
 * an entry with a layered texture is declared first and then named in the map.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureMap.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

namespace {

const char *const TextureMapNonPatternedVerb = "non patterned texture";
const char *const TextureMapPatternedVerb = "patterned texture";
const char *const TextureMapMaterialMapVerb = "material map texture";

} // namespace

bool TextureMapEntriesCompare(const PTextureMap::PTextureMapEntry &lhs,
                              const PTextureMap::PTextureMapEntry &rhs) {
  return MapEntriesCompare(lhs, rhs);
}

PTextureMap::PInterface::PInterface(PTextureMap &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalMap::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PTextureMap::PInterface::PInterface(PTextureMap &AOwner, const PInterface &rhs)
    : POpticalMap::PInterface(AOwner, rhs), FOwner(AOwner) {}

PTextureMap::PInterface::~PInterface() {}

PTextureMap *PTextureMap::PInterface::Owner() const { return &FOwner; }

void PTextureMap::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertTextureMap(Index, FOwner);
}

InsertResult PTextureMap::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertTextureMap(Index, FOwner);
}

void PTextureMap::PInterface::InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult PTextureMap::PInterface::CanInsertNonPatternedTexture(int Index,
                                                                   PNonPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

void PTextureMap::PInterface::InsertCustomPatternedTexture(int Index,
                                                           PCustomPatternedTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult
PTextureMap::PInterface::CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

bool PTextureMap::PInterface::GetColor(PModelColor &Color) {
  for (int i = 0; i < FOwner.TextureCount(); ++i)
    if (FOwner.Texture(i)->Interface().GetColor(Color))
      return true;
  return false;
}

void PTextureMap::PInterface::InsertTexture(int Index, PTexture &rhs) {
  FOwner.InsertTexture(Index, &rhs);
}

InsertResult PTextureMap::PInterface::CanInsertTexture(int Index, PTexture &rhs) {
  return CanInsertEntry(Index, rhs);
}

PTextureMap::PTextureMap(const POpticalInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

// The base copies the entries; the interface is built afterwards and bound to this map, so that it
// does not act on rhs.
PTextureMap::PTextureMap(const PTextureMap &rhs)
    : POpticalMap(rhs), FInterface(*this, rhs.FInterface) {}

PTextureMap::~PTextureMap() noexcept(false) {}

std::uint32_t PTextureMap::Identifier() const { return idTextureMap; }

PTextureMap *PTextureMap::Clone() const { return new PTextureMap(*this); }

void PTextureMap::RemoveTexture(PTexture *rhs) { RemoveEntry(rhs); }

void PTextureMap::InsertTexture(int Index, PTexture *rhs) { InsertEntry(Index, rhs); }

void PTextureMap::AddTexture(PTexture *rhs) { AddEntry(rhs); }

// The cast relies on the map holding textures only. The methods that add here take nothing else,
// and AcceptsEntryId names only texture classes.
PTexture *PTextureMap::Texture(int Index) const {
  return static_cast<PTexture *>(EntryOptical(Index));
}

bool PTextureMap::AcceptsEntryId(std::uint32_t Id) const {
  return Id == idPatternedTexture || Id == idNonPatternedTexture || Id == idMaterialMapTexture;
}

std::string PTextureMap::EmptyMapMessage() const {
  return "Texture Map must have at least one entry";
}

// IsEntryVerb must know the same three texts as are added here, so a new texture kind needs a
// change in both and in AcceptsEntryId.
void PTextureMap::LoadEntryVerbs(std::vector<PVerb> &Verbs) const {
  Verbs.emplace_back(TextureMapNonPatternedVerb, idNonPatternedTexture);
  Verbs.emplace_back(TextureMapPatternedVerb, idPatternedTexture);
  Verbs.emplace_back(TextureMapMaterialMapVerb, idMaterialMapTexture);
}

bool PTextureMap::IsEntryVerb(const std::string &Verb) const {
  return Verb == TextureMapNonPatternedVerb || Verb == TextureMapPatternedVerb ||
         Verb == TextureMapMaterialMapVerb;
}

// Goes through the virtual AddTexture, so a subclass that overrides it also sees the entries added
// this way. The cast is unchecked, so rhs must be a texture.
void PTextureMap::AddEntryOptical(POpticalAttribute *rhs) {
  AddTexture(static_cast<PTexture *>(rhs));
}

// The pointer is released to the caller, who must take ownership of it.
POpticalAttribute *PTextureMap::CreateEntryOptical(std::uint32_t Id) const {
  return CreateOpticalChild<PTexture>(Id).release();
}

Key_Word PTextureMap::MapKeyWord() const { return kwTextureMap; }

void PTextureMap::ExportEntry(PPovStream &S, const PMapEntry &Entry) const {
  const auto &MyTexture = static_cast<const PTexture &>(*Entry.Optical());
  // A texture without a body counts as not layered and takes the ordinary path; the null test must
  // come first.
  if (MyTexture.TextureBody() == nullptr || !MyTexture.TextureBody()->IsLayered()) {
    POpticalMap::ExportEntry(S, Entry);
    return;
  }
  // The renderer takes a layered texture in a map only by name.
  std::string Identifier = S.GeneralTemporaryIdentifier();
  // The scene's list makes the name valid and unique; without a scene the temporary name is used
  // as it is.
  if (const PScene *MyScene = MyTexture.Scene())
    Identifier = MyScene->IdentifiersList().MakeUniqueValidIdentifier(Identifier, false);
  const bool WasDeclaring = S.Declaring;
  // The declaration gets its own line here, so the flag is off while the texture is written and
  // put back afterwards for the entries that follow.
  S.Declaring = false;
  S.Indent() << "#" << kwDeclare << " " << Identifier << " =\n";
  MyTexture.ExportPov(S);
  // The name stands where the texture body would be: a position of 0.5 gives "[0.5, " followed by
  // the name and the closing bracket.
  S.Indent() << "[" << Entry.Position() << ", " << Identifier << "]\n";
  S.Declaring = WasDeclaring;
}

void PTextureMap::ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const {
  static_cast<const PTexture &>(Optical).ExportPovTextureBody(S);
}

} // namespace RVL
