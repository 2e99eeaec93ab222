/*
 * Combines up to one texture, one interior texture and one interior with a list of transforms, and
 * presents them as a single numbered sequence of children. Parts that are present come first, in
 * that order, and the transforms follow, so a child index shifts whenever a part is set or
 * removed; TransformsOffset converts between the two numberings. The three single parts change
 * through their setters, which release the old part without deleting it. Save leaves absent parts
 * out, and Load recognises those present by looking ahead at chunk ids, so both must keep the same
 * order.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLInterior.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLInteriorTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

// LoadVerbs offers these texts and GetVerbStatus compares them whole, including case and hyphens,
// so both must use the same constants.
const char *const MaterialNonPatternedVerb = "non-patterned texture";
const char *const MaterialPatternedVerb = "patterned texture";
const char *const MaterialMaterialMapVerb = "material_map texture";
const char *const InteriorTextureVerb = "interior texture";
const char *const InteriorVerb = "Interior";
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;

using OpticalsShared::IsTextureChunkId;

} // namespace

PMaterial::PInterface::PInterface(PMaterial &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

PMaterial::PInterface::PInterface(PMaterial &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PMaterial::PInterface::~PInterface() {}

PItem *PMaterial::PInterface::Owner() const { return &FOwner; }

void PMaterial::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertMaterial(Index, FOwner);
}

InsertResult PMaterial::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertMaterial(Index, FOwner);
}

bool PMaterial::PInterface::CanPreview() const { return true; }

void PMaterial::PInterface::ExportForPreview(PPovStream &S) {
  // The preview refers to the material by name, so its declaration has to stand earlier in the
  // same script.
  S.Indent() << "material { " << FOwner.Name() << " }\n";
}

PThumbnail *PMaterial::PInterface::Thumbnail() { return &FOwner.Thumbnail(); }

// An existing thumbnail buffer is the sole mark of an evaluated material; Unevaluate clears that
// buffer to reset the state.
bool PMaterial::PInterface::Evaluated() const { return FOwner.Thumbnail().Buffer() != nullptr; }

void PMaterial::PInterface::Unevaluate() {
  FOwner.Thumbnail().SetBuffer(nullptr, 0);
  // The change is passed on after the own buffer is dropped, so parents and observers find this
  // material already unevaluated.
  UnevaluateParentAndObservers();
}

bool PMaterial::PInterface::GetColor(PModelColor &Color) {
  // Only the texture can supply a colour; the interior texture and the interior are not asked.
  if (FOwner.Texture() == nullptr)
    return false;
  return FOwner.Texture()->Interface().GetColor(Color);
}

POptical *PMaterial::PInterface::Children(int Index) const {
  // Position counts down over the parts present, and absent ones use up no index. With a texture,
  // an interior and two transforms, Index 1 returns the interior; Index 3 passes two parts, leaves
  // Position 1 and returns the second transform.
  int Position = Index;
  // The casts give the three different pointer types one common type, which the braced list needs.
  for (POptical *Part : {static_cast<POptical *>(FOwner.Texture()),
                         static_cast<POptical *>(FOwner.InteriorTexture()),
                         static_cast<POptical *>(FOwner.Interior())}) {
    if (Part == nullptr)
      continue;
    if (Position == 0)
      return Part;
    --Position;
  }
  if (Position >= 0 && Position < FOwner.PatternTransformCount())
    return FOwner.PatternTransform(Position);
  // Indices past the own children are renumbered from zero for the base class: with four children
  // here, Index 4 reaches it as 0.
  return POpticalAttribute::PInterface::Children(Index - ChildCount());
}

int PMaterial::PInterface::ChildCount() const {
  return TransformsOffset() + FOwner.PatternTransformCount();
}

InsertResult PMaterial::PInterface::CanInsertAnyTexture(PTexture &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // The texture already held does not count as an obstacle, so asking about it again gives irOk.
  if (FOwner.Texture() != nullptr && FOwner.Texture() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PMaterial::PInterface::InsertAnyTexture(PTexture &rhs) {
  // Inserting the held texture again does nothing. A different one throws, because this call
  // returns nothing and could not hand the displaced texture back to the caller.
  if (FOwner.Texture() == &rhs)
    return;
  if (FOwner.Texture() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetTexture(&rhs);
}

InsertResult PMaterial::PInterface::CanInsertNonPatternedTexture(int, PNonPatternedTexture &rhs) {
  return CanInsertAnyTexture(rhs);
}

InsertResult PMaterial::PInterface::CanInsertCustomPatternedTexture(int,
                                                                    PCustomPatternedTexture &rhs) {
  return CanInsertAnyTexture(rhs);
}

void PMaterial::PInterface::InsertNonPatternedTexture(int, PNonPatternedTexture &rhs) {
  InsertAnyTexture(rhs);
}

void PMaterial::PInterface::InsertCustomPatternedTexture(int, PCustomPatternedTexture &rhs) {
  InsertAnyTexture(rhs);
}

InsertResult PMaterial::PInterface::CanInsertInteriorTexture(int, PInteriorTexture &rhs) {
  if (!CanInsertModifier(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.InteriorTexture() != nullptr && FOwner.InteriorTexture() != &rhs)
    return InsertResult(irOccupied, -1);
  // The requested index is ignored; the answer is the child index the part will have, which is 1
  // behind a texture and 0 without one.
  return InsertResult(irOk, FOwner.Texture() != nullptr ? 1 : 0);
}

void PMaterial::PInterface::InsertInteriorTexture(int, PInteriorTexture &rhs) {
  if (FOwner.InteriorTexture() == &rhs)
    return;
  if (FOwner.InteriorTexture() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetInteriorTexture(&rhs);
}

InsertResult PMaterial::PInterface::CanInsertInterior(int, PInterior &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (FOwner.Interior() != nullptr && FOwner.Interior() != &rhs)
    return InsertResult(irOccupied, -1);
  // The interior comes after whichever of the two textures are present: 2 with both, 1 with either
  // and 0 with none.
  return InsertResult(irOk, (FOwner.Texture() != nullptr ? 1 : 0) +
                                (FOwner.InteriorTexture() != nullptr ? 1 : 0));
}

void PMaterial::PInterface::InsertInterior(int, PInterior &rhs) {
  if (FOwner.Interior() == &rhs)
    return;
  if (FOwner.Interior() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetInterior(&rhs);
}

InsertResult PMaterial::PInterface::CanInsertPatternTransform(int Index, PPatternTransform &) {
  // Transforms cannot be placed among the parts, so the index is clamped to their own range. With
  // two parts and three transforms, Index 0 becomes 2 and Index 9 becomes 5.
  const int First = TransformsOffset();
  return InsertResult(irOk,
                      std::max(First, std::min(Index, First + FOwner.PatternTransformCount())));
}

void PMaterial::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  // Turns the child index into a position in the transform list: with two parts, child index 3
  // becomes 1. An index below the offset turns negative and fails the range check of the owner's
  // method.
  FOwner.InsertPatternTransform(Index - TransformsOffset(), &rhs);
}

void PMaterial::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(MaterialNonPatternedVerb, idNonPatternedTexture);
  Custom.emplace_back(MaterialPatternedVerb, idPatternedTexture);
  Custom.emplace_back(MaterialMaterialMapVerb, idMaterialMapTexture);
  // Separator entries carry NoVerb in place of a class id; they divide the list into textures,
  // interior texture, interior and transforms.
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(InteriorTextureVerb, idInteriorTexture);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(InteriorVerb, idInterior);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

bool PMaterial::PInterface::GetVerbStatus(const std::string &Verb) const {
  // Transforms have no upper number, so their verb stays on, while the verbs for single parts are
  // on only as long as the place is empty. The three texture verbs share one place and switch
  // together.
  if (Verb == TransformVerb)
    return true;
  if (Verb == InteriorTextureVerb)
    return FOwner.InteriorTexture() == nullptr;
  if (Verb == MaterialPatternedVerb || Verb == MaterialNonPatternedVerb ||
      Verb == MaterialMaterialMapVerb)
    return FOwner.Texture() == nullptr;
  if (Verb == InteriorVerb)
    return FOwner.Interior() == nullptr;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

void PMaterial::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  auto AddEntry = [&](const char *Message, bool IsError) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = Message;
    Entry.IsError = IsError;
    Report.Add(Entry);
  };
  if (FOwner.Texture() != nullptr)
    FOwner.Texture()->Interface().LoadScriptReport(Report, true);
  else
    AddEntry("no texture given", false);
  if (FOwner.InteriorTexture() != nullptr) {
    FOwner.InteriorTexture()->Interface().LoadScriptReport(Report, true);
    // This comes on top of the remark above, so a material with an interior texture but no texture
    // yields two entries, the second an error.
    if (FOwner.Texture() == nullptr)
      AddEntry("material with interior texture must have also a texture", true);
  }
  if (FOwner.Interior() != nullptr)
    FOwner.Interior()->Interface().LoadScriptReport(Report, true);
}

int PMaterial::PInterface::TransformsOffset() const {
  // Gives 0 to 3, recomputed on each call because setting a part moves the transforms: adding an
  // interior to a material with just a texture moves the first transform from child 1 to child 2.
  return (FOwner.Texture() != nullptr ? 1 : 0) + (FOwner.InteriorTexture() != nullptr ? 1 : 0) +
         (FOwner.Interior() != nullptr ? 1 : 0);
}

PMaterial::PMaterial(const POpticalInterfaceInfo &AInfo)
    : FTexture(nullptr), FInteriorTexture(nullptr), FInterior(nullptr), FInterface(*this, AInfo) {}

// The part pointers start as null, not as copies of those in rhs, because the setters replace
// whatever the field holds and must not find a part that belongs to rhs.
PMaterial::PMaterial(const PMaterial &rhs)
    : POpticalAttribute(rhs), FTexture(nullptr), FInteriorTexture(nullptr), FInterior(nullptr),
      FThumbnail(rhs.FThumbnail), FInterface(*this, rhs.FInterface) {
  // Each clone is owned here once attached; until then a failure frees it.
  if (rhs.FTexture != nullptr) {
    std::unique_ptr<PTexture> Copy(static_cast<PTexture *>(rhs.FTexture->Clone()));
    SetTexture(Copy.get());
    Copy.release();
  }
  if (rhs.FInteriorTexture != nullptr) {
    std::unique_ptr<PInteriorTexture> Copy(rhs.FInteriorTexture->Clone());
    SetInteriorTexture(Copy.get());
    Copy.release();
  }
  if (rhs.FInterior != nullptr) {
    std::unique_ptr<PInterior> Copy(rhs.FInterior->Clone());
    SetInterior(Copy.get());
    Copy.release();
  }
  for (int i = 0; i < rhs.FTransforms.Count(); ++i) {
    std::unique_ptr<PPatternTransform> Copy(
        static_cast<PPatternTransform *>(rhs.FTransforms[i]->Clone()));
    AddPatternTransform(Copy.get());
    Copy.release();
  }
}

PMaterial::~PMaterial() noexcept(false) {
  // The pointer is kept aside because SetTexture(nullptr) empties the field without deleting.
  // Detaching first means the texture is no longer attached to this material when it is deleted;
  // the other two parts follow the same pattern.
  PTexture *OldTexture = FTexture;
  SetTexture(nullptr);
  delete OldTexture;
  PInteriorTexture *OldInteriorTexture = FInteriorTexture;
  SetInteriorTexture(nullptr);
  delete OldInteriorTexture;
  PInterior *OldInterior = FInterior;
  SetInterior(nullptr);
  delete OldInterior;
  for (int i = 0; i < FTransforms.Count(); ++i)
    UnregisterCustomAttribute(FTransforms[i]);
  FTransforms.Clear();
}

std::uint32_t PMaterial::Identifier() const { return idMaterial; }

void PMaterial::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << FThumbnail;
  // An absent part writes nothing, not even a marker. The transform count below is written even
  // when it is zero, since Load reads it unconditionally.
  if (FTexture != nullptr)
    filer << *FTexture;
  if (FInteriorTexture != nullptr)
    filer << *FInteriorTexture;
  if (FInterior != nullptr)
    filer << *FInterior;
  filer << FTransforms.Count();
  for (int i = 0; i < FTransforms.Count(); ++i)
    filer << *FTransforms[i];
}

void PMaterial::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  filer >> FThumbnail;
  // Each part is attached before it is read, so that a failed read leaves it owned here.
  const std::uint32_t TextureId = filer.LookAheadNextChunkId();
  if (FTexture == nullptr && IsTextureChunkId(TextureId)) {
    // The chunk id found in the file selects the concrete texture class to create, while the two
    // other parts have one fixed id each.
    std::unique_ptr<PTexture> Made = CreateOpticalChild<PTexture>(TextureId);
    SetTexture(Made.get());
    filer >> *Made.release();
  }
  // The look-ahead is repeated here since reading a texture has moved the file on to the next
  // chunk.
  if (FInteriorTexture == nullptr && filer.LookAheadNextChunkId() == idInteriorTexture) {
    std::unique_ptr<PInteriorTexture> Made =
        CreateOpticalChild<PInteriorTexture>(idInteriorTexture);
    SetInteriorTexture(Made.get());
    filer >> *Made.release();
  }
  if (FInterior == nullptr && filer.LookAheadNextChunkId() == idInterior) {
    std::unique_ptr<PInterior> Made = CreateOpticalChild<PInterior>(idInterior);
    SetInterior(Made.get());
    filer >> *Made.release();
  }
  int c = 0;
  filer >> c;
  // Reads as long as transform chunks follow; the stored count does not steer the loop but must
  // match the number found at the end.
  while (filer.LookAheadNextChunkId() == idPatternTransform) {
    std::unique_ptr<PPatternTransform> Made =
        CreateOpticalChild<PPatternTransform>(idPatternTransform);
    AddPatternTransform(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FTransforms.Count() == c, "FTransforms.Count() == c");
}

PMaterial::PInterface &PMaterial::Interface() { return FInterface; }

void PMaterial::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Null is ruled out before each comparison, as it would otherwise equal an empty part field; a
  // null rhs therefore goes to the base class.
  if (rhs != nullptr && rhs == FTexture) {
    SetTexture(nullptr);
  } else if (rhs != nullptr && rhs == FInteriorTexture) {
    SetInteriorTexture(nullptr);
  } else if (rhs != nullptr && rhs == FInterior) {
    SetInterior(nullptr);
  } else if (rhs != nullptr && FTransforms.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FTransforms.Remove(rhs);
  } else {
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
  }
}

PMaterial *PMaterial::Clone() const { return new PMaterial(*this); }

void PMaterial::DoExportPov(PPovStream &S) const {
  S.Indent().FieldWidth(7) << kwMaterial << "{\n";
  ++S.IndentLevel;
  // The parts are written in full inside the material, never by name.
  const bool WasDeclaring = S.Declaring;
  S.Declaring = false;
  if (FTexture != nullptr)
    FTexture->ExportPov(S);
  if (FInteriorTexture != nullptr)
    FInteriorTexture->ExportPov(S);
  if (FInterior != nullptr)
    FInterior->ExportPov(S);
  // Restored before the transforms are written, so they see the caller's setting and not the one
  // forced on the parts.
  S.Declaring = WasDeclaring;
  // The transforms go last because POV-Ray applies the items of a material in the order written,
  // so they act on the parts above them.
  FTransforms.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PMaterial::RemovePatternTransform(PPatternTransform *rhs) {
  if (rhs == nullptr || FTransforms.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FTransforms.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

void PMaterial::InsertPatternTransform(int Index, PPatternTransform *rhs) {
  // Index counts transforms only, not children; the count itself is allowed and appends.
  RVL_CHECK_TEXT(Index >= 0 && Index <= FTransforms.Count(),
                 "index >= 0 && index <= FTransforms.Count()");
  RegisterCustomAttribute(rhs);
  FTransforms.Insert(Index, rhs);
}

void PMaterial::AddPatternTransform(PPatternTransform *rhs) {
  // As in InsertPatternTransform, registration precedes the list change, so a registration that
  // throws leaves the list as it was.
  RegisterCustomAttribute(rhs);
  FTransforms.Add(rhs);
}

// The texture held before stays alive and is not returned, so a caller who wants to delete it must
// fetch the pointer first, as the destructor does.
void PMaterial::SetTexture(PTexture *rhs) { ReplaceCustomAttribute(FTexture, rhs); }

void PMaterial::SetInteriorTexture(PInteriorTexture *rhs) {
  ReplaceCustomAttribute(FInteriorTexture, rhs);
}

void PMaterial::SetInterior(PInterior *rhs) { ReplaceCustomAttribute(FInterior, rhs); }

} // namespace RVL
