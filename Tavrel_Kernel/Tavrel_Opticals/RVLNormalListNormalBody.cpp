/*
 * Fills the cells of a brick, checker or hexagon pattern with up to three whole normals and keeps
 * one normal modifier and one wave modifier beside them. In PInterface, a CanInsert method answers
 * whether and where a child may go, and the matching Insert method passes the child to the body.
 * The body registers a child as well as storing it, so both must change together. Save and Load
 * share one fixed order of fields, and ExportPov writes no more normals than the pattern uses.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalListNormalBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalModifier.h"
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

// Hexagon takes the most normals, 3. The check texts in InsertNormal and AddNormal spell the 3
// out, so they must change along with this constant.
constexpr int MaxNormals = 3;

using OpticalsShared::NormalModifierVerb;
using OpticalsShared::NormalVerb;
using OpticalsShared::Separator;
using OpticalsShared::WaveModifierVerb;

using OpticalsShared::AtLeastMinimum;

} // namespace

PNormalListNormalBody::PInterface::PInterface(PNormalListNormalBody &AOwner,
                                              const POpticalInterfaceInfo &AInfo)
    : PNormalBody::PInterface(AInfo), FOwner(AOwner) {}

PNormalListNormalBody::PInterface::PInterface(PNormalListNormalBody &AOwner, const PInterface &rhs)
    : PNormalBody::PInterface(rhs), FOwner(AOwner) {}

PNormalListNormalBody::PInterface::~PInterface() {}

PNormalListNormalBody *PNormalListNormalBody::PInterface::Owner() const { return &FOwner; }

// Needed stays 0 for a value outside the enumeration, and then no count entry is made.
void PNormalListNormalBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                         bool CheckTexture) {
  PNormalBody::PInterface::LoadScriptReport(Report, CheckTexture);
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
  const int Count = FOwner.NormalCount();
  if (Needed != 0 && Count != Needed) {
    // Hexagon with 2 normals gives the error "pattern uses 3 normals but 2 normals provided"; with
    // none it gives a warning, and so does checker with 3.
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = "pattern uses " + std::to_string(Needed) + " normals but " +
                    std::to_string(Count) + (Count == 1 ? " normal provided" : " normals provided");
    // Too few normals is an error unless there are none at all; too many only a warning.
    Entry.IsError = Count != 0 && Count < Needed;
    Report.Add(Entry);
  }
  // Runs whatever the count check found, and also covers normals that the pattern will not use.
  for (int i = 0; i < Count; ++i)
    FOwner.Normal(i)->Interface().LoadScriptReport(Report, CheckTexture);
}

// The same verb constants are tested in GetVerbStatus; a verb added here needs a case there, or
// the base decides its status.
void PNormalListNormalBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(NormalVerb, idNormal);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(NormalModifierVerb, idNormalModifier);
  Custom.emplace_back(WaveModifierVerb, idWaveModifier);
  PNormalBody::PInterface::LoadVerbs(Verbs);
}

// A verb is available while its place is free: a modifier verb until that modifier is set, the
// normal verb until three normals are held.
bool PNormalListNormalBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == NormalModifierVerb)
    return FOwner.NormalModifier() == nullptr;
  if (Verb == NormalVerb)
    return FOwner.NormalCount() < MaxNormals;
  return PNormalBody::PInterface::GetVerbStatus(Verb);
}

// With 2 normals held, Index 7 becomes 2 and Index -1 becomes 0, which satisfies the index part of
// the check in the body's InsertNormal.
void PNormalListNormalBody::PInterface::InsertNormal(int Index, PNormal &rhs) {
  // At the position that the question answers, so that a drop beyond the list appends.
  FOwner.InsertNormal(std::max(0, std::min(Index, FOwner.NormalCount())), &rhs);
}

InsertResult PNormalListNormalBody::PInterface::CanInsertNormal(int Index, PNormal &rhs) {
  // Asked before the count, so a normal that the registration rules refuse gets irNotAllowed even
  // when the list is full.
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.NormalCount() < MaxNormals || rhs.Parent() == &FOwner)
    return InsertResult(irOk, std::max(0, std::min(Index, FOwner.NormalCount())));
  return InsertResult(irOccupied, -1);
}

// The index is ignored because there is a single place. Inserting the modifier already held does
// nothing; a different one throws, since SetNormalModifier would let go of the old one without
// deleting it.
void PNormalListNormalBody::PInterface::InsertNormalModifier(int, PNormalModifier &rhs) {
  if (FOwner.NormalModifier() == &rhs)
    return;
  if (FOwner.NormalModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetNormalModifier(&rhs);
}

InsertResult PNormalListNormalBody::PInterface::CanInsertNormalModifier(int, PNormalModifier &rhs) {
  if (FOwner.NormalModifier() != nullptr && FOwner.NormalModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // The position is the one Children gives the normal modifier: right after the normals, so 2 when
  // two normals are held.
  return InsertResult(irOk, FOwner.NormalCount());
}

// Same rule as for the normal modifier: the held one is accepted silently, a second one throws
// instead of replacing it.
void PNormalListNormalBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PNormalListNormalBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // The wave modifier comes last in Children: with two normals it is at 2, or at 3 when a normal
  // modifier is set.
  return InsertResult(irOk, FOwner.NormalCount() + (FOwner.NormalModifier() != nullptr ? 1 : 0));
}

// Next is the index of the first child not yet considered, so an unset modifier leaves no gap. An
// index that matches none of the children here goes to the base.
POptical *PNormalListNormalBody::PInterface::Children(int Index) const {
  const int Count = FOwner.NormalCount();
  if (Index >= 0 && Index < Count)
    return FOwner.Normal(Index);
  int Next = Count;
  if (FOwner.NormalModifier() != nullptr) {
    if (Index == Next)
      return FOwner.NormalModifier();
    ++Next;
  }
  if (FOwner.WaveModifier() != nullptr && Index == Next)
    return FOwner.WaveModifier();
  return PNormalBody::PInterface::Children(Index);
}

// Must count the same children that Children returns, or a walk over the indices would miss one or
// run past the end.
int PNormalListNormalBody::PInterface::ChildCount() const {
  return FOwner.NormalCount() + (FOwner.NormalModifier() != nullptr ? 1 : 0) +
         (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

POpticalAttribute *PNormalListNormalBody::PInterface::InvokeParser(PNormal *Parent,
                                                                   PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseNormalListNormalBody(Parent, &FOwner);
}

// FInterface is the last member, so all other fields are ready when it receives the reference to
// this body.
PNormalListNormalBody::PNormalListNormalBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FNormalModifier(nullptr), FPatternType(ptChecker), FBrickSizeX(8.0f),
      FBrickSizeY(3.0f), FBrickSizeZ(4.5f), FMortar(0.5f), FBumpDepth(1.0f),
      FInterface(*this, AInfo) {}

// Both modifier pointers start as null because the setters below read them as the child to be
// replaced. Going through the setters and AddNormal also registers each clone with this body, and
// the normals keep their order.
PNormalListNormalBody::PNormalListNormalBody(const PNormalListNormalBody &rhs)
    : PNormalBody(rhs), FWaveModifier(nullptr), FNormalModifier(nullptr),
      FPatternType(rhs.FPatternType), FBrickSizeX(rhs.FBrickSizeX), FBrickSizeY(rhs.FBrickSizeY),
      FBrickSizeZ(rhs.FBrickSizeZ), FMortar(rhs.FMortar), FBumpDepth(rhs.FBumpDepth),
      FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  if (rhs.FNormalModifier != nullptr)
    SetNormalModifier(rhs.FNormalModifier->Clone());
  for (int i = 0; i < rhs.FNormals.Count(); ++i)
    AddNormal(rhs.FNormals[i]->Clone());
}

// Setting null unregisters a modifier and clears the field but does not delete the object, so each
// pointer is kept aside first and deleted afterwards. The normals are unregistered before the list
// is cleared, while their pointers can still be read from it.
PNormalListNormalBody::~PNormalListNormalBody() noexcept(false) {
  PWaveModifier *Wave = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Wave;
  PNormalModifier *Modifier = FNormalModifier;
  SetNormalModifier(nullptr);
  delete Modifier;
  for (int i = 0; i < FNormals.Count(); ++i)
    UnregisterCustomAttribute(FNormals[i]);
  FNormals.Clear();
}

std::uint32_t PNormalListNormalBody::Identifier() const { return idNormalListNormalBody; }

// Load must read in exactly this order. The normals are preceded by their count, but the modifiers
// have no flag: Load tells whether one was stored from the id of the next chunk.
void PNormalListNormalBody::Save(PFiler &filer) const {
  PNormalBody::Save(filer);
  filer << static_cast<int>(FPatternType) << FBrickSizeX << FBrickSizeY << FBrickSizeZ << FMortar
        << FBumpDepth;
  filer << FNormals.Count();
  for (int i = 0; i < FNormals.Count(); ++i)
    filer << *FNormals[i];
  if (FNormalModifier != nullptr)
    filer << *FNormalModifier;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

// The normals read are appended to those already held, so the body should be empty when this is
// called.
void PNormalListNormalBody::Load(PFiler &filer) {
  PNormalBody::Load(filer);
  int StoredPattern = 0;
  filer >> StoredPattern >> FBrickSizeX >> FBrickSizeY >> FBrickSizeZ >> FMortar >> FBumpDepth;
  // Save writes the pattern as an int, hence the local variable. Only the low eight bits are kept:
  // 1 gives ptChecker, while 7 stays 7 and matches no pattern in the switches.
  FPatternType = static_cast<Pattern_Type>(static_cast<std::uint8_t>(StoredPattern));
  int Count = 0;
  filer >> Count;
  // A damaged file may claim more normals than a list takes: refuse it before creating any.
  if (Count < 0 || Count > MaxNormals)
    RVL_THROW_FILER("bad normal count", idNormal, idNormal, idNormalListNormalBody);
  for (int i = 0; i < Count; ++i) {
    // Made owns the normal until AddNormal has succeeded, so a throw there deletes it. It is
    // released before its data is read, so a failure while reading leaves it with the body and not
    // with two owners.
    std::unique_ptr<PNormal> Made = CreateOpticalChild<PNormal>(idNormal);
    AddNormal(Made.get());
    filer >> *Made.release();
  }
  // Another id here means that no normal modifier was stored; nothing is consumed and the wave
  // modifier is looked for next. The two tests must keep the order in which Save writes.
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
}

// Declaring is off while the pattern and its normals are written and gets its former value back
// before the modifiers follow.
void PNormalListNormalBody::ExportPov(PPovStream &S) const {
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
  if (Used != 0) {
    // Both limits are needed: checker with 3 normals writes 2, and hexagon with only 1 writes that
    // one without reading past the list.
    for (int i = 0; i < Used && i < FNormals.Count(); ++i)
      FNormals[i]->ExportPov(S);
    // The amount ends without a line break: what follows continues the line.
    S.Indent() << FBumpDepth;
  }
  // Brick sizes and mortar are kept and saved for every pattern but written only for brick.
  if (FPatternType == ptBrick) {
    S.Indent() << kwBrickSize << " < " << FBrickSizeX << ", " << FBrickSizeY << ", " << FBrickSizeZ
               << " >\n";
    S.Indent() << kwMortar << " " << FMortar << "\n";
  }
  S.Declaring = WasDeclaring;
  if (FNormalModifier != nullptr)
    FNormalModifier->ExportPov(S);
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

// Finds out by pointer which place rhs holds and empties it without deleting rhs. The null tests
// matter because a null rhs would otherwise equal an unset modifier; null and unknown children go
// to the base.
void PNormalListNormalBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && FNormals.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FNormals.Remove(rhs);
  } else if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else if (rhs != nullptr && rhs == FNormalModifier)
    SetNormalModifier(nullptr);
  else
    PNormalBody::DoRemoveCustomAttribute(rhs);
}

PNormalListNormalBody *PNormalListNormalBody::Clone() const {
  return new PNormalListNormalBody(*this);
}

// Null empties the place. The former modifier is then the caller's to delete, as the destructor
// does.
void PNormalListNormalBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PNormalListNormalBody::SetNormalModifier(PNormalModifier *rhs) {
  ReplaceCustomAttribute(FNormalModifier, rhs);
}

// Membership is tested first, so a normal of another owner throws before anything is changed.
void PNormalListNormalBody::RemoveNormal(PNormal *rhs) {
  if (rhs == nullptr || FNormals.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FNormals.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

// An Index equal to the count appends. Registration comes before the insertion, so if it throws,
// the list is unchanged.
void PNormalListNormalBody::InsertNormal(int Index, PNormal *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FNormals.Count() && FNormals.Count() < MaxNormals,
                 "index >= 0 && index <= FNormals.Count() && FNormals.Count() < 3");
  RegisterCustomAttribute(rhs);
  FNormals.Insert(Index, rhs);
}

// Also the way in for the copy constructor and Load, so the limit of three holds there too.
void PNormalListNormalBody::AddNormal(PNormal *rhs) {
  RVL_CHECK_TEXT(FNormals.Count() < MaxNormals, "FNormals.Count() < 3");
  RegisterCustomAttribute(rhs);
  FNormals.Add(rhs);
}

// SetBrickSizeX(-2) stores 0.001, and the other sizes and the mortar follow the same rule. The
// bump depth has no such limit and may be zero or negative.
void PNormalListNormalBody::SetBrickSizeX(float rhs) { FBrickSizeX = AtLeastMinimum(rhs); }

void PNormalListNormalBody::SetBrickSizeY(float rhs) { FBrickSizeY = AtLeastMinimum(rhs); }

void PNormalListNormalBody::SetBrickSizeZ(float rhs) { FBrickSizeZ = AtLeastMinimum(rhs); }

void PNormalListNormalBody::SetMortar(float rhs) { FMortar = AtLeastMinimum(rhs); }

} // namespace RVL
