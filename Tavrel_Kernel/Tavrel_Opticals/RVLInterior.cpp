/*
 * Keeps the optical values of an object's inside together with an ordered list of media, and
 * carries them through editing, files and scene export. Outside requests reach the nested
 * interface, which answers from its owner and hands insertions on to it. A media that joins is
 * both registered as a custom attribute and put in FMediaLayers, and one that leaves is taken out
 * of both, so the two have to change together. Save and Load depend on the same order of values.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLInterior.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <memory>

namespace RVL {

namespace {

const char *const MediaVerb = "media";

// A NaN fails the comparison and becomes 0 like a negative number; there is no upper limit, so
// infinity passes unchanged.
float AtLeastZero(float rhs) { return rhs >= 0.0f ? rhs : 0.0f; }

} // namespace

PInterior::PInterface::PInterface(PInterior &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

PInterior::PInterface::PInterface(PInterior &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PInterior::PInterface::~PInterface() {}

PItem *PInterior::PInterface::Owner() const { return &FOwner; }

// The caller's flag reaches the base class alone; each media is asked with true whatever was
// passed in.
void PInterior::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  for (int i = 0; i < FOwner.MediaCount(); ++i)
    FOwner.Media(i)->Interface().LoadScriptReport(Report, true);
}

void PInterior::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back(MediaVerb, idMedia);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

bool PInterior::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == MediaVerb)
    return true;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

void PInterior::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertInterior(Index, FOwner);
}

InsertResult PInterior::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertInterior(Index, FOwner);
}

void PInterior::PInterface::InsertMedia(int Index, PMedia &rhs) { FOwner.InsertMedia(Index, &rhs); }

InsertResult PInterior::PInterface::CanInsertMedia(int Index, PMedia &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // InsertMedia accepts 0 up to the count, so the proposed place is brought into that range: with
  // two media, 7 gives 2 (append) and -1 gives 0.
  return InsertResult(irOk, std::max(0, std::min(Index, FOwner.MediaCount())));
}

POptical *PInterior::PInterface::Children(int Index) const {
  if (Index >= 0 && Index < FOwner.MediaCount())
    return FOwner.Media(Index);
  return POpticalAttribute::PInterface::Children(Index - ChildCount());
}

int PInterior::PInterface::ChildCount() const { return FOwner.MediaCount(); }

PInterior::PInterior(const POpticalInterfaceInfo &AInfo)
    : FIor(1.0f), FCaustics(0.0f), FFadePower(0.0f), FFadeDistance(0.0f), FDispersion(1.0f),
      FDispersionSamples(7.0f), FInterface(*this, AInfo), FadeColor(0.0f) {}

// The interface is built anew around *this, since a plain copy of it would keep its owner
// reference on rhs.
PInterior::PInterior(const PInterior &rhs)
    : POpticalAttribute(rhs), FIor(rhs.FIor), FCaustics(rhs.FCaustics), FFadePower(rhs.FFadePower),
      FFadeDistance(rhs.FFadeDistance), FDispersion(rhs.FDispersion),
      FDispersionSamples(rhs.FDispersionSamples), FInterface(*this, rhs.FInterface),
      FadeColor(rhs.FadeColor) {
  for (int i = 0; i < rhs.FMediaLayers.Count(); ++i) {
    // Copy keeps the clone until AddMedia has returned, so an exception in between does not leak
    // it.
    std::unique_ptr<PMedia> Copy(rhs.FMediaLayers[i]->Clone());
    AddMedia(Copy.get());
    Copy.release();
  }
}

PInterior::~PInterior() noexcept(false) {
  // Unregistering needs the pointers, so it has to come before the list is emptied.
  for (int i = 0; i < FMediaLayers.Count(); ++i)
    UnregisterCustomAttribute(FMediaLayers[i]);
  FMediaLayers.Clear();
}

std::uint32_t PInterior::Identifier() const { return idInterior; }

void PInterior::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << FIor << FCaustics << FFadePower << FFadeDistance << FDispersion << FDispersionSamples;
  filer << FadeColor;
  filer << FMediaLayers.Count();
  for (int i = 0; i < FMediaLayers.Count(); ++i)
    filer << *FMediaLayers[i];
}

// Media are appended to those already held and the final check compares the total, so this expects
// an interior without media. The loop is steered by chunk ids, not by c: with c at 3 and two media
// chunks it stops after two, and the check fails.
void PInterior::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  filer >> FIor >> FCaustics >> FFadePower >> FFadeDistance >> FDispersion >> FDispersionSamples;
  filer >> FadeColor;
  int c = 0;
  filer >> c;
  // Each media is attached before it is read, so that a failed read leaves it owned here.
  while (filer.LookAheadNextChunkId() == idMedia) {
    std::unique_ptr<PMedia> Made = CreateOpticalChild<PMedia>(idMedia);
    AddMedia(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FMediaLayers.Count() == c, "FMediaLayers.Count() == c");
}

PInterior::PInterface &PInterior::Interface() { return FInterface; }

// Unlike in RemoveMedia, an attribute that is not a held media is no error here; it is passed on
// to the base class.
void PInterior::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && FMediaLayers.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FMediaLayers.Remove(rhs);
  } else {
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
  }
}

PInterior *PInterior::Clone() const { return new PInterior(*this); }

void PInterior::DoExportPov(PPovStream &S) const {
  S.Indent().FieldWidth(7) << kwInterior << "{\n";
  ++S.IndentLevel;
  S.Indent().FieldWidth(20) << kwIor << FIor << "\n";
  S.Indent().FieldWidth(20) << kwCaustics << FCaustics << "\n";
  S.Indent().FieldWidth(20) << kwDispersion << FDispersion << "\n";
  // Writes the stored float, not the int that DispersionSamples() would return.
  S.Indent().FieldWidth(20) << kwDispersionSamples << FDispersionSamples << "\n";
  S.Indent().FieldWidth(20) << kwFadePower << FFadePower << "\n";
  S.Indent().FieldWidth(20) << kwFadeDistance << FFadeDistance << "\n";
  S.Indent().FieldWidth(20) << kwFadeColor;
  FadeColor.ExportPov(S, true);
  S << "\n";
  if (FMediaLayers.Count() > 0) {
    // The media are written in full inside the interior, never by name.
    const bool WasDeclaring = S.Declaring;
    S.Declaring = false;
    FMediaLayers.ExportPov(S);
    S.Declaring = WasDeclaring;
  }
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PInterior::RemoveMedia(PMedia *rhs) {
  if (rhs == nullptr || FMediaLayers.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FMediaLayers.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

// An Index equal to the count appends. The index is checked before the media is registered, so the
// two steps below start from a valid place.
void PInterior::InsertMedia(int Index, PMedia *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FMediaLayers.Count(),
                 "index >= 0 && index <= FMediaLayers.Count()");
  RegisterCustomAttribute(rhs);
  FMediaLayers.Insert(Index, rhs);
}

void PInterior::AddMedia(PMedia *rhs) {
  RegisterCustomAttribute(rhs);
  FMediaLayers.Add(rhs);
}

void PInterior::SetIor(float rhs) { FIor = AtLeastZero(rhs); }

void PInterior::SetCaustics(float rhs) { FCaustics = AtLeastZero(rhs); }

void PInterior::SetFadePower(float rhs) { FFadePower = AtLeastZero(rhs); }

void PInterior::SetFadeDistance(float rhs) { FFadeDistance = AtLeastZero(rhs); }

void PInterior::SetDispersion(float rhs) {
  // Written as a negated >= so that NaN, which fails every such comparison, takes this branch too.
  if (!(rhs >= 0.001f))
    rhs = 0.001f;
  else if (rhs > 1000.0f)
    rhs = 1000.0f;
  FDispersion = rhs;
}

int PInterior::DispersionSamples() const {
  // Only file data can hold such a value; converting it would be undefined.
  if (!(FDispersionSamples > -2147483648.0f && FDispersionSamples < 2147483648.0f))
    return FDispersionSamples > 0.0f ? 150 : 2;
  return static_cast<int>(FDispersionSamples);
}

void PInterior::SetDispersionSamples(int rhs) {
  // Clamping comes first, which leaves a number small enough for a float to hold exactly.
  FDispersionSamples = static_cast<float>(std::max(2, std::min(rhs, 150)));
}

} // namespace RVL
