/*
 * Implements a pigment body that turns a pattern's value into colour through a pigment map or a
 * colour map. The nested interface answers what may be inserted, lists children and reports
 * problems, while the body's setters do the attaching and detaching. Map changes mostly pass
 * through BlendMapSupport::SetMap, which keeps at most one of the two slots filled. The pattern
 * kind steers much of this: an average pattern takes no colour map, so copying and loading set the
 * pattern before any map and then check whether the map was taken.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapSupport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

using OpticalsShared::ColorMapVerb;
const char *const PigmentMapVerb = "pigment_map";
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

} // namespace

PBlendMapPigmentBody::PInterface::PInterface(PBlendMapPigmentBody &AOwner,
                                             const POpticalInterfaceInfo &AInfo)
    : PPigmentBody::PInterface(AInfo), FOwner(AOwner) {}

PBlendMapPigmentBody::PInterface::PInterface(PBlendMapPigmentBody &AOwner, const PInterface &rhs)
    : PPigmentBody::PInterface(rhs), FOwner(AOwner) {}

PBlendMapPigmentBody::PInterface::~PInterface() {}

PBlendMapPigmentBody *PBlendMapPigmentBody::PInterface::Owner() const { return &FOwner; }

void PBlendMapPigmentBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                        bool CheckTexture) {
  // CheckTexture reaches only the base report; the maps below are asked with true whatever the
  // caller passed.
  PPigmentBody::PInterface::LoadScriptReport(Report, CheckTexture);
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  const PPigmentPattern &Pattern = FOwner.Pattern();
  // A held map ends the chain, so the complaints about average and pigment_pattern arise only
  // without one. The missing pigment is a mere warning, unlike the missing pigment map of an
  // average.
  if (FOwner.PigmentMap() != nullptr)
    FOwner.PigmentMap()->Interface().LoadScriptReport(Report, true);
  else if (FOwner.ColorMap() != nullptr)
    FOwner.ColorMap()->Interface().LoadScriptReport(Report, true);
  else if (Pattern.Pattern() == PPigmentPattern::ptAverage) {
    Entry.Message = "average pattern must use a Pigment map";
    Entry.IsError = true;
    Report.Add(Entry);
  } else if (Pattern.Pattern() == PPigmentPattern::ptPigmentPattern &&
             FOwner.Pigment() == nullptr) {
    Entry.Message = "pigment pattern with no pigment given";
    Entry.IsError = false;
    Report.Add(Entry);
  }
  // Stands outside the chain because a map does not excuse a missing file. Entry goes by value and
  // the helper sets its own message and error flag, so whatever the branches above left in it does
  // no harm.
  BlendMapSupport::ReportMissingPatternFile(Report, Entry, Pattern);
}

void PBlendMapPigmentBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  BlendMapSupport::LoadPatternFiles(Report, FOwner, FOwner.Pattern());
  PPigmentBody::PInterface::LoadFileDependencyReport(Report);
}

void PBlendMapPigmentBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(ColorMapVerb, idColorMap);
  Custom.emplace_back(PigmentMapVerb, idPigmentMap);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PPigmentBody::PInterface::LoadVerbs(Verbs);
}

bool PBlendMapPigmentBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  // Either map blocks both map verbs, since the body has room for one map in total. The colour map
  // verb is also off for an average, in line with CanInsertColorMap.
  const bool NoMap = FOwner.PigmentMap() == nullptr && FOwner.ColorMap() == nullptr;
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == PigmentMapVerb)
    return NoMap;
  if (Verb == ColorMapVerb)
    return NoMap && FOwner.Pattern().Pattern() != PPigmentPattern::ptAverage;
  return PPigmentBody::PInterface::GetVerbStatus(Verb);
}

void PBlendMapPigmentBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  // Inserting the modifier already held is a no-op; a different one throws instead of replacing,
  // so the held one is not displaced behind the caller's back.
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("attempt to overwrite attribute modifier");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PBlendMapPigmentBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  const bool HasMap = FOwner.PigmentMap() != nullptr || FOwner.ColorMap() != nullptr;
  // The returned index is the place the modifier takes in Children: 1 behind a map, 0 when there
  // is none.
  return InsertResult(irOk, HasMap ? 1 : 0);
}

void PBlendMapPigmentBody::PInterface::InsertPigmentMap(int, PPigmentMap &rhs) {
  if (FOwner.PigmentMap() == &rhs)
    return;
  // Stricter than SetPigmentMap, which would detach a held map of either kind without deleting it
  // and so leave it without an owner. Here the caller has to remove the old map first.
  if (FOwner.PigmentMap() != nullptr || FOwner.ColorMap() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetPigmentMap(&rhs);
}

InsertResult PBlendMapPigmentBody::PInterface::CanInsertPigmentMap(int, PPigmentMap &rhs) {
  const bool NoMap = FOwner.PigmentMap() == nullptr && FOwner.ColorMap() == nullptr;
  // CanInsertAttribute is asked only while both slots are free. A map that is already held gets
  // irOk without it, and any other map gets irOccupied.
  if (NoMap && !CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (NoMap || FOwner.PigmentMap() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

void PBlendMapPigmentBody::PInterface::InsertColorMap(int, PColorMap &rhs) {
  if (FOwner.ColorMap() == &rhs)
    return;
  if (FOwner.PigmentMap() != nullptr || FOwner.ColorMap() != nullptr)
    RVL_THROW("attempt to overwrite attribute modifier");
  // On an average pattern the setter returns without attaching rhs, so callers learn of that
  // refusal from CanInsertColorMap.
  FOwner.SetColorMap(&rhs);
}

InsertResult PBlendMapPigmentBody::PInterface::CanInsertColorMap(int, PColorMap &rhs) {
  // The kind is tested before occupancy, so an average answers irNotAccepted even with both slots
  // empty.
  if (FOwner.Pattern().Pattern() == PPigmentPattern::ptAverage)
    return InsertResult(irNotAccepted, -1);
  const bool NoMap = FOwner.PigmentMap() == nullptr && FOwner.ColorMap() == nullptr;
  if (NoMap || FOwner.ColorMap() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

POptical *PBlendMapPigmentBody::PInterface::Children(int Index) const {
  POptical *Map = FOwner.PigmentMap() != nullptr ? static_cast<POptical *>(FOwner.PigmentMap())
                                                 : static_cast<POptical *>(FOwner.ColorMap());
  // MapCount is also the index of the wave modifier. With a map, index 0 gives the map and 1 the
  // modifier; without one, index 0 gives the modifier. Indices that match neither go to the base.
  // Keep this in step with ChildCount and CanInsertWaveModifier.
  const int MapCount = Map != nullptr ? 1 : 0;
  if (Index == 0 && Map != nullptr)
    return Map;
  if (Index == MapCount && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PPigmentBody::PInterface::Children(Index);
}

int PBlendMapPigmentBody::PInterface::ChildCount() const {
  const bool HasMap = FOwner.PigmentMap() != nullptr || FOwner.ColorMap() != nullptr;
  return (HasMap ? 1 : 0) + (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

POpticalAttribute *PBlendMapPigmentBody::PInterface::InvokeParser(PPigment *Parent,
                                                                  PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  // The parser gets parent and body as a pair, so a body that hangs under another pigment is
  // rejected before parsing starts.
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseBlendMapPigmentBody(Parent, &FOwner);
}

bool PBlendMapPigmentBody::PInterface::GetColor(PModelColor &Color) {
  if (FOwner.ColorMap() != nullptr)
    return FOwner.ColorMap()->Interface().GetColor(Color);
  if (FOwner.PigmentMap() != nullptr)
    return FOwner.PigmentMap()->Interface().GetColor(Color);
  return false;
}

PBlendMapPigmentBody::PBlendMapPigmentBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPattern(*this), FPigmentMap(nullptr), FColorMap(nullptr),
      FPigment(nullptr), FInterface(*this, AInfo) {}

PBlendMapPigmentBody::PBlendMapPigmentBody(const PBlendMapPigmentBody &rhs)
    : PPigmentBody(rhs), FWaveModifier(nullptr), FPattern(*this, rhs.FPattern),
      FPigmentMap(nullptr), FColorMap(nullptr), FPigment(nullptr),
      FInterface(*this, rhs.FInterface) {
  // The slots start out null and are filled through the setters, so that each clone is registered
  // with this body and not with rhs.
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  if (rhs.FColorMap != nullptr) {
    // SetColorMap may decline the clone when the copied pattern is an average. The unique_ptr
    // gives up ownership only if the slot really holds the clone; otherwise it frees it.
    std::unique_ptr<PColorMap> Copy(rhs.FColorMap->Clone());
    SetColorMap(Copy.get());
    if (FColorMap == Copy.get())
      Copy.release();
  }
  if (rhs.FPigmentMap != nullptr)
    SetPigmentMap(rhs.FPigmentMap->Clone());
  SetPigment(rhs.FPigment);
}

PBlendMapPigmentBody::~PBlendMapPigmentBody() noexcept(false) {
  PWaveModifier *Wave = FWaveModifier;
  // The pointer is saved first because the setter clears the field; the modifier is detached
  // before it is deleted.
  SetWaveModifier(nullptr);
  delete Wave;
  // Detached by hand, because SetColorMap returns early on an average pattern and would leave the
  // slot filled. With this slot empty, SetPigmentMap below has no other map to let go.
  if (FColorMap != nullptr) {
    PColorMap *Map = FColorMap;
    UnregisterCustomAttribute(Map);
    FColorMap = nullptr;
    delete Map;
  }
  PPigmentMap *Map = FPigmentMap;
  SetPigmentMap(nullptr);
  delete Map;
  // The pigment belongs to the scene, so only the reference is dropped and nothing is deleted.
  SetPigment(nullptr);
}

std::uint32_t PBlendMapPigmentBody::Identifier() const { return idBlendMapPigmentBody; }

void PBlendMapPigmentBody::Save(PFiler &filer) const {
  PPigmentBody::Save(filer);
  filer << FPattern;
  // No marker is written for an absent map or modifier; Load recognises each by its chunk id. The
  // pigment name is always written, even when empty, so Load can read it unconditionally.
  if (FPigmentMap != nullptr)
    filer << *FPigmentMap;
  else if (FColorMap != nullptr)
    filer << *FColorMap;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
  BlendMapSupport::SavePigmentName(filer, FPigment);
}

void PBlendMapPigmentBody::Load(PFiler &filer) {
  PPigmentBody::Load(filer);
  // Must come before the map, since SetColorMap decides by the pattern kind.
  filer >> FPattern;
  const std::uint32_t MapId = filer.LookAheadNextChunkId();
  if (MapId == idPigmentMap) {
    std::unique_ptr<PPigmentMap> Made = CreateOpticalChild<PPigmentMap>(idPigmentMap);
    SetPigmentMap(Made.get());
    // Ownership leaves the unique_ptr only after the setter has returned, so a map whose
    // registration throws is still freed. From here the body owns it, also while its content is
    // being read.
    filer >> *Made.release();
  } else if (MapId == idColorMap) {
    std::unique_ptr<PColorMap> Made = CreateOpticalChild<PColorMap>(idColorMap);
    SetColorMap(Made.get());
    // An average pattern refuses the colour map: its chunk is still read, so that the stream
    // stays in step, and the map is freed.
    if (FColorMap == Made.get())
      filer >> *Made.release();
    else
      filer >> *Made;
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
  if (BlendMapSupport::LoadPigmentName(filer, *this, FPigment))
    RVL_CHECK_TEXT(FPigment != nullptr, "FPigment != NULL");
}

void PBlendMapPigmentBody::DoRemoveSubject(PItem *Subject) {
  // Clears FPigment before the base handles the removal; a subject other than the pigment passes
  // through unchanged.
  BlendMapSupport::RemovePigment(*this, FPigment, Subject);
  PPigmentBody::DoRemoveSubject(Subject);
}

void PBlendMapPigmentBody::ExportPov(PPovStream &S) const {
  // The helper declines for other kinds and also for pigment_pattern without a pigment; the
  // pattern then writes itself. The line end is added here because the helper leaves it out.
  if (BlendMapSupport::ExportPigmentPattern(
          S, FPattern.Pattern() == PPigmentPattern::ptPigmentPattern, FPigment))
    S << "\n";
  else
    FPattern.ExportPov(S);
  // Declaring is off only while the map is written and is restored before the wave modifier, so
  // the caller's setting survives.
  const bool WasDeclaring = S.Declaring;
  S.Declaring = false;
  if (FPigmentMap != nullptr)
    FPigmentMap->ExportPov(S);
  else if (FColorMap != nullptr)
    FColorMap->ExportPov(S);
  S.Declaring = WasDeclaring;
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PBlendMapPigmentBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs == nullptr)
    PPigmentBody::DoRemoveCustomAttribute(rhs);
  else if (rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else if (rhs == FPigmentMap)
    SetPigmentMap(nullptr);
  else if (rhs == FColorMap) {
    // Bypasses SetColorMap, whose average check would keep the map from being detached.
    UnregisterCustomAttribute(FColorMap);
    FColorMap = nullptr;
  } else
    PPigmentBody::DoRemoveCustomAttribute(rhs);
}

PBlendMapPigmentBody *PBlendMapPigmentBody::Clone() const {
  return new PBlendMapPigmentBody(*this);
}

void PBlendMapPigmentBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PBlendMapPigmentBody::SetPigmentMap(PPigmentMap *rhs) {
  // Passing null while no pigment map is held changes nothing, so a held colour map stays.
  BlendMapSupport::SetMap(*this, FPigmentMap, rhs, FColorMap);
}

void PBlendMapPigmentBody::SetColorMap(PColorMap *rhs) {
  if (FPattern.Pattern() == PPigmentPattern::ptAverage) {
    RVL_CHECK_TEXT(FColorMap == nullptr, "FColorMap == NULL");
    return;
  }
  BlendMapSupport::SetMap(*this, FColorMap, rhs, FPigmentMap);
}

void PBlendMapPigmentBody::SetPigment(PPigment *rhs) {
  BlendMapSupport::SetPigment(*this, FPigment, rhs);
}

} // namespace RVL
