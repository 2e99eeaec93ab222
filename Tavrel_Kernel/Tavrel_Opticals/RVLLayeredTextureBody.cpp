/*
 * Keeps an ordered list of texture layers and mirrors it in the custom attribute registration, so
 * code that adds or removes a layer has to update both. Loading, copying and adding run through
 * AddNonPatternedTexture, while an insertion at a chosen place runs through
 * InsertNonPatternedTexture; both refuse a texture that already has a UV mapping. Export has two
 * routes: ExportPov writes whole texture blocks, and DoExportPov writes the layer form and passes
 * on the inherited transforms.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLLayeredTextureBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

const char *const LayerVerb = "non patterned texture";

} // namespace

PLayeredTextureBody::PInterface::PInterface(PLayeredTextureBody &AOwner,
                                            const POpticalInterfaceInfo &AInfo)
    : PNonPatternedTextureBody::PInterface(AInfo), FOwner(AOwner) {}

PLayeredTextureBody::PInterface::PInterface(PLayeredTextureBody &AOwner, const PInterface &rhs)
    : PNonPatternedTextureBody::PInterface(rhs), FOwner(AOwner) {}

PLayeredTextureBody::PInterface::~PInterface() {}

PLayeredTextureBody *PLayeredTextureBody::PInterface::Owner() const { return &FOwner; }

POptical *PLayeredTextureBody::PInterface::Children(int Index) const {
  if (Index >= 0 && Index < FOwner.NonPatternedTextureCount())
    return FOwner.NonPatternedTexture(Index);
  return PNonPatternedTextureBody::PInterface::Children(Index);
}

int PLayeredTextureBody::PInterface::ChildCount() const {
  return FOwner.NonPatternedTextureCount();
}

void PLayeredTextureBody::PInterface::InsertNonPatternedTexture(int Index,
                                                                PNonPatternedTexture &rhs) {
  FOwner.InsertNonPatternedTexture(Index, &rhs);
}

InsertResult
PLayeredTextureBody::PInterface::CanInsertNonPatternedTexture(int Index,
                                                              PNonPatternedTexture &rhs) {
  // A texture refused by the general attribute rules is reported as irNotAllowed before its UV
  // mapping is looked at.
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  if (rhs.UVMapping() != nullptr)
    return InsertResult(irForbidden, -1);
  // The wanted position is clamped, not refused: with 3 layers, Index 7 gives 3 and Index -2 gives
  // 0. The insertion itself checks the range instead of clamping, so callers should pass on the
  // position returned here.
  return InsertResult(irOk, std::max(0, std::min(Index, FOwner.NonPatternedTextureCount())));
}

void PLayeredTextureBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back(LayerVerb, idNonPatternedTexture);
  PNonPatternedTextureBody::PInterface::LoadVerbs(Verbs);
}

bool PLayeredTextureBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  // A body takes any number of layers, so this verb stays available whatever is already held.
  if (Verb == LayerVerb)
    return true;
  return PNonPatternedTextureBody::PInterface::GetVerbStatus(Verb);
}

POpticalAttribute *PLayeredTextureBody::PInterface::InvokeParser(PNonPatternedTexture *Parent,
                                                                 PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  // The body must already be attached to Parent when parsing starts, as the parser receives both
  // and fills the body in place.
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseLayeredTextureBody(Parent, &FOwner);
}

bool PLayeredTextureBody::PInterface::GetColor(PModelColor &Color) {
  // Layers are asked in list order and the search stops at the first that answers, so later layers
  // do not influence the colour.
  for (int i = 0; i < FOwner.NonPatternedTextureCount(); ++i)
    if (FOwner.NonPatternedTexture(i)->Interface().GetColor(Color))
      return true;
  return false;
}

void PLayeredTextureBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                       bool CheckTexture) {
  PNonPatternedTextureBody::PInterface::LoadScriptReport(Report, CheckTexture);
  for (int i = 0; i < FOwner.NonPatternedTextureCount(); ++i)
    FOwner.NonPatternedTexture(i)->Interface().LoadScriptReport(Report, CheckTexture);
  if (FOwner.NonPatternedTextureCount() == 0) {
    PScriptSanityCheckReportEntry Entry;
    // The entry names both the enclosing attribute and this body, so a reader of the report can
    // find the empty body.
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.Message = "no texture layer given";
    Entry.IsError = true;
    Report.Add(Entry);
  }
}

PLayeredTextureBody::PLayeredTextureBody(const POpticalInterfaceInfo &AInfo)
    : FInterface(*this, AInfo) {}

PLayeredTextureBody::PLayeredTextureBody(const PLayeredTextureBody &rhs)
    : PNonPatternedTextureBody(rhs), FInterface(*this, rhs.FInterface) {
  // The clones are registered with this body by AddNonPatternedTexture; the layers of rhs stay
  // registered with rhs.
  for (int i = 0; i < rhs.FNonPatternedTextureLayers.Count(); ++i)
    AddNonPatternedTexture(rhs.FNonPatternedTextureLayers[i]->Clone());
}

PLayeredTextureBody::~PLayeredTextureBody() noexcept(false) {
  // Unregistering has to come before Clear, because afterwards the list no longer knows which
  // layers to unregister.
  for (int i = 0; i < FNonPatternedTextureLayers.Count(); ++i)
    UnregisterCustomAttribute(FNonPatternedTextureLayers[i]);
  FNonPatternedTextureLayers.Clear();
}

std::uint32_t PLayeredTextureBody::Identifier() const { return idLayeredTextureBody; }

void PLayeredTextureBody::Save(PFiler &filer) const {
  PNonPatternedTextureBody::Save(filer);
  filer << FNonPatternedTextureLayers.Count();
  for (int i = 0; i < FNonPatternedTextureLayers.Count(); ++i)
    filer << *FNonPatternedTextureLayers[i];
}

void PLayeredTextureBody::Load(PFiler &filer) {
  PNonPatternedTextureBody::Load(filer);
  int c = 0;
  filer >> c;
  // The chunk ids, not the stored count, end this loop. The count is compared afterwards: a stored
  // 3 followed by two layer chunks fails the check with 2 == 3.
  while (filer.LookAheadNextChunkId() == idNonPatternedTexture) {
    std::unique_ptr<PNonPatternedTexture> Made =
        CreateOpticalChild<PNonPatternedTexture>(idNonPatternedTexture);
    // If attaching throws, Made still frees the layer. Once attached, it belongs to the body, so
    // Made gives it up before the read begins.
    AddNonPatternedTexture(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FNonPatternedTextureLayers.Count() == c,
                 "FNonPatternedTextureLayers.Count() == c");
}

void PLayeredTextureBody::ExportPov(PPovStream &S) const {
  const bool WasDeclaring = S.Declaring;
  // With Declaring off the layers are written in full; the caller's value is put back afterwards
  // because the stream is shared.
  S.Declaring = false;
  FNonPatternedTextureLayers.ExportPov(S);
  S.Declaring = WasDeclaring;
}

void PLayeredTextureBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Anything that is not a layer is left to the base class, which may hold attributes of its own.
  if (FNonPatternedTextureLayers.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FNonPatternedTextureLayers.Remove(rhs);
  } else
    PNonPatternedTextureBody::DoRemoveCustomAttribute(rhs);
}

// Complements the refusals on insertion: those stop a texture that already has a mapping, this
// answers for a child that would gain one.
bool PLayeredTextureBody::OkToChildHaveUvMapping(POptical *AChild) {
  RVL_CHECK_TEXT(AChild != nullptr, "AChild != NULL");
  return false;
}

PLayeredTextureBody *PLayeredTextureBody::Clone() const { return new PLayeredTextureBody(*this); }

bool PLayeredTextureBody::IsLayered() const { return true; }

void PLayeredTextureBody::DoExportPov(PPovStream &S,
                                      std::vector<PPatternTransform *> &Inherited) const {
  // Unlike ExportPov, this does not switch the flags itself; the caller must have cleared both
  // before asking for the layer form.
  RVL_CHECK_TEXT(S.Declaring == false, "S.Declaring == false");
  RVL_CHECK_TEXT(S.InteriorTexture == false, "S.InteriorTexture == false");
  for (int i = 0; i < FNonPatternedTextureLayers.Count(); ++i)
    FNonPatternedTextureLayers[i]->DoExportPov(S, Inherited);
}

void PLayeredTextureBody::RemoveNonPatternedTexture(PNonPatternedTexture *rhs) {
  // A texture that is not a layer throws here, whereas DoRemoveCustomAttribute passes it to the
  // base class.
  if (rhs == nullptr || FNonPatternedTextureLayers.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FNonPatternedTextureLayers.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

void PLayeredTextureBody::InsertNonPatternedTexture(int Index, PNonPatternedTexture *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FNonPatternedTextureLayers.Count(),
                 "index >= 0 && index <= FNonPatternedTextureLayers.Count()");
  // A layer is written in a form that cannot carry a UV mapping, so one would make every later
  // export of the texture fail.
  if (rhs != nullptr && rhs->UVMapping() != nullptr)
    RVL_THROW("registration failed - uv_mapped subject");
  // Registering first means that a registration that throws leaves the list unchanged.
  RegisterCustomAttribute(rhs);
  FNonPatternedTextureLayers.Insert(Index, rhs);
}

void PLayeredTextureBody::AddNonPatternedTexture(PNonPatternedTexture *rhs) {
  // Must stay ahead of the UV test, which dereferences rhs.
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->UVMapping() != nullptr)
    RVL_THROW("registration failed - uv_mapped subject");
  RegisterCustomAttribute(rhs);
  FNonPatternedTextureLayers.Add(rhs);
}

} // namespace RVL
