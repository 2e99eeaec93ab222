/*
 * Holds the photon settings of a scene, clamps them on the way in, stores them through a PFiler
 * and writes them as a POV-Ray photons block. The nested PInterface is the handle a parent meets:
 * it refers back to its settings object and passes that object on when inserted. Save and Load
 * share one field order, with version branches in Load for older layouts. Loaded values bypass the
 * setters, so ExportPov cannot count on clamped ranges or on the two file flags excluding each
 * other.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLClampedSetting.h"

#include <climits>
#include <cmath>

namespace RVL {

namespace {

constexpr unsigned char PhotonMapKeywordField = 18;
// Up to this version the gather and media counts are stored as floats.
constexpr std::uint32_t FloatCountsUpToVersion = 10101;
// Up to this version the last radius values and the two use flags are not stored.
constexpr std::uint32_t ShortLayoutUpToVersion = 10110;

// A float count of an old file as an integer, truncated toward zero. Values beyond the int range
// (and NaN) of a damaged file are brought into it rather than converted with undefined result.
int TruncatedCount(float Value) {
  // NaN has to go first: it fails both range tests below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(Value))
    return 0;
  // INT_MAX has no exact float and rounds up to 2147483648, one more than an int holds, so the
  // test must be >= and not >. The next float below is 2147483520, which fits.
  if (Value >= static_cast<float>(INT_MAX))
    return INT_MAX;
  if (Value <= static_cast<float>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(Value);
}

} // namespace

PPhotonMap::PInterface::PInterface(PPhotonMap &AOwner, const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

PPhotonMap::PInterface::PInterface(PPhotonMap &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PPhotonMap::PInterface::~PInterface() = default;

PPhotonMap *PPhotonMap::PInterface::Owner() const { return &FOwner; }

// Turns the general insert into the call for this one kind, so the parent receives the concrete
// type without a cast.
void PPhotonMap::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertPhotonMap(FOwner);
}

Insert_Result PPhotonMap::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertPhotonMap(FOwner);
}

// Every default lies inside the range of its setter. The spacing of 0.1 is kept from the start but
// stays out of the script until FUseCountFlag is cleared.
PPhotonMap::PPhotonMap(const PObjectPropertyInterfaceInfo &AInfo)
    : FSaveToFileFlag(false), FLoadFromFileFlag(false), FUseCountFlag(true),
      FUseMaxTraceLevelFlag(false), FUseADCBailoutFlag(false), FCount(100), FMaxTraceLevel(5),
      FSpacing(0.1f), FMinGather(20), FMaxGather(100), FMaxSteps(0), FFactor(1.0f), FJitter(0.4f),
      FAdcBailout(0.003f), FAutoStop(0.5f), FPercentIncrease(0.2f), FExpandMin(40.0f),
      FRadius(0.0f), FRadiusMultiplier(1.0f), FMediaRadius(0.0f), FMediaRadiusMultiplier(1.0f),
      FInterface(*this, AInfo) {}

// FInterface is bound to *this and takes only the class information from rhs; otherwise Owner() of
// the copy would lead back to the source. A new field must be added to this list by hand, or
// clones lose its value.
PPhotonMap::PPhotonMap(const PPhotonMap &rhs)
    : PObjectProperty(rhs), FSaveToFileFlag(rhs.FSaveToFileFlag),
      FLoadFromFileFlag(rhs.FLoadFromFileFlag), FUseCountFlag(rhs.FUseCountFlag),
      FUseMaxTraceLevelFlag(rhs.FUseMaxTraceLevelFlag), FUseADCBailoutFlag(rhs.FUseADCBailoutFlag),
      FCount(rhs.FCount), FMaxTraceLevel(rhs.FMaxTraceLevel), FSpacing(rhs.FSpacing),
      FMinGather(rhs.FMinGather), FMaxGather(rhs.FMaxGather), FMaxSteps(rhs.FMaxSteps),
      FFactor(rhs.FFactor), FJitter(rhs.FJitter), FAdcBailout(rhs.FAdcBailout),
      FAutoStop(rhs.FAutoStop), FPercentIncrease(rhs.FPercentIncrease), FExpandMin(rhs.FExpandMin),
      FRadius(rhs.FRadius), FRadiusMultiplier(rhs.FRadiusMultiplier),
      FMediaRadius(rhs.FMediaRadius), FMediaRadiusMultiplier(rhs.FMediaRadiusMultiplier),
      FSaveFileName(rhs.FSaveFileName), FLoadFileName(rhs.FLoadFileName),
      FInterface(*this, rhs.FInterface) {}

PPhotonMap::~PPhotonMap() noexcept(false) = default;

std::uint32_t PPhotonMap::Identifier() const { return idPhotonMap; }

// Writes the newest layout. The order is the file format: a field moved or inserted here shifts
// everything read after it, unless Load changes too, under a version test.
void PPhotonMap::Save(PFiler &filer) const {
  filer << FCount << FMaxTraceLevel << FSpacing;
  filer << FMinGather << FMaxGather << FMaxSteps;
  filer << FFactor << FJitter << FAdcBailout << FAutoStop << FPercentIncrease << FExpandMin
        << FRadius;
  filer << FRadiusMultiplier << FMediaRadius << FMediaRadiusMultiplier;
  filer << FUseCountFlag << FSaveToFileFlag << FLoadFromFileFlag;
  filer << FSaveFileName << FLoadFileName;
  filer << FUseMaxTraceLevelFlag << FUseADCBailoutFlag;
}

// Three layouts are told apart: version 10101 has float counts and lacks the later fields, 10105
// has integer counts and still lacks them, 10111 has integer counts and every field.
void PPhotonMap::Load(PFiler &filer) {
  const std::uint32_t Version = filer.FileVersion();
  filer >> FCount >> FMaxTraceLevel >> FSpacing;
  if (Version <= FloatCountsUpToVersion) {
    // The type of the variable selects how the filer reads it, so the old counts need float locals
    // before they can go into the int members.
    float MinGather = 0.0f, MaxGather = 0.0f, MaxSteps = 0.0f;
    filer >> MinGather >> MaxGather >> MaxSteps;
    FMinGather = TruncatedCount(MinGather);
    FMaxGather = TruncatedCount(MaxGather);
    FMaxSteps = TruncatedCount(MaxSteps);
  } else {
    filer >> FMinGather >> FMaxGather >> FMaxSteps;
  }
  filer >> FFactor >> FJitter >> FAdcBailout >> FAutoStop >> FPercentIncrease >> FExpandMin >>
      FRadius;
  if (Version > ShortLayoutUpToVersion)
    filer >> FRadiusMultiplier >> FMediaRadius >> FMediaRadiusMultiplier;
  filer >> FUseCountFlag >> FSaveToFileFlag >> FLoadFromFileFlag;
  filer >> FSaveFileName >> FLoadFileName;
  if (Version > ShortLayoutUpToVersion) {
    filer >> FUseMaxTraceLevelFlag >> FUseADCBailoutFlag;
  } else {
    // Files of that time always wrote both settings.
    FUseMaxTraceLevelFlag = true;
    FUseADCBailoutFlag = true;
  }
}

PPhotonMap::PInterface &PPhotonMap::Interface() { return FInterface; }

void PPhotonMap::ExportPov(PPovStream &S) const {
  S.Indent() << kwPhotons << ' ' << '{' << '\n';
  ++S.IndentLevel;
  // The names are escaped so that a quote or backslash in a path cannot end the string early.
  if (FLoadFromFileFlag) {
    // This branch wins when a file brought in both flags, and the save line is then left out. No
    // field width is set here, so the space after the keyword is written by hand.
    S.Indent() << kwLoadFile << ' ' << '"' << StringLiteral(FLoadFileName) << '"' << '\n';
  } else {
    if (FUseCountFlag)
      S.Indent().FieldWidth(PhotonMapKeywordField) << kwCount << FCount << '\n';
    else
      S.Indent().FieldWidth(PhotonMapKeywordField) << kwSpacing << FSpacing << '\n';
    // The two gather setters do not compare their values, so a min of 20 with a max of 5 can
    // occur; the script then gets 20,20 while FMaxGather stays 5.
    const int MaxGather = FMaxGather < FMinGather ? FMinGather : FMaxGather;
    S.Indent().FieldWidth(PhotonMapKeywordField)
        << kwGather << FMinGather << ',' << MaxGather << '\n';
    S.Indent().FieldWidth(PhotonMapKeywordField) << kwMedia << FMaxSteps << ',' << FFactor << '\n';
    S.Indent().FieldWidth(PhotonMapKeywordField) << kwJitter << FJitter << '\n';
    if (FUseMaxTraceLevelFlag)
      S.Indent().FieldWidth(PhotonMapKeywordField) << kwMaxTraceLevel << FMaxTraceLevel << '\n';
    if (FUseADCBailoutFlag)
      S.Indent().FieldWidth(PhotonMapKeywordField) << kwAdcBailout << FAdcBailout << '\n';
    S.Indent().FieldWidth(PhotonMapKeywordField)
        << kwExpandThresholds << FPercentIncrease << ',' << FExpandMin << '\n';
    S.Indent().FieldWidth(PhotonMapKeywordField) << kwAutostop << FAutoStop << '\n';
    S.Indent().FieldWidth(PhotonMapKeywordField)
        << kwRadius << FRadius << ',' << FRadiusMultiplier << ',' << FMediaRadius << ','
        << FMediaRadiusMultiplier << '\n';
    if (FSaveToFileFlag)
      S.Indent().FieldWidth(PhotonMapKeywordField)
          << kwSaveFile << '"' << StringLiteral(FSaveFileName) << '"' << '\n';
  }
  --S.IndentLevel;
  S.Indent() << '}' << '\n';
}

PObjectProperty *PPhotonMap::Clone() const { return new PPhotonMap(*this); }

// The other flag is touched only on true: while loading is on, SetSaveToFileFlag(false) leaves it
// on. Both flags can be off, and then neither file line is written.
void PPhotonMap::SetSaveToFileFlag(bool rhs) {
  FSaveToFileFlag = rhs;
  if (rhs)
    FLoadFromFileFlag = false;
}

void PPhotonMap::SetLoadFromFileFlag(bool rhs) {
  FLoadFromFileFlag = rhs;
  if (rhs)
    FSaveToFileFlag = false;
}

// In all these setters a value outside the bounds is pulled to the nearer one and not rejected:
// SetCount(0) stores 1. The use flags stay as they are, so setting a spacing does not by itself
// switch the script over to it.
void PPhotonMap::SetCount(int rhs) { FCount = ClampedSetting(rhs, 1, 1000000); }
void PPhotonMap::SetMaxTraceLevel(int rhs) { FMaxTraceLevel = ClampedSetting(rhs, 0, 256); }
void PPhotonMap::SetSpacing(float rhs) { FSpacing = ClampedSetting(rhs, 0.001f, 1000000.0f); }
void PPhotonMap::SetMinGather(int rhs) { FMinGather = ClampedSetting(rhs, 0, 1000000); }
void PPhotonMap::SetMaxGather(int rhs) { FMaxGather = ClampedSetting(rhs, 0, 1000000); }
void PPhotonMap::SetMaxSteps(int rhs) { FMaxSteps = ClampedSetting(rhs, 0, 1000000); }
void PPhotonMap::SetFactor(float rhs) { FFactor = ClampedSetting(rhs, 0.001f, 100.0f); }
void PPhotonMap::SetJitter(float rhs) { FJitter = ClampedSetting(rhs, 0.0f, 10.0f); }
void PPhotonMap::SetAdcBailout(float rhs) { FAdcBailout = ClampedSetting(rhs, 0.0f, 1.0f); }
void PPhotonMap::SetAutoStop(float rhs) { FAutoStop = ClampedSetting(rhs, 0.0f, 1.0f); }
void PPhotonMap::SetPercentIncrease(float rhs) {
  FPercentIncrease = ClampedSetting(rhs, 0.0f, 1.0f);
}
void PPhotonMap::SetExpandMin(float rhs) { FExpandMin = ClampedSetting(rhs, 0.0f, 1000.0f); }
void PPhotonMap::SetRadius(float rhs) { FRadius = ClampedSetting(rhs, 0.0f, 1000000.0f); }
void PPhotonMap::SetRadiusMultiplier(float rhs) {
  FRadiusMultiplier = ClampedSetting(rhs, 0.001f, 100.0f);
}
void PPhotonMap::SetMediaRadius(float rhs) { FMediaRadius = ClampedSetting(rhs, 0.0f, 1000000.0f); }
void PPhotonMap::SetMediaRadiusMultiplier(float rhs) {
  FMediaRadiusMultiplier = ClampedSetting(rhs, 0.001f, 100.0f);
}

} // namespace RVL
