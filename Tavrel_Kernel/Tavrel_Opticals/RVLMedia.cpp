/*
 * Holds, edits, stores and exports one POV-Ray media block. Edits reach the nested interface as
 * positions in one combined child list and become positions in the separate density and transform
 * lists. Parts are registered with the media on the way in and unregistered on the way out, and
 * cloning, loading and editing share the same set, add and insert methods for this. Save and Load
 * must keep the same order of fields, since children are recognised by chunk id and the jitter by
 * the bytes left at the end.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMedia.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLScattering.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace RVL {

namespace {

const char *const ScatteringVerb = "scattering";
using OpticalsShared::DensityVerb;
using OpticalsShared::Separator;
using OpticalsShared::TransformVerb;

int ClampInt(int rhs, int Low, int High) { return std::max(Low, std::min(rhs, High)); }

float ClampUnit(float rhs) {
  // A NaN compares false with everything, so the negated test sends it here together with the
  // negative numbers. With rhs < 0.0f instead, a NaN would pass both tests and be stored.
  if (!(rhs >= 0.0f))
    return 0.0f;
  return rhs > 1.0f ? 1.0f : rhs;
}

} // namespace

PMedia::PInterface::PInterface(PMedia &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

// Takes the base settings from rhs but binds to the new media; taking over rhs.FOwner would make a
// clone's interface edit the original.
PMedia::PInterface::PInterface(PMedia &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PMedia::PInterface::~PInterface() {}

PItem *PMedia::PInterface::Owner() const { return &FOwner; }

void PMedia::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  POpticalAttribute::PInterface::LoadScriptReport(Report, CheckTexture);
  for (int i = 0; i < FOwner.DensityCount(); ++i)
    FOwner.Density(i)->Interface().LoadScriptReport(Report, true);
}

void PMedia::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(ScatteringVerb, idScattering);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(DensityVerb, idDensity);
  Custom.emplace_back(Separator, POpticalVerbs::NoVerb);
  Custom.emplace_back(TransformVerb, idPatternTransform);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

bool PMedia::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == DensityVerb || Verb == TransformVerb)
    return true;
  if (Verb == ScatteringVerb)
    return FOwner.Scattering() == nullptr;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

void PMedia::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertMedia(Index, FOwner);
}

InsertResult PMedia::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertMedia(Index, FOwner);
}

// Index counts all children, so the scattering and densities in front are subtracted: with a
// scattering and two densities, position 3 becomes transform 0. A result outside the list fails
// the media's own check, so the index to pass is the one that CanInsertPatternTransform answers.
void PMedia::PInterface::InsertPatternTransform(int Index, PPatternTransform &rhs) {
  FOwner.InsertPatternTransform(Index - DensitiesOffset() - FOwner.DensityCount(), &rhs);
}

InsertResult PMedia::PInterface::CanInsertPatternTransform(int Index, PPatternTransform &) {
  const int First = DensitiesOffset() + FOwner.DensityCount();
  return InsertResult(irOk,
                      std::max(First, std::min(Index, First + FOwner.PatternTransformCount())));
}

// There is a single slot, so the index is ignored. Giving the scattering already held changes
// nothing, in line with the irOk that CanInsertScattering answers for it.
void PMedia::PInterface::InsertScattering(int, PScattering &rhs) {
  if (FOwner.Scattering() == &rhs)
    return;
  if (FOwner.Scattering() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetScattering(&rhs);
}

InsertResult PMedia::PInterface::CanInsertScattering(int, PScattering &rhs) {
  if (FOwner.Scattering() != nullptr && FOwner.Scattering() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PMedia::PInterface::InsertDensity(int Index, PDensity &rhs) {
  FOwner.InsertDensity(Index - DensitiesOffset(), &rhs);
}

InsertResult PMedia::PInterface::CanInsertDensity(int Index, PDensity &rhs) {
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  // With a scattering and two densities, positions 1 to 3 are allowed: index 0 is raised to 1 and
  // index 9 lowered to 3. InsertDensity subtracts the same offset, so 3 becomes 2 and appends.
  const int First = DensitiesOffset();
  return InsertResult(irOk, std::max(First, std::min(Index, First + FOwner.DensityCount())));
}

// Takes the size of each group passed off Position. With a scattering, two densities and one
// transform, index 3 becomes 2 after the scattering and 0 after the densities, which is the first
// transform. The insert methods rely on this same order.
POptical *PMedia::PInterface::Children(int Index) const {
  int Position = Index;
  if (FOwner.Scattering() != nullptr) {
    if (Position == 0)
      return FOwner.Scattering();
    --Position;
  }
  if (Position >= 0 && Position < FOwner.DensityCount())
    return FOwner.Density(Position);
  Position -= FOwner.DensityCount();
  if (Position >= 0 && Position < FOwner.PatternTransformCount())
    return FOwner.PatternTransform(Position);
  return POpticalAttribute::PInterface::Children(Index - ChildCount());
}

int PMedia::PInterface::ChildCount() const {
  return DensitiesOffset() + FOwner.DensityCount() + FOwner.PatternTransformCount();
}

int PMedia::PInterface::DensitiesOffset() const { return FOwner.Scattering() != nullptr ? 1 : 0; }

// The starting values bypass the setters, so they must themselves lie in the ranges that the
// setters clamp to.
PMedia::PMedia(const POpticalInterfaceInfo &AInfo)
    : FScattering(nullptr), FSamplingMethod(smType3), FIntervals(10), FSamplesMin(10),
      FSamplesMax(10), FAaLevel(4), FConfidence(0.9f), FVariance(1.0f / 128.0f), FRatio(0.9f),
      FAaThreshold(0.1f), FJitter(0.0f), FInterface(*this, AInfo), Absorption(0.0f),
      Emission(0.0f) {}

PMedia::PMedia(const PMedia &rhs)
    : POpticalAttribute(rhs), FScattering(nullptr), FSamplingMethod(rhs.FSamplingMethod),
      FIntervals(rhs.FIntervals), FSamplesMin(rhs.FSamplesMin), FSamplesMax(rhs.FSamplesMax),
      FAaLevel(rhs.FAaLevel), FConfidence(rhs.FConfidence), FVariance(rhs.FVariance),
      FRatio(rhs.FRatio), FAaThreshold(rhs.FAaThreshold), FJitter(rhs.FJitter),
      FInterface(*this, rhs.FInterface), Absorption(rhs.Absorption), Emission(rhs.Emission) {
  // Each clone is owned here once attached; until then a failure frees it.
  if (rhs.FScattering != nullptr) {
    std::unique_ptr<PScattering> Copy(rhs.FScattering->Clone());
    SetScattering(Copy.get());
    Copy.release();
  }
  for (int i = 0; i < rhs.FDensityLayers.Count(); ++i) {
    std::unique_ptr<PDensity> Copy(rhs.FDensityLayers[i]->Clone());
    AddDensity(Copy.get());
    Copy.release();
  }
  for (int i = 0; i < rhs.FTransforms.Count(); ++i) {
    std::unique_ptr<PPatternTransform> Copy(
        static_cast<PPatternTransform *>(rhs.FTransforms[i]->Clone()));
    AddPatternTransform(Copy.get());
    Copy.release();
  }
}

PMedia::~PMedia() noexcept(false) {
  // SetScattering lets the old part go without deleting it, so the pointer is kept here to delete
  // it once it is unregistered.
  PScattering *OldScattering = FScattering;
  SetScattering(nullptr);
  delete OldScattering;
  for (int i = 0; i < FDensityLayers.Count(); ++i)
    UnregisterCustomAttribute(FDensityLayers[i]);
  FDensityLayers.Clear();
  for (int i = 0; i < FTransforms.Count(); ++i)
    UnregisterCustomAttribute(FTransforms[i]);
  FTransforms.Clear();
}

std::uint32_t PMedia::Identifier() const { return idMedia; }

void PMedia::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << static_cast<int>(FSamplingMethod) << FIntervals << FSamplesMin << FSamplesMax
        << FAaLevel;
  filer << FConfidence << FVariance << FRatio << FAaThreshold;
  filer << Absorption << Emission;
  // No flag tells whether a scattering follows. Load looks at the next chunk id instead, so the
  // scattering has to stay between the colours and the density count.
  if (FScattering != nullptr)
    filer << *FScattering;
  filer << FDensityLayers.Count();
  for (int i = 0; i < FDensityLayers.Count(); ++i)
    filer << *FDensityLayers[i];
  filer << FTransforms.Count();
  for (int i = 0; i < FTransforms.Count(); ++i)
    filer << *FTransforms[i];
  // A jittered media ends with its jitter; any other ends as older files do.
  if (FJitter != 0.0f)
    filer << FJitter;
}

// Expects a media without parts. Densities and transforms are appended, so one density held
// beforehand and two read would make three against a stored count of 2 and fail the check.
void PMedia::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  int Method = 0;
  filer >> Method >> FIntervals >> FSamplesMin >> FSamplesMax >> FAaLevel;
  FSamplingMethod = static_cast<Sampling_Method>(static_cast<std::uint8_t>(Method));
  filer >> FConfidence >> FVariance >> FRatio >> FAaThreshold;
  filer >> Absorption >> Emission;
  // The fields were filled raw and now pass through their setters. The minimum goes before the
  // maximum, which depends on it: stored values of 20 and 5 end as 20 and 20.
  SetIntervals(FIntervals);
  SetSamplesMin(FSamplesMin);
  SetSamplesMax(FSamplesMax);
  SetAaLevel(FAaLevel);
  SetConfidence(FConfidence);
  SetVariance(FVariance);
  SetRatio(FRatio);
  SetAaThreshold(FAaThreshold);
  // Each child is attached before it is read, so that a failed read leaves it owned here.
  if (FScattering == nullptr && filer.LookAheadNextChunkId() == idScattering) {
    std::unique_ptr<PScattering> Made = CreateOpticalChild<PScattering>(idScattering);
    SetScattering(Made.get());
    filer >> *Made.release();
  }
  int c = 0;
  filer >> c;
  // The chunk ids drive the loop, not the count, which serves afterwards to verify that as many
  // densities were found as were written.
  while (filer.LookAheadNextChunkId() == idDensity) {
    std::unique_ptr<PDensity> Made = CreateOpticalChild<PDensity>(idDensity);
    AddDensity(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FDensityLayers.Count() == c, "FDensityLayers.Count() == c");
  filer >> c;
  while (filer.LookAheadNextChunkId() == idPatternTransform) {
    std::unique_ptr<PPatternTransform> Made =
        CreateOpticalChild<PPatternTransform>(idPatternTransform);
    AddPatternTransform(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FTransforms.Count() == c, "FTransforms.Count() == c");
  // Read within the media's chunk only: a chunk without a jitter ends here.
  float Jitter = 0.0f;
  // Fewer bytes than a float takes cannot hold a jitter. The largest 64-bit value would pass the
  // size test, so it is excluded separately and not taken for a real number of bytes.
  const std::uint64_t Left = filer.BytesLeftInChunk();
  if (Left >= sizeof(float) && Left != std::numeric_limits<std::uint64_t>::max())
    filer >> Jitter;
  // Set even when nothing was read, so that a chunk without a jitter resets an earlier value to 0.
  SetJitter(Jitter);
}

PMedia::PInterface &PMedia::Interface() { return FInterface; }

// Finds the part by its address and detaches it without deleting it. A null pointer, or a part
// that is in none of the three places, is left to the base class.
void PMedia::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FScattering) {
    SetScattering(nullptr);
  } else if (rhs != nullptr && FDensityLayers.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FDensityLayers.Remove(rhs);
  } else if (rhs != nullptr && FTransforms.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FTransforms.Remove(rhs);
  } else {
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
  }
}

PMedia *PMedia::Clone() const { return new PMedia(*this); }

void PMedia::DoExportPov(PPovStream &S) const {
  S.Indent() << kwMedia << " {\n";
  ++S.IndentLevel;
  S.Indent().FieldWidth(11) << kwMethod << static_cast<int>(FSamplingMethod) + 1 << "\n";
  S.Indent().FieldWidth(11) << kwIntervals << FIntervals << "\n";
  S.Indent().FieldWidth(11) << kwSamples << FSamplesMin << ", " << FSamplesMax << "\n";
  S.Indent().FieldWidth(11) << kwConfidence << FConfidence << "\n";
  S.Indent().FieldWidth(11) << kwVariance << FVariance << "\n";
  S.Indent().FieldWidth(11) << kwRatio << FRatio << "\n";
  if (FJitter != 0.0f)
    S.Indent().FieldWidth(11) << kwJitter << FJitter << "\n";
  S.Indent().FieldWidth(11) << kwAbsorption;
  Absorption.ExportPov(S, true);
  S << "\n";
  S.Indent().FieldWidth(11) << kwEmission;
  Emission.ExportPov(S, true);
  S << "\n";
  S.Indent().FieldWidth(11) << kwAaThreshold << " " << FAaThreshold << "\n";
  S.Indent().FieldWidth(11) << kwAaLevel << " " << FAaLevel << "\n";
  if (FScattering != nullptr) {
    // The scattering is written in full inside the media, never by name.
    const bool WasDeclaring = S.Declaring;
    S.Declaring = false;
    FScattering->ExportPov(S);
    S.Declaring = WasDeclaring;
  }
  // The transforms follow the densities because in POV-Ray they act on the densities that stand
  // before them in the block.
  FDensityLayers.ExportPov(S);
  FTransforms.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PMedia::RemoveDensity(PDensity *rhs) {
  if (rhs == nullptr || FDensityLayers.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FDensityLayers.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

// Index counts the densities alone, unlike the interface's index. It is checked before the
// registration, so a bad one is caught while rhs is still unregistered.
void PMedia::InsertDensity(int Index, PDensity *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FDensityLayers.Count(),
                 "index >= 0 && index <= FDensityLayers.Count()");
  RegisterCustomAttribute(rhs);
  FDensityLayers.Insert(Index, rhs);
}

void PMedia::AddDensity(PDensity *rhs) {
  RegisterCustomAttribute(rhs);
  FDensityLayers.Add(rhs);
}

void PMedia::RemovePatternTransform(PPatternTransform *rhs) {
  if (rhs == nullptr || FTransforms.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FTransforms.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

void PMedia::InsertPatternTransform(int Index, PPatternTransform *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FTransforms.Count(),
                 "index >= 0 && index <= FTransforms.Count()");
  RegisterCustomAttribute(rhs);
  FTransforms.Insert(Index, rhs);
}

void PMedia::AddPatternTransform(PPatternTransform *rhs) {
  RegisterCustomAttribute(rhs);
  FTransforms.Add(rhs);
}

void PMedia::SetScattering(PScattering *rhs) { ReplaceCustomAttribute(FScattering, rhs); }

void PMedia::SetSamplingMethod(Sampling_Method rhs) {
  RVL_CHECK_TEXT(rhs >= smType1 && rhs <= smType3, "rhs >= smType1 && rhs <= smType3");
  FSamplingMethod = rhs;
}

void PMedia::SetIntervals(int rhs) { FIntervals = ClampInt(rhs, 1, 10000); }

// Moves the maximum along to keep FSamplesMin <= FSamplesMax. From 10 and 10, a new minimum of 25
// gives 25 and 25; lowering it to 5 later leaves the maximum at 25.
void PMedia::SetSamplesMin(int rhs) {
  FSamplesMin = ClampInt(rhs, 1, 100000);
  if (FSamplesMax < FSamplesMin)
    FSamplesMax = FSamplesMin;
}

void PMedia::SetSamplesMax(int rhs) {
  // FSamplesMin is at least 1, so 0 is never stored: asking for 0 with a minimum of 10 gives 10.
  FSamplesMax = std::max(ClampInt(rhs, 0, 100000), FSamplesMin);
}

void PMedia::SetAaLevel(int rhs) { FAaLevel = ClampInt(rhs, 1, 9); }

void PMedia::SetConfidence(float rhs) { FConfidence = ClampUnit(rhs); }

void PMedia::SetVariance(float rhs) { FVariance = ClampUnit(rhs); }

void PMedia::SetRatio(float rhs) { FRatio = ClampUnit(rhs); }

void PMedia::SetAaThreshold(float rhs) { FAaThreshold = ClampUnit(rhs); }

// A NaN fails the comparison and gives 0, as negative numbers do, while infinity becomes 10000. At
// 0, Save and the export leave the jitter out.
void PMedia::SetJitter(float rhs) { FJitter = rhs >= 0.0f ? std::min(rhs, 10000.0f) : 0.0f; }

} // namespace RVL
