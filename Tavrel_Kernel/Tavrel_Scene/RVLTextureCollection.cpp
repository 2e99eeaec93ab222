#include "Tavrel_Kernel/Tavrel_Scene/RVLTextureCollection.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace RVL {

namespace {

// The first version whose texture collection chunk holds the order of the textures.
constexpr std::uint32_t OrderedTexturesVersion = 10141;

const char *const NonPatternedVerb = "new non-patterned texture";
const char *const PatternedVerb = "new patterned texture";
const char *const MaterialMapVerb = "new material_map";

} // namespace

PTextureCollection::PInterface::PInterface(PTextureCollection &AOwner,
                                           const POpticalInterfaceInfo &AInfo)
    : PAttributeCollection::PInterface(AInfo), FOwner(AOwner) {}

PTextureCollection::PInterface::PInterface(PTextureCollection &AOwner, const PInterface &rhs)
    : PAttributeCollection::PInterface(rhs), FOwner(AOwner) {}

PTextureCollection::PInterface::~PInterface() {}

PItem *PTextureCollection::PInterface::Owner() const { return &FOwner; }

void PTextureCollection::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back(NonPatternedVerb, idNonPatternedTexture);
  Verbs.CustomAttributeVerbs.emplace_back(PatternedVerb, idPatternedTexture);
  Verbs.CustomAttributeVerbs.emplace_back(MaterialMapVerb, idMaterialMapTexture);
  PAttributeCollection::PInterface::LoadVerbs(Verbs);
}

bool PTextureCollection::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == NonPatternedVerb || Verb == PatternedVerb || Verb == MaterialMapVerb)
    return true;
  return PAttributeCollection::PInterface::GetVerbStatus(Verb);
}

void PTextureCollection::PInterface::InsertTo(int, POptical::PInterface &) {
  RVL_THROW("attempt reparent an attribute collection");
}

InsertResult PTextureCollection::PInterface::CanInsertTo(int, POptical::PInterface &) {
  return InsertResult(irNotAccepted, -1);
}

InsertResult PTextureCollection::PInterface::CanInsertNonPatternedTexture(int Index,
                                                                          PNonPatternedTexture &) {
  return InsertResult(irOk, std::max(0, std::min(Index, ChildCount())));
}

InsertResult
PTextureCollection::PInterface::CanInsertCustomPatternedTexture(int Index,
                                                                PCustomPatternedTexture &) {
  return InsertResult(irOk, std::max(0, std::min(Index, ChildCount())));
}

void PTextureCollection::PInterface::InsertNonPatternedTexture(int Index,
                                                               PNonPatternedTexture &rhs) {
  GiveFreeName(rhs);
  FOwner.Insert(Index, &rhs);
}

void PTextureCollection::PInterface::InsertCustomPatternedTexture(int Index,
                                                                  PCustomPatternedTexture &rhs) {
  GiveFreeName(rhs);
  FOwner.Insert(Index, &rhs);
}

void PTextureCollection::PInterface::GiveFreeName(POpticalAttribute &rhs) {
  RVL_CHECK_TEXT(rhs.Parent() == nullptr, "rhs.Parent() == NULL");
  std::string Name = rhs.Name();
  const PIdentifiersList &Identifiers = FOwner.Scene()->IdentifiersList();
  // A valid name that is free stays: the importer names each texture so before it joins.
  if (Identifiers.IsFreeValidIdentifier(Name))
    return;
  // A valid name in use is numbered from its part before the digits, an invalid one from the
  // kind's name.
  Name = PPovSDL::PovSDL().IsValidIdentifier(Name) ? TrimTrailingDigits(Name)
                                                   : rhs.Interface().Info().DefaultName;
  rhs.SetName(Identifiers.MakeUniqueValidIdentifier(Name, true));
}

PTextureCollection::PTextureCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo)
    : PAttributeCollection(AScene), FInterface(*this, AInfo) {}

PTextureCollection::PTextureCollection(PScene &AScene, const PTextureCollection &rhs)
    : PAttributeCollection(AScene), FInterface(*this, rhs.FInterface) {}

PTextureCollection::~PTextureCollection() noexcept(false) { Clear(); }

void PTextureCollection::Save(PFiler &filer) const {
  const int Textures = Count();
  filer << Textures;
  // The textures were written long before, each elsewhere in memory, and each name in a record
  // of its own: the texture some places on and the name record of one nearer are asked for
  // while this name is written, so that the waits overlap.
  constexpr int Ahead = 8;
  for (int i = 0; i < Textures; ++i) {
    if (i + 2 * Ahead < Textures) {
      const char *Later = reinterpret_cast<const char *>(FAttributes[i + 2 * Ahead]);
      for (int At = 0; At < 512; At += 64)
        __builtin_prefetch(Later + At);
    }
    if (i + Ahead < Textures)
      FAttributes[i + Ahead]->PrefetchName();
    filer << FAttributes[i]->Name();
  }
}

void PTextureCollection::Load(PFiler &filer) {
  if (filer.FileVersion() < OrderedTexturesVersion)
    return;
  int StoredCount = 0;
  filer >> StoredCount;
  if (StoredCount == 0)
    return;
  std::vector<POpticalAttribute *> FAttributesVector;
  std::set<POpticalAttribute *> Seen;
  for (int i = 0; i < StoredCount; ++i) {
    std::string TextureName;
    filer >> TextureName;
    POpticalAttribute *MyTexture = FAttributes[TextureName];
    RVL_CHECK_TEXT(MyTexture != nullptr, "MyTexture != NULL");
    if (!Seen.insert(MyTexture).second)
      RVL_THROW_FILER("texture named twice in the collection order", 0, 0, 0);
    FAttributesVector.push_back(MyTexture);
  }
  RVL_CHECK_TEXT(Count() == (int)FAttributesVector.size(),
                 "Count() == (int) FAttributesVector.size()");
  // From the back: taking the front out each time would move the rest every time.
  while (FAttributes.Count() > 0)
    FAttributes.Remove(FAttributes.Count() - 1);
  for (POpticalAttribute *Texture : FAttributesVector)
    FAttributes.Add(Texture);
}

void PTextureCollection::ExportPov(PPovStream &S) const { FAttributes.ExportPov(S); }

void PTextureCollection::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  RVL_CHECK_TEXT(FAttributes.IndexOf(rhs) >= 0, "FAttributes.IndexOf( rhs ) >= 0");
  UnregisterCustomAttribute(rhs);
  FAttributes.Remove(rhs);
  auto *Texture = static_cast<POpticalAttribute *>(rhs);
  if (FPatterned.FTextures.erase(dynamic_cast<PCustomPatternedTexture *>(Texture)) == 0 &&
      FNonPatterned.FTextures.erase(dynamic_cast<PNonPatternedTexture *>(Texture)) == 0)
    RVL_CHECK_TEXT(false, "false && \"not here\"");
}

POpticalAttribute *PTextureCollection::operator[](int Index) const { return FAttributes[Index]; }

POpticalAttribute *PTextureCollection::operator[](const std::string &Name) const {
  return FAttributes[Name];
}

void PTextureCollection::MemberRenamed(POpticalAttribute &Member, const std::string &OldName) {
  FAttributes.NoteRenamed(&Member, OldName);
}

int PTextureCollection::Count() const { return FAttributes.Count(); }

// First to last, as the template collections: from the back of the reversed vector, where a
// removal moves no other texture.
void PTextureCollection::Clear() {
  FAttributes.Reverse();
  try {
    while (Count() > 0) {
      POpticalAttribute *Texture = FAttributes[Count() - 1];
      RemoveCustomAttribute(Texture);
      delete Texture;
    }
  } catch (...) {
    FAttributes.Reverse();
    throw;
  }
}

// The textures' sets take each new one with a hint at their end: textures made one after another
// mostly lie at rising addresses, and such one is then placed without a walk down the set.
void PTextureCollection::Add(PNonPatternedTexture *rhs) {
  if (rhs != nullptr && rhs->UVMapping() != nullptr && Scene()->DefaultTexture() == rhs)
    RVL_CHECK_TEXT(false, "false");
  RegisterOpticalAttribute(rhs);
  FAttributes.Add(rhs);
  FNonPatterned.FTextures.insert(FNonPatterned.FTextures.end(), rhs);
}

void PTextureCollection::Insert(int Index, PNonPatternedTexture *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FAttributes.Count(),
                 "index >= 0 && index <= FAttributes.Count()");
  RegisterOpticalAttribute(rhs);
  FAttributes.Insert(Index, rhs);
  FNonPatterned.FTextures.insert(FNonPatterned.FTextures.end(), rhs);
}

void PTextureCollection::Add(PCustomPatternedTexture *rhs) {
  RegisterOpticalAttribute(rhs);
  FAttributes.Add(rhs);
  FPatterned.FTextures.insert(FPatterned.FTextures.end(), rhs);
}

void PTextureCollection::Insert(int Index, PCustomPatternedTexture *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FAttributes.Count(),
                 "index >= 0 && index <= FAttributes.Count()");
  RegisterOpticalAttribute(rhs);
  FAttributes.Insert(Index, rhs);
  FPatterned.FTextures.insert(FPatterned.FTextures.end(), rhs);
}

} // namespace RVL
