/*
 * Implements a pigment body made of a short list of whole pigments laid out as a brick, checker or
 * hexagon pattern, with an optional wave modifier. The interface answers the editor's questions
 * and forwards accepted changes to the body, which registers each child before it counts as
 * attached. Children are numbered with the pigments first and the wave modifier last, and the
 * insertion answers follow the same numbering. Saving, loading, copying and export all walk the
 * pigments in list order, because a pigment's position decides its place in the pattern.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentListPigmentBody.h"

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

// Hexagon, the pattern with the largest need, uses three pigments. The check texts in
// InsertPigment and AddPigment spell this number out, so they must change together with it.
constexpr int MaxPigments = 3;

using OpticalsShared::PigmentVerb;
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

using OpticalsShared::AtLeastMinimum;

} // namespace

PPigmentListPigmentBody::PInterface::PInterface(PPigmentListPigmentBody &AOwner,
                                                const POpticalInterfaceInfo &AInfo)
    : PPigmentBody::PInterface(AInfo), FOwner(AOwner) {}

PPigmentListPigmentBody::PInterface::PInterface(PPigmentListPigmentBody &AOwner,
                                                const PInterface &rhs)
    : PPigmentBody::PInterface(rhs), FOwner(AOwner) {}

PPigmentListPigmentBody::PInterface::~PInterface() {}

PPigmentListPigmentBody *PPigmentListPigmentBody::PInterface::Owner() const { return &FOwner; }

void PPigmentListPigmentBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                           bool CheckTexture) {
  PPigmentBody::PInterface::LoadScriptReport(Report, CheckTexture);
  // Zero means that the pattern is unknown here and its pigment count is not checked.
  int Needed = 0;
  switch (FOwner.PatternType()) {
  case ptBrick:
  case ptChecker:
    Needed = 2;
    break;
  case ptHexagon:
    Needed = 3;
    break;
  default:
    break;
  }
  const int Count = FOwner.PigmentCount();
  // Too many pigments are reported as well as too few, since ExportPov leaves out the surplus. A
  // hexagon with two pigments gives "pattern uses 3 pigments but 2 pigments provided". It is a
  // warning, not an error.
  if (Needed != 0 && Count != Needed) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = "pattern uses " + std::to_string(Needed) + " pigments but " +
                    std::to_string(Count) +
                    (Count == 1 ? " pigment provided" : " pigments provided");
    Entry.IsError = false;
    Report.Add(Entry);
  }
  for (int i = 0; i < Count; ++i)
    FOwner.Pigment(i)->Interface().LoadScriptReport(Report, CheckTexture);
}

void PPigmentListPigmentBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(PigmentVerb, idPigment);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PPigmentBody::PInterface::LoadVerbs(Verbs);
}

bool PPigmentListPigmentBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  // The limit is the list's capacity, not the need of the current pattern: a checker holding two
  // pigments still offers a third.
  if (Verb == PigmentVerb)
    return FOwner.PigmentCount() < MaxPigments;
  return PPigmentBody::PInterface::GetVerbStatus(Verb);
}

void PPigmentListPigmentBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  // Inserting the modifier that is already held does nothing. A different one must be removed
  // first, because the setter would replace the old one without deleting it.
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PPigmentListPigmentBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // The position is the one Children uses for the wave modifier, directly after the pigments: with
  // two pigments it is 2.
  return InsertResult(irOk, FOwner.PigmentCount());
}

void PPigmentListPigmentBody::PInterface::InsertPigment(int Index, PPigment &rhs) {
  // At the position that the question answers, so that a drop beyond the list appends.
  FOwner.InsertPigment(std::max(0, std::min(Index, FOwner.PigmentCount())), &rhs);
}

InsertResult PPigmentListPigmentBody::PInterface::CanInsertPigment(int Index, PPigment &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // A pigment that already belongs to this body is accepted even when the list is full, as a move
  // adds nothing. The index is clamped: with two pigments, 7 becomes 2 and -1 becomes 0.
  // InsertPigment itself still needs a free place, so a pigment of a full list has to be taken out
  // before it goes back in.
  if (FOwner.PigmentCount() < MaxPigments || rhs.Parent() == &FOwner)
    return InsertResult(irOk, std::max(0, std::min(Index, FOwner.PigmentCount())));
  return InsertResult(irOccupied, -1);
}

POptical *PPigmentListPigmentBody::PInterface::Children(int Index) const {
  const int Count = FOwner.PigmentCount();
  if (Index >= 0 && Index < Count)
    return FOwner.Pigment(Index);
  // With three pigments and a wave modifier, indexes 0 to 2 are pigments and 3 is the modifier,
  // which matches a ChildCount of 4.
  if (Index == Count && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PPigmentBody::PInterface::Children(Index);
}

int PPigmentListPigmentBody::PInterface::ChildCount() const {
  return FOwner.PigmentCount() + (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

POpticalAttribute *PPigmentListPigmentBody::PInterface::InvokeParser(PPigment *Parent,
                                                                     PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  // The parser gets parent and body as a pair, so a body attached elsewhere is refused before
  // parsing starts.
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParsePigmentListPigmentBody(Parent, &FOwner);
}

// The first pigment in list order that can supply a colour stands for the whole pattern. An empty
// list, or one where no pigment has a colour, gives false.
bool PPigmentListPigmentBody::PInterface::GetColor(PModelColor &Color) {
  for (int i = 0; i < FOwner.PigmentCount(); ++i)
    if (FOwner.Pigment(i)->Interface().GetColor(Color))
      return true;
  return false;
}

// The brick size 8, 3, 4.5 and the mortar 0.5 are POV-Ray's own defaults for a brick pattern.
PPigmentListPigmentBody::PPigmentListPigmentBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPatternType(ptChecker), FBrickSizeX(8.0f), FBrickSizeY(3.0f),
      FBrickSizeZ(4.5f), FMortar(0.5f), FInterface(*this, AInfo) {}

// The children are cloned and attached in the body, once all fields are set. FWaveModifier has to
// start as null because SetWaveModifier works on its current value.
PPigmentListPigmentBody::PPigmentListPigmentBody(const PPigmentListPigmentBody &rhs)
    : PPigmentBody(rhs), FWaveModifier(nullptr), FPatternType(rhs.FPatternType),
      FBrickSizeX(rhs.FBrickSizeX), FBrickSizeY(rhs.FBrickSizeY), FBrickSizeZ(rhs.FBrickSizeZ),
      FMortar(rhs.FMortar), FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  for (int i = 0; i < rhs.FPigments.Count(); ++i)
    AddPigment(rhs.FPigments[i]->Clone());
}

PPigmentListPigmentBody::~PPigmentListPigmentBody() noexcept(false) {
  // Setting null only detaches the modifier, so the pointer is kept to delete it afterwards.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
  // The pigments are unregistered while the list still holds them; after Clear there would be
  // nothing left to walk.
  for (int i = 0; i < FPigments.Count(); ++i)
    UnregisterCustomAttribute(FPigments[i]);
  FPigments.Clear();
}

std::uint32_t PPigmentListPigmentBody::Identifier() const { return idPigmentListPigmentBody; }

void PPigmentListPigmentBody::Save(PFiler &filer) const {
  PPigmentBody::Save(filer);
  filer << static_cast<int>(FPatternType) << FBrickSizeX << FBrickSizeY << FBrickSizeZ << FMortar;
  // The count goes ahead of the pigments so that Load knows how many to read. The wave modifier
  // has no such mark and is recognised by its chunk id, so it must stay last.
  filer << FPigments.Count();
  for (int i = 0; i < FPigments.Count(); ++i)
    filer << *FPigments[i];
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PPigmentListPigmentBody::Load(PFiler &filer) {
  PPigmentBody::Load(filer);
  int StoredPattern = 0;
  filer >> StoredPattern >> FBrickSizeX >> FBrickSizeY >> FBrickSizeZ >> FMortar;
  // Only the low byte of the stored number is kept, so 258 would be read as 2. The result may name
  // no known pattern, which is why the switches on it have a default branch.
  FPatternType = static_cast<Pattern_Type>(static_cast<std::uint8_t>(StoredPattern));
  int Count = 0;
  filer >> Count;
  // A damaged file may claim more pigments than a list takes: refuse it before creating any.
  if (Count < 0 || Count > MaxPigments)
    RVL_THROW_FILER("bad pigment count", idPigment, idPigment, idPigmentListPigmentBody);
  for (int i = 0; i < Count; ++i) {
    std::unique_ptr<PPigment> Made = CreateOpticalChild<PPigment>(idPigment);
    // The pigment is attached while the smart pointer still owns it, so a failed attachment
    // deletes it. Ownership is released just before reading, when the body already holds the
    // pigment.
    AddPigment(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
}

void PPigmentListPigmentBody::ExportPov(PPovStream &S) const {
  // The flag is off while the pigments are written and gets its old value back before the wave
  // modifier is exported.
  const bool WasDeclaring = S.Declaring;
  S.Declaring = false;
  int Used = 0;
  switch (FPatternType) {
  case ptBrick:
    S.Indent() << kwBrick << "\n";
    Used = 2;
    break;
  case ptChecker:
    S.Indent() << kwChecker << "\n";
    Used = 2;
    break;
  case ptHexagon:
    S.Indent() << kwHexagon << "\n";
    Used = 3;
    break;
  default:
    // Only a damaged file holds another pattern: it writes no pattern lines.
    break;
  }
  // Both limits matter: a checker with three pigments writes two, and a hexagon with one writes
  // just that one.
  for (int i = 0; i < Used && i < FPigments.Count(); ++i)
    FPigments[i]->ExportPov(S);
  if (FPatternType == ptBrick) {
    S.Indent() << kwBrickSize << " < " << FBrickSizeX << ", " << FBrickSizeY << ", " << FBrickSizeZ
               << " >\n";
    S.Indent() << kwMortar << " " << FMortar << "\n";
  }
  S.Declaring = WasDeclaring;
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PPigmentListPigmentBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Handles a removal where only the base type is known: first the pigments, then the wave
  // modifier, and anything else, null included, goes to the base. Nothing is deleted here.
  if (rhs != nullptr && FPigments.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FPigments.Remove(rhs);
  } else if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PPigmentBody::DoRemoveCustomAttribute(rhs);
}

PPigmentListPigmentBody *PPigmentListPigmentBody::Clone() const {
  return new PPigmentListPigmentBody(*this);
}

void PPigmentListPigmentBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

// Detaches the pigment without deleting it, so the caller has to take care of it. A null or
// foreign pointer throws.
void PPigmentListPigmentBody::RemovePigment(PPigment *rhs) {
  if (rhs == nullptr || FPigments.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FPigments.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

void PPigmentListPigmentBody::InsertPigment(int Index, PPigment *rhs) {
  // An index equal to the count appends. The check comes before registration, so a refused pigment
  // is left untouched.
  RVL_CHECK_TEXT(Index >= 0 && Index <= FPigments.Count() && FPigments.Count() < MaxPigments,
                 "index >= 0 && index <= FPigments.Count() && FPigments.Count() < 3");
  RegisterCustomAttribute(rhs);
  FPigments.Insert(Index, rhs);
}

void PPigmentListPigmentBody::AddPigment(PPigment *rhs) {
  RVL_CHECK_TEXT(FPigments.Count() < MaxPigments, "FPigments.Count() < 3");
  RegisterCustomAttribute(rhs);
  FPigments.Add(rhs);
}

// The size and mortar setters pass their value through AtLeastMinimum, whereas Load writes the
// stored numbers straight into the fields.
void PPigmentListPigmentBody::SetBrickSizeX(float rhs) { FBrickSizeX = AtLeastMinimum(rhs); }

void PPigmentListPigmentBody::SetBrickSizeY(float rhs) { FBrickSizeY = AtLeastMinimum(rhs); }

void PPigmentListPigmentBody::SetBrickSizeZ(float rhs) { FBrickSizeZ = AtLeastMinimum(rhs); }

void PPigmentListPigmentBody::SetMortar(float rhs) { FMortar = AtLeastMinimum(rhs); }

} // namespace RVL
