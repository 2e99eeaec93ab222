/*
 * Holds the densities and the optional wave modifier of a brick, checker or hexagon pattern and
 * carries them to and from the file and into the POV-Ray script. The interface answers what may be
 * inserted and passes changes on to the body, whose methods keep the child list and the
 * registration in step. Copying and loading use the same methods for that reason. How many
 * densities the pattern uses matters only to the export and the script report.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityListDensityBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

// The hexagon uses the most densities, three. The check texts in InsertDensity and AddDensity
// spell the number out and must change with it.
constexpr int MaxDensities = 3;

using OpticalsShared::DensityVerb;
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

using OpticalsShared::AtLeastMinimum;

} // namespace

PDensityListDensityBody::PInterface::PInterface(PDensityListDensityBody &AOwner,
                                                const POpticalInterfaceInfo &AInfo)
    : PDensityBody::PInterface(AInfo), FOwner(AOwner) {}

PDensityListDensityBody::PInterface::PInterface(PDensityListDensityBody &AOwner,
                                                const PInterface &rhs)
    : PDensityBody::PInterface(rhs), FOwner(AOwner) {}

PDensityListDensityBody::PInterface::~PInterface() {}

PDensityListDensityBody *PDensityListDensityBody::PInterface::Owner() const { return &FOwner; }

void PDensityListDensityBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(DensityVerb, idDensity);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PDensityBody::PInterface::LoadVerbs(Verbs);
}

// Verbs are matched by their text, and others fall to the base. With three densities and no wave
// modifier, the density verb is off and the wave modifier verb on.
bool PDensityListDensityBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == DensityVerb)
    return FOwner.DensityCount() < MaxDensities;
  return PDensityBody::PInterface::GetVerbStatus(Verb);
}

// The index is ignored, as there is one slot. The modifier already held is accepted without
// effect; a different one throws, because the setter would let go of the old one without deleting
// it.
void PDensityListDensityBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PDensityListDensityBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, FOwner.DensityCount());
}

// Index goes on unclamped, and a full list fails the body's check even for one of its own
// densities: take that one out first.
void PDensityListDensityBody::PInterface::InsertDensity(int Index, PDensity &rhs) {
  FOwner.InsertDensity(Index, &rhs);
}

InsertResult PDensityListDensityBody::PInterface::CanInsertDensity(int Index, PDensity &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  const int Count = FOwner.DensityCount();
  // A move is allowed in a full list because it adds no density. The index is clamped, not
  // refused: with two densities held, 7 becomes 2 and -1 becomes 0.
  if (Count < MaxDensities || rhs.Parent() == &FOwner)
    return InsertResult(irOk, std::max(0, std::min(Index, Count)));
  return InsertResult(irOccupied, -1);
}

POptical *PDensityListDensityBody::PInterface::Children(int Index) const {
  const int Count = FOwner.DensityCount();
  if (Index >= 0 && Index < Count)
    return FOwner.Density(Index);
  if (Index == Count && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  // Indices past the body's own children go to the base, renumbered from zero: with two densities
  // and a wave modifier, 3 becomes 0.
  return PDensityBody::PInterface::Children(Index - ChildCount());
}

int PDensityListDensityBody::PInterface::ChildCount() const {
  return FOwner.DensityCount() + (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

POpticalAttribute *PDensityListDensityBody::PInterface::InvokeParser(PDensity *Parent,
                                                                     PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseDensityListDensityBody(Parent, &FOwner);
}

void PDensityListDensityBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                           bool CheckTexture) {
  PDensityBody::PInterface::LoadScriptReport(Report, CheckTexture);
  const int Count = FOwner.DensityCount();
  int Needed = 0;
  bool ThirdOnlyWarns = false;
  switch (FOwner.PatternType()) {
  case ptBrick:
  case ptChecker:
    Needed = 2;
    ThirdOnlyWarns = true;
    break;
  case ptHexagon:
    Needed = 3;
    break;
  default:
    break;
  }
  // A checker with one density gives the error "pattern uses 2 densities but 1 density provided";
  // with three it only warns, and a hexagon with three adds no entry. A pattern outside the
  // enumeration leaves Needed at 0 and skips the test.
  if (Needed != 0 && Count != Needed) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = "pattern uses " + std::to_string(Needed) + " densities but " +
                    std::to_string(Count) +
                    (Count == 1 ? " density provided" : " densities provided");
    // A third density is only left over: the pattern writes the two it uses.
    Entry.IsError = !(ThirdOnlyWarns && Count == 3);
    Report.Add(Entry);
  }
  for (int i = 0; i < Count; ++i)
    FOwner.Density(i)->Interface().LoadScriptReport(Report, CheckTexture);
}

PDensityListDensityBody::PDensityListDensityBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPatternType(ptChecker), FBrickSizeX(8.0f), FBrickSizeY(3.0f),
      FBrickSizeZ(4.5f), FMortar(0.5f), FInterface(*this, AInfo) {}

// FWaveModifier starts null because SetWaveModifier takes the field's value as the old modifier to
// unregister. The clones go in through the setter and AddDensity so that each is registered with
// this body, not with rhs.
PDensityListDensityBody::PDensityListDensityBody(const PDensityListDensityBody &rhs)
    : PDensityBody(rhs), FWaveModifier(nullptr), FPatternType(rhs.FPatternType),
      FBrickSizeX(rhs.FBrickSizeX), FBrickSizeY(rhs.FBrickSizeY), FBrickSizeZ(rhs.FBrickSizeZ),
      FMortar(rhs.FMortar), FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  for (int i = 0; i < rhs.FDensities.Count(); ++i)
    AddDensity(rhs.FDensities[i]->Clone());
}

PDensityListDensityBody::~PDensityListDensityBody() noexcept(false) {
  // The setter clears the field and unregisters the modifier without deleting it, so the pointer
  // is saved first and the delete comes last.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
  for (int i = 0; i < FDensities.Count(); ++i)
    UnregisterCustomAttribute(FDensities[i]);
  FDensities.Clear();
}

std::uint32_t PDensityListDensityBody::Identifier() const { return idDensityListDensityBody; }

void PDensityListDensityBody::Save(PFiler &filer) const {
  // This body stores no name of its own.
  filer << static_cast<int>(FPatternType) << FBrickSizeX << FBrickSizeY << FBrickSizeZ << FMortar;
  // The count goes ahead of the densities because Load reads exactly that many; the wave modifier
  // needs no flag, as Load recognises it by its chunk id.
  filer << FDensities.Count();
  for (int i = 0; i < FDensities.Count(); ++i)
    filer << *FDensities[i];
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PDensityListDensityBody::Load(PFiler &filer) {
  int StoredPattern = 0;
  filer >> StoredPattern >> FBrickSizeX >> FBrickSizeY >> FBrickSizeZ >> FMortar;
  // Only the low byte is kept: 258 loads as 2, the hexagon, while 7 stays 7 and exports no
  // pattern.
  FPatternType = static_cast<Pattern_Type>(static_cast<std::uint8_t>(StoredPattern));
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    std::unique_ptr<PDensity> Made = CreateOpticalChild<PDensity>(idDensity);
    // The density is attached before it is read. When AddDensity refuses it, as it does a fourth
    // one, the unique_ptr still deletes it; from release() on it belongs to the body.
    AddDensity(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
}

void PDensityListDensityBody::ExportPov(PPovStream &S) const {
  const bool WasDeclaring = S.Declaring;
  // Declaring is off while the pattern and its densities are written; the caller's value is back
  // before the wave modifier is exported.
  S.Declaring = false;
  auto ExportDensities = [&](int Used) {
    // Both limits matter: a checker holding three densities writes two, and a hexagon holding two
    // writes just those.
    for (int i = 0; i < Used && i < FDensities.Count(); ++i)
      FDensities[i]->ExportPov(S);
  };
  switch (FPatternType) {
  case ptBrick:
    S.Indent() << kwBrick << "\n";
    ExportDensities(2);
    S.Indent() << kwBrickSize << " < " << FBrickSizeX << ", " << FBrickSizeY << ", " << FBrickSizeZ
               << " >\n";
    S.Indent() << kwMortar << " " << FMortar << "\n";
    break;
  case ptChecker:
    S.Indent() << kwChecker << "\n";
    ExportDensities(2);
    break;
  case ptHexagon:
    S.Indent() << kwHexagon << "\n";
    ExportDensities(3);
    break;
  default:
    // Only a damaged file holds another pattern: it writes no pattern lines.
    break;
  }
  S.Declaring = WasDeclaring;
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PDensityListDensityBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Null is tested in both branches because an empty wave modifier slot would otherwise match a
  // null rhs. Null and children not held here go to the base.
  if (rhs != nullptr && FDensities.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FDensities.Remove(rhs);
  } else if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PDensityBody::DoRemoveCustomAttribute(rhs);
}

PDensityListDensityBody *PDensityListDensityBody::Clone() const {
  return new PDensityListDensityBody(*this);
}

void PDensityListDensityBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PDensityListDensityBody::RemoveDensity(PDensity *rhs) {
  if (rhs == nullptr || FDensities.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FDensities.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

void PDensityListDensityBody::InsertDensity(int Index, PDensity *rhs) {
  // An index equal to the count appends, and with three densities held every index fails. The
  // check precedes registration, so a density it refuses is neither registered nor listed here.
  RVL_CHECK_TEXT(Index >= 0 && Index <= FDensities.Count() && FDensities.Count() < MaxDensities,
                 "index >= 0 && index <= FDensities.Count() && FDensities.Count() < 3");
  RegisterCustomAttribute(rhs);
  FDensities.Insert(Index, rhs);
}

void PDensityListDensityBody::AddDensity(PDensity *rhs) {
  RVL_CHECK_TEXT(FDensities.Count() < MaxDensities, "FDensities.Count() < 3");
  RegisterCustomAttribute(rhs);
  FDensities.Add(rhs);
}

void PDensityListDensityBody::SetBrickSizeX(float rhs) { FBrickSizeX = AtLeastMinimum(rhs); }

void PDensityListDensityBody::SetBrickSizeY(float rhs) { FBrickSizeY = AtLeastMinimum(rhs); }

void PDensityListDensityBody::SetBrickSizeZ(float rhs) { FBrickSizeZ = AtLeastMinimum(rhs); }

void PDensityListDensityBody::SetMortar(float rhs) { FMortar = AtLeastMinimum(rhs); }

} // namespace RVL
