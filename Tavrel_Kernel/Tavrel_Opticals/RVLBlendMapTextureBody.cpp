/*
 * Blends textures through a map steered by a pattern, and carries that body through editing,
 * checking, storage and POV export. The nested interface answers the editor's questions (what may
 * be inserted, which children exist, which verbs are enabled) and changes the body through its
 * setters, which handle registration. The map and wave modifier are owned, so they are cloned on
 * copy and deleted on destruction; the pigment is observed and only registered as a subject. Load
 * must read in the order Save writes, because the optional map and modifier are recognised just by
 * the id of the next chunk.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapTextureBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

const char *const TextureMapVerb = "texture_map";
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

} // namespace

PBlendMapTextureBody::PInterface::PInterface(PBlendMapTextureBody &AOwner,
                                             const POpticalInterfaceInfo &AInfo)
    : PPatternedTextureBody::PInterface(AInfo), FOwner(AOwner) {}

// The new owner is passed separately because FOwner is a reference: taken from rhs, it would leave
// the copy's interface acting on the body it was copied from.
PBlendMapTextureBody::PInterface::PInterface(PBlendMapTextureBody &AOwner, const PInterface &rhs)
    : PPatternedTextureBody::PInterface(rhs), FOwner(AOwner) {}

PBlendMapTextureBody::PInterface::~PInterface() {}

PBlendMapTextureBody *PBlendMapTextureBody::PInterface::Owner() const { return &FOwner; }

// Second half of a double dispatch: the target knows only its own kind and the body only its own,
// so the body calls the target's method for patterned texture bodies and hands itself over.
void PBlendMapTextureBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertPatternedTextureBody(Index, FOwner);
}

InsertResult PBlendMapTextureBody::PInterface::CanInsertTo(int Index,
                                                           POptical::PInterface &Target) {
  return Target.CanInsertPatternedTextureBody(Index, FOwner);
}

bool PBlendMapTextureBody::PInterface::GetColor(PModelColor &Color) {
  // Color is not written on this path, so a caller must test the result before using it.
  if (FOwner.TextureMap() == nullptr)
    return false;
  return FOwner.TextureMap()->Interface().GetColor(Color);
}

// Position counts the slots that are filled, so indices close up over an empty one. With map and
// wave modifier, 0 is the map, 1 the modifier and 2 becomes index 0 of the base; with the modifier
// alone, 0 is the modifier and 1 becomes index 0 of the base.
POptical *PBlendMapTextureBody::PInterface::Children(int Index) const {
  int Position = 0;
  if (FOwner.TextureMap() != nullptr) {
    if (Index == Position)
      return FOwner.TextureMap();
    ++Position;
  }
  if (FOwner.WaveModifier() != nullptr) {
    if (Index == Position)
      return FOwner.WaveModifier();
    ++Position;
  }
  return PPatternedTextureBody::PInterface::Children(Index - Position);
}

// Must count the same slots that Children walks, or a loop over the children would miss one or run
// past the end.
int PBlendMapTextureBody::PInterface::ChildCount() const {
  return (FOwner.TextureMap() != nullptr ? 1 : 0) + (FOwner.WaveModifier() != nullptr ? 1 : 0) +
         PPatternedTextureBody::PInterface::ChildCount();
}

void PBlendMapTextureBody::PInterface::InsertTextureMap(int, PTextureMap &rhs) {
  // Inserting the map that is already in place is a no-op, not an overwrite, which matches the
  // irOk that CanInsertTextureMap gives for it.
  if (FOwner.TextureMap() == &rhs)
    return;
  if (FOwner.TextureMap() != nullptr)
    RVL_THROW("attempt to overwrite attribute modifier");
  FOwner.SetTextureMap(&rhs);
}

InsertResult PBlendMapTextureBody::PInterface::CanInsertTextureMap(int, PTextureMap &rhs) {
  // The general attribute test applies only while the slot is empty. A map that already sits here
  // skips it and is accepted again at index 0; a different one gets irOccupied.
  if (FOwner.TextureMap() == nullptr && !CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.TextureMap() != nullptr && FOwner.TextureMap() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PBlendMapTextureBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("attempt to overwrite attribute modifier");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PBlendMapTextureBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // The index is where Children will show the modifier: 1 behind a map, 0 without one.
  return InsertResult(irOk, FOwner.TextureMap() != nullptr ? 1 : 0);
}

void PBlendMapTextureBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(TextureMapVerb, idTextureMap);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PPatternedTextureBody::PInterface::LoadVerbs(Verbs);
}

// A verb is enabled while its slot is empty, so the editor offers to create a map or wave modifier
// only when inserting it would not throw. Other verbs are left to the base.
bool PBlendMapTextureBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == TextureMapVerb)
    return FOwner.TextureMap() == nullptr;
  return PPatternedTextureBody::PInterface::GetVerbStatus(Verb);
}

POpticalAttribute *PBlendMapTextureBody::PInterface::InvokeParser(PPatternedTexture *Parent,
                                                                  PAbstractParser &Parser) {
  // The parser receives parent and body as a pair, so both checks make sure that the body really
  // hangs under the given texture before it is parsed.
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseBlendMapTextureBody(Parent, &FOwner);
}

void PBlendMapTextureBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                        bool CheckTexture) {
  PPatternedTextureBody::PInterface::LoadScriptReport(Report, CheckTexture);
  // One entry serves all the findings below. Attribute and Item stay the same, while each branch
  // sets Message and IsError before adding it, since the values of an earlier finding are still in
  // place.
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  // The map is checked with true whatever CheckTexture says; the flag itself goes only to the
  // base.
  if (FOwner.TextureMap() != nullptr)
    FOwner.TextureMap()->Interface().LoadScriptReport(Report, true);
  else {
    Entry.Message = "blend map textures must have a texture map";
    Entry.IsError = true;
    Report.Add(Entry);
  }
  const PTexturePattern &Pattern = FOwner.Pattern();
  if (Pattern.Pattern() == PTexturePattern::ptPigmentPattern) {
    // Only a warning, as export still works: without a pigment, ExportPov lets the pattern write
    // itself.
    if (FOwner.Pigment() == nullptr) {
      Entry.Message = "pigment pattern with no pigment given";
      Entry.IsError = false;
      Report.Add(Entry);
    }
  } else if (Pattern.Pattern() == PTexturePattern::ptImage) {
    if (Pattern.ImageFileName().empty()) {
      Entry.Message = "image pattern with no image file given";
      Entry.IsError = true;
      Report.Add(Entry);
    }
  } else if (Pattern.Pattern() == PTexturePattern::ptDensityFile) {
    if (Pattern.DensityFileName().empty()) {
      Entry.Message = "density pattern with no density file given";
      Entry.IsError = true;
      Report.Add(Entry);
    }
  }
}

void PBlendMapTextureBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  const PTexturePattern &Pattern = FOwner.Pattern();
  PFileDependencyReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  // A file is listed only when the active pattern kind uses it. An image name left in a pattern
  // that has since changed to another kind gives no dependency.
  if (Pattern.Pattern() == PTexturePattern::ptImage && !Pattern.ImageFileName().empty()) {
    Entry.FileName = Pattern.ImageFileName();
    Entry.FileKind = "image file";
    Report.Add(Entry);
  } else if (Pattern.Pattern() == PTexturePattern::ptDensityFile &&
             !Pattern.DensityFileName().empty()) {
    Entry.FileName = Pattern.DensityFileName();
    Entry.FileKind = "density data file";
    Report.Add(Entry);
  }
  PPatternedTextureBody::PInterface::LoadFileDependencyReport(Report);
}

PBlendMapTextureBody::PBlendMapTextureBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPattern(*this), FTextureMap(nullptr), FPigment(nullptr),
      FInterface(*this, AInfo) {}

// The pointers start as null and are filled through the setters, so that each clone is registered
// with this body. The pattern and the interface are built with *this for the same reason: they
// must refer to the copy, not to rhs.
PBlendMapTextureBody::PBlendMapTextureBody(const PBlendMapTextureBody &rhs)
    : PPatternedTextureBody(rhs), FWaveModifier(nullptr), FPattern(*this, rhs.FPattern),
      FTextureMap(nullptr), FPigment(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  if (rhs.FTextureMap != nullptr)
    SetTextureMap(rhs.FTextureMap->Clone());
  SetPigment(rhs.FPigment);
}

// Each child is detached before it is deleted, so the body holds no registration or pointer to a
// dead object. The old pointer is saved first because the setter clears the field. The pigment is
// let go without a delete, as the scene owns it.
PBlendMapTextureBody::~PBlendMapTextureBody() noexcept(false) {
  PWaveModifier *OldWave = FWaveModifier;
  SetWaveModifier(nullptr);
  delete OldWave;
  PTextureMap *OldMap = FTextureMap;
  SetTextureMap(nullptr);
  delete OldMap;
  SetPigment(nullptr);
}

std::uint32_t PBlendMapTextureBody::Identifier() const { return idBlendMapTextureBody; }

void PBlendMapTextureBody::Save(PFiler &filer) const {
  PPatternedTextureBody::Save(filer);
  filer << FPattern;
  if (FTextureMap != nullptr)
    filer << *FTextureMap;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
  // Written even without a pigment, as an empty string: Load reads a string here unconditionally.
  filer << (FPigment != nullptr ? FPigment->Name() : std::string());
}

void PBlendMapTextureBody::Load(PFiler &filer) {
  PPatternedTextureBody::Load(filer);
  filer >> FPattern;
  // An absent map leaves no mark in the file, so the next chunk's id decides. If it belongs to
  // something else, nothing is consumed and the wave modifier test sees the same chunk.
  if (filer.LookAheadNextChunkId() == idTextureMap) {
    std::unique_ptr<PTextureMap> Made = CreateOpticalChild<PTextureMap>(idTextureMap);
    // The map is registered before its contents are read. Until SetTextureMap returns, Made would
    // delete the map on an exception; release then hands it to the body, which keeps ownership
    // even if reading fails halfway.
    SetTextureMap(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
  std::string PigmentName;
  filer >> PigmentName;
  if (!PigmentName.empty()) {
    // The name is resolved through the scene, so the body must already belong to one that holds
    // the pigment. Without a scene the result is null and the check below fails.
    PScene *Owner = Scene();
    SetPigment(Owner != nullptr ? Owner->Attributes.Pigments[PigmentName] : nullptr);
    RVL_CHECK_TEXT(FPigment != nullptr, "FPigment != NULL");
  }
}

void PBlendMapTextureBody::DoRemoveSubject(PItem *Subject) {
  // The null test matters: without it, a null Subject would match an empty pigment slot.
  if (Subject != nullptr && Subject == FPigment)
    SetPigment(nullptr);
  PPatternedTextureBody::DoRemoveSubject(Subject);
}

void PBlendMapTextureBody::ExportPov(PPovStream &S) const {
  if (FPattern.Pattern() == PTexturePattern::ptPigmentPattern && FPigment != nullptr)
    S.Indent() << kwPigmentPattern << " "
               << "{"
               << " " << FPigment->Name() << " "
               << "}"
               << "\n";
  else
    FPattern.ExportPov(S);
  if (FTextureMap != nullptr) {
    // Both flags describe the texture around the map, not the textures in it, so they are cleared
    // for the map's export and put back for the wave modifier and whatever the caller writes next.
    const bool WasDeclaring = S.Declaring;
    const bool WasInteriorTexture = S.InteriorTexture;
    S.Declaring = false;
    S.InteriorTexture = false;
    FTextureMap->ExportPov(S);
    S.Declaring = WasDeclaring;
    S.InteriorTexture = WasInteriorTexture;
  }
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

// Detaches the child without deleting it, so whoever asked for the removal takes over the object.
// Attributes that are neither the map nor the wave modifier go to the base.
void PBlendMapTextureBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else if (rhs != nullptr && rhs == FTextureMap)
    SetTextureMap(nullptr);
  else
    PPatternedTextureBody::DoRemoveCustomAttribute(rhs);
}

PBlendMapTextureBody *PBlendMapTextureBody::Clone() const {
  return new PBlendMapTextureBody(*this);
}

void PBlendMapTextureBody::SetTextureMap(PTextureMap *rhs) {
  ReplaceCustomAttribute(FTextureMap, rhs);
}

void PBlendMapTextureBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

// The new pigment is registered before the old one is released. If registration throws, FPigment
// and its registration are unchanged. Null just drops the current pigment, and setting the same
// one again does nothing.
void PBlendMapTextureBody::SetPigment(PPigment *rhs) {
  if (rhs == FPigment)
    return;
  if (rhs != nullptr)
    RegisterSubject(rhs);
  if (FPigment != nullptr)
    UnregisterSubject(FPigment);
  FPigment = rhs;
}

} // namespace RVL
