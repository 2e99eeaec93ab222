/*
 * Holds a texture's optional body, turbulence and UV mapping next to an ordered list of pattern
 * modifiers, and keeps the editor's view, the file format and the script in step with them. The
 * interface decides whether a part fits and where, then calls the texture's setters, which
 * register the part. Children are numbered body, turbulence, modifiers, while files and scripts
 * put the turbulence after the modifiers. The UV mapping is a property and takes no child
 * position. Whatever changes one of these orders has to keep the matching methods in agreement.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTexture.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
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

using OpticalsShared::UVMappingVerb;
// These texts are also keys: LoadVerbs offers them and GetVerbStatus compares against them, so
// both have to use the same constants.
const char *const TextureBlendMapVerb = "blend map texture";
const char *const TextureListMapVerb = "list map texture";
using OpticalsShared::BlackHoleVerb;
using OpticalsShared::MappingVerb;
using OpticalsShared::RepeatVerb;
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;
using OpticalsShared::TurbulenceVerb;
using OpticalsShared::WarpTurbulenceVerb;

// Lets Load tell a body chunk from the modifier data that follows directly when no body was saved.
// A new kind of texture body has to be listed here, or Load would not take its chunk as a body.
bool IsPatternedTextureBodyId(std::uint32_t Id) {
  return Id == idTextureListTextureBody || Id == idBlendMapTextureBody;
}

} // namespace

PPatternedTexture::PInterface::PInterface(PPatternedTexture &AOwner,
                                          const POpticalInterfaceInfo &AInfo)
    : PTexture::PInterface(AInfo), FOwner(AOwner) {}

// The copied interface answers for AOwner, the new texture, and not for the texture that rhs
// belongs to.
PPatternedTexture::PInterface::PInterface(PPatternedTexture &AOwner, const PInterface &rhs)
    : PTexture::PInterface(rhs), FOwner(AOwner) {}

PPatternedTexture::PInterface::~PInterface() {}

PPatternedTexture *PPatternedTexture::PInterface::Owner() const { return &FOwner; }

bool PPatternedTexture::PInterface::CanPreview() const { return true; }

void PPatternedTexture::PInterface::ExportForPreview(PPovStream &S) {
  S.Indent() << kwTexture << " { " << FOwner.Name() << " }\n";
}

// The texture has no colour of its own; without a body, Color is left untouched.
bool PPatternedTexture::PInterface::GetColor(PModelColor &Color) {
  if (FOwner.TextureBody() == nullptr)
    return false;
  return FOwner.TextureBody()->Interface().GetColor(Color);
}

POptical *PPatternedTexture::PInterface::Children(int Index) const {
  int Position = Index;
  // Each part that is present uses up one position before the modifiers are reached. With a body,
  // a turbulence and three modifiers, Index 3 becomes 2, then 1, and gives modifier 1; without the
  // turbulence it would give modifier 2.
  if (FOwner.TextureBody() != nullptr) {
    if (Position == 0)
      return FOwner.TextureBody();
    --Position;
  }
  if (FOwner.Turbulence() != nullptr) {
    if (Position == 0)
      return FOwner.Turbulence();
    --Position;
  }
  if (Position >= 0 && Position < FOwner.PatternModifierCount())
    return FOwner.PatternModifier(Position);
  return PTexture::PInterface::Children(Index - ChildCount());
}

// Has to count the same parts that Children walks through; the UV mapping is left out since
// GetProperties reports it.
int PPatternedTexture::PInterface::ChildCount() const {
  return ModifiersOffset() + FOwner.PatternModifierCount();
}

void PPatternedTexture::PInterface::GetProperties(
    std::vector<POpticalProperty *> &Properties) const {
  PTexture::PInterface::GetProperties(Properties);
  if (FOwner.UVMapping() != nullptr)
    Properties.push_back(FOwner.UVMapping());
}

// The target is asked through the method for this kind of item, so each target decides by
// overriding that pair whether it takes patterned textures.
void PPatternedTexture::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertCustomPatternedTexture(Index, FOwner);
}

InsertResult PPatternedTexture::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertCustomPatternedTexture(Index, FOwner);
}

// Inserting the body already held does nothing. Another body is refused by an exception, because
// the setter would replace the present one without deleting it.
void PPatternedTexture::PInterface::InsertPatternedTextureBody(int, PPatternedTextureBody &rhs) {
  if (FOwner.TextureBody() == &rhs)
    return;
  if (FOwner.TextureBody() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTextureBody(&rhs);
}

// Refusals carry index -1. The general modifier test comes first, so a body that is not allowed
// gets irNotAllowed even when the place is also taken. The body already held counts as fitting, in
// line with InsertPatternedTextureBody.
InsertResult
PPatternedTexture::PInterface::CanInsertPatternedTextureBody(int, PPatternedTextureBody &rhs) {
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.TextureBody() != nullptr && FOwner.TextureBody() != &rhs)
    return InsertResult(irOccupied, -1);
  // The body is the first child whenever there is one, so the wanted index does not matter.
  return InsertResult(irOk, 0);
}

void PPatternedTexture::PInterface::InsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTurbulence(&rhs);
}

InsertResult PPatternedTexture::PInterface::CanInsertTurbulence(int, PTurbulence &rhs) {
  if (FOwner.Turbulence() != nullptr && FOwner.Turbulence() != &rhs)
    return InsertResult(irOccupied, -1);
  // The turbulence sits directly behind the body: position 1 with a body, 0 without.
  return InsertResult(irOk, FOwner.TextureBody() != nullptr ? 1 : 0);
}

// Transforms and the four kinds of warp share one ordered list, so their insert methods all end in
// InsertPatternModifier and their questions in CanInsertPatternModifier.
void PPatternedTexture::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPatternedTexture::PInterface::CanInsertPatternTransform(int Index,
                                                                      PPatternTransform &) {
  return CanInsertPatternModifier(Index);
}

void PPatternedTexture::PInterface::InsertWarpTurbulence(int Index, PWarpTurbulence &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPatternedTexture::PInterface::CanInsertWarpTurbulence(int Index, PWarpTurbulence &) {
  return CanInsertPatternModifier(Index);
}

void PPatternedTexture::PInterface::InsertWarpMapping(int Index, PWarpMapping &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPatternedTexture::PInterface::CanInsertWarpMapping(int Index, PWarpMapping &) {
  return CanInsertPatternModifier(Index);
}

void PPatternedTexture::PInterface::InsertWarpRepeat(int Index, PWarpRepeat &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPatternedTexture::PInterface::CanInsertWarpRepeat(int Index, PWarpRepeat &) {
  return CanInsertPatternModifier(Index);
}

void PPatternedTexture::PInterface::InsertWarpBlackHole(int Index, PWarpBlackHole &rhs) {
  InsertPatternModifier(Index, rhs);
}

InsertResult PPatternedTexture::PInterface::CanInsertWarpBlackHole(int Index, PWarpBlackHole &) {
  return CanInsertPatternModifier(Index);
}

// Any mapping already set blocks the insertion, even rhs itself, which agrees with the answer of
// CanInsertUVMapping.
void PPatternedTexture::PInterface::InsertUVMapping(PUVMapping &rhs) {
  if (FOwner.UVMapping() != nullptr)
    RVL_THROW("attempt to overwrite property");
  FOwner.SetUVMapping(&rhs);
}

Insert_Result PPatternedTexture::PInterface::CanInsertUVMapping(PUVMapping &) {
  return FOwner.UVMapping() != nullptr ? irOccupied : irOk;
}

// Pairs each menu text with the class id of the item it creates. Separators carry NoVerb in place
// of an id. The base adds its own verbs after these.
void PPatternedTexture::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.PropertyVerbs.emplace_back(UVMappingVerb, idUVMapping);
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(TextureBlendMapVerb, idBlendMapTextureBody);
  Custom.emplace_back(TextureListMapVerb, idTextureListTextureBody);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TurbulenceVerb, idTurbulence);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  Custom.emplace_back(BlackHoleVerb, idWarpBlackHole);
  Custom.emplace_back(MappingVerb, idWarpMapping);
  Custom.emplace_back(RepeatVerb, idWarpRepeat);
  Custom.emplace_back(WarpTurbulenceVerb, idWarpTurbulence);
  PTexture::PInterface::LoadVerbs(Verbs);
}

// Answers whether a verb can be used now. The body, turbulence and UV mapping have one place each,
// so their verbs are available only while it is empty; both body verbs depend on the same place.
// Modifiers can be added without limit. Texts not known here go to the base.
bool PPatternedTexture::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == TurbulenceVerb)
    return FOwner.Turbulence() == nullptr;
  if (Verb == TextureBlendMapVerb || Verb == TextureListMapVerb)
    return FOwner.TextureBody() == nullptr;
  if (Verb == TransformVerb || Verb == BlackHoleVerb || Verb == MappingVerb || Verb == RepeatVerb ||
      Verb == WarpTurbulenceVerb)
    return true;
  if (Verb == UVMappingVerb)
    return FOwner.UVMapping() == nullptr;
  return PTexture::PInterface::GetVerbStatus(Verb);
}

// The owner is passed as the parent, which the body's InvokeParser requires to be the texture that
// holds it.
POpticalAttribute *
PPatternedTexture::PInterface::InvokeParserOnTextureBody(PAbstractParser &Parser) {
  RVL_CHECK_TEXT(FOwner.TextureBody() != nullptr, "Owner().TextureBody() != NULL");
  return FOwner.TextureBody()->Interface().InvokeParser(&FOwner, Parser);
}

InsertResult PPatternedTexture::PInterface::CanInsertPatternModifier(int Index) const {
  return FOwner.FModifiers.CanInsertAt(Index, ModifiersOffset());
}

// Index counts children, whereas the list counts modifiers from 0, hence the subtraction. With a
// body and a turbulence the offset is 2: a drop at child 0 is moved to 2 and becomes list position
// 0.
void PPatternedTexture::PInterface::InsertPatternModifier(int Index, PPatternModifier &rhs) {
  // The position that the question answers, so that an index above the body lands at the
  // nearest place among the modifiers instead of failing the check.
  FOwner.InsertPatternModifier(CanInsertPatternModifier(Index).Index - ModifiersOffset(), &rhs);
}

// Gives 0, 1 or 2. It has to be asked again after the body or turbulence changes, since either one
// shifts the modifiers by a position.
int PPatternedTexture::PInterface::ModifiersOffset() const {
  return (FOwner.TextureBody() != nullptr ? 1 : 0) + (FOwner.Turbulence() != nullptr ? 1 : 0);
}

PPatternedTexture::PPatternedTexture(const POpticalInterfaceInfo &AInfo)
    : FTurbulence(nullptr), FTextureBody(nullptr), FModifiers(*this, __FILE__), FUVMapping(nullptr),
      FInterface(*this, AInfo) {}

// The places start out null and are filled through the setters, so that every clone is registered
// with this texture and not with rhs. The interface is likewise bound to the new object.
PPatternedTexture::PPatternedTexture(const PPatternedTexture &rhs)
    : PCustomPatternedTexture(rhs), FTurbulence(nullptr), FTextureBody(nullptr),
      FModifiers(*this, __FILE__), FUVMapping(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FTurbulence != nullptr)
    SetTurbulence(rhs.FTurbulence->Clone());
  // The body's Clone returns a more general type, so the result is cast back; the source is a
  // PPatternedTextureBody, and its clone is one too.
  if (rhs.FTextureBody != nullptr)
    SetTextureBody(static_cast<PPatternedTextureBody *>(rhs.FTextureBody->Clone()));
  if (rhs.FUVMapping != nullptr)
    SetUVMapping(rhs.FUVMapping->Clone());
  FModifiers.CloneFrom(rhs.FModifiers);
}

// Each pointer is remembered before its setter clears the member, and the part is deleted only
// once it is no longer registered here. Deleting first would leave the texture holding a dead
// pointer while the setter runs.
PPatternedTexture::~PPatternedTexture() noexcept(false) {
  PTurbulence *OldTurbulence = FTurbulence;
  SetTurbulence(nullptr);
  delete OldTurbulence;
  PPatternedTextureBody *OldBody = FTextureBody;
  SetTextureBody(nullptr);
  delete OldBody;
  PUVMapping *OldUVMapping = FUVMapping;
  SetUVMapping(nullptr);
  delete OldUVMapping;
  FModifiers.UnregisterAll();
}

std::uint32_t PPatternedTexture::Identifier() const { return idPatternedTexture; }

// Optional parts are written without any marker for a missing one; Load recognises them by their
// chunk ids. The order here is therefore part of the file format and has to match Load step by
// step.
void PPatternedTexture::Save(PFiler &filer) const {
  PTexture::Save(filer);
  if (FUVMapping != nullptr)
    filer << *FUVMapping;
  if (FTextureBody != nullptr)
    filer << *FTextureBody;
  FModifiers.Save(filer);
  if (FTurbulence != nullptr)
    filer << *FTurbulence;
}

// Looks at the next chunk id before each optional part and leaves the place empty when the id
// belongs to something else.
void PPatternedTexture::Load(PFiler &filer) {
  PTexture::Load(filer);
  if (filer.LookAheadNextChunkId() == idUVMapping) {
    std::unique_ptr<PUVMapping> Made = CreateOpticalPropertyChild<PUVMapping>(idUVMapping);
    // Until this returns, the unique_ptr still deletes the mapping if attaching it throws. After
    // that the texture owns it, so release() gives up the pointer before reading starts, and a
    // failed read leaves the half-read part to the texture. The body and turbulence below follow
    // the same steps.
    SetUVMapping(Made.get());
    filer >> *Made.release();
  }
  // The id is kept because it serves twice: to recognise a body and to choose which class to
  // create.
  const std::uint32_t BodyId = filer.LookAheadNextChunkId();
  if (IsPatternedTextureBodyId(BodyId)) {
    std::unique_ptr<PPatternedTextureBody> Made = CreateOpticalChild<PPatternedTextureBody>(BodyId);
    SetTextureBody(Made.get());
    filer >> *Made.release();
  }
  const int c = FModifiers.Load(filer);
  // Checked before the turbulence is looked for, so a wrong modifier count stops the load here.
  FModifiers.CheckCount(c);
  if (filer.LookAheadNextChunkId() == idTurbulence) {
    std::unique_ptr<PTurbulence> Made = CreateOpticalChild<PTurbulence>(idTurbulence);
    SetTurbulence(Made.get());
    filer >> *Made.release();
  }
}

// Clears the place that holds rhs without deleting it. The null tests matter because a null rhs
// would otherwise match an empty place. The base is reached only when neither the places nor the
// modifier list hold rhs.
void PPatternedTexture::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FTurbulence)
    SetTurbulence(nullptr);
  else if (rhs != nullptr && rhs == FTextureBody)
    SetTextureBody(nullptr);
  else if (!FModifiers.Release(rhs))
    PTexture::DoRemoveCustomAttribute(rhs);
}

// Same pattern as DoRemoveCustomAttribute, for the one property kept here.
void PPatternedTexture::DoRemoveProperty(POpticalProperty *rhs) {
  if (rhs != nullptr && rhs == FUVMapping)
    SetUVMapping(nullptr);
  else
    PTexture::DoRemoveProperty(rhs);
}

PPatternedTexture *PPatternedTexture::Clone() const { return new PPatternedTexture(*this); }

void PPatternedTexture::DoExportPov(PPovStream &S) const {
  // The stream's flag picks the keyword. The interior form is accepted only outside a declaration,
  // and this is checked before anything is written.
  if (S.InteriorTexture) {
    RVL_CHECK_TEXT(S.Declaring == false, "S.Declaring == false");
    S.Indent() << kwInteriorTexture << " {\n";
  } else
    S.Indent() << kwTexture << " {\n";
  ++S.IndentLevel;
  ExportPovTextureBody(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PPatternedTexture::SetUVMapping(PUVMapping *rhs) { ReplaceProperty(FUVMapping, rhs); }

void PPatternedTexture::AddPatternTransform(PPatternTransform *rhs) { AddPatternModifier(rhs); }

// Writes the contents without the surrounding braces, which DoExportPov adds. The order is that of
// Save, so the turbulence comes after the modifiers although it precedes them among the children.
void PPatternedTexture::ExportPovTextureBody(PPovStream &S) const {
  if (FUVMapping != nullptr)
    FUVMapping->ExportPov(S);
  if (FTextureBody != nullptr)
    FTextureBody->ExportPov(S);
  FModifiers.ExportPov(S);
  if (FTurbulence != nullptr)
    FTurbulence->ExportPov(S);
}

void PPatternedTexture::RemovePatternModifier(PPatternModifier *rhs) { FModifiers.Remove(rhs); }

void PPatternedTexture::InsertPatternModifier(int Index, PPatternModifier *rhs) {
  FModifiers.Insert(Index, rhs);
}

void PPatternedTexture::AddPatternModifier(PPatternModifier *rhs) { FModifiers.Add(rhs); }

// ReplaceCustomAttribute gets the member itself along with the new part; passing null empties the
// place. A caller that wants the old body gone has to fetch it beforehand and delete it, as the
// destructor does.
void PPatternedTexture::SetTextureBody(PPatternedTextureBody *rhs) {
  ReplaceCustomAttribute(FTextureBody, rhs);
}

void PPatternedTexture::SetTurbulence(PTurbulence *rhs) {
  ReplaceCustomAttribute(FTurbulence, rhs);
}

} // namespace RVL
