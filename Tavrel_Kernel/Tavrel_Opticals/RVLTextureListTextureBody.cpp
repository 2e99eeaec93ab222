/*
 * Holds up to three whole textures and an optional wave modifier for the brick, checker and
 * hexagon patterns, and edits, saves, loads and exports them. The interface answers whether
 * something may be inserted and passes the change to the owning body, where InsertTexture,
 * AddTexture and SetWaveModifier register the child as they store it. The stored children and the
 * registrations must change together, so removal and destruction undo both. Load reads the fields
 * in the order Save writes them, and ExportPov picks from the list by pattern without altering it.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureListTextureBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

// The hexagon, the largest of the patterns, uses three. The insertion checks, the verb status and
// Load all go by this limit.
constexpr int MaxListTextures = 3;

const char *const TextureListPatternedVerb = "new patterned texture";
const char *const TextureListNonPatternedVerb = "new non-patterned texture";
const char *const TextureListMaterialMapVerb = "new material map texture";
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

using OpticalsShared::AtLeastMinimum;

// The texture classes that a list can hold.
using OpticalsShared::IsTextureChunkId;

} // namespace

PTextureListTextureBody::PInterface::PInterface(PTextureListTextureBody &AOwner,
                                                const POpticalInterfaceInfo &AInfo)
    : PPatternedTextureBody::PInterface(AInfo), FOwner(AOwner) {}

PTextureListTextureBody::PInterface::PInterface(PTextureListTextureBody &AOwner,
                                                const PInterface &rhs)
    : PPatternedTextureBody::PInterface(rhs), FOwner(AOwner) {}

PTextureListTextureBody::PInterface::~PInterface() {}

PTextureListTextureBody *PTextureListTextureBody::PInterface::Owner() const { return &FOwner; }

void PTextureListTextureBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertPatternedTextureBody(Index, FOwner);
}

InsertResult PTextureListTextureBody::PInterface::CanInsertTo(int Index,
                                                              POptical::PInterface &Target) {
  return Target.CanInsertPatternedTextureBody(Index, FOwner);
}

bool PTextureListTextureBody::PInterface::GetColor(PModelColor &Color) {
  for (int i = 0; i < FOwner.TextureCount(); ++i)
    if (FOwner.Texture(i)->Interface().GetColor(Color))
      return true;
  return false;
}

// Own children come first, and what is left of the index goes to the base. With two textures and a
// wave modifier, 0 and 1 are textures, 2 is the modifier and 3 reaches the base as 0.
POptical *PTextureListTextureBody::PInterface::Children(int Index) const {
  const int Count = FOwner.TextureCount();
  if (Index >= 0 && Index < Count)
    return FOwner.Texture(Index);
  if (Index == Count && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PPatternedTextureBody::PInterface::Children(Index - ChildCount());
}

int PTextureListTextureBody::PInterface::ChildCount() const {
  return FOwner.TextureCount() + (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

void PTextureListTextureBody::PInterface::InsertNonPatternedTexture(int Index,
                                                                    PNonPatternedTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult
PTextureListTextureBody::PInterface::CanInsertNonPatternedTexture(int Index,
                                                                  PNonPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

void PTextureListTextureBody::PInterface::InsertCustomPatternedTexture(
    int Index, PCustomPatternedTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult
PTextureListTextureBody::PInterface::CanInsertCustomPatternedTexture(int Index,
                                                                     PCustomPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

void PTextureListTextureBody::PInterface::InsertTexture(int Index, PTexture &rhs) {
  FOwner.InsertTexture(Index, &rhs);
}

InsertResult PTextureListTextureBody::PInterface::CanInsertTexture(int Index, PTexture &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  const int Count = FOwner.TextureCount();
  // The index is clamped into the list: with two textures held, 7 becomes 2 and -1 becomes 0.
  if (Count < MaxListTextures || rhs.Parent() == &FOwner)
    return InsertResult(irOk, std::max(0, std::min(Index, Count)));
  return InsertResult(irOccupied, -1);
}

void PTextureListTextureBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  // A different modifier is refused rather than replaced, because SetWaveModifier does not delete
  // the old one and it would be left without an owner.
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PTextureListTextureBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // The position matches Children, which puts the modifier straight after the textures.
  return InsertResult(irOk, FOwner.TextureCount());
}

// GetVerbStatus recognises these entries by their text, so both methods must use the same
// constants.
void PTextureListTextureBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(TextureListPatternedVerb, idPatternedTexture);
  Custom.emplace_back(TextureListNonPatternedVerb, idNonPatternedTexture);
  Custom.emplace_back(TextureListMaterialMapVerb, idMaterialMapTexture);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PPatternedTextureBody::PInterface::LoadVerbs(Verbs);
}

bool PTextureListTextureBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  // The three texture verbs share one limit, so they go off together once three textures are held.
  if (Verb == TextureListPatternedVerb || Verb == TextureListNonPatternedVerb ||
      Verb == TextureListMaterialMapVerb)
    return FOwner.TextureCount() < MaxListTextures;
  return PPatternedTextureBody::PInterface::GetVerbStatus(Verb);
}

POpticalAttribute *PTextureListTextureBody::PInterface::InvokeParser(PPatternedTexture *Parent,
                                                                     PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseTextureListTextureBody(Parent, &FOwner);
}

void PTextureListTextureBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                           bool CheckTexture) {
  PPatternedTextureBody::PInterface::LoadScriptReport(Report, CheckTexture);
  int Needed = 0;
  switch (FOwner.PatternType()) {
  case ptBrick:
  case ptChecker:
    Needed = 2;
    break;
  case ptHexagon:
    Needed = 3;
    break;
  // A pattern outside the enumeration has no expected count and is not reported.
  default:
    return;
  }
  const int Count = FOwner.TextureCount();
  if (Count == Needed)
    return;
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  // A hexagon with one texture gives "pattern uses 3 textures but 1 texture provided". Surplus
  // textures are reported too: a checker with three says 2 against 3.
  Entry.Message = "pattern uses " + std::to_string(Needed) + " textures but " +
                  std::to_string(Count) + (Count == 1 ? " texture provided" : " textures provided");
  // Only a warning, since ExportPov writes the textures there are and leaves out those the pattern
  // does not use.
  Entry.IsError = false;
  Report.Add(Entry);
}

PTextureListTextureBody::PTextureListTextureBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPatternType(ptChecker), FBrickSizeX(8.0f), FBrickSizeY(3.0f),
      FBrickSizeZ(4.5f), FMortar(0.5f), FInterface(*this, AInfo) {}

// The interface is bound to the new body, not to rhs. The modifier starts as null so that
// SetWaveModifier finds no old one to unregister, and clones are stored so that the two bodies
// share no child.
PTextureListTextureBody::PTextureListTextureBody(const PTextureListTextureBody &rhs)
    : PPatternedTextureBody(rhs), FWaveModifier(nullptr), FPatternType(rhs.FPatternType),
      FBrickSizeX(rhs.FBrickSizeX), FBrickSizeY(rhs.FBrickSizeY), FBrickSizeZ(rhs.FBrickSizeZ),
      FMortar(rhs.FMortar), FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  for (int i = 0; i < rhs.FTextures.Count(); ++i)
    AddTexture(static_cast<PTexture *>(rhs.FTextures[i]->Clone()));
}

PTextureListTextureBody::~PTextureListTextureBody() noexcept(false) {
  // SetWaveModifier empties the field, so the pointer is kept aside to delete the modifier once it
  // is unregistered.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
  for (int i = 0; i < FTextures.Count(); ++i)
    UnregisterCustomAttribute(FTextures[i]);
  FTextures.Clear();
}

std::uint32_t PTextureListTextureBody::Identifier() const { return idTextureListTextureBody; }

void PTextureListTextureBody::Save(PFiler &filer) const {
  PPatternedTextureBody::Save(filer);
  filer << static_cast<int>(FPatternType) << FBrickSizeX << FBrickSizeY << FBrickSizeZ << FMortar;
  filer << FTextures.Count();
  for (int i = 0; i < FTextures.Count(); ++i)
    filer << *FTextures[i];
  // No flag tells whether a modifier follows; Load finds out from the next chunk id.
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PTextureListTextureBody::Load(PFiler &filer) {
  PPatternedTextureBody::Load(filer);
  int StoredPattern = 0;
  filer >> StoredPattern >> FBrickSizeX >> FBrickSizeY >> FBrickSizeZ >> FMortar;
  // Only the low byte is kept, so 258 becomes 2, the hexagon. A value such as 7 stays outside the
  // enumeration and falls to the default cases of LoadScriptReport and ExportPov.
  FPatternType = static_cast<Pattern_Type>(static_cast<std::uint8_t>(StoredPattern));
  int Count = 0;
  filer >> Count;
  // A damaged file must neither overfill the list nor slip another class in as a texture.
  if (Count < 0 || Count > MaxListTextures)
    RVL_THROW_FILER("too many textures in a texture list", Identifier(), Identifier(),
                    Identifier());
  // Textures are appended to what the list holds and AddTexture checks the total, so Load expects
  // a body without textures.
  for (int i = 0; i < Count; ++i) {
    // The id is only looked at, because it is needed to create the right class before the texture
    // reads its own chunk.
    const std::uint32_t Id = filer.LookAheadNextChunkId();
    if (!IsTextureChunkId(Id))
      RVL_THROW_FILER("texture expected in a texture list", Id, idNonPatternedTexture,
                      Identifier());
    std::unique_ptr<PTexture> Made = CreateOpticalChild<PTexture>(Id);
    // Until AddTexture returns, the unique_ptr deletes the texture if anything throws. After that
    // the body owns it, so the pointer is released before the contents are read, and a failed read
    // does not lead to a second delete.
    AddTexture(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
}

void PTextureListTextureBody::ExportPov(PPovStream &S) const {
  // Nested textures are to come out as plain texture blocks even when this body stands inside a
  // declaration or an interior texture, so both flags are off here and put back at the end for the
  // caller.
  const bool WasDeclaring = S.Declaring;
  const bool WasInteriorTexture = S.InteriorTexture;
  S.Declaring = false;
  S.InteriorTexture = false;
  // Used is a ceiling, not a demand: a checker with three textures writes the first two, a hexagon
  // with one writes that one.
  auto ExportTextures = [&](int Used) {
    for (int i = 0; i < Used && i < FTextures.Count(); ++i)
      FTextures[i]->ExportPov(S);
  };
  switch (FPatternType) {
  case ptBrick:
    S.Indent() << kwBrick << "\n";
    ExportTextures(2);
    S.Indent() << kwBrickSize << " < " << FBrickSizeX << ", " << FBrickSizeY << ", " << FBrickSizeZ
               << " >\n";
    S.Indent() << kwMortar << " " << FMortar << "\n";
    break;
  case ptChecker:
    S.Indent() << kwChecker << "\n";
    ExportTextures(2);
    break;
  case ptHexagon:
    S.Indent() << kwHexagon << "\n";
    ExportTextures(3);
    break;
  default:
    // Only a damaged file holds another pattern: it writes no pattern lines.
    break;
  }
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
  S.Declaring = WasDeclaring;
  S.InteriorTexture = WasInteriorTexture;
}

// Finds which member holds rhs and drops it there as well as from the registration, so that no
// pointer to a removed attribute stays behind. Null and attributes held by neither member go to
// the base.
void PTextureListTextureBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && FTextures.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FTextures.Remove(rhs);
  } else if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PPatternedTextureBody::DoRemoveCustomAttribute(rhs);
}

PTextureListTextureBody *PTextureListTextureBody::Clone() const {
  return new PTextureListTextureBody(*this);
}

void PTextureListTextureBody::RemoveTexture(PTexture *rhs) {
  if (rhs == nullptr || FTextures.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FTextures.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

// The limits are tested before anything changes. With two textures held, 0 to 2 are accepted and 2
// appends.
void PTextureListTextureBody::InsertTexture(int Index, PTexture *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FTextures.Count() && FTextures.Count() < MaxListTextures,
                 "index >= 0 && index <= FTextures.Count() && FTextures.Count() < 3");
  RegisterCustomAttribute(rhs);
  FTextures.Insert(Index, rhs);
}

void PTextureListTextureBody::AddTexture(PTexture *rhs) {
  RVL_CHECK_TEXT(FTextures.Count() < MaxListTextures, "FTextures.Count() < 3");
  RegisterCustomAttribute(rhs);
  FTextures.Add(rhs);
}

void PTextureListTextureBody::SetBrickSizeX(float rhs) { FBrickSizeX = AtLeastMinimum(rhs); }

void PTextureListTextureBody::SetBrickSizeY(float rhs) { FBrickSizeY = AtLeastMinimum(rhs); }

void PTextureListTextureBody::SetBrickSizeZ(float rhs) { FBrickSizeZ = AtLeastMinimum(rhs); }

void PTextureListTextureBody::SetMortar(float rhs) { FMortar = AtLeastMinimum(rhs); }

// The field is changed through ReplaceCustomAttribute, so a caller that wants the old modifier
// deleted must fetch it first, as the destructor does.
void PTextureListTextureBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

} // namespace RVL
