/*
 * Keeps a texture made of one plain or layered body, an optional uv_mapping and a list of
 * transforms, and writes it as POV-Ray text. The interface decides whether a part may come in and
 * turns child positions into positions among the transforms, while the texture's own methods do
 * the registering. The scene's default texture refuses a uv_mapping and, through the interface, a
 * layered body. Export has two routes: a texture on its own writes a full block, using a temporary
 * declaration when its body is layered, and a layer is written together with the transforms it
 * inherits.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLUVMapping.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLIdentifiersList.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

using OpticalsShared::UVMappingVerb;
const char *const PlainVerb = "plain texture";
const char *const LayeredVerb = "layered texture";
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;

// Load uses this to see whether a body follows. With neither id next, the texture was stored
// without a body and the transform count comes at once.
bool IsNonPatternedTextureBodyId(std::uint32_t Id) {
  return Id == idPlainTextureBody || Id == idLayeredTextureBody;
}

// Compares addresses, so a clone of the default texture does not count as the default, nor does a
// texture without a scene.
bool IsDefaultTextureOfItsScene(const PNonPatternedTexture &Texture) {
  const PScene *Scene = Texture.Scene();
  return Scene != nullptr && Scene->DefaultTexture() == &Texture;
}

} // namespace

PNonPatternedTexture::PInterface::PInterface(PNonPatternedTexture &AOwner,
                                             const POpticalInterfaceInfo &AInfo)
    : PTexture::PInterface(AInfo), FOwner(AOwner) {}

PNonPatternedTexture::PInterface::PInterface(PNonPatternedTexture &AOwner, const PInterface &rhs)
    : PTexture::PInterface(rhs), FOwner(AOwner) {}

PNonPatternedTexture::PInterface::~PInterface() {}

PNonPatternedTexture *PNonPatternedTexture::PInterface::Owner() const { return &FOwner; }

bool PNonPatternedTexture::PInterface::CanPreview() const { return true; }

// Writes a reference by name only, so the script needs a declaration of that name further up.
void PNonPatternedTexture::PInterface::ExportForPreview(PPovStream &S) {
  S.Indent() << kwTexture << " { " << FOwner.Name() << " }\n";
}

void PNonPatternedTexture::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertNonPatternedTexture(Index, FOwner);
}

InsertResult PNonPatternedTexture::PInterface::CanInsertTo(int Index,
                                                           POptical::PInterface &Target) {
  return Target.CanInsertNonPatternedTexture(Index, FOwner);
}

// With a body and two transforms, index 0 is the body and 1 and 2 are the transforms. Without a
// body the transforms start at 0, the same shift that TransformsOffset gives.
POptical *PNonPatternedTexture::PInterface::Children(int Index) const {
  int Position = Index;
  if (FOwner.TextureBody() != nullptr) {
    if (Position == 0)
      return FOwner.TextureBody();
    --Position;
  }
  if (Position >= 0 && Position < FOwner.PatternTransformCount())
    return FOwner.PatternTransform(Position);
  return PTexture::PInterface::Children(Index);
}

int PNonPatternedTexture::PInterface::ChildCount() const {
  return TransformsOffset() + FOwner.PatternTransformCount();
}

void PNonPatternedTexture::PInterface::GetProperties(
    std::vector<POpticalProperty *> &Properties) const {
  PTexture::PInterface::GetProperties(Properties);
  if (FOwner.UVMapping() != nullptr)
    Properties.push_back(FOwner.UVMapping());
}

// There is one slot, so the index is ignored. The body already held is accepted silently, but a
// different one needs the held body removed first.
void PNonPatternedTexture::PInterface::InsertNonPatternedTextureBody(
    int, PNonPatternedTextureBody &rhs) {
  if (FOwner.TextureBody() == &rhs)
    return;
  if (FOwner.TextureBody() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  if (rhs.IsLayered() && IsDefaultTexture())
    RVL_THROW("attempt to add layered texture body to default texture");
  FOwner.SetTextureBody(&rhs);
}

InsertResult
PNonPatternedTexture::PInterface::CanInsertNonPatternedTextureBody(int,
                                                                   PNonPatternedTextureBody &rhs) {
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  // A layered body on the default texture is forbidden only while the slot is empty. When another
  // body is held the answer is irOccupied, whichever kind rhs is.
  if (FOwner.TextureBody() == nullptr && IsDefaultTexture() && rhs.IsLayered())
    return InsertResult(irForbidden, -1);
  if (FOwner.TextureBody() == nullptr || FOwner.TextureBody() == &rhs)
    return InsertResult(irOk, 0);
  return InsertResult(irOccupied, -1);
}

void PNonPatternedTexture::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  // The position that the question answers, so that an index above the body lands at the
  // nearest place among the transforms instead of failing the check.
  const int Position = CanInsertPatternTransform(Index, rhs).Index;
  FOwner.InsertPatternTransform(Position - TransformsOffset(), &rhs);
}

// With a body and two transforms, positions 1 to 3 are allowed, so index 0 answers 1 and index 9
// answers 3. InsertPatternTransform subtracts the offset of 1 again and gets 0 or 2, both valid
// places in the list.
InsertResult PNonPatternedTexture::PInterface::CanInsertPatternTransform(int Index,
                                                                         PPatternTransform &) {
  const int First = TransformsOffset();
  return InsertResult(irOk,
                      std::max(First, std::min(Index, First + FOwner.PatternTransformCount())));
}

// Repeats the tests of CanInsertUVMapping as exceptions, for callers that did not ask first.
// Unlike a body, a mapping that is already held is refused when it is given again.
void PNonPatternedTexture::PInterface::InsertUVMapping(PUVMapping &rhs) {
  if (FOwner.UVMapping() != nullptr)
    RVL_THROW("property overwrite attempt");
  if (IsDefaultTexture())
    RVL_THROW("attempt to add uv_mapping to the default texture");
  if (!ParentAllowsUVMapping())
    RVL_THROW("property overwrite a layer in a layered texture");
  FOwner.SetUVMapping(&rhs);
}

Insert_Result PNonPatternedTexture::PInterface::CanInsertUVMapping(PUVMapping &) {
  if (IsDefaultTexture() || !ParentAllowsUVMapping())
    return irForbidden;
  if (FOwner.UVMapping() != nullptr)
    return irOccupied;
  return irOk;
}

void PNonPatternedTexture::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.PropertyVerbs.emplace_back(UVMappingVerb, idUVMapping);
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(PlainVerb, idPlainTextureBody);
  Custom.emplace_back(LayeredVerb, idLayeredTextureBody);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  PTexture::PInterface::LoadVerbs(Verbs);
}

bool PNonPatternedTexture::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == TransformVerb)
    return true;
  if (Verb == PlainVerb)
    return FOwner.TextureBody() == nullptr;
  if (Verb == LayeredVerb)
    return FOwner.TextureBody() == nullptr && !IsDefaultTexture();
  // Stricter than CanInsertUVMapping, which accepts a texture without a parent: the verb is
  // offered only when there is a parent and it agrees.
  if (Verb == UVMappingVerb)
    return !IsDefaultTexture() && FOwner.Parent() != nullptr && ParentAllowsUVMapping() &&
           FOwner.UVMapping() == nullptr;
  return PTexture::PInterface::GetVerbStatus(Verb);
}

void PNonPatternedTexture::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                        bool CheckTexture) {
  PTexture::PInterface::LoadScriptReport(Report, CheckTexture);
  // A declaration with nothing after it stops the renderer, so it is an error, not a warning.
  if (FOwner.TextureBody() == nullptr && FOwner.IsParentCollection()) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = "no texture body given";
    Entry.IsError = true;
    Report.Add(Entry);
  }
}

// The body does the parsing and receives this texture as the parent, so one must be set before the
// call.
POpticalAttribute *
PNonPatternedTexture::PInterface::InvokeParserOnTextureBody(PAbstractParser &Parser) {
  RVL_CHECK_TEXT(FOwner.TextureBody() != nullptr, "Owner().TextureBody() != NULL");
  return FOwner.TextureBody()->Interface().InvokeParser(&FOwner, Parser);
}

bool PNonPatternedTexture::PInterface::GetColor(PModelColor &Color) {
  if (FOwner.TextureBody() == nullptr)
    return false;
  return FOwner.TextureBody()->Interface().GetColor(Color);
}

bool PNonPatternedTexture::PInterface::IsDefaultTexture() const {
  return IsDefaultTextureOfItsScene(FOwner);
}

bool PNonPatternedTexture::PInterface::ParentAllowsUVMapping() const {
  POptical *MyParent = FOwner.Parent();
  return MyParent == nullptr || MyParent->OkToChildHaveUvMapping(&FOwner);
}

int PNonPatternedTexture::PInterface::TransformsOffset() const {
  return FOwner.TextureBody() != nullptr ? 1 : 0;
}

PNonPatternedTexture::PNonPatternedTexture(const POpticalInterfaceInfo &AInfo)
    : FTextureBody(nullptr), FUVMapping(nullptr), FInterface(*this, AInfo) {}

// Both pointers have to start as null, because the setters read them to find out what to
// unregister.
PNonPatternedTexture::PNonPatternedTexture(const PNonPatternedTexture &rhs)
    : PTexture(rhs), FTextureBody(nullptr), FUVMapping(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FTextureBody != nullptr)
    SetTextureBody(static_cast<PNonPatternedTextureBody *>(rhs.FTextureBody->Clone()));
  if (rhs.FUVMapping != nullptr)
    SetUVMapping(rhs.FUVMapping->Clone());
  for (int i = 0; i < rhs.FTransforms.Count(); ++i)
    AddPatternTransform(rhs.FTransforms[i]->Clone());
}

PNonPatternedTexture::~PNonPatternedTexture() noexcept(false) {
  // SetTextureBody only lets the body go, so the pointer is kept to delete it afterwards. Deleting
  // first would have the setter unregister a destroyed object.
  PNonPatternedTextureBody *OldBody = FTextureBody;
  SetTextureBody(nullptr);
  delete OldBody;
  if (FUVMapping != nullptr) {
    // Straight through the registry: the setter's refusals guard edits, not the teardown.
    PUVMapping *OldUVMapping = FUVMapping;
    UnregisterProperty(FUVMapping);
    FUVMapping = nullptr;
    delete OldUVMapping;
  }
  for (int i = 0; i < FTransforms.Count(); ++i)
    UnregisterCustomAttribute(FTransforms[i]);
  FTransforms.Clear();
}

std::uint32_t PNonPatternedTexture::Identifier() const { return idNonPatternedTexture; }

// No flag announces the mapping or the body. Load recognises them by chunk id and looks for them
// in this order, so the order must not change.
void PNonPatternedTexture::Save(PFiler &filer) const {
  PTexture::Save(filer);
  if (FUVMapping != nullptr)
    filer << *FUVMapping;
  if (FTextureBody != nullptr)
    filer << *FTextureBody;
  filer << FTransforms.Count();
  for (int i = 0; i < FTransforms.Count(); ++i)
    filer << *FTransforms[i];
}

void PNonPatternedTexture::Load(PFiler &filer) {
  PTexture::Load(filer);
  if (filer.LookAheadNextChunkId() == idUVMapping) {
    std::unique_ptr<PUVMapping> Made = CreateOpticalPropertyChild<PUVMapping>(idUVMapping);
    // The setter can still refuse, and then Made frees the mapping. Once attached, it belongs to
    // the texture and has to be released before a read that may fail.
    SetUVMapping(Made.get());
    filer >> *Made.release();
  }
  const std::uint32_t BodyId = filer.LookAheadNextChunkId();
  if (IsNonPatternedTextureBodyId(BodyId)) {
    std::unique_ptr<PNonPatternedTextureBody> Made =
        CreateOpticalChild<PNonPatternedTextureBody>(BodyId);
    SetTextureBody(Made.get());
    filer >> *Made.release();
  }
  int c = 0;
  filer >> c;
  while (filer.LookAheadNextChunkId() == idPatternTransform) {
    std::unique_ptr<PPatternTransform> Made =
        CreateOpticalChild<PPatternTransform>(idPatternTransform);
    AddPatternTransform(Made.get());
    filer >> *Made.release();
  }
  // The transforms were appended, so a texture that already held some before loading fails here
  // even when the file is intact.
  RVL_CHECK_TEXT(FTransforms.Count() == c, "FTransforms.Count() == c");
}

void PNonPatternedTexture::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FTextureBody)
    SetTextureBody(nullptr);
  else if (FTransforms.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FTransforms.Remove(rhs);
  } else
    PTexture::DoRemoveCustomAttribute(rhs);
}

void PNonPatternedTexture::DoRemoveProperty(POpticalProperty *rhs) {
  if (rhs != nullptr && rhs == FUVMapping)
    SetUVMapping(nullptr);
  else
    PTexture::DoRemoveProperty(rhs);
}

PNonPatternedTexture *PNonPatternedTexture::Clone() const {
  return new PNonPatternedTexture(*this);
}

// POV-Ray takes interior_texture only inside an object and not as something to declare, so the
// check rejects that pairing.
void PNonPatternedTexture::ExportPovHeader(PPovStream &S) const {
  if (S.InteriorTexture) {
    RVL_CHECK_TEXT(S.Declaring == false, "S.Declaring == false");
    S.Indent() << kwInteriorTexture << " {\n";
  } else
    S.Indent() << kwTexture << " {\n";
}

void PNonPatternedTexture::DoExportPov(PPovStream &S) const {
  if (FTextureBody == nullptr)
    return;
  ExportPovHeader(S);
  ++S.IndentLevel;
  if (!FTextureBody->IsLayered()) {
    ExportPovTextureBody(S);
  } else {
    // Both flags belong to the outer block, whose header is already written. What is declared
    // inside is an ordinary texture, and the overload that takes Inherited checks that both are
    // false, so they are cleared for the body and put back afterwards.
    const bool WasDeclaring = S.Declaring;
    const bool WasInteriorTexture = S.InteriorTexture;
    S.Declaring = false;
    S.InteriorTexture = false;
    // The declaration gives the whole stack of layers one name, so that the uv_mapping and
    // transforms written beside it apply to the stack and not to a single layer. When there is a
    // scene, its identifiers list turns the name into one that is not taken.
    std::string Identifier = S.GeneralTemporaryIdentifier();
    if (const PScene *MyScene = Scene())
      Identifier = MyScene->IdentifiersList().MakeUniqueValidIdentifier(Identifier, false);
    S.Indent() << "#" << kwDeclare << " " << Identifier << " =\n";
    ++S.IndentLevel;
    // Starts empty because this texture's own transforms are written after the identifier below;
    // passing them on here as well would apply them twice.
    std::vector<PPatternTransform *> Inherited;
    FTextureBody->DoExportPov(S, Inherited);
    --S.IndentLevel;
    S.Declaring = WasDeclaring;
    S.InteriorTexture = WasInteriorTexture;
    S.Indent() << ";// the semicolon is necessary or POV-Ray will not figure out that the "
                  "declarations has ended\n";
    if (FUVMapping != nullptr)
      FUVMapping->ExportPov(S);
    S.Indent() << Identifier << "\n";
    FTransforms.ExportPov(S);
  }
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PNonPatternedTexture::SetUVMapping(PUVMapping *rhs) {
  // The two refusals come before the comparison, so they also stop a call with null or with the
  // mapping already held.
  if (IsDefaultTextureOfItsScene(*this))
    RVL_THROW("error - can't assign uv_mapping to the scene default texture");
  if (Parent() != nullptr && !Parent()->OkToChildHaveUvMapping(this))
    RVL_THROW("error - can't assign uv_mapping to a texture layer");
  if (rhs == FUVMapping)
    return;
  // The new mapping is registered before the old one is let go, so if registering throws, the old
  // one is still registered and still in the field.
  if (rhs != nullptr)
    RegisterProperty(rhs);
  if (FUVMapping != nullptr)
    UnregisterProperty(FUVMapping);
  FUVMapping = rhs;
}

void PNonPatternedTexture::AddPatternTransform(PPatternTransform *rhs) {
  RegisterCustomAttribute(rhs);
  FTransforms.Add(rhs);
}

void PNonPatternedTexture::ExportPovTextureBody(PPovStream &S) const {
  if (FUVMapping != nullptr)
    FUVMapping->ExportPov(S);
  if (FTextureBody != nullptr)
    FTextureBody->ExportPov(S);
  FTransforms.ExportPov(S);
}

// Exchanges the body without deleting the old one, so a caller that wants to delete or reuse it
// must keep its pointer. The early return stops a held body from being registered again and then
// unregistered.
void PNonPatternedTexture::SetTextureBody(PNonPatternedTextureBody *rhs) {
  if (rhs == FTextureBody)
    return;
  if (rhs != nullptr)
    RegisterCustomAttribute(rhs);
  if (FTextureBody != nullptr)
    UnregisterCustomAttribute(FTextureBody);
  FTextureBody = rhs;
}

void PNonPatternedTexture::RemovePatternTransform(PPatternTransform *rhs) {
  if (rhs == nullptr || FTransforms.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FTransforms.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

// The index counts the transforms alone, without the body. It is checked first, so a bad index is
// caught before rhs is registered.
void PNonPatternedTexture::InsertPatternTransform(int Index, PPatternTransform *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FTransforms.Count(),
                 "index >= 0 && index <= FTransforms.Count()");
  RegisterCustomAttribute(rhs);
  FTransforms.Insert(Index, rhs);
}

// Writes the texture as a layer. A layered body opens no block of its own here but passes the work
// to its layers, so nested stacks come out as a flat row of texture blocks.
void PNonPatternedTexture::DoExportPov(PPovStream &S,
                                       std::vector<PPatternTransform *> &Inherited) const {
  RVL_CHECK_TEXT(S.Declaring == false, "S.Declaring == false");
  RVL_CHECK_TEXT(S.InteriorTexture == false, "S.InteriorTexture == false");
  // A uv_mapping belongs to the texture as a whole and is written beside the identifier by the
  // other overload, so a layer must not carry one.
  RVL_CHECK_TEXT(FUVMapping == nullptr, "FUVMapping == NULL");
  if (FTextureBody == nullptr)
    return;
  if (FTextureBody->IsLayered()) {
    const std::size_t Before = Inherited.size();
    for (int i = 0; i < FTransforms.Count(); ++i)
      Inherited.push_back(FTransforms[i]);
    FTextureBody->DoExportPov(S, Inherited);
    // Cuts the list back so that these transforms do not reach the layers that come after this
    // one. With one inherited and two added here, it grows to three and returns to one.
    Inherited.resize(Before);
    return;
  }
  S.Indent() << kwTexture << " {\n";
  ++S.IndentLevel;
  ExportPovTextureBody(S);
  // POV-Ray applies transforms in the order written, so the layer's own come first and the
  // inherited ones then move the result.
  for (const PPatternTransform *Transform : Inherited)
    Transform->ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

} // namespace RVL
