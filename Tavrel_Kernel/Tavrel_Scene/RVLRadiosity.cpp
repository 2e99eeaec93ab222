/*
 * Keeps the radiosity settings of a scene, stores them through a PFiler and writes them as a
 * POV-Ray radiosity block. A parent takes the settings in through the nested PInterface, which
 * refers back to the object that contains it. Save fixes the order of the fields, and Load follows
 * it with one extra read for older files. Load goes past the clamping setters, so the exporter may
 * meet numbers that no setter would store.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLClampedSetting.h"

#include <cmath>

namespace RVL {

namespace {

constexpr unsigned char RadiosityKeywordField = 17;
// Files up to this version hold a retired flag after the always-sample flag.
constexpr std::uint32_t RetiredFlagUpToVersion = 10101;
// A smaller max sample means "no limit" and is left out of the script.
constexpr float MaxSampleThreshold = 0.001f;

} // namespace

PRadiosity::PInterface::PInterface(PRadiosity &AOwner, const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

PRadiosity::PInterface::PInterface(PRadiosity &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PRadiosity::PInterface::~PInterface() = default;

PRadiosity *PRadiosity::PInterface::Owner() const { return &FOwner; }

// The general insert becomes a call for this one kind of property, with the settings object passed
// on in place of the interface.
void PRadiosity::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertRadiosity(FOwner);
}

Insert_Result PRadiosity::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertRadiosity(FOwner);
}

// All numbers start within the ranges of their setters. The max sample starts at 0, so a new
// object writes no line for it, and with both file flags off it names no file.
PRadiosity::PRadiosity(const PObjectPropertyInterfaceInfo &AInfo)
    : FNormalFlag(false), FMediaFlag(false), FAlwaysSampleFlag(true), FSaveToFileFlag(false),
      FLoadFromFileFlag(false), FCount(35), FRecursionLimit(3), FNearestCount(5),
      FAdcBailout(0.01f), FBrightness(1.0f), FErrorBound(1.8f), FGrayThreshold(0.0f),
      FLowErrorFactor(0.5f), FMaxSample(0.0f), FMinimumReuse(0.015f), FPretraceEnd(0.04f),
      FPretraceStart(0.08f), FInterface(*this, AInfo) {}

// Taking over rhs's interface with its reference would leave the clone answering Owner() with rhs,
// so the new one is bound to *this.
PRadiosity::PRadiosity(const PRadiosity &rhs)
    : PObjectProperty(rhs), FSaveFileName(rhs.FSaveFileName), FLoadFileName(rhs.FLoadFileName),
      FNormalFlag(rhs.FNormalFlag), FMediaFlag(rhs.FMediaFlag),
      FAlwaysSampleFlag(rhs.FAlwaysSampleFlag), FSaveToFileFlag(rhs.FSaveToFileFlag),
      FLoadFromFileFlag(rhs.FLoadFromFileFlag), FCount(rhs.FCount),
      FRecursionLimit(rhs.FRecursionLimit), FNearestCount(rhs.FNearestCount),
      FAdcBailout(rhs.FAdcBailout), FBrightness(rhs.FBrightness), FErrorBound(rhs.FErrorBound),
      FGrayThreshold(rhs.FGrayThreshold), FLowErrorFactor(rhs.FLowErrorFactor),
      FMaxSample(rhs.FMaxSample), FMinimumReuse(rhs.FMinimumReuse), FPretraceEnd(rhs.FPretraceEnd),
      FPretraceStart(rhs.FPretraceStart), FInterface(*this, rhs.FInterface) {}

PRadiosity::~PRadiosity() noexcept(false) = default;

std::uint32_t PRadiosity::Identifier() const { return idRadiosity; }

// The file names are stored whether or not their flags are set, so a name survives a save while it
// is not in use. The order must stay the one Load reads.
void PRadiosity::Save(PFiler &filer) const {
  filer << FCount << FRecursionLimit << FNearestCount;
  filer << FAdcBailout << FBrightness << FErrorBound << FGrayThreshold << FLowErrorFactor
        << FMaxSample << FMinimumReuse << FPretraceEnd << FPretraceStart;
  filer << FSaveFileName << FLoadFileName;
  filer << FNormalFlag << FMediaFlag << FAlwaysSampleFlag;
  filer << FSaveToFileFlag << FLoadFromFileFlag;
}

void PRadiosity::Load(PFiler &filer) {
  filer >> FCount >> FRecursionLimit >> FNearestCount;
  filer >> FAdcBailout >> FBrightness >> FErrorBound >> FGrayThreshold >> FLowErrorFactor >>
      FMaxSample >> FMinimumReuse >> FPretraceEnd >> FPretraceStart;
  filer >> FSaveFileName >> FLoadFileName;
  filer >> FNormalFlag >> FMediaFlag >> FAlwaysSampleFlag;
  // The old flag sits before the two file flags, so it must be read and dropped. Without this read
  // its value would land in FSaveToFileFlag and the real save flag in FLoadFromFileFlag. Version
  // 10101 takes this branch, 10102 does not.
  if (filer.FileVersion() <= RetiredFlagUpToVersion) {
    bool Retired = false;
    filer >> Retired;
  }
  filer >> FSaveToFileFlag >> FLoadFromFileFlag;
}

PRadiosity::PInterface &PRadiosity::Interface() { return FInterface; }

void PRadiosity::ExportPov(PPovStream &S) const {
  S.Indent() << kwRadiosity << ' ' << '{' << '\n';
  ++S.IndentLevel;
  S.Indent().FieldWidth(RadiosityKeywordField) << kwCount << FCount << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwRecursionLimit << FRecursionLimit << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwNearestCount << FNearestCount << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwAdcBailout << FAdcBailout << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwBrightness << FBrightness << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwErrorBound << FErrorBound << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwGrayThreshold << FGrayThreshold << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwLowErrorFactor << FLowErrorFactor << '\n';
  // The absolute value matters because Load can bring in a negative number: -0.5 is written, while
  // 0 and 0.0005 are left out. NaN fails the comparison and is left out too.
  if (std::fabs(FMaxSample) >= MaxSampleThreshold)
    S.Indent().FieldWidth(RadiosityKeywordField) << kwMaxSample << FMaxSample << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwMinimumReuse << FMinimumReuse << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwAlwaysSample << FAlwaysSampleFlag << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwPretraceEnd << FPretraceEnd << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwPretraceStart << FPretraceStart << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwNormal << FNormalFlag << '\n';
  S.Indent().FieldWidth(RadiosityKeywordField) << kwMedia << FMediaFlag << '\n';
  // The names are escaped so that a quote or backslash in a path cannot end the string early.
  if (FSaveToFileFlag)
    S.Indent().FieldWidth(RadiosityKeywordField)
        << kwSaveFile << '"' << StringLiteral(FSaveFileName) << '"' << '\n';
  // Tested on its own and not as an else, so with both flags set the script names both files.
  if (FLoadFromFileFlag)
    S.Indent().FieldWidth(RadiosityKeywordField)
        << kwLoadFile << '"' << StringLiteral(FLoadFileName) << '"' << '\n';
  --S.IndentLevel;
  S.Indent() << '}' << '\n';
}

// Allocated with new and returned as a raw pointer, so ownership goes to the caller.
PObjectProperty *PRadiosity::Clone() const { return new PRadiosity(*this); }

// Values out of range are pulled to the nearer bound without an error: SetCount(2000) stores 1600
// and SetCount(0) stores 1.
void PRadiosity::SetCount(int rhs) { FCount = ClampedSetting(rhs, 1, 1600); }
void PRadiosity::SetRecursionLimit(int rhs) { FRecursionLimit = ClampedSetting(rhs, 1, 20); }
void PRadiosity::SetNearestCount(int rhs) { FNearestCount = ClampedSetting(rhs, 1, 20); }
void PRadiosity::SetAdcBailout(float rhs) { FAdcBailout = ClampedSetting(rhs, 0.0f, 100.0f); }
void PRadiosity::SetBrightness(float rhs) { FBrightness = ClampedSetting(rhs, 0.0f, 100.0f); }
void PRadiosity::SetErrorBound(float rhs) { FErrorBound = ClampedSetting(rhs, 0.001f, 10.0f); }
void PRadiosity::SetGrayThreshold(float rhs) { FGrayThreshold = ClampedSetting(rhs, 0.0f, 1.0f); }
void PRadiosity::SetLowErrorFactor(float rhs) {
  FLowErrorFactor = ClampedSetting(rhs, 0.001f, 1.0f);
}
// A value such as 0.0005 is within the bounds and is stored as given; only ExportPov treats it as
// no limit.
void PRadiosity::SetMaxSample(float rhs) { FMaxSample = ClampedSetting(rhs, 0.0f, 10.0f); }
void PRadiosity::SetMinimumReuse(float rhs) { FMinimumReuse = ClampedSetting(rhs, 0.0f, 1.0f); }
// Clamped without regard to the pretrace start, so the two can be set in either order.
void PRadiosity::SetPretraceEnd(float rhs) { FPretraceEnd = ClampedSetting(rhs, 0.0f, 1.0f); }
void PRadiosity::SetPretraceStart(float rhs) { FPretraceStart = ClampedSetting(rhs, 0.0f, 1.0f); }

} // namespace RVL
