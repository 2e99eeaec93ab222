/*
 * Holds the values of one global settings block, keeps them in range, stores them in a chunk and
 * writes them out as script text. Save and Load share one field order, and Load hands the numbers
 * to the same setters that other callers use, so the clamping happens in one place. ExportPov
 * relies on those ranges when it chooses what to write. The nested interface is bound to its
 * settings object and passes insertion requests on to the parent's interface.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLClampedSetting.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

constexpr unsigned char GlobalSettingsKeywordField = 18;
// POV-Ray's own default, left out of the script.
constexpr int DefaultMaxIntersections = 64;

// The low byte of a file's integer, as the one-byte enumerations hold it.
std::int8_t GlobalLowByte(int Value) {
  // The mask keeps the low eight bits and the signed cast reads them as -128 to 127: 259 becomes
  // 3, 255 becomes -1. The result may still name no enumerator, so it has to go through a clamping
  // setter.
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(Value & 0xFF));
}

} // namespace

PGlobalSettings::PInterface::PInterface(PGlobalSettings &AOwner,
                                        const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed separately because the reference cannot be rebound later: taken from rhs, it
// would leave a copy's interface acting on the original settings.
PGlobalSettings::PInterface::PInterface(PGlobalSettings &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PGlobalSettings::PInterface::~PInterface() = default;

PGlobalSettings *PGlobalSettings::PInterface::Owner() const { return &FOwner; }

// The parent's interface decides what insertion means; the settings only choose the call for their
// kind. CanInsertTo must ask the matching question, so change the two together.
void PGlobalSettings::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertGlobalSettings(FOwner);
}

Insert_Result PGlobalSettings::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertGlobalSettings(FOwner);
}

// These defaults bypass the setters, so each must lie within its setter's range by itself.
// FInterface is built before the two colours, which are declared after it, so its constructor may
// keep the reference but must not read them.
PGlobalSettings::PGlobalSettings(const PObjectPropertyInterfaceInfo &AInfo)
    : FHfGray16(false), FNoiseGenerator(ngPerlin), FCharset(gcAscii),
      FMaxIntersections(DefaultMaxIntersections), FMaxTraceLevel(5), FNumberOfWaves(10),
      FAdcBailout(0.0039f), FAssumedGamma(2.2f), FInterface(*this, AInfo),
      IridWavelength(0.25f, 0.18f, 0.14f, 0.0f, 0.0f), AmbientLight(1.0f, 1.0f, 1.0f, 0.0f, 0.0f) {}

PGlobalSettings::PGlobalSettings(const PGlobalSettings &rhs)
    : PObjectProperty(rhs), FHfGray16(rhs.FHfGray16), FNoiseGenerator(rhs.FNoiseGenerator),
      FCharset(rhs.FCharset), FMaxIntersections(rhs.FMaxIntersections),
      FMaxTraceLevel(rhs.FMaxTraceLevel), FNumberOfWaves(rhs.FNumberOfWaves),
      FAdcBailout(rhs.FAdcBailout), FAssumedGamma(rhs.FAssumedGamma),
      FInterface(*this, rhs.FInterface), IridWavelength(rhs.IridWavelength),
      AmbientLight(rhs.AmbientLight) {}

PGlobalSettings::~PGlobalSettings() noexcept(false) = default;

std::uint32_t PGlobalSettings::Identifier() const { return idGlobalSettings; }

void PGlobalSettings::Save(PFiler &filer) const {
  // The one-byte enumerations are widened to int, the type Load reads back. The order here is the
  // chunk's layout: a change must be made in Load too.
  filer << static_cast<int>(FNoiseGenerator) << static_cast<int>(FCharset) << FMaxIntersections
        << FMaxTraceLevel << FNumberOfWaves << FAdcBailout << FAssumedGamma << FHfGray16;
  filer << AmbientLight << IridWavelength;
}

void PGlobalSettings::Load(PFiler &filer) {
  // The numbers are read into locals first, so that no member holds an unclamped value, even for a
  // moment.
  int NoiseGenerator = 0, Charset = 0, MaxIntersections = 0, MaxTraceLevel = 0, NumberOfWaves = 0;
  float AdcBailout = 0.0f, AssumedGamma = 0.0f;
  filer >> NoiseGenerator >> Charset >> MaxIntersections >> MaxTraceLevel >> NumberOfWaves >>
      AdcBailout >> AssumedGamma >> FHfGray16;
  // An integer of 259 gives 3, ngPerlin; 255 gives -1, which the setter raises to ngOriginal.
  SetNoiseGenerator(static_cast<Noise_Generator>(GlobalLowByte(NoiseGenerator)));
  SetCharset(static_cast<Global_Charset>(GlobalLowByte(Charset)));
  SetMaxIntersections(MaxIntersections);
  SetMaxTraceLevel(MaxTraceLevel);
  SetNumberOfWaves(NumberOfWaves);
  SetAdcBailout(AdcBailout);
  SetAssumedGamma(AssumedGamma);
  filer >> AmbientLight >> IridWavelength;
}

PGlobalSettings::PInterface &PGlobalSettings::Interface() { return FInterface; }

void PGlobalSettings::ExportPov(PPovStream &S) const { ExportPov(nullptr, S); }

void PGlobalSettings::ExportPov(const PScene *Scene, PPovStream &S) const {
  S.Indent() << kwGlobalSettings << ' ' << '{' << '\n';
  ++S.IndentLevel;

  // The bailout gets its own precision, and the previous one is put back at once so that the
  // numbers after it are written with the caller's setting.
  const unsigned int Previous = S.Precision(4);
  S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwAdcBailout << FAdcBailout << '\n';
  S.Precision(Previous);
  S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwAmbientLight;
  AmbientLight.ExportPov(S, true);
  S << '\n';
  // A gamma of 0, which the renderer refuses, stands for none named: the renderer's own.
  if (FAssumedGamma > 0.0f)
    S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwAssumedGamma << FAssumedGamma << '\n';
  // The keyword alone switches the flag on, so no value follows it and false writes nothing.
  if (FHfGray16)
    S.Indent() << kwHfGray16 << '\n';
  S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwIridWavelength;
  IridWavelength.ExportPov(S, true);
  S << '\n';
  // Only this number is left out at its default; the trace level and the wave count are written
  // even at theirs, 5 and 10.
  if (FMaxIntersections != DefaultMaxIntersections)
    S.Indent().FieldWidth(GlobalSettingsKeywordField)
        << kwMaxIntersections << FMaxIntersections << '\n';
  S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwMaxTraceLevel << FMaxTraceLevel << '\n';
  S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwNumberOfWaves << FNumberOfWaves << '\n';
  // The cast makes the stream see a number, 1 to 3, and not a one-byte value that could be taken
  // for a character.
  S.Indent().FieldWidth(GlobalSettingsKeywordField)
      << kwNoiseGenerator << static_cast<int>(FNoiseGenerator) << '\n';
  S.Indent().FieldWidth(GlobalSettingsKeywordField) << kwCharset;
  switch (FCharset) {
  case gcAscii:
    S << kwAscii;
    break;
  case gcUtf8:
    S << kwUtf8;
    break;
  case gcSys:
    S << kwSys;
    break;
  // SetCharset clamps to the three cases above, so this is reached only if the enumeration and its
  // upper bound grow without a new case here.
  default:
    RVL_CHECK(false && "not here");
  }
  S << '\n';

  // Both blocks belong inside the braces, so they are written before the indent level drops.
  // Either may be absent from the scene.
  if (Scene != nullptr) {
    if (const PRadiosity *Radiosity = Scene->Radiosity())
      Radiosity->ExportPov(S);
    if (const PPhotonMap *PhotonMap = Scene->PhotonMap())
      PhotonMap->ExportPov(S);
  }

  --S.IndentLevel;
  S.Indent() << '}' << '\n';
}

// The copy constructor gives the clone an interface bound to itself.
PObjectProperty *PGlobalSettings::Clone() const { return new PGlobalSettings(*this); }

// The enumerators run from 1 to 3 without a gap, so a clamped integer is again an enumerator: 0
// becomes ngOriginal, 7 becomes ngPerlin.
void PGlobalSettings::SetNoiseGenerator(Noise_Generator rhs) {
  FNoiseGenerator =
      static_cast<Noise_Generator>(ClampedSetting(static_cast<int>(rhs), ngOriginal, ngPerlin));
}

void PGlobalSettings::SetCharset(Global_Charset rhs) {
  FCharset = static_cast<Global_Charset>(ClampedSetting(static_cast<int>(rhs), gcAscii, gcSys));
}

void PGlobalSettings::SetMaxIntersections(int rhs) {
  FMaxIntersections = ClampedSetting(rhs, 0, 1000);
}

void PGlobalSettings::SetMaxTraceLevel(int rhs) { FMaxTraceLevel = ClampedSetting(rhs, 0, 256); }

void PGlobalSettings::SetNumberOfWaves(int rhs) { FNumberOfWaves = ClampedSetting(rhs, 0, 50); }

// NaN passes no comparison with the lower bound and is stored as 0.
void PGlobalSettings::SetAdcBailout(float rhs) { FAdcBailout = ClampedSetting(rhs, 0.0f, 100.0f); }

// A negative value or NaN becomes 0, for which ExportPov writes no gamma line; 12 becomes 10.
void PGlobalSettings::SetAssumedGamma(float rhs) {
  FAssumedGamma = ClampedSetting(rhs, 0.0f, 10.0f);
}

} // namespace RVL
