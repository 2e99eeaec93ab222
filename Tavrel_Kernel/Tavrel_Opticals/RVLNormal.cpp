/*
 * Holds a normal's parts (at most one body, one turbulence and one UV mapping, plus an ordered
 * list of pattern modifiers) and edits, stores and writes them. Insertion goes through the
 * interface, where a question method answers with a result before the matching insert method
 * changes the owner. Among the children the body comes first, then the turbulence, then the
 * modifiers, so modifier positions shift with the parts that are set. Save and the script export
 * put the turbulence after the modifiers instead, and Load must read in the order of Save.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTurbulence.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLUVMapping.h"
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

// LoadVerbs offers these texts and GetVerbStatus compares against them, so both must use the same
// constants.
const char *const NormalListMapVerb = "list map normal";
const char *const NormalBlendMapVerb = "blend map normal";
const char *const BumpMapVerb = "bump map normal";
using OpticalsShared::BlackHoleVerb;
using OpticalsShared::MappingVerb;
using OpticalsShared::RepeatVerb;
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;
using OpticalsShared::TurbulenceVerb;
using OpticalsShared::UVMappingVerb;
using OpticalsShared::WarpTurbulenceVerb;

// Load creates a body just for these chunk ids; a new kind of body has to be added here as well as
// to the verbs.
bool IsNormalBodyId(std::uint32_t Id) {
  return Id == idNormalListNormalBody || Id == idBumpMapNormalBody || Id == idBlendMapNormalBody;
}

} // namespace

PNormal::PInterface::PInterface(PNormal &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed separately from rhs, so that the interface of a copied normal refers to the
// copy and not to the source.
PNormal::PInterface::PInterface(PNormal &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PNormal::PInterface::~PInterface() {}

PNormal *PNormal::PInterface::Owner() const { return &FOwner; }

void PNormal::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  if (FOwner.NormalBody() != nullptr) {
    // The body is asked with true whatever CheckTexture was; the caller's value reaches the base
    // report alone.
    FOwner.NormalBody()->Interface().LoadScriptReport(Report, true);
    return;
  }
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.Message = "no normal given";
  Entry.IsError = true;
  Report.Add(Entry);
}

// The verbs are grouped by separators, which carry NoVerb in place of a class id. The base's verbs
// are added last, so they follow the normal's own in each list.
void PNormal::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.PropertyVerbs.emplace_back(UVMappingVerb, idUVMapping);
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(NormalListMapVerb, idNormalListNormalBody);
  Custom.emplace_back(NormalBlendMapVerb, idBlendMapNormalBody);
  Custom.emplace_back(BumpMapVerb, idBumpMapNormalBody);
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

bool PNormal::PInterface::GetVerbStatus(const std::string &Verb) const {
  // The three kinds of body share one slot, so a body of one kind turns off the verbs of all
  // three.
  if (Verb == NormalListMapVerb || Verb == NormalBlendMapVerb || Verb == BumpMapVerb)
    return FOwner.NormalBody() == nullptr;
  if (Verb == TurbulenceVerb)
    return FOwner.Turbulence() == nullptr;
  // Modifiers form a list without a limit here, so their verbs stay available however many are
  // held.
  if (Verb == TransformVerb || Verb == BlackHoleVerb || Verb == MappingVerb || Verb == RepeatVerb ||
      Verb == WarpTurbulenceVerb)
    return true;
  if (Verb == UVMappingVerb)
    return FOwner.UVMapping() == nullptr;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

// Calling the target's method for normals settles the type of the inserted item, so the target
// needs no cast to find out what it receives.
void PNormal::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertNormal(Index, FOwner);
}

InsertResult PNormal::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertNormal(Index, FOwner);
}

// Inserting the body that is already held does nothing, while a different one throws instead of
// replacing it. The index is ignored because there is a single slot.
void PNormal::PInterface::InsertNormalBody(int, PNormalBody &rhs) {
  if (FOwner.NormalBody() == &rhs)
    return;
  if (FOwner.NormalBody() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetNormalBody(&rhs);
}

InsertResult PNormal::PInterface::CanInsertNormalBody(int, PNormalBody &rhs) {
  // The base's test comes first, so a body that it refuses gets irNotAllowed even when the slot is
  // occupied too.
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.NormalBody() != nullptr && FOwner.NormalBody() != &rhs)
    return InsertResult(irOccupied, -1);
  // The body is the first child, hence position 0.
  return InsertResult(irOk, 0);
}

// The four warps and the pattern transform live in one ordered list, so their insert and question
// methods all lead to the same two helpers.
void PNormal::PInterface::InsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PNormal::PInterface::CanInsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PNormal::PInterface::InsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PNormal::PInterface::CanInsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PNormal::PInterface::InsertWarpMapping(int Index, PWarpMapping &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PNormal::PInterface::CanInsertWarpMapping(int Index, PWarpMapping &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PNormal::PInterface::InsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PNormal::PInterface::CanInsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PNormal::PInterface::InsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTurbulence(&rhs);
}

InsertResult PNormal::PInterface::CanInsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    return InsertResult(irOccupied, -1);
  // The turbulence follows the body among the children: it lands at 1 when a body is set and at 0
  // otherwise.
  return InsertResult(irOk, FOwner.NormalBody() != nullptr ? 1 : 0);
}

void PNormal::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PNormal::PInterface::CanInsertPatternTransform(int Index, PPatternTransform &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

// Stricter than the body and the turbulence: inserting the mapping that is already held throws as
// well, in line with CanInsertUVMapping, which answers irOccupied for any held mapping.
void PNormal::PInterface::InsertUVMapping(PUVMapping &rhs) {
  if (FOwner.UVMapping() != nullptr)
    RVL_THROW("property overwrite attempt");
  FOwner.SetUVMapping(&rhs);
}

Insert_Result PNormal::PInterface::CanInsertUVMapping(PUVMapping &) {
  return FOwner.UVMapping() != nullptr ? irOccupied : irOk;
}

void PNormal::PInterface::GetProperties(std::vector<POpticalProperty *> &Properties) const {
  POpticalAttribute::PInterface::GetProperties(Properties);
  if (FOwner.UVMapping() != nullptr)
    Properties.push_back(FOwner.UVMapping());
}

// Each part that is set uses up one position before the modifiers are reached. With a body, a
// turbulence and two modifiers, index 0 is the body, 1 the turbulence, and 3 is reduced to 1, the
// second modifier.
POptical *PNormal::PInterface::Children(int Index) const {
  int Position = Index;
  if (FOwner.NormalBody() != nullptr) {
    if (Position == 0)
      return FOwner.NormalBody();
    --Position;
  }
  if (FOwner.Turbulence() != nullptr) {
    if (Position == 0)
      return FOwner.Turbulence();
    --Position;
  }
  if (Position >= 0 && Position < FOwner.PatternModifierCount())
    return FOwner.PatternModifier(Position);
  // The base gets the original index, not the reduced position. In the example above index 4 ends
  // up here, as does a negative index.
  return POpticalAttribute::PInterface::Children(Index);
}

// Must count the same groups as Children, or a walk over the children would miss some or run past
// the end.
int PNormal::PInterface::ChildCount() const {
  return ModifiersOffset() + FOwner.PatternModifierCount();
}

// The offset is passed along so that the answer is a position among all children;
// InsertPatternModifier takes it off again.
InsertResult PNormal::PInterface::CanInsertPatternModifier(int Index, PPatternModifier &) {
  return FOwner.FModifiers.CanInsertAt(Index, ModifiersOffset());
}

void PNormal::PInterface::InsertPatternModifier(int Index, PPatternModifier &rhs) {
  // The position that the question answered, so that any index it accepted (a drop above the
  // body, say) lands at the nearest place among the modifiers instead of failing the check.
  const int Position = CanInsertPatternModifier(Index, rhs).Index;
  // With a body and a turbulence the offset is 2, so an answer of 3 inserts at place 1 of the
  // modifier list.
  FOwner.InsertPatternModifier(Position - ModifiersOffset(), &rhs);
}

// The normal passes itself as the parent along with the parser. The check stands first because the
// body is dereferenced right after it.
POpticalAttribute *PNormal::PInterface::InvokeParserOnNormalBody(PAbstractParser &Parser) {
  RVL_CHECK_TEXT(FOwner.NormalBody() != nullptr, "Owner().NormalBody() != NULL");
  return FOwner.NormalBody()->Interface().InvokeParser(&FOwner, Parser);
}

// The number of children ahead of the first modifier: 0, 1 or 2. It changes when a body or
// turbulence is set or removed, so it has to be computed anew for each use.
int PNormal::PInterface::ModifiersOffset() const {
  return (FOwner.NormalBody() != nullptr ? 1 : 0) + (FOwner.Turbulence() != nullptr ? 1 : 0);
}

PNormal::PNormal(const POpticalInterfaceInfo &AInfo)
    : FTurbulence(nullptr), FNormalBody(nullptr), FUVMapping(nullptr), FModifiers(*this, __FILE__),
      FInterface(*this, AInfo) {}

// A deep copy of the parts: the pointers start as null and each part is cloned and attached
// through its setter, so the copy shares none of these three with rhs.
PNormal::PNormal(const PNormal &rhs)
    : POpticalAttribute(rhs), FTurbulence(nullptr), FNormalBody(nullptr), FUVMapping(nullptr),
      FModifiers(*this, __FILE__), FInterface(*this, rhs.FInterface) {
  if (rhs.FNormalBody != nullptr)
    SetNormalBody(static_cast<PNormalBody *>(rhs.FNormalBody->Clone()));
  if (rhs.FTurbulence != nullptr)
    SetTurbulence(rhs.FTurbulence->Clone());
  if (rhs.FUVMapping != nullptr)
    SetUVMapping(rhs.FUVMapping->Clone());
  FModifiers.CloneFrom(rhs.FModifiers);
}

// Each pointer is kept aside, its slot emptied through the setter, and the part deleted after
// that, so the normal no longer refers to a part while it is being destroyed. A destructor is
// noexcept by default, and noexcept(false) lets an exception from these steps pass instead of
// ending the program.
PNormal::~PNormal() noexcept(false) {
  PNormalBody *OldBody = FNormalBody;
  SetNormalBody(nullptr);
  delete OldBody;
  PTurbulence *OldTurbulence = FTurbulence;
  SetTurbulence(nullptr);
  delete OldTurbulence;
  PUVMapping *OldUVMapping = FUVMapping;
  SetUVMapping(nullptr);
  delete OldUVMapping;
  FModifiers.UnregisterAll();
}

std::uint32_t PNormal::Identifier() const { return idNormal; }

// Parts that are not set leave no mark in the file; Load tells what is there from the id of the
// next chunk. Changing the order here means changing Load too.
void PNormal::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  if (FUVMapping != nullptr)
    filer << *FUVMapping;
  if (FNormalBody != nullptr)
    filer << *FNormalBody;
  FModifiers.Save(filer);
  if (FTurbulence != nullptr)
    filer << *FTurbulence;
}

void PNormal::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  if (filer.LookAheadNextChunkId() == idUVMapping) {
    // The pointer guards the new part until the setter has attached it, and is released before
    // reading. If reading throws, the part already belongs to the normal and is not deleted a
    // second time. The body and the turbulence are read in the same way.
    std::unique_ptr<PUVMapping> Made = CreateOpticalPropertyChild<PUVMapping>(idUVMapping);
    SetUVMapping(Made.get());
    filer >> *Made.release();
  }
  // The id is looked up once because it serves both to recognise a body and to create the right
  // class; any other id leaves the normal without a body and the chunk to the steps below.
  const std::uint32_t BodyId = filer.LookAheadNextChunkId();
  if (IsNormalBodyId(BodyId)) {
    std::unique_ptr<PNormalBody> Made = CreateOpticalChild<PNormalBody>(BodyId);
    SetNormalBody(Made.get());
    filer >> *Made.release();
  }
  const int c = FModifiers.Load(filer);
  // The turbulence is looked for after the modifiers, as Save writes it, although it comes before
  // them among the children.
  if (filer.LookAheadNextChunkId() == idTurbulence) {
    std::unique_ptr<PTurbulence> Made = CreateOpticalChild<PTurbulence>(idTurbulence);
    SetTurbulence(Made.get());
    filer >> *Made.release();
  }
  FModifiers.CheckCount(c);
}

// Finds which slot holds rhs by comparing pointers and empties it; the modifier list is tried
// next, and the base gets what none of them holds.
void PNormal::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Without the null tests a null argument would match an empty slot and end here instead of being
  // passed on.
  if (rhs != nullptr && rhs == FNormalBody)
    SetNormalBody(nullptr);
  else if (rhs != nullptr && rhs == FTurbulence)
    SetTurbulence(nullptr);
  else if (!FModifiers.Release(rhs))
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
}

void PNormal::DoRemoveProperty(POpticalProperty *rhs) {
  if (rhs != nullptr && rhs == FUVMapping)
    SetUVMapping(nullptr);
  else
    POpticalAttribute::DoRemoveProperty(rhs);
}

PNormal *PNormal::Clone() const { return new PNormal(*this); }

void PNormal::DoExportPov(PPovStream &S) const {
  // A normal without a type is no normal to the renderer, which refuses the block ("No normal
  // type given"): it is left out, unless a declaration of it needs a body.
  if (FNormalBody == nullptr && !(S.Declaring && IsParentCollection()))
    return;
  S.Indent() << kwNormal << " {\n";
  ++S.IndentLevel;
  // The stream's own start text goes ahead of the normal's entries; the test avoids an indented
  // blank line when there is none.
  if (!S.DefaultNormalStart.empty())
    S.Indent() << S.DefaultNormalStart << "\n";
  ExportPovNormalBody(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PNormal::RemovePatternModifier(PPatternModifier *rhs) { FModifiers.Remove(rhs); }

// Index counts modifiers alone, starting at 0, unlike the child positions that the interface works
// with.
void PNormal::InsertPatternModifier(int Index, PPatternModifier *rhs) {
  FModifiers.Insert(Index, rhs);
}

void PNormal::AddPatternModifier(PPatternModifier *rhs) { FModifiers.Add(rhs); }

// Writes the contents without the surrounding block, which DoExportPov supplies along with the
// indentation. The base's part comes last.
void PNormal::ExportPovNormalBody(PPovStream &S) const {
  if (FUVMapping != nullptr)
    FUVMapping->ExportPov(S);
  if (FNormalBody != nullptr)
    FNormalBody->ExportPov(S);
  FModifiers.ExportPov(S);
  if (FTurbulence != nullptr)
    FTurbulence->ExportPov(S);
  POpticalAttribute::DoExportPov(S);
}

// Null empties the slot, which the destructor and the removal methods depend on. The setters do
// not refuse an occupied slot; that rule is kept by the interface's insert methods.
void PNormal::SetNormalBody(PNormalBody *rhs) { ReplaceCustomAttribute(FNormalBody, rhs); }

void PNormal::SetTurbulence(PTurbulence *rhs) { ReplaceCustomAttribute(FTurbulence, rhs); }

// The UV mapping is a property and not a custom attribute, so it goes through the other helper and
// is removed through DoRemoveProperty.
void PNormal::SetUVMapping(PUVMapping *rhs) { ReplaceProperty(FUVMapping, rhs); }

} // namespace RVL
