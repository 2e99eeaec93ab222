/*
 * Lets a density follow a pattern whose values are blended through one map, with an optional wave
 * modifier on top. Callers work through the nested interface, which first answers whether a verb
 * or an insertion is possible and then hands the item to the body's setters. The setters register
 * and unregister children but delete nothing, so the destructor frees whatever is still held. Save
 * and Load share one chunk order, in which the pattern precedes the map because its kind decides
 * whether a colour map can be taken.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapDensityBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapSupport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

using OpticalsShared::ColorMapVerb;
const char *const DensityMapVerb = "density_map";
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

} // namespace

PBlendMapDensityBody::PInterface::PInterface(PBlendMapDensityBody &AOwner,
                                             const POpticalInterfaceInfo &AInfo)
    : PDensityBody::PInterface(AInfo), FOwner(AOwner) {}

// The copy is bound to the new body; carrying over the reference held by rhs would leave it
// answering for the body it was copied from.
PBlendMapDensityBody::PInterface::PInterface(PBlendMapDensityBody &AOwner, const PInterface &rhs)
    : PDensityBody::PInterface(rhs), FOwner(AOwner) {}

PBlendMapDensityBody::PInterface::~PInterface() {}

PBlendMapDensityBody *PBlendMapDensityBody::PInterface::Owner() const { return &FOwner; }

// The verbs added here need matching tests in GetVerbStatus, because a string that matches none of
// them there is passed on to the base.
void PBlendMapDensityBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(ColorMapVerb, idColorMap);
  Custom.emplace_back(DensityMapVerb, idDensityMap);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PDensityBody::PInterface::LoadVerbs(Verbs);
}

bool PBlendMapDensityBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  // Both map verbs depend on both slots: with a colour map set, "density_map" is off as well,
  // while the wave verb looks at its own slot alone.
  const bool NoMap = FOwner.DensityMap() == nullptr && FOwner.ColorMap() == nullptr;
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == DensityMapVerb)
    return NoMap;
  if (Verb == ColorMapVerb)
    return NoMap && FOwner.Pattern().Pattern() != PDensityPattern::ptAverage;
  return PDensityBody::PInterface::GetVerbStatus(Verb);
}

void PBlendMapDensityBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  // Inserting the modifier already held changes nothing. This test must precede the next one,
  // which would throw for that case too.
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PBlendMapDensityBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // The second value is the position the modifier has in Children: 1 behind a map, 0 without one.
  const bool HasMap = FOwner.DensityMap() != nullptr || FOwner.ColorMap() != nullptr;
  return InsertResult(irOk, HasMap ? 1 : 0);
}

void PBlendMapDensityBody::PInterface::InsertDensityMap(int, PDensityMap &rhs) {
  // A held colour map blocks the insertion too: the first test fails, the density slot is still
  // null and so differs from rhs, and the call throws instead of silently replacing the colour map
  // as SetDensityMap would.
  if (FOwner.DensityMap() == nullptr && FOwner.ColorMap() == nullptr)
    FOwner.SetDensityMap(&rhs);
  else if (FOwner.DensityMap() != &rhs)
    RVL_THROW("modifier overwrite attempt");
}

InsertResult PBlendMapDensityBody::PInterface::CanInsertDensityMap(int, PDensityMap &rhs) {
  const bool NoMap = FOwner.DensityMap() == nullptr && FOwner.ColorMap() == nullptr;
  // CanInsertAttribute is consulted only while both map slots are empty; a density map already
  // held is accepted at position 0 without asking again.
  if (NoMap && !CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (NoMap || FOwner.DensityMap() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

// On an average pattern SetColorMap stores nothing and this call returns normally, so the map
// stays with the caller. CanInsertColorMap gives the answer beforehand.
void PBlendMapDensityBody::PInterface::InsertColorMap(int, PColorMap &rhs) {
  if (FOwner.DensityMap() == nullptr && FOwner.ColorMap() == nullptr)
    FOwner.SetColorMap(&rhs);
  else if (FOwner.ColorMap() != &rhs)
    RVL_THROW("modifier overwrite attempt");
}

InsertResult PBlendMapDensityBody::PInterface::CanInsertColorMap(int, PColorMap &rhs) {
  // The pattern kind is tested first, so an average body answers irNotAccepted even when a density
  // map fills the slot and irOccupied would also fit.
  if (FOwner.Pattern().Pattern() == PDensityPattern::ptAverage)
    return InsertResult(irNotAccepted, -1);
  const bool NoMap = FOwner.DensityMap() == nullptr && FOwner.ColorMap() == nullptr;
  if (NoMap || FOwner.ColorMap() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

POptical *PBlendMapDensityBody::PInterface::Children(int Index) const {
  int Position = 0;
  // At most one map is held, so both kinds share the first position. The casts give the two
  // branches a common pointer type.
  POptical *Map = FOwner.DensityMap() != nullptr ? static_cast<POptical *>(FOwner.DensityMap())
                                                 : static_cast<POptical *>(FOwner.ColorMap());
  if (Map != nullptr) {
    if (Index == Position)
      return Map;
    ++Position;
  }
  if (FOwner.WaveModifier() != nullptr) {
    if (Index == Position)
      return FOwner.WaveModifier();
    ++Position;
  }
  // Position now equals the number of children present here, and the base receives the index
  // counted from behind them: with a map and a wave modifier, Index 3 arrives there as 1.
  return PDensityBody::PInterface::Children(Index - Position);
}

// Must count the same slots that Children walks, or a loop over the children would miss one or run
// past the end.
int PBlendMapDensityBody::PInterface::ChildCount() const {
  const bool HasMap = FOwner.DensityMap() != nullptr || FOwner.ColorMap() != nullptr;
  return (HasMap ? 1 : 0) + (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

// Second half of a double dispatch: the body knows its own kind and picks the matching parser
// operation, so the caller needs no type test. The body must already hang under Parent.
POpticalAttribute *PBlendMapDensityBody::PInterface::InvokeParser(PDensity *Parent,
                                                                  PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseBlendMapDensityBody(Parent, &FOwner);
}

void PBlendMapDensityBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                        bool CheckTexture) {
  PDensityBody::PInterface::LoadScriptReport(Report, CheckTexture);
  const PDensityPattern &Pattern = FOwner.Pattern();
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  if (FOwner.DensityMap() != nullptr)
    FOwner.DensityMap()->Interface().LoadScriptReport(Report, true);
  else if (FOwner.ColorMap() != nullptr)
    FOwner.ColorMap()->Interface().LoadScriptReport(Report, true);
  else if (Pattern.Pattern() == PDensityPattern::ptAverage) {
    // Reached only when neither map is present; a map that is held adds its own report instead.
    Entry.Message = "average pattern must use a Density map";
    Entry.IsError = true;
    Report.Add(Entry);
  }
  // A map does not make up for a missing pigment either: it reaches the renderer all the same.
  if (Pattern.Pattern() == PDensityPattern::ptPigmentPattern && FOwner.Pigment() == nullptr) {
    Entry.Message = "pigment pattern with no pigment given";
    Entry.IsError = false;
    Report.Add(Entry);
  }
  BlendMapSupport::ReportMissingPatternFile(Report, Entry, Pattern);
}

void PBlendMapDensityBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  BlendMapSupport::LoadPatternFiles(Report, FOwner, FOwner.Pattern());
  PDensityBody::PInterface::LoadFileDependencyReport(Report);
}

PBlendMapDensityBody::PBlendMapDensityBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPattern(*this), FDensityMap(nullptr), FColorMap(nullptr),
      FPigment(nullptr), FInterface(*this, AInfo) {}

// The pattern is copied in the initialiser list because the colour map step below reads its kind.
// The child pointers start as null so that the setters find empty slots, and each clone is
// registered with this body rather than with rhs.
PBlendMapDensityBody::PBlendMapDensityBody(const PBlendMapDensityBody &rhs)
    : PDensityBody(rhs), FWaveModifier(nullptr), FPattern(*this, rhs.FPattern),
      FDensityMap(nullptr), FColorMap(nullptr), FPigment(nullptr),
      FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  if (rhs.FDensityMap != nullptr)
    SetDensityMap(rhs.FDensityMap->Clone());
  // Cloning is skipped for an average pattern, since SetColorMap would not store the clone and
  // nothing would own it.
  if (rhs.FColorMap != nullptr && FPattern.Pattern() != PDensityPattern::ptAverage)
    SetColorMap(rhs.FColorMap->Clone());
  SetPigment(rhs.FPigment);
}

PBlendMapDensityBody::~PBlendMapDensityBody() noexcept(false) {
  // The pointer is saved first because the setter clears the field without deleting the object.
  // Detaching before the delete keeps the body from holding a registration to a freed child.
  PWaveModifier *OldWave = FWaveModifier;
  SetWaveModifier(nullptr);
  delete OldWave;
  PDensityMap *OldDensityMap = FDensityMap;
  SetDensityMap(nullptr);
  delete OldDensityMap;
  // Detached by hand, because SetColorMap returns early on an average pattern and would leave the
  // map registered if the pattern became average after the map was set.
  if (FColorMap != nullptr) {
    PColorMap *OldColorMap = FColorMap;
    UnregisterCustomAttribute(FColorMap);
    FColorMap = nullptr;
    delete OldColorMap;
  }
  // Only the reference ends here; the pigment belongs to the scene and is not deleted.
  SetPigment(nullptr);
}

std::uint32_t PBlendMapDensityBody::Identifier() const { return idBlendMapDensityBody; }

// Optional chunks carry no presence flag: Load recognises each by its id, so the order here and
// there must change together.
void PBlendMapDensityBody::Save(PFiler &filer) const {
  PDensityBody::Save(filer);
  filer << FPattern;
  if (FDensityMap != nullptr)
    filer << *FDensityMap;
  else if (FColorMap != nullptr)
    filer << *FColorMap;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
  BlendMapSupport::SavePigmentName(filer, FPigment);
}

void PBlendMapDensityBody::Load(PFiler &filer) {
  PDensityBody::Load(filer);
  filer >> FPattern;
  // The id is only peeked at. If it belongs to neither map, nothing is consumed and the same chunk
  // is tested again below as a wave modifier.
  const std::uint32_t MapId = filer.LookAheadNextChunkId();
  if (MapId == idDensityMap) {
    // The smart pointer frees the map if SetDensityMap throws. Once the body holds it, release
    // hands over ownership before the contents are read, so a failure while reading cannot delete
    // it twice.
    std::unique_ptr<PDensityMap> Made = CreateOpticalChild<PDensityMap>(idDensityMap);
    SetDensityMap(Made.get());
    filer >> *Made.release();
  } else if (MapId == idColorMap) {
    if (FPattern.Pattern() == PDensityPattern::ptAverage)
      // The average pattern takes no colour map: the stored one is passed over, so that the
      // rest of the chunk is read in step and nothing is left without an owner.
      filer.SkipChunk();
    else {
      std::unique_ptr<PColorMap> Made = CreateOpticalChild<PColorMap>(idColorMap);
      SetColorMap(Made.get());
      filer >> *Made.release();
    }
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
  if (BlendMapSupport::LoadPigmentName(filer, *this, FPigment))
    RVL_CHECK_TEXT(FPigment != nullptr, "FPigment != NULL");
}

void PBlendMapDensityBody::DoRemoveSubject(PItem *Subject) {
  BlendMapSupport::RemovePigment(*this, FPigment, Subject);
  PDensityBody::DoRemoveSubject(Subject);
}

void PBlendMapDensityBody::ExportPov(PPovStream &S) const {
  // A true answer means the pigment pattern has already been written and only the line end is
  // missing; otherwise the pattern writes itself.
  if (BlendMapSupport::ExportPigmentPattern(
          S, FPattern.Pattern() == PDensityPattern::ptPigmentPattern, FPigment))
    S << "\n";
  else
    FPattern.ExportPov(S);
  // The flag is off only while the map writes itself. It is restored before the wave modifier,
  // which thus sees the caller's value.
  const bool WasDeclaring = S.Declaring;
  S.Declaring = false;
  if (FDensityMap != nullptr)
    FDensityMap->ExportPov(S);
  else if (FColorMap != nullptr)
    FColorMap->ExportPov(S);
  S.Declaring = WasDeclaring;
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

// Detaches without deleting. The null tests matter because an empty slot is null as well: without
// them a null argument would match the first empty slot and never reach the base.
void PBlendMapDensityBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else if (rhs != nullptr && rhs == FDensityMap)
    SetDensityMap(nullptr);
  else if (rhs != nullptr && rhs == FColorMap) {
    UnregisterCustomAttribute(FColorMap);
    FColorMap = nullptr;
  } else
    PDensityBody::DoRemoveCustomAttribute(rhs);
}

PBlendMapDensityBody *PBlendMapDensityBody::Clone() const {
  return new PBlendMapDensityBody(*this);
}

// The previous modifier is not deleted, so a caller that replaces one must fetch it beforehand and
// free it, as the destructor does.
void PBlendMapDensityBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PBlendMapDensityBody::SetDensityMap(PDensityMap *rhs) {
  BlendMapSupport::SetMap(*this, FDensityMap, rhs, FColorMap);
}

void PBlendMapDensityBody::SetColorMap(PColorMap *rhs) {
  // Applies to a null argument as well, so on an average pattern this setter cannot be used to
  // clear the slot.
  if (FPattern.Pattern() == PDensityPattern::ptAverage) {
    RVL_CHECK_TEXT(FColorMap == nullptr, "FColorMap == NULL");
    return;
  }
  BlendMapSupport::SetMap(*this, FColorMap, rhs, FDensityMap);
}

void PBlendMapDensityBody::SetPigment(PPigment *rhs) {
  BlendMapSupport::SetPigment(*this, FPigment, rhs);
}

} // namespace RVL
