/*
 * Implements a density made of at most one body, at most one turbulence and an ordered list of
 * pattern modifiers. Its interface shows them as children in that order, and ModifiersOffset
 * converts between child positions and positions in the list. An insertion is a pair of calls, a
 * question that returns a result and a position, and the insertion itself. Saving puts the
 * turbulence after the modifiers, unlike the child order and the script, and loading finds the
 * optional parts by looking at the next chunk's id.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTurbulence.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpBlackHole.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpMapping.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpRepeat.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpTurbulence.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

// The first file version that stores the blend-map density body under its own id.
constexpr unsigned int OwnBlendMapIdVersion = 10181;
// The id under which older files stored the blend-map density body.
constexpr std::uint32_t OldBlendMapDensityBodyId = 0x70340000;

// GetVerbStatus recognises a verb by comparing these texts, so LoadVerbs has to offer the same
// constants.
const char *const SolidColorVerb = "solid color density";
const char *const ListMapVerb = "list map density";
const char *const DensityBlendMapVerb = "blend map density";
using OpticalsShared::BlackHoleVerb;
using OpticalsShared::MappingVerb;
using OpticalsShared::RepeatVerb;
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;
using OpticalsShared::TurbulenceVerb;
using OpticalsShared::WarpTurbulenceVerb;

// Lets Load tell a body from a modifier or a turbulence, which may come first when the density was
// saved without a body.
bool IsDensityBodyId(std::uint32_t Id) {
  return Id == idDensityListDensityBody || Id == idBlendMapDensityBody ||
         Id == idSolidColorDensityBody;
}

} // namespace

PDensity::PInterface::PInterface(PDensity &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed separately because the copied interface must refer to the new density, not
// to the one that rhs serves.
PDensity::PInterface::PInterface(PDensity &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PDensity::PInterface::~PInterface() {}

PDensity *PDensity::PInterface::Owner() const { return &FOwner; }

void PDensity::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  // An existing body reports for itself and is asked with true whatever CheckTexture holds. The
  // entry below is made only when there is no body.
  if (FOwner.DensityBody() != nullptr) {
    FOwner.DensityBody()->Interface().LoadScriptReport(Report, true);
    return;
  }
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.Message = "no density given";
  // A warning, not an error: the export skips a missing body and still writes a density block.
  Entry.IsError = false;
  Report.Add(Entry);
}

// Adds the density's own verbs in groups, with separators that carry NoVerb instead of a class id,
// and then asks the base for its verbs.
void PDensity::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(SolidColorVerb, idSolidColorDensityBody);
  Custom.emplace_back(ListMapVerb, idDensityListDensityBody);
  Custom.emplace_back(DensityBlendMapVerb, idBlendMapDensityBody);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TurbulenceVerb, idTurbulence);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  Custom.emplace_back(BlackHoleVerb, idWarpBlackHole);
  Custom.emplace_back(MappingVerb, idWarpMapping);
  Custom.emplace_back(RepeatVerb, idWarpRepeat);
  Custom.emplace_back(WarpTurbulenceVerb, idWarpTurbulence);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

bool PDensity::PInterface::GetVerbStatus(const std::string &Verb) const {
  // The three body kinds compete for one slot, so any body present disables all three verbs.
  if (Verb == SolidColorVerb || Verb == ListMapVerb || Verb == DensityBlendMapVerb)
    return FOwner.DensityBody() == nullptr;
  if (Verb == TurbulenceVerb)
    return FOwner.Turbulence() == nullptr;
  // Transforms and warps go into a list, so another one can be added whatever is there.
  if (Verb == TransformVerb || Verb == BlackHoleVerb || Verb == MappingVerb || Verb == RepeatVerb ||
      Verb == WarpTurbulenceVerb)
    return true;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

// The density calls the target's method for its own type. The target thus learns what it is given
// without a cast, and a new target only has to implement the density pair.
void PDensity::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertDensity(Index, FOwner);
}

InsertResult PDensity::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertDensity(Index, FOwner);
}

void PDensity::PInterface::InsertDensityBody(int, PDensityBody &rhs) {
  // Inserting the body that is already in place changes nothing. A different one is refused
  // instead of replacing the present body, which the setter alone would do.
  if (FOwner.DensityBody() == &rhs)
    return;
  if (FOwner.DensityBody() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetDensityBody(&rhs);
}

InsertResult PDensity::PInterface::CanInsertDensityBody(int, PDensityBody &rhs) {
  // The general permission is asked first, so a forbidden body gives irNotAllowed even when the
  // slot is taken. Success answers 0, because a body is the first child.
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.DensityBody() != nullptr && FOwner.DensityBody() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

// The warps and the pattern transform share one ordered list, so their insertion methods all lead
// to the same two helpers.
void PDensity::PInterface::InsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PDensity::PInterface::CanInsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PDensity::PInterface::InsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PDensity::PInterface::CanInsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PDensity::PInterface::InsertWarpMapping(int Index, PWarpMapping &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PDensity::PInterface::CanInsertWarpMapping(int Index, PWarpMapping &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PDensity::PInterface::InsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PDensity::PInterface::CanInsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PDensity::PInterface::InsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTurbulence(&rhs);
}

InsertResult PDensity::PInterface::CanInsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    return InsertResult(irOccupied, -1);
  // The position is the one the turbulence will have as a child: 1 behind a body, 0 without one.
  return InsertResult(irOk, FOwner.DensityBody() != nullptr ? 1 : 0);
}

void PDensity::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PDensity::PInterface::CanInsertPatternTransform(int Index, PPatternTransform &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

POptical *PDensity::PInterface::Children(int Index) const {
  // Each occupied slot takes one off the position. With a body, a turbulence and two modifiers,
  // index 3 goes to 2, then to 1, and gives the second modifier. An empty slot takes no number, so
  // modifiers move up when it is cleared.
  int Position = Index;
  if (FOwner.DensityBody() != nullptr) {
    if (Position == 0)
      return FOwner.DensityBody();
    --Position;
  }
  if (FOwner.Turbulence() != nullptr) {
    if (Position == 0)
      return FOwner.Turbulence();
    --Position;
  }
  if (Position >= 0 && Position < FOwner.PatternModifierCount())
    return FOwner.PatternModifier(Position);
  // The base gets the index counted from the end of the children handled here: with four of them,
  // 4 becomes 0.
  return POpticalAttribute::PInterface::Children(Index - ChildCount());
}

int PDensity::PInterface::ChildCount() const {
  return ModifiersOffset() + FOwner.PatternModifierCount();
}

InsertResult PDensity::PInterface::CanInsertPatternModifier(int Index, PPatternModifier &) {
  return FOwner.FModifiers.CanInsertAt(Index, ModifiersOffset());
}

void PDensity::PInterface::InsertPatternModifier(int Index, PPatternModifier &rhs) {
  // The position that the question answered, so that any index it accepted (a drop above the
  // body, say) lands at the nearest place among the modifiers instead of failing the check.
  const int Position = CanInsertPatternModifier(Index, rhs).Index;
  // The answer counts children while the list counts its own entries. With a body and a turbulence
  // in front, child position 3 is entry 1.
  FOwner.InsertPatternModifier(Position - ModifiersOffset(), &rhs);
}

// Needs a body, since the body's interface does the work; the density passes itself along with the
// parser.
POpticalAttribute *PDensity::PInterface::InvokeParserOnDensityBody(PAbstractParser &Parser) {
  RVL_CHECK_TEXT(FOwner.DensityBody() != nullptr, "Owner().DensityBody() != NULL");
  return FOwner.DensityBody()->Interface().InvokeParser(&FOwner, Parser);
}

// Gives 0, 1 or 2, computed anew each time because setting or removing a body or a turbulence
// changes it.
int PDensity::PInterface::ModifiersOffset() const {
  return (FOwner.DensityBody() != nullptr ? 1 : 0) + (FOwner.Turbulence() != nullptr ? 1 : 0);
}

PDensity::PDensity(const POpticalInterfaceInfo &AInfo)
    : FTurbulence(nullptr), FDensityBody(nullptr), FModifiers(*this, __FILE__),
      FInterface(*this, AInfo) {}

// Both slots start as null because the setters look at the old content before replacing it. The
// children are cloned and registered with this density, so the copy shares none with the source.
PDensity::PDensity(const PDensity &rhs)
    : POpticalAttribute(rhs), FTurbulence(nullptr), FDensityBody(nullptr),
      FModifiers(*this, __FILE__), FInterface(*this, rhs.FInterface) {
  // Clone returns a more general type here; the cast holds because the clone is of the same kind
  // as the body it was made from.
  if (rhs.FDensityBody != nullptr)
    SetDensityBody(static_cast<PDensityBody *>(rhs.FDensityBody->Clone()));
  if (rhs.FTurbulence != nullptr)
    SetTurbulence(rhs.FTurbulence->Clone());
  FModifiers.CloneFrom(rhs.FModifiers);
}

// Each child is detached before it is deleted, since an attribute's destructor checks that it has
// no parent. The local pointer is needed because the setter clears the slot.
PDensity::~PDensity() noexcept(false) {
  PDensityBody *OldBody = FDensityBody;
  SetDensityBody(nullptr);
  delete OldBody;
  PTurbulence *OldTurbulence = FTurbulence;
  SetTurbulence(nullptr);
  delete OldTurbulence;
  FModifiers.UnregisterAll();
}

std::uint32_t PDensity::Identifier() const { return idDensity; }

// Missing parts leave no mark in the file. Load depends on this order of body, modifiers and
// turbulence.
void PDensity::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  if (FDensityBody != nullptr)
    filer << *FDensityBody;
  FModifiers.Save(filer);
  if (FTurbulence != nullptr)
    filer << *FTurbulence;
}

void PDensity::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  // The id is looked at without being consumed. If it belongs to no body, the slot stays empty and
  // the chunk is left for the modifiers or the turbulence.
  const std::uint32_t BodyId = filer.LookAheadNextChunkId();
  std::uint32_t MadeId = 0;
  if (IsDensityBodyId(BodyId))
    MadeId = BodyId;
  else if (BodyId == OldBlendMapDensityBodyId && filer.FileVersion() < OwnBlendMapIdVersion)
    MadeId = idBlendMapDensityBody;
  if (MadeId != 0) {
    std::unique_ptr<PDensityBody> Made = CreateOpticalChild<PDensityBody>(MadeId);
    // The body is registered while the smart pointer still holds it, so a failing registration
    // frees it. The pointer lets go before the reading starts, because from then on the density's
    // destructor deletes the body and a failed read must not delete it twice.
    SetDensityBody(Made.get());
    filer >> *Made.release();
  }
  const int c = FModifiers.Load(filer);
  if (filer.LookAheadNextChunkId() == idTurbulence) {
    std::unique_ptr<PTurbulence> Made = CreateOpticalChild<PTurbulence>(idTurbulence);
    SetTurbulence(Made.get());
    filer >> *Made.release();
  }
  FModifiers.CheckCount(c);
}

void PDensity::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // The null tests matter because an empty slot is null as well and would otherwise match a null
  // argument. Clearing a slot detaches the child without deleting it. What is neither in a slot
  // nor in the list goes to the base.
  if (rhs != nullptr && rhs == FDensityBody)
    SetDensityBody(nullptr);
  else if (rhs != nullptr && rhs == FTurbulence)
    SetTurbulence(nullptr);
  else if (!FModifiers.Release(rhs))
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
}

PDensity *PDensity::Clone() const { return new PDensity(*this); }

// Writes only the braces and the indentation; the content comes from ExportPovDensityBody, which
// can therefore also be used without a block around it.
void PDensity::DoExportPov(PPovStream &S) const {
  S.Indent() << kwDensity << " {\n";
  ++S.IndentLevel;
  ExportPovDensityBody(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PDensity::RemovePatternModifier(PPatternModifier *rhs) { FModifiers.Remove(rhs); }

// Index counts within the modifier list, not among the children; the interface subtracts
// ModifiersOffset before it calls this.
void PDensity::InsertPatternModifier(int Index, PPatternModifier *rhs) {
  FModifiers.Insert(Index, rhs);
}

void PDensity::AddPatternModifier(PPatternModifier *rhs) { FModifiers.Add(rhs); }

// The body comes first because POV-Ray expects turbulence, warps and transforms after the pattern
// they change. Among the modifiers the list's order counts, as each acts on the result of the
// others.
void PDensity::ExportPovDensityBody(PPovStream &S) const {
  if (FDensityBody != nullptr)
    FDensityBody->ExportPov(S);
  if (FTurbulence != nullptr)
    FTurbulence->ExportPov(S);
  FModifiers.ExportPov(S);
}

// The replaced body is not deleted here, so a caller who wants it gone must keep the old pointer,
// as the destructor does. The same holds for the turbulence.
void PDensity::SetDensityBody(PDensityBody *rhs) { ReplaceCustomAttribute(FDensityBody, rhs); }

void PDensity::SetTurbulence(PTurbulence *rhs) { ReplaceCustomAttribute(FTurbulence, rhs); }

} // namespace RVL
