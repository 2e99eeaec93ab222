/*
 * Holds a pigment's optional body, turbulence, quick colour and UV mapping together with its
 * ordered pattern modifiers. The interface answers the editor's questions about children, verbs
 * and insertion and then changes the pigment through its setters, which register each part.
 * Children run body, turbulence, modifiers, quick colour; saving and export put the UV mapping
 * first and the turbulence behind the modifiers. Load finds the optional parts by looking ahead at
 * chunk ids, so it depends on the order in which Save writes.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLQuickColor.h"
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

// Used both to offer a verb in LoadVerbs and to recognise it in GetVerbStatus; a verb missing from
// the second falls through to the base's answer.
const char *const PigmentSolidColorVerb = "solid color pigment";
const char *const ColorListVerb = "color list pigment";
const char *const PigmentListVerb = "pigment list pigment";
const char *const PigmentBlendMapVerb = "blend map pigment";
const char *const ImageMapVerb = "image map pigment";
using OpticalsShared::BlackHoleVerb;
using OpticalsShared::MappingVerb;
using OpticalsShared::RepeatVerb;
using OpticalsShared::TransformVerb;
using OpticalsShared::TurbulenceVerb;
using OpticalsShared::WarpTurbulenceVerb;
const char *const QuickColorVerb = "quick color";
using OpticalsShared::Separator;
using OpticalsShared::UVMappingVerb;

// Names the five chunk ids that Load accepts as a pigment body. With any other id the body place
// stays empty and reading goes on with the modifiers, so a new body class has to be added here.
bool IsPigmentBodyId(std::uint32_t Id) {
  return Id == idSolidColorPigmentBody || Id == idColorListPigmentBody ||
         Id == idPigmentListPigmentBody || Id == idImageMapPigmentBody ||
         Id == idBlendMapPigmentBody;
}

} // namespace

PPigment::PInterface::PInterface(PPigment &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

// Copies the settings of rhs but refers to AOwner, so that the interface of a clone changes the
// clone.
PPigment::PInterface::PInterface(PPigment &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PPigment::PInterface::~PInterface() {}

PPigment *PPigment::PInterface::Owner() const { return &FOwner; }

// The base reports first. A pigment with a body then leaves the rest to it; one without adds a
// single entry of its own.
void PPigment::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  if (FOwner.PigmentBody() != nullptr) {
    // The body is always asked with true, whatever CheckTexture the pigment itself was given.
    FOwner.PigmentBody()->Interface().LoadScriptReport(Report, true);
    return;
  }
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.Message = "no pigment given";
  // A missing body is reported as a remark and not as an error, as the pigment can still be
  // written without one.
  Entry.IsError = false;
  Report.Add(Entry);
}

// Each text is paired with the class id to create, and separators carry NoVerb. The sequence of
// these calls is the sequence of the entries, with the base's verbs added last.
void PPigment::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.PropertyVerbs.emplace_back(UVMappingVerb, idUVMapping);
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(PigmentSolidColorVerb, idSolidColorPigmentBody);
  Custom.emplace_back(ColorListVerb, idColorListPigmentBody);
  Custom.emplace_back(PigmentListVerb, idPigmentListPigmentBody);
  Custom.emplace_back(PigmentBlendMapVerb, idBlendMapPigmentBody);
  Custom.emplace_back(ImageMapVerb, idImageMapPigmentBody);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TurbulenceVerb, idTurbulence);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  Custom.emplace_back(BlackHoleVerb, idWarpBlackHole);
  Custom.emplace_back(MappingVerb, idWarpMapping);
  Custom.emplace_back(RepeatVerb, idWarpRepeat);
  Custom.emplace_back(WarpTurbulenceVerb, idWarpTurbulence);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(QuickColorVerb, idQuickColor);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

// The five body verbs share one place and become unavailable together as soon as a body is set.
// Turbulence, quick colour and UV mapping each depend on their own place, while modifier verbs
// stay available however many modifiers there are.
bool PPigment::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == QuickColorVerb)
    return FOwner.QuickColor() == nullptr;
  if (Verb == PigmentSolidColorVerb || Verb == ColorListVerb || Verb == PigmentListVerb ||
      Verb == PigmentBlendMapVerb || Verb == ImageMapVerb)
    return FOwner.PigmentBody() == nullptr;
  if (Verb == TurbulenceVerb)
    return FOwner.Turbulence() == nullptr;
  if (Verb == TransformVerb || Verb == BlackHoleVerb || Verb == MappingVerb || Verb == RepeatVerb ||
      Verb == WarpTurbulenceVerb)
    return true;
  if (Verb == UVMappingVerb)
    return FOwner.UVMapping() == nullptr;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

// The quick colour is a child but takes no part in evaluation, so it is excluded on top of the
// base's test. Since rhs cannot be null here, a pigment without a quick colour excludes nothing by
// this comparison.
bool PPigment::PInterface::IsEvaluationParticipant(POptical *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return POpticalAttribute::PInterface::IsEvaluationParticipant(rhs) &&
         rhs != static_cast<POptical *>(FOwner.QuickColor());
}

// Calls back the target's method for pigments, so the target's type decides what happens to the
// pigment.
void PPigment::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertPigment(Index, FOwner);
}

InsertResult PPigment::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertPigment(Index, FOwner);
}

// Setting the same body again is harmless and returns early. A different one has to be removed
// first, as the setter would drop the present body without deleting it.
void PPigment::PInterface::InsertPigmentBody(int, PPigmentBody &rhs) {
  if (FOwner.PigmentBody() == &rhs)
    return;
  if (FOwner.PigmentBody() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetPigmentBody(&rhs);
}

// The general test for modifiers runs before the place is looked at, so irNotAllowed wins over
// irOccupied. The body already held is accepted, and the position is 0 whatever index was asked
// for.
InsertResult PPigment::PInterface::CanInsertPigmentBody(int, PPigmentBody &rhs) {
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.PigmentBody() != nullptr && FOwner.PigmentBody() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

// Follows the rule for the body: the same object is ignored, another one throws while the place is
// taken.
void PPigment::PInterface::InsertQuickColor(int, PQuickColor &rhs) {
  if (FOwner.QuickColor() == &rhs)
    return;
  if (FOwner.QuickColor() != nullptr)
    RVL_THROW("attempt to overwrite attribute modifier");
  FOwner.SetQuickColor(&rhs);
}

InsertResult PPigment::PInterface::CanInsertQuickColor(int, PQuickColor &rhs) {
  if (FOwner.QuickColor() != nullptr && FOwner.QuickColor() != &rhs)
    return InsertResult(irOccupied, -1);
  // The quick colour comes after all modifiers. With a body, a turbulence and two modifiers its
  // position is 2 + 2 = 4.
  return InsertResult(irOk, ModifiersOffset() + FOwner.PatternModifierCount());
}

// The four warps and the pattern transform all go into the same list, so one pair of private
// methods handles their positions.
void PPigment::PInterface::InsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPigment::PInterface::CanInsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PPigment::PInterface::InsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPigment::PInterface::CanInsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PPigment::PInterface::InsertWarpMapping(int Index, PWarpMapping &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPigment::PInterface::CanInsertWarpMapping(int Index, PWarpMapping &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PPigment::PInterface::InsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPigment::PInterface::CanInsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

void PPigment::PInterface::InsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTurbulence(&rhs);
}

InsertResult PPigment::PInterface::CanInsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    return InsertResult(irOccupied, -1);
  // Directly behind the body if there is one, otherwise first; the index asked for is ignored.
  return InsertResult(irOk, FOwner.PigmentBody() != nullptr ? 1 : 0);
}

void PPigment::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPigment::PInterface::CanInsertPatternTransform(int Index, PPatternTransform &rhs) {
  return CanInsertPatternModifier(Index, rhs);
}

// Throws if any mapping is set, rhs included; CanInsertUVMapping answers irOccupied in the same
// cases.
void PPigment::PInterface::InsertUVMapping(PUVMapping &rhs) {
  if (FOwner.UVMapping() != nullptr)
    RVL_THROW("property overwrite attempt");
  FOwner.SetUVMapping(&rhs);
}

Insert_Result PPigment::PInterface::CanInsertUVMapping(PUVMapping &) {
  return FOwner.UVMapping() != nullptr ? irOccupied : irOk;
}

// The UV mapping appears here and not among the children, so it does not shift any child index.
void PPigment::PInterface::GetProperties(std::vector<POpticalProperty *> &Properties) const {
  POpticalAttribute::PInterface::GetProperties(Properties);
  if (FOwner.UVMapping() != nullptr)
    Properties.push_back(FOwner.UVMapping());
}

// Walks the parts in child order and takes one off Position for each part present. With a body, no
// turbulence, two modifiers and a quick colour, Index 3 becomes 2 after the body, is past the
// modifiers, and becomes 0 after them, which gives the quick colour.
POptical *PPigment::PInterface::Children(int Index) const {
  int Position = Index;
  if (FOwner.PigmentBody() != nullptr) {
    if (Position == 0)
      return FOwner.PigmentBody();
    --Position;
  }
  if (FOwner.Turbulence() != nullptr) {
    if (Position == 0)
      return FOwner.Turbulence();
    --Position;
  }
  // The lower bound matters: a negative Index never matches a place above and must not reach the
  // list.
  if (Position >= 0 && Position < FOwner.PatternModifierCount())
    return FOwner.PatternModifier(Position);
  Position -= FOwner.PatternModifierCount();
  if (FOwner.QuickColor() != nullptr && Position == 0)
    return FOwner.QuickColor();
  return POpticalAttribute::PInterface::Children(Index);
}

// Must agree with Children: a part counted here but not found there, or the reverse, would break a
// loop over the children.
int PPigment::PInterface::ChildCount() const {
  return ModifiersOffset() + FOwner.PatternModifierCount() +
         (FOwner.QuickColor() != nullptr ? 1 : 0);
}

// Only the index decides; the kind of modifier plays no part in the answer.
InsertResult PPigment::PInterface::CanInsertPatternModifier(int Index, PPatternModifier &) {
  return FOwner.FModifiers.CanInsertAt(Index, ModifiersOffset());
}

void PPigment::PInterface::InsertPatternModifier(int Index, PPatternModifier &rhs) {
  // The position that the question answered, so that any index it accepted (a drop above the
  // body, say) lands at the nearest place among the modifiers instead of failing the check.
  const int Position = CanInsertPatternModifier(Index, rhs).Index;
  // Turns the child index into a list index. With a body, no turbulence and three modifiers, child
  // 0 is moved to 1 and goes to list position 0, while child 9 is moved to 4 and goes to 3, the
  // end of the list.
  FOwner.InsertPatternModifier(Position - ModifiersOffset(), &rhs);
}

// The quick colour overrides the body's colour, so the body is not even asked when one is set.
// With neither, Color stays as it was and the answer is false.
bool PPigment::PInterface::GetColor(PModelColor &Color) {
  if (FOwner.QuickColor() != nullptr) {
    Color = FOwner.QuickColor()->Color;
    return true;
  }
  if (FOwner.PigmentBody() != nullptr)
    return FOwner.PigmentBody()->Interface().GetColor(Color);
  return false;
}

// Needs a body, which is checked before it is used. The pigment passes itself along as the parent
// for the parser call.
POpticalAttribute *PPigment::PInterface::InvokeParserOnPigmentBody(PAbstractParser &Parser) {
  RVL_CHECK_TEXT(FOwner.PigmentBody() != nullptr, "Owner().PigmentBody() != NULL");
  return FOwner.PigmentBody()->Interface().InvokeParser(&FOwner, Parser);
}

// Child index of the first modifier, 0 to 2. The quick colour is not counted, as it follows the
// modifiers.
int PPigment::PInterface::ModifiersOffset() const {
  return (FOwner.PigmentBody() != nullptr ? 1 : 0) + (FOwner.Turbulence() != nullptr ? 1 : 0);
}

PPigment::PPigment(const POpticalInterfaceInfo &AInfo)
    : FTurbulence(nullptr), FPigmentBody(nullptr), FQuickColor(nullptr), FUVMapping(nullptr),
      FModifiers(*this, __FILE__), FInterface(*this, AInfo) {}

// Makes a deep copy. All places are null at first, so the setters find nothing to replace, and
// each clone is registered with the new pigment.
PPigment::PPigment(const PPigment &rhs)
    : POpticalAttribute(rhs), FTurbulence(nullptr), FPigmentBody(nullptr), FQuickColor(nullptr),
      FUVMapping(nullptr), FModifiers(*this, __FILE__), FInterface(*this, rhs.FInterface) {
  if (rhs.FQuickColor != nullptr)
    SetQuickColor(rhs.FQuickColor->Clone());
  // The cast undoes the wider return type of the body's Clone; what is cloned is a PPigmentBody.
  if (rhs.FPigmentBody != nullptr)
    SetPigmentBody(static_cast<PPigmentBody *>(rhs.FPigmentBody->Clone()));
  if (rhs.FTurbulence != nullptr)
    SetTurbulence(rhs.FTurbulence->Clone());
  if (rhs.FUVMapping != nullptr)
    SetUVMapping(rhs.FUVMapping->Clone());
  FModifiers.CloneFrom(rhs.FModifiers);
}

// For each part the pointer is saved, the place cleared and the part deleted, in that order, since
// the setter clears the only other reference this class keeps. The modifiers are released last, by
// the list itself.
PPigment::~PPigment() noexcept(false) {
  PQuickColor *OldQuickColor = FQuickColor;
  SetQuickColor(nullptr);
  delete OldQuickColor;
  PPigmentBody *OldBody = FPigmentBody;
  SetPigmentBody(nullptr);
  delete OldBody;
  PTurbulence *OldTurbulence = FTurbulence;
  SetTurbulence(nullptr);
  delete OldTurbulence;
  PUVMapping *OldUVMapping = FUVMapping;
  SetUVMapping(nullptr);
  delete OldUVMapping;
  FModifiers.UnregisterAll();
}

std::uint32_t PPigment::Identifier() const { return idPigment; }

// Missing parts leave no trace in the file, so only the order and the chunk ids tell Load what is
// there. Moving one of these writes would make Load miss parts of existing files.
void PPigment::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  if (FUVMapping != nullptr)
    filer << *FUVMapping;
  if (FPigmentBody != nullptr)
    filer << *FPigmentBody;
  FModifiers.Save(filer);
  if (FTurbulence != nullptr)
    filer << *FTurbulence;
  if (FQuickColor != nullptr)
    filer << *FQuickColor;
}

// Mirrors Save. Each optional part is created only when its id comes next; otherwise the chunk is
// left for the following step.
void PPigment::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  if (filer.LookAheadNextChunkId() == idUVMapping) {
    std::unique_ptr<PUVMapping> Made = CreateOpticalPropertyChild<PUVMapping>(idUVMapping);
    SetUVMapping(Made.get());
    // By now the pigment owns the mapping, so the unique_ptr lets go before the read. If the read
    // throws, the part is deleted with the pigment and not twice. The other parts are read in the
    // same way.
    filer >> *Made.release();
  }
  const std::uint32_t BodyId = filer.LookAheadNextChunkId();
  if (IsPigmentBodyId(BodyId)) {
    std::unique_ptr<PPigmentBody> Made = CreateOpticalChild<PPigmentBody>(BodyId);
    SetPigmentBody(Made.get());
    filer >> *Made.release();
  }
  // The stored count is compared with the modifiers held as soon as they are read, before the
  // turbulence and quick colour.
  FModifiers.CheckCount(FModifiers.Load(filer));
  if (filer.LookAheadNextChunkId() == idTurbulence) {
    std::unique_ptr<PTurbulence> Made = CreateOpticalChild<PTurbulence>(idTurbulence);
    SetTurbulence(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idQuickColor) {
    std::unique_ptr<PQuickColor> Made = CreateOpticalChild<PQuickColor>(idQuickColor);
    SetQuickColor(Made.get());
    filer >> *Made.release();
  }
}

// Detaches rhs from wherever it is held, leaving its deletion to the caller. Without the null
// tests, a null rhs would be taken for the first empty place. Release both looks for a modifier
// and removes it, so it is tried last before the base.
void PPigment::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FQuickColor)
    SetQuickColor(nullptr);
  else if (rhs != nullptr && rhs == FPigmentBody)
    SetPigmentBody(nullptr);
  else if (rhs != nullptr && rhs == FTurbulence)
    SetTurbulence(nullptr);
  else if (!FModifiers.Release(rhs))
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
}

// Only the UV mapping is kept here; other properties, and null, are passed to the base.
void PPigment::DoRemoveProperty(POpticalProperty *rhs) {
  if (rhs != nullptr && rhs == FUVMapping)
    SetUVMapping(nullptr);
  else
    POpticalAttribute::DoRemoveProperty(rhs);
}

PPigment *PPigment::Clone() const { return new PPigment(*this); }

void PPigment::DoExportPov(PPovStream &S) const {
  S.Indent() << kwPigment << " {\n";
  ++S.IndentLevel;
  // Text that the stream wants at the start of each pigment goes in ahead of the pigment's own
  // contents; when it is empty, no blank line is written.
  if (!S.DefaultPigmentStart.empty())
    S.Indent() << S.DefaultPigmentStart << "\n";
  ExportPovPigmentBody(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PPigment::RemovePatternModifier(PPatternModifier *rhs) { FModifiers.Remove(rhs); }

void PPigment::InsertPatternModifier(int Index, PPatternModifier *rhs) {
  FModifiers.Insert(Index, rhs);
}

void PPigment::AddPatternModifier(PPatternModifier *rhs) { FModifiers.Add(rhs); }

// Writes what stands between the braces, in the order of Save. DoExportPov adds the keyword,
// braces and indentation around it.
void PPigment::ExportPovPigmentBody(PPovStream &S) const {
  if (FUVMapping != nullptr)
    FUVMapping->ExportPov(S);
  if (FPigmentBody != nullptr)
    FPigmentBody->ExportPov(S);
  FModifiers.ExportPov(S);
  if (FTurbulence != nullptr)
    FTurbulence->ExportPov(S);
  if (FQuickColor != nullptr)
    FQuickColor->ExportPov(S);
  // The base's output belongs inside the block too, so it is called here, after the pigment's own
  // parts, and not from DoExportPov.
  POpticalAttribute::DoExportPov(S);
}

// This setter and the three below exchange the registered part and accept null to empty the place.
// They are the common way in for loading, copying, editing and removal, so registration and member
// stay in step.
void PPigment::SetPigmentBody(PPigmentBody *rhs) { ReplaceCustomAttribute(FPigmentBody, rhs); }

void PPigment::SetTurbulence(PTurbulence *rhs) { ReplaceCustomAttribute(FTurbulence, rhs); }

void PPigment::SetQuickColor(PQuickColor *rhs) { ReplaceCustomAttribute(FQuickColor, rhs); }

void PPigment::SetUVMapping(PUVMapping *rhs) { ReplaceProperty(FUVMapping, rhs); }

} // namespace RVL
