/*
 * Holds up to one pigment, one normal and one finish and keeps each registered with the body for
 * as long as it is held. Each change of a part goes through its setter to Replace, whether it
 * comes from the interface, the copy constructor, Load, a removal or the destructor. The interface
 * answers first whether a part may be inserted, then inserts it, and refuses to overwrite a
 * different part. Saving, loading, exporting and listing children share the order pigment, normal,
 * finish, and Load depends on it.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

using OpticalsShared::NormalVerb;
using OpticalsShared::PigmentVerb;
const char *const FinishVerb = "finish";
using OpticalsShared::Separator;

// The common answer of the three insertion questions.
template <class T> InsertResult CanTake(POptical::PInterface &Body, T *Held, T &rhs, int Position) {
  // Asked first, so a part that the registration rules refuse gives irNotAllowed even when its
  // place is also taken.
  if (!Body.CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // The part already held here passes this test, so putting it back where it is gives irOk.
  if (Held != nullptr && Held != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, Position);
}

// Registers the new part first, so that a refusal changes nothing, then lets the old one go.
template <class T> void Replace(PPlainTextureBody &Body, T *&Held, T *rhs) {
  // Setting the held part again must stop here, since the steps below would end by unregistering a
  // part that stays held.
  if (rhs == Held)
    return;
  if (rhs != nullptr)
    Body.RegisterCustomAttribute(rhs);
  // The old part is unregistered but not deleted. Whoever replaces it must keep its pointer
  // beforehand, as the destructor does.
  if (Held != nullptr)
    Body.UnregisterCustomAttribute(Held);
  Held = rhs;
}

} // namespace

PPlainTextureBody::PInterface::PInterface(PPlainTextureBody &AOwner,
                                          const POpticalInterfaceInfo &AInfo)
    : PNonPatternedTextureBody::PInterface(AInfo), FOwner(AOwner) {}

PPlainTextureBody::PInterface::PInterface(PPlainTextureBody &AOwner, const PInterface &rhs)
    : PNonPatternedTextureBody::PInterface(rhs), FOwner(AOwner) {}

PPlainTextureBody::PInterface::~PInterface() {}

PPlainTextureBody *PPlainTextureBody::PInterface::Owner() const { return &FOwner; }

// Counts Position down over the held parts only. With a pigment and a finish but no normal, index
// 1 passes the pigment, which lowers Position to 0, skips the empty normal and returns the finish.
// An index that matches no held part goes to the base unchanged.
POptical *PPlainTextureBody::PInterface::Children(int Index) const {
  POptical *const Held[] = {FOwner.Pigment(), FOwner.Normal(), FOwner.Finish()};
  int Position = Index;
  for (POptical *Child : Held) {
    if (Child == nullptr)
      continue;
    if (Position == 0)
      return Child;
    --Position;
  }
  return PNonPatternedTextureBody::PInterface::Children(Index);
}

int PPlainTextureBody::PInterface::ChildCount() const {
  return (FOwner.Pigment() != nullptr ? 1 : 0) + (FOwner.Normal() != nullptr ? 1 : 0) +
         (FOwner.Finish() != nullptr ? 1 : 0);
}

// Inserting the held pigment again does nothing, in keeping with the irOk that CanInsertPigment
// can give for it. A different one throws while the place is taken, because SetPigment would
// silently drop the old pigment without deleting it.
void PPlainTextureBody::PInterface::InsertPigment(int, PPigment &rhs) {
  if (FOwner.Pigment() == &rhs)
    return;
  if (FOwner.Pigment() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetPigment(&rhs);
}

InsertResult PPlainTextureBody::PInterface::CanInsertPigment(int, PPigment &rhs) {
  return CanTake(*this, FOwner.Pigment(), rhs, 0);
}

void PPlainTextureBody::PInterface::InsertNormal(int, PNormal &rhs) {
  if (FOwner.Normal() == &rhs)
    return;
  if (FOwner.Normal() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetNormal(&rhs);
}

InsertResult PPlainTextureBody::PInterface::CanInsertNormal(int, PNormal &rhs) {
  return CanTake(*this, FOwner.Normal(), rhs, FOwner.Pigment() != nullptr ? 1 : 0);
}

void PPlainTextureBody::PInterface::InsertFinish(int, PFinish &rhs) {
  if (FOwner.Finish() == &rhs)
    return;
  if (FOwner.Finish() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetFinish(&rhs);
}

// The position returned is the index the finish will have in Children: 2 with both a pigment and a
// normal, 1 with just one of them, 0 with neither.
InsertResult PPlainTextureBody::PInterface::CanInsertFinish(int, PFinish &rhs) {
  return CanTake(*this, FOwner.Finish(), rhs,
                 (FOwner.Pigment() != nullptr ? 1 : 0) + (FOwner.Normal() != nullptr ? 1 : 0));
}

void PPlainTextureBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(PigmentVerb, idPigment);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(NormalVerb, idNormal);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(FinishVerb, idFinish);
  PNonPatternedTextureBody::PInterface::LoadVerbs(Verbs);
}

// A verb is enabled while its place is empty, so the user cannot ask for a second part that
// insertion would refuse.
bool PPlainTextureBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == PigmentVerb)
    return FOwner.Pigment() == nullptr;
  if (Verb == NormalVerb)
    return FOwner.Normal() == nullptr;
  if (Verb == FinishVerb)
    return FOwner.Finish() == nullptr;
  return PNonPatternedTextureBody::PInterface::GetVerbStatus(Verb);
}

POpticalAttribute *PPlainTextureBody::PInterface::InvokeParser(PNonPatternedTexture *Parent,
                                                               PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  // The parser gets both the texture and this body, so the two must belong together; a body of
  // another texture fails the check.
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParsePlainTextureBody(Parent, &FOwner);
}

bool PPlainTextureBody::PInterface::GetColor(PModelColor &Color) {
  if (FOwner.Pigment() == nullptr)
    return false;
  return FOwner.Pigment()->Interface().GetColor(Color);
}

void PPlainTextureBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                     bool CheckTexture) {
  PNonPatternedTextureBody::PInterface::LoadScriptReport(Report, CheckTexture);
  // The parts are checked with true whatever CheckTexture says; the caller's value reaches the
  // base alone.
  if (FOwner.Normal() != nullptr)
    FOwner.Normal()->Interface().LoadScriptReport(Report, true);
  if (FOwner.Pigment() != nullptr) {
    FOwner.Pigment()->Interface().LoadScriptReport(Report, true);
  } else {
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = "no pigment given";
    // A missing pigment is reported as a warning, so it does not count as an error in the script.
    Entry.IsError = false;
    Report.Add(Entry);
  }
  if (FOwner.Finish() != nullptr)
    FOwner.Finish()->Interface().LoadScriptReport(Report, true);
}

PPlainTextureBody::PPlainTextureBody(const POpticalInterfaceInfo &AInfo)
    : FPigment(nullptr), FFinish(nullptr), FNormal(nullptr), FInterface(*this, AInfo) {}

// The parts start as null because the setters read the held pointer before replacing it. Each
// clone is then registered with this body, so the copy shares no part with rhs.
PPlainTextureBody::PPlainTextureBody(const PPlainTextureBody &rhs)
    : PNonPatternedTextureBody(rhs), FPigment(nullptr), FFinish(nullptr), FNormal(nullptr),
      FInterface(*this, rhs.FInterface) {
  if (rhs.FPigment != nullptr)
    SetPigment(rhs.FPigment->Clone());
  if (rhs.FNormal != nullptr)
    SetNormal(rhs.FNormal->Clone());
  if (rhs.FFinish != nullptr)
    SetFinish(rhs.FFinish->Clone());
}

PPlainTextureBody::~PPlainTextureBody() noexcept(false) {
  // The pointer is kept first because SetPigment(nullptr) clears the member without deleting.
  // Unregistering comes before the delete, so the body is never left registered with a destroyed
  // part. The normal and the finish follow the same steps.
  PPigment *OldPigment = FPigment;
  SetPigment(nullptr);
  delete OldPigment;
  PNormal *OldNormal = FNormal;
  SetNormal(nullptr);
  delete OldNormal;
  PFinish *OldFinish = FFinish;
  SetFinish(nullptr);
  delete OldFinish;
}

std::uint32_t PPlainTextureBody::Identifier() const { return idPlainTextureBody; }

// An empty place leaves no mark in the file. Load finds that out from the next chunk id, so both
// must use the same order.
void PPlainTextureBody::Save(PFiler &filer) const {
  PNonPatternedTextureBody::Save(filer);
  if (FPigment != nullptr)
    filer << *FPigment;
  if (FNormal != nullptr)
    filer << *FNormal;
  if (FFinish != nullptr)
    filer << *FFinish;
}

void PPlainTextureBody::Load(PFiler &filer) {
  PNonPatternedTextureBody::Load(filer);
  // Peeks without consuming. In a file with only a normal, this test fails on idNormal, the next
  // one succeeds, and the finish is looked for after it.
  if (filer.LookAheadNextChunkId() == idPigment) {
    std::unique_ptr<PPigment> Made = CreateOpticalChild<PPigment>(idPigment);
    SetPigment(Made.get());
    // The body holds the pigment by now, so the smart pointer must let go before the read starts;
    // if the read throws, the body still deletes the pigment, and only once. Had SetPigment
    // thrown, the smart pointer would have deleted it.
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idNormal) {
    std::unique_ptr<PNormal> Made = CreateOpticalChild<PNormal>(idNormal);
    SetNormal(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idFinish) {
    std::unique_ptr<PFinish> Made = CreateOpticalChild<PFinish>(idFinish);
    SetFinish(Made.get());
    filer >> *Made.release();
  }
}

void PPlainTextureBody::ExportPov(PPovStream &S) const {
  // The parts are written in place inside the texture, so declaring is switched off for them and
  // the caller's setting is put back afterwards.
  const bool WasDeclaring = S.Declaring;
  S.Declaring = false;
  if (FPigment != nullptr)
    FPigment->ExportPov(S);
  if (FNormal != nullptr)
    FNormal->ExportPov(S);
  if (FFinish != nullptr)
    FFinish->ExportPov(S);
  S.Declaring = WasDeclaring;
}

// The null tests keep a null rhs from matching an empty place, so it reaches the base like any
// other unknown attribute.
void PPlainTextureBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FPigment)
    SetPigment(nullptr);
  else if (rhs != nullptr && rhs == FNormal)
    SetNormal(nullptr);
  else if (rhs != nullptr && rhs == FFinish)
    SetFinish(nullptr);
  else
    PNonPatternedTextureBody::DoRemoveCustomAttribute(rhs);
}

PPlainTextureBody *PPlainTextureBody::Clone() const { return new PPlainTextureBody(*this); }

bool PPlainTextureBody::IsLayered() const { return false; }

// The transforms come last because POV-Ray applies a transform in a texture to what stands before
// it; written first, they would miss the blocks.
void PPlainTextureBody::DoExportPov(PPovStream &S,
                                    std::vector<PPatternTransform *> &Inherited) const {
  ExportPov(S);
  for (const PPatternTransform *Transform : Inherited)
    Transform->ExportPov(S);
}

void PPlainTextureBody::SetPigment(PPigment *rhs) { Replace(*this, FPigment, rhs); }

void PPlainTextureBody::SetNormal(PNormal *rhs) { Replace(*this, FNormal, rhs); }

void PPlainTextureBody::SetFinish(PFinish *rhs) { Replace(*this, FFinish, rhs); }

} // namespace RVL
