/*
 * Holds the render options of a scene, saves and loads them, and turns them into POV-Ray option
 * lines. The setters keep most numeric values within range, and Load passes its three enumerations
 * through setters too, while its other fields are stored as read. ExportPov depends on those
 * ranges when it picks a file-type letter and a quality number. Save and Load share one field
 * order and must change together. The nested interface object refers back to its settings, so that
 * a parent can accept them by their exact type.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLClampedSetting.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// The low byte of a file's integer, as the one-byte enumerations hold it.
std::int8_t RenderLowByte(int Value) {
  // 258 is 0x102 and gives 2; 255 gives -1, since the byte is then taken as signed.
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(Value & 0xFF));
}

const char *OnOff(bool Value) { return Value ? "On" : "Off"; }

} // namespace

PRenderSettings::PInterface::PInterface(PRenderSettings &AOwner,
                                        const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

PRenderSettings::PInterface::PInterface(PRenderSettings &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PRenderSettings::PInterface::~PInterface() = default;

PRenderSettings *PRenderSettings::PInterface::Owner() const { return &FOwner; }

// The parent is asked through a method for this exact property type, so it needs no cast to tell
// which kind it receives. CanInsertTo asks in the same way.
void PRenderSettings::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertRenderSettings(FOwner);
}

Insert_Result PRenderSettings::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertRenderSettings(FOwner);
}

// The default size of 320 by 240 matches the default aspect ratio of 4:3.
PRenderSettings::PRenderSettings(const PObjectPropertyInterfaceInfo &AInfo)
    : FWidth(320), FHeight(240), FDeformingStrategy(dsPreserveCameraAspectRatio),
      FCameraAspectRatio(4.0f / 3.0f), FUseAA(false), FOutputAlphaChannel(false),
      FSamplingMethod(smAdaptiveNonRecursive), FJitter(false), FJitterAmount(1.0f),
      FThreshold(0.3f), FDepth(3), FInitialFrame(0), FFinalFrame(0), FOutputFileType(oftBMP),
      FSaveImage(true),
      // Every export branches on this flag; a new object must render normally.
      FQuickRender(false), FQuickRenderQuality(1), FQuickRenderAntiAlias(false),
      FQuickRenderSaveImage(false), FInterface(*this, AInfo) {}

// The interface is built anew around this object; bound to rhs, its Owner() would return the
// source of the copy. Members are listed by hand, so a new field has to be added here or copies
// and clones lose it.
PRenderSettings::PRenderSettings(const PRenderSettings &rhs)
    : PObjectProperty(rhs), FWidth(rhs.FWidth), FHeight(rhs.FHeight),
      FDeformingStrategy(rhs.FDeformingStrategy), FCameraAspectRatio(rhs.FCameraAspectRatio),
      FUseAA(rhs.FUseAA), FOutputAlphaChannel(rhs.FOutputAlphaChannel),
      FSamplingMethod(rhs.FSamplingMethod), FJitter(rhs.FJitter), FJitterAmount(rhs.FJitterAmount),
      FThreshold(rhs.FThreshold), FDepth(rhs.FDepth), FInitialFrame(rhs.FInitialFrame),
      FFinalFrame(rhs.FFinalFrame), FOutputFileType(rhs.FOutputFileType),
      FSaveImage(rhs.FSaveImage), FQuickRender(rhs.FQuickRender),
      FQuickRenderQuality(rhs.FQuickRenderQuality),
      FQuickRenderAntiAlias(rhs.FQuickRenderAntiAlias),
      FQuickRenderSaveImage(rhs.FQuickRenderSaveImage), FInterface(*this, rhs.FInterface) {}

PRenderSettings::~PRenderSettings() noexcept(false) = default;

std::uint32_t PRenderSettings::Identifier() const { return idRenderSettings; }

// Depth goes before the threshold, unlike in the member list; Load reads in this same order.
void PRenderSettings::Save(PFiler &filer) const {
  filer << FWidth << FHeight << FSaveImage << static_cast<int>(FDeformingStrategy) << FUseAA
        << FOutputAlphaChannel << static_cast<int>(FSamplingMethod) << FJitter << FJitterAmount
        << FDepth << FThreshold << FInitialFrame << FFinalFrame << static_cast<int>(FOutputFileType)
        << FQuickRenderQuality << FQuickRenderAntiAlias << FQuickRenderSaveImage;
}

void PRenderSettings::Load(PFiler &filer) {
  // The enumerations are one byte wide but were written as integers, so they are read into
  // integers first.
  int DeformingStrategy = 0, SamplingMethod = 0, OutputFileType = 0;
  filer >> FWidth >> FHeight >> FSaveImage >> DeformingStrategy >> FUseAA >> FOutputAlphaChannel >>
      SamplingMethod >> FJitter >> FJitterAmount >> FDepth >> FThreshold >> FInitialFrame >>
      FFinalFrame >> OutputFileType >> FQuickRenderQuality >> FQuickRenderAntiAlias >>
      FQuickRenderSaveImage;
  SetDeformingStrategy(static_cast<Deforming_Strategy>(RenderLowByte(DeformingStrategy)));
  SetSamplingMethod(static_cast<Sampling_Method>(RenderLowByte(SamplingMethod)));
  // Of the three setters, this one also limits the value: a stored 9 becomes oftPNG.
  SetOutputFileType(static_cast<Output_File_Type>(RenderLowByte(OutputFileType)));
}

PRenderSettings::PInterface &PRenderSettings::Interface() { return FInterface; }

void PRenderSettings::ExportPov(PPovStream &S) const {
  S << "Width = " << FWidth << '\n';
  S << "Height = " << FHeight << '\n';

  // Quick render can only take anti-aliasing away: with FUseAA false the result is Off whatever
  // the quick-render flags say.
  if (!FUseAA || (FQuickRender && !FQuickRenderAntiAlias)) {
    S << "Antialias = Off" << '\n';
  } else {
    S << "Antialias = On" << '\n';
    S << "Sampling_Method = " << static_cast<int>(FSamplingMethod) << '\n';
    S << "Antialias_Threshold = " << FThreshold << '\n';
    S << "Jitter = " << OnOff(FJitter) << '\n';
    if (FJitter)
      S << "Jitter_Amount = " << FJitterAmount << '\n';
    S << "Antialias_Depth = " << FDepth << '\n';
  }

  // The same pattern as for anti-aliasing: the quick-render flag cannot turn on saving that
  // FSaveImage has off.
  if (!FSaveImage || (FQuickRender && !FQuickRenderSaveImage)) {
    S << "Output_to_File = Off" << '\n';
  } else {
    S << "Output_to_File = On" << '\n';
    S << "Output_File_Type = ";
    switch (FOutputFileType) {
    case oftBMP:
      // The system's own picture format is BMP here, and povray on this platform knows no S.
      S << 'B';
      break;
    case oftTGARLE:
      S << 'C';
      break;
    case oftTGA:
      S << 'T';
      break;
    case oftPPM:
      S << 'P';
      break;
    case oftPNG:
      S << 'N';
      break;
    default:
      // SetOutputFileType keeps the value between oftBMP and oftPNG, so this is reached only if an
      // enumerator is added there without a letter here.
      RVL_CHECK(false);
    }
    S << '\n';
    if (FOutputAlphaChannel)
      S << "Output_Alpha = " << FOutputAlphaChannel << '\n';
  }

  S << "Verbose = Off" << '\n';

  if (FQuickRender) {
    // POV-Ray's quality for each quick-render level 1 .. 7.
    static const int Qualities[] = {1, 3, 4, 5, 7, 8, 11};
    // Load stores the level unclamped, so it is checked before it indexes the table. Level 5 reads
    // entry 4 and writes quality 7.
    RVL_CHECK_TEXT(FQuickRenderQuality >= 1 && FQuickRenderQuality <= 7, "false");
    S << "Quality = " << Qualities[FQuickRenderQuality - 1] << '\n';
  }
}

// The caller owns the new object.
PObjectProperty *PRenderSettings::Clone() const { return new PRenderSettings(*this); }

void PRenderSettings::SetWidth(int rhs) { FWidth = rhs <= 0 ? 1 : rhs; }

void PRenderSettings::SetJitterAmount(float rhs) {
  FJitterAmount = ClampedSetting(rhs, 0.0f, 4.0f);
}

void PRenderSettings::SetThreshold(float rhs) { FThreshold = ClampedSetting(rhs, 0.0f, 3.0f); }

void PRenderSettings::SetDepth(int rhs) { FDepth = ClampedSetting(rhs, 2, 9); }

// Each frame is limited on its own; neither setter compares it with the other frame.
void PRenderSettings::SetInitialFrame(int rhs) { FInitialFrame = ClampedSetting(rhs, 0, 10000); }

void PRenderSettings::SetFinalFrame(int rhs) { FFinalFrame = ClampedSetting(rhs, 0, 10000); }

// Clamped as an integer, so a value outside the enumeration still ends on a valid one: -1 gives
// oftBMP, 5 gives oftPNG.
void PRenderSettings::SetOutputFileType(Output_File_Type rhs) {
  FOutputFileType =
      static_cast<Output_File_Type>(ClampedSetting(static_cast<int>(rhs), oftBMP, oftPNG));
}

// These limits must match the length of the quality table in ExportPov.
void PRenderSettings::SetQuickRenderQuality(int rhs) {
  FQuickRenderQuality = ClampedSetting(rhs, 1, 7);
}

} // namespace RVL
