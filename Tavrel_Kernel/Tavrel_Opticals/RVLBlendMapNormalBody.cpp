/*
 * Lets a surface normal follow a pattern shaped by a normal map or a slope map, with an optional
 * normal modifier and wave modifier. The nested interface presents these as ordered children,
 * decides which insertions fit, and forwards accepted ones to the body's setters. The body
 * registers and owns its children, while a pigment used as a pattern is only referred to. Copying
 * and loading both set the pattern before the map, because an average pattern turns a slope map
 * away and the code then has to free it.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapNormalBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapSupport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalModifier.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSlopeMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

// These strings serve both LoadVerbs and GetVerbStatus, which compares by text, so sharing the
// constants keeps the two in step.
const char *const SlopeMapVerb = "slope_map";
const char *const NormalMapVerb = "normal_map";
using OpticalsShared::NormalModifierVerb;
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

} // namespace

PBlendMapNormalBody::PInterface::PInterface(PBlendMapNormalBody &AOwner,
                                            const POpticalInterfaceInfo &AInfo)
    : PNormalBody::PInterface(AInfo), FOwner(AOwner) {}

// Takes the base's state from rhs but refers to the new body, so that queries on the copy are not
// answered from the original.
PBlendMapNormalBody::PInterface::PInterface(PBlendMapNormalBody &AOwner, const PInterface &rhs)
    : PNormalBody::PInterface(rhs), FOwner(AOwner) {}

PBlendMapNormalBody::PInterface::~PInterface() {}

PBlendMapNormalBody *PBlendMapNormalBody::PInterface::Owner() const { return &FOwner; }

void PBlendMapNormalBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                       bool CheckTexture) {
  PNormalBody::PInterface::LoadScriptReport(Report, CheckTexture);
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.IsError = true;
  const PNormalPattern &Pattern = FOwner.Pattern();
  // A held map reports for itself. The average error is reached only without any map, because a
  // slope map held by the body is handled before the pattern kind is looked at.
  if (FOwner.NormalMap() != nullptr)
    FOwner.NormalMap()->Interface().LoadScriptReport(Report, true);
  else if (FOwner.SlopeMap() != nullptr)
    FOwner.SlopeMap()->Interface().LoadScriptReport(Report, true);
  else if (Pattern.Pattern() == PNormalPattern::ptAverage) {
    Entry.Message = "average pattern must use a Normal map";
    Report.Add(Entry);
  } else if (Pattern.Pattern() == PNormalPattern::ptPigmentPattern && FOwner.Pigment() == nullptr) {
    Entry.Message = "pigment pattern with no pigment given";
    Report.Add(Entry);
  }
  BlendMapSupport::ReportMissingPatternFile(Report, Entry, Pattern);
}

void PBlendMapNormalBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  BlendMapSupport::LoadPatternFiles(Report, FOwner, FOwner.Pattern());
  PNormalBody::PInterface::LoadFileDependencyReport(Report);
}

void PBlendMapNormalBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(SlopeMapVerb, idSlopeMap);
  Custom.emplace_back(NormalMapVerb, idNormalMap);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(NormalModifierVerb, idNormalModifier);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PNormalBody::PInterface::LoadVerbs(Verbs);
}

// The two modifiers are independent of each other and of the maps, whereas each map verb needs
// both map slots empty. On an average pattern without a map, "normal_map" is on and "slope_map" is
// off.
bool PBlendMapNormalBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  const bool NoMap = FOwner.NormalMap() == nullptr && FOwner.SlopeMap() == nullptr;
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == NormalModifierVerb)
    return FOwner.NormalModifier() == nullptr;
  if (Verb == NormalMapVerb)
    return NoMap;
  if (Verb == SlopeMapVerb)
    return NoMap && FOwner.Pattern().Pattern() != PNormalPattern::ptAverage;
  return PNormalBody::PInterface::GetVerbStatus(Verb);
}

void PBlendMapNormalBody::PInterface::InsertNormalMap(int, PNormalMap &rhs) {
  // Repeating the insertion of the held map is harmless; a different map, or a slope map in place,
  // leads to the exception below, so a map is never swapped through this route.
  if (FOwner.NormalMap() == &rhs)
    return;
  if (FOwner.NormalMap() != nullptr || FOwner.SlopeMap() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetNormalMap(&rhs);
}

InsertResult PBlendMapNormalBody::PInterface::CanInsertNormalMap(int, PNormalMap &rhs) {
  const bool NoMap = FOwner.NormalMap() == nullptr && FOwner.SlopeMap() == nullptr;
  // The general permission test applies only to a map that would be new here. With a slope map
  // present the answer is irOccupied, whatever CanInsertAttribute would say.
  if (NoMap && !CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (NoMap || FOwner.NormalMap() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

void PBlendMapNormalBody::PInterface::InsertSlopeMap(int, PSlopeMap &rhs) {
  if (FOwner.SlopeMap() == &rhs)
    return;
  if (FOwner.NormalMap() != nullptr || FOwner.SlopeMap() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  // An average pattern makes this setter store nothing, without an exception, so the caller still
  // owns the map afterwards; ask CanInsertSlopeMap first.
  FOwner.SetSlopeMap(&rhs);
}

InsertResult PBlendMapNormalBody::PInterface::CanInsertSlopeMap(int, PSlopeMap &rhs) {
  // Comes before the occupancy test, so the answer names the pattern as the obstacle even when a
  // normal map is present.
  if (FOwner.Pattern().Pattern() == PNormalPattern::ptAverage)
    return InsertResult(irNotAccepted, -1);
  const bool NoMap = FOwner.NormalMap() == nullptr && FOwner.SlopeMap() == nullptr;
  if (NoMap || FOwner.SlopeMap() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

void PBlendMapNormalBody::PInterface::InsertNormalModifier(int, PNormalModifier &rhs) {
  if (FOwner.NormalModifier() == &rhs)
    return;
  if (FOwner.NormalModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetNormalModifier(&rhs);
}

InsertResult PBlendMapNormalBody::PInterface::CanInsertNormalModifier(int, PNormalModifier &rhs) {
  if (FOwner.NormalModifier() != nullptr && FOwner.NormalModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // A wave modifier does not count here, because it comes after the normal modifier: with no map
  // and a wave modifier set, the new child still goes to position 0.
  const bool HasMap = FOwner.NormalMap() != nullptr || FOwner.SlopeMap() != nullptr;
  return InsertResult(irOk, HasMap ? 1 : 0);
}

void PBlendMapNormalBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PBlendMapNormalBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  const bool HasMap = FOwner.NormalMap() != nullptr || FOwner.SlopeMap() != nullptr;
  // Adds up the children that come first: a map and a normal modifier give position 2, either one
  // alone gives 1, neither gives 0. It has to agree with the slot order in Children.
  return InsertResult(irOk, (HasMap ? 1 : 0) + (FOwner.NormalModifier() != nullptr ? 1 : 0));
}

POptical *PBlendMapNormalBody::PInterface::Children(int Index) const {
  POptical *Map = FOwner.NormalMap() != nullptr ? static_cast<POptical *>(FOwner.NormalMap())
                                                : static_cast<POptical *>(FOwner.SlopeMap());
  // The array fixes the child order, and empty slots take no position. With no map but both
  // modifiers set, Index 0 gives the normal modifier and Index 1 the wave modifier.
  POptical *Slots[] = {Map, FOwner.NormalModifier(), FOwner.WaveModifier()};
  int Position = 0;
  for (POptical *Child : Slots) {
    if (Child == nullptr)
      continue;
    if (Position == Index)
      return Child;
    ++Position;
  }
  return PNormalBody::PInterface::Children(Index);
}

// Counts the three slots of Children by the same presence rule; a new kind of child has to be
// added in both places and in the positions the CanInsert methods return.
int PBlendMapNormalBody::PInterface::ChildCount() const {
  const bool HasMap = FOwner.NormalMap() != nullptr || FOwner.SlopeMap() != nullptr;
  return (HasMap ? 1 : 0) + (FOwner.NormalModifier() != nullptr ? 1 : 0) +
         (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

POpticalAttribute *PBlendMapNormalBody::PInterface::InvokeParser(PNormal *Parent,
                                                                 PAbstractParser &Parser) {
  // The parser receives the attribute and the body together and works on both, so they must belong
  // to each other before the call.
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseBlendMapNormalBody(Parent, &FOwner);
}

PBlendMapNormalBody::PBlendMapNormalBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FNormalModifier(nullptr), FPattern(*this), FNormalMap(nullptr),
      FSlopeMap(nullptr), FPigment(nullptr), FInterface(*this, AInfo) {}

// Children are cloned and registered through the setters, which expect null slots to begin with.
// The pattern is already in place by then, so SetSlopeMap can judge by its kind.
PBlendMapNormalBody::PBlendMapNormalBody(const PBlendMapNormalBody &rhs)
    : PNormalBody(rhs), FWaveModifier(nullptr), FNormalModifier(nullptr),
      FPattern(*this, rhs.FPattern), FNormalMap(nullptr), FSlopeMap(nullptr), FPigment(nullptr),
      FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  if (rhs.FNormalModifier != nullptr)
    SetNormalModifier(rhs.FNormalModifier->Clone());
  if (rhs.FNormalMap != nullptr)
    SetNormalMap(rhs.FNormalMap->Clone());
  else if (rhs.FSlopeMap != nullptr) {
    // The clone stays in the smart pointer until the slot shows that it was taken. On an average
    // pattern SetSlopeMap leaves the slot null, release is skipped, and the clone is freed at the
    // end of the block.
    std::unique_ptr<PSlopeMap> Copy(rhs.FSlopeMap->Clone());
    SetSlopeMap(Copy.get());
    if (FSlopeMap == Copy.get())
      Copy.release();
  }
  // Not cloned: both bodies refer to the same pigment.
  SetPigment(rhs.FPigment);
}

// May throw, since the setters called here can. Each child is detached first and deleted
// afterwards, through a saved pointer, because the setter clears the field.
PBlendMapNormalBody::~PBlendMapNormalBody() noexcept(false) {
  PWaveModifier *Wave = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Wave;
  PNormalModifier *Modifier = FNormalModifier;
  SetNormalModifier(nullptr);
  delete Modifier;
  // SetSlopeMap is avoided here: on an average pattern it checks that the slot is empty and
  // returns without unregistering anything.
  if (FSlopeMap != nullptr) {
    PSlopeMap *Map = FSlopeMap;
    UnregisterCustomAttribute(Map);
    FSlopeMap = nullptr;
    delete Map;
  }
  PNormalMap *Map = FNormalMap;
  SetNormalMap(nullptr);
  delete Map;
  SetPigment(nullptr);
}

std::uint32_t PBlendMapNormalBody::Identifier() const { return idBlendMapNormalBody; }

// Writes at most one map chunk. The normal modifier precedes the wave modifier, and Load looks for
// them in that order only, so swapping them would leave a chunk unread.
void PBlendMapNormalBody::Save(PFiler &filer) const {
  PNormalBody::Save(filer);
  filer << FPattern;
  if (FNormalMap != nullptr)
    filer << *FNormalMap;
  else if (FSlopeMap != nullptr)
    filer << *FSlopeMap;
  if (FNormalModifier != nullptr)
    filer << *FNormalModifier;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
  BlendMapSupport::SavePigmentName(filer, FPigment);
}

void PBlendMapNormalBody::Load(PFiler &filer) {
  PNormalBody::Load(filer);
  // Has to be read before the map, since SetSlopeMap below consults the pattern kind.
  filer >> FPattern;
  const std::uint32_t MapId = filer.LookAheadNextChunkId();
  if (MapId == idNormalMap) {
    // Ownership passes to the body before the map's contents are read: should reading fail, the
    // destructor of the body frees the map, not the smart pointer.
    std::unique_ptr<PNormalMap> Made = CreateOpticalChild<PNormalMap>(idNormalMap);
    SetNormalMap(Made.get());
    filer >> *Made.release();
  } else if (MapId == idSlopeMap) {
    std::unique_ptr<PSlopeMap> Made = CreateOpticalChild<PSlopeMap>(idSlopeMap);
    SetSlopeMap(Made.get());
    // An average pattern refuses the slope map: its chunk is still read, so that the stream
    // stays in step, and the map is freed.
    if (FSlopeMap == Made.get())
      filer >> *Made.release();
    else
      filer >> *Made;
  }
  // Each optional child is peeked for anew, so any combination of them loads; an absent one
  // consumes nothing from the stream.
  if (filer.LookAheadNextChunkId() == idNormalModifier) {
    std::unique_ptr<PNormalModifier> Made = CreateOpticalChild<PNormalModifier>(idNormalModifier);
    SetNormalModifier(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
  if (BlendMapSupport::LoadPigmentName(filer, *this, FPigment))
    RVL_CHECK_TEXT(FPigment != nullptr, "FPigment != NULL");
}

void PBlendMapNormalBody::DoRemoveSubject(PItem *Subject) {
  // Runs before the base handles the subject, so that the body no longer refers to a pigment that
  // is going away.
  BlendMapSupport::RemovePigment(*this, FPigment, Subject);
  PNormalBody::DoRemoveSubject(Subject);
}

void PBlendMapNormalBody::ExportPov(PPovStream &S) const {
  // When the pigment pattern is written by the helper, FPattern.ExportPov is bypassed, so the bump
  // depth must be added here: a depth of 0.5 follows the pattern after a comma.
  if (BlendMapSupport::ExportPigmentPattern(
          S, FPattern.Pattern() == PNormalPattern::ptPigmentPattern, FPigment))
    S << ", " << FPattern.BumpDepth() << "\n";
  else
    FPattern.ExportPov(S);
  // Saved and restored around the map alone, so both modifiers are exported under the flag the
  // caller had set.
  const bool WasDeclaring = S.Declaring;
  S.Declaring = false;
  if (FNormalMap != nullptr)
    FNormalMap->ExportPov(S);
  else if (FSlopeMap != nullptr)
    FSlopeMap->ExportPov(S);
  S.Declaring = WasDeclaring;
  if (FNormalModifier != nullptr)
    FNormalModifier->ExportPov(S);
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PBlendMapNormalBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Null is sent to the base at once; compared with the slots below, it would match any empty one.
  if (rhs == nullptr)
    PNormalBody::DoRemoveCustomAttribute(rhs);
  else if (rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else if (rhs == FNormalModifier)
    SetNormalModifier(nullptr);
  else if (rhs == FNormalMap)
    SetNormalMap(nullptr);
  else if (rhs == FSlopeMap) {
    // Done directly because SetSlopeMap does nothing useful once the pattern is average. As in the
    // other branches, the object itself is left for the caller to delete.
    UnregisterCustomAttribute(FSlopeMap);
    FSlopeMap = nullptr;
  } else
    PNormalBody::DoRemoveCustomAttribute(rhs);
}

PBlendMapNormalBody *PBlendMapNormalBody::Clone() const { return new PBlendMapNormalBody(*this); }

void PBlendMapNormalBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

// The replaced modifier is detached but not freed; whoever replaces it takes care of the old one.
void PBlendMapNormalBody::SetNormalModifier(PNormalModifier *rhs) {
  ReplaceCustomAttribute(FNormalModifier, rhs);
}

void PBlendMapNormalBody::SetNormalMap(PNormalMap *rhs) {
  BlendMapSupport::SetMap(*this, FNormalMap, rhs, FSlopeMap);
}

void PBlendMapNormalBody::SetSlopeMap(PSlopeMap *rhs) {
  // A refusal is silent as long as the slot is empty, so a caller that hands over ownership must
  // compare SlopeMap with its pointer afterwards, as the copy constructor and Load do with the
  // field.
  if (FPattern.Pattern() == PNormalPattern::ptAverage) {
    RVL_CHECK_TEXT(FSlopeMap == nullptr, "FSlopeMap == NULL");
    return;
  }
  BlendMapSupport::SetMap(*this, FSlopeMap, rhs, FNormalMap);
}

void PBlendMapNormalBody::SetPigment(PPigment *rhs) {
  BlendMapSupport::SetPigment(*this, FPigment, rhs);
}

} // namespace RVL
