/*
 * Implements a texture whose pattern comes from an image: it holds one body, an ordered list of
 * transforms and an optional UV mapping, and passes work on to them. The nested interface presents
 * body and transforms as one row of children, body first, and turns a position in that row into a
 * place in the transform list before it calls the owner. Insertion comes in pairs: a question that
 * answers a result and an action that ends in a method of the owner. Parts are registered on entry
 * and unregistered on leaving, and Load must follow the order of Save.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTexture.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLUVMapping.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

using OpticalsShared::UVMappingVerb;
// GetVerbStatus compares verbs by text, so it and LoadVerbs must share this constant.
const char *const BodyVerb = "material map_texture body";
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;

} // namespace

PMaterialMapTexture::PInterface::PInterface(PMaterialMapTexture &AOwner,
                                            const POpticalInterfaceInfo &AInfo)
    : PTexture::PInterface(AInfo), FOwner(AOwner) {}

// The owner is a separate argument because rhs still refers to the texture copied from; an owner
// taken from rhs would make the copy's interface edit the source.
PMaterialMapTexture::PInterface::PInterface(PMaterialMapTexture &AOwner, const PInterface &rhs)
    : PTexture::PInterface(rhs), FOwner(AOwner) {}

PMaterialMapTexture::PInterface::~PInterface() {}

PMaterialMapTexture *PMaterialMapTexture::PInterface::Owner() const { return &FOwner; }

bool PMaterialMapTexture::PInterface::CanPreview() const { return true; }

void PMaterialMapTexture::PInterface::ExportForPreview(PPovStream &S) {
  S.Indent() << kwTexture << " { " << FOwner.Name() << " }\n";
}

bool PMaterialMapTexture::PInterface::GetColor(PModelColor &Color) {
  if (FOwner.TextureBody() == nullptr)
    return false;
  return FOwner.TextureBody()->Interface().GetColor(Color);
}

// With a body and two transforms, Index 0 is the body, 1 and 2 are transforms 0 and 1, and 3 goes
// to the base as 3 - 3 = 0. Without a body, Index 0 is already the first transform. A negative
// Index fails the range test and reaches the base too.
POptical *PMaterialMapTexture::PInterface::Children(int Index) const {
  int Position = Index;
  if (FOwner.TextureBody() != nullptr) {
    if (Position == 0)
      return FOwner.TextureBody();
    --Position;
  }
  if (Position >= 0 && Position < FOwner.PatternTransformCount())
    return FOwner.PatternTransform(Position);
  return PTexture::PInterface::Children(Index - ChildCount());
}

int PMaterialMapTexture::PInterface::ChildCount() const {
  return TransformsOffset() + FOwner.PatternTransformCount();
}

void PMaterialMapTexture::PInterface::GetProperties(
    std::vector<POpticalProperty *> &Properties) const {
  PTexture::PInterface::GetProperties(Properties);
  if (FOwner.UVMapping() != nullptr)
    Properties.push_back(FOwner.UVMapping());
}

// The target decides what happens, and a material_map texture reaches it as a custom patterned
// texture. In a PMaterialMapTextureBody that handler and the one for material_map textures end in
// the same InsertTexture.
void PMaterialMapTexture::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertCustomPatternedTexture(Index, FOwner);
}

InsertResult PMaterialMapTexture::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertCustomPatternedTexture(Index, FOwner);
}

void PMaterialMapTexture::PInterface::InsertMaterialMapTextureBody(int,
                                                                   PMaterialMapTextureBody &rhs) {
  // Inserting the held body again does nothing, which agrees with the irOk that the question gives
  // for it. A different body has to be taken out first.
  if (FOwner.TextureBody() == &rhs)
    return;
  if (FOwner.TextureBody() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTextureBody(&rhs);
}

InsertResult
PMaterialMapTexture::PInterface::CanInsertMaterialMapTextureBody(int,
                                                                 PMaterialMapTextureBody &rhs) {
  // Permission is tested before occupancy, so a body that may not come here gets irNotAllowed even
  // when another one is held. The position is 0 because the body stands before the transforms; the
  // caller's index plays no part.
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.TextureBody() != nullptr && FOwner.TextureBody() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PMaterialMapTexture::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  // The position that the question answers, so that an index above the body lands at the
  // nearest place among the transforms instead of failing the check.
  const int Position = CanInsertPatternTransform(Index, rhs).Index;
  FOwner.InsertPatternTransform(Position - TransformsOffset(), &rhs);
}

InsertResult PMaterialMapTexture::PInterface::CanInsertPatternTransform(int Index,
                                                                        PPatternTransform &) {
  // With a body and two transforms the range is 1 to 3: Index 0 answers 1 and Index 9 answers 3.
  // InsertPatternTransform then subtracts the offset, so 3 becomes list index 2, which appends.
  const int First = TransformsOffset();
  return InsertResult(irOk,
                      std::max(First, std::min(Index, First + FOwner.PatternTransformCount())));
}

void PMaterialMapTexture::PInterface::InsertUVMapping(PUVMapping &rhs) {
  // Unlike the body, a held mapping is refused even when rhs is that same mapping. SetUVMapping
  // then asks the parent as well.
  if (FOwner.UVMapping() != nullptr)
    RVL_THROW("attempt to overwrite property");
  FOwner.SetUVMapping(&rhs);
}

Insert_Result PMaterialMapTexture::PInterface::CanInsertUVMapping(PUVMapping &) {
  return FOwner.UVMapping() != nullptr ? irOccupied : irOk;
}

void PMaterialMapTexture::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.PropertyVerbs.emplace_back(UVMappingVerb, idUVMapping);
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(BodyVerb, idMaterialMapTextureBody);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  PTexture::PInterface::LoadVerbs(Verbs);
}

// The transform verb stays enabled because the list has no upper limit here. The UV mapping verb
// needs a parent that agrees, so a texture without a parent does not offer it, although
// SetUVMapping accepts a mapping in that state.
bool PMaterialMapTexture::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == TransformVerb)
    return true;
  if (Verb == BodyVerb)
    return FOwner.TextureBody() == nullptr;
  if (Verb == UVMappingVerb)
    return FOwner.Parent() != nullptr && FOwner.Parent()->OkToChildHaveUvMapping(&FOwner) &&
           FOwner.UVMapping() == nullptr;
  return PTexture::PInterface::GetVerbStatus(Verb);
}

POpticalAttribute *
PMaterialMapTexture::PInterface::InvokeParserOnTextureBody(PAbstractParser &Parser) {
  // Stands before the call because the next line goes through the pointer. The body in turn checks
  // that the texture passed to it is its parent.
  RVL_CHECK_TEXT(FOwner.TextureBody() != nullptr, "Owner().TextureBody() != NULL");
  return FOwner.TextureBody()->Interface().InvokeParser(&FOwner, Parser);
}

// Worked out anew on each call, since setting or removing the body shifts the child position of
// the transforms by one.
int PMaterialMapTexture::PInterface::TransformsOffset() const {
  return FOwner.TextureBody() != nullptr ? 1 : 0;
}

PMaterialMapTexture::PMaterialMapTexture(const POpticalInterfaceInfo &AInfo)
    : FTextureBody(nullptr), FUVMapping(nullptr), FInterface(*this, AInfo) {}

// The part pointers start as null, not as copies of those in rhs, so that the two textures share
// no part; the setters then attach clones to empty fields. Transforms are added in their old
// order, because that is the order in which they are written to the script.
PMaterialMapTexture::PMaterialMapTexture(const PMaterialMapTexture &rhs)
    : PCustomPatternedTexture(rhs), FTextureBody(nullptr), FUVMapping(nullptr),
      FInterface(*this, rhs.FInterface) {
  if (rhs.FTextureBody != nullptr)
    SetTextureBody(rhs.FTextureBody->Clone());
  if (rhs.FUVMapping != nullptr)
    SetUVMapping(rhs.FUVMapping->Clone());
  for (int i = 0; i < rhs.FTransforms.Count(); ++i)
    AddPatternTransform(rhs.FTransforms[i]->Clone());
}

PMaterialMapTexture::~PMaterialMapTexture() noexcept(false) {
  // Kept aside because the setter empties the field without deleting; the body is deleted once it
  // is detached.
  PMaterialMapTextureBody *OldBody = FTextureBody;
  SetTextureBody(nullptr);
  delete OldBody;
  if (FUVMapping != nullptr) {
    // Straight through the registry: the setter's refusal guards edits, not the teardown.
    PUVMapping *OldUVMapping = FUVMapping;
    UnregisterProperty(FUVMapping);
    FUVMapping = nullptr;
    delete OldUVMapping;
  }
  // Done while the list still holds the pointers; after Clear they could no longer be reached from
  // here.
  for (int i = 0; i < FTransforms.Count(); ++i)
    UnregisterCustomAttribute(FTransforms[i]);
  FTransforms.Clear();
}

std::uint32_t PMaterialMapTexture::Identifier() const { return idMaterialMapTexture; }

// Mapping and body have no flag that says whether they were written: Load tells by the id of the
// next chunk. A change of order here therefore needs the same change there.
void PMaterialMapTexture::Save(PFiler &filer) const {
  PTexture::Save(filer);
  if (FUVMapping != nullptr)
    filer << *FUVMapping;
  if (FTextureBody != nullptr)
    filer << *FTextureBody;
  filer << FTransforms.Count();
  for (int i = 0; i < FTransforms.Count(); ++i)
    filer << *FTransforms[i];
}

void PMaterialMapTexture::Load(PFiler &filer) {
  PTexture::Load(filer);
  if (filer.LookAheadNextChunkId() == idUVMapping) {
    // The unique_ptr owns the new part until the setter has returned, so a setter that throws does
    // not leak it. It lets go before the read starts, because by then the texture owns the part,
    // and a failed read must not delete it a second time.
    std::unique_ptr<PUVMapping> Made = CreateOpticalPropertyChild<PUVMapping>(idUVMapping);
    SetUVMapping(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idMaterialMapTextureBody) {
    std::unique_ptr<PMaterialMapTextureBody> Made =
        CreateOpticalChild<PMaterialMapTextureBody>(idMaterialMapTextureBody);
    SetTextureBody(Made.get());
    filer >> *Made.release();
  }
  int c = 0;
  filer >> c;
  // The chunk ids drive this loop, not the stored count: a stored 3 followed by two transform
  // chunks attaches two and then fails the check.
  while (filer.LookAheadNextChunkId() == idPatternTransform) {
    std::unique_ptr<PPatternTransform> Made =
        CreateOpticalChild<PPatternTransform>(idPatternTransform);
    AddPatternTransform(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FTransforms.Count() == c, "FTransforms.Count() == c");
}

void PMaterialMapTexture::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // The null test matters because an empty body field is null too and would match a null rhs.
  if (rhs != nullptr && rhs == FTextureBody)
    SetTextureBody(nullptr);
  else if (FTransforms.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FTransforms.Remove(rhs);
  } else
    PTexture::DoRemoveCustomAttribute(rhs);
}

// Removal goes through SetUVMapping, so it is refused as well while the parent forbids a mapping.
void PMaterialMapTexture::DoRemoveProperty(POpticalProperty *rhs) {
  if (rhs != nullptr && rhs == FUVMapping)
    SetUVMapping(nullptr);
  else
    PTexture::DoRemoveProperty(rhs);
}

PMaterialMapTexture *PMaterialMapTexture::Clone() const { return new PMaterialMapTexture(*this); }

void PMaterialMapTexture::DoExportPov(PPovStream &S) const {
  if (FTextureBody == nullptr)
    return;
  // The interior_texture form must not meet a declaration. The flag stays set while the parts are
  // written; the body clears it around its own list, so that nested textures come out as plain
  // texture blocks.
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

void PMaterialMapTexture::SetUVMapping(PUVMapping *rhs) {
  if (Parent() != nullptr && !Parent()->OkToChildHaveUvMapping(this))
    RVL_THROW("error - can't assign uv_mapping to a texture layer");
  ReplaceProperty(FUVMapping, rhs);
}

void PMaterialMapTexture::AddPatternTransform(PPatternTransform *rhs) {
  RegisterCustomAttribute(rhs);
  FTransforms.Add(rhs);
}

// Writes the inside of the block; DoExportPov adds the braces. Transforms come last because
// POV-Ray applies them to what stands before them in the block.
void PMaterialMapTexture::ExportPovTextureBody(PPovStream &S) const {
  if (FUVMapping != nullptr)
    FUVMapping->ExportPov(S);
  if (FTextureBody != nullptr)
    FTextureBody->ExportPov(S);
  FTransforms.ExportPov(S);
}

void PMaterialMapTexture::SetTextureBody(PMaterialMapTextureBody *rhs) {
  ReplaceCustomAttribute(FTextureBody, rhs);
}

void PMaterialMapTexture::RemovePatternTransform(PPatternTransform *rhs) {
  if (rhs == nullptr || FTransforms.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FTransforms.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

// Index counts places in the transform list, not child positions: when a body is held, child
// position 1 is Index 0 here. The range is checked before registration, so a bad index is caught
// while rhs is still unattached.
void PMaterialMapTexture::InsertPatternTransform(int Index, PPatternTransform *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FTransforms.Count(),
                 "index >= 0 && index <= FTransforms.Count()");
  RegisterCustomAttribute(rhs);
  FTransforms.Insert(Index, rhs);
}

} // namespace RVL
