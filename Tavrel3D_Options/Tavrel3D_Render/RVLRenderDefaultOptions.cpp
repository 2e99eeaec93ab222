/*
 * Holds the default settings of renders in four sets and moves them to and from the registry. Load
 * reads each value by name with a fallback and passes it through a setter; numbers are mostly
 * brought into range there, while choices are tested by RenderDefaultChoice first, because their
 * setters call FailCheck for a bad value. Save writes the fields under the same names, so a name
 * must change in both places. The container hands its four sets to AddChild and keeps the returned
 * pointers for its accessors.
 */
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderDefaultOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

// Both limits are themselves allowed, and Low must not exceed High. With 0 and 10000, -5 gives 0
// and 12000 gives 10000.
int ClampRenderDefault(int Value, int Low, int High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}

// NaN fails both comparisons and so takes the lower bound.
float ClampRenderDefaultFloat(float Value, float Low, float High) {
  // The negated form matters: a plain Value < Low is false for NaN and would let it through to the
  // return below.
  if (!(Value >= Low))
    return Low;
  return Value > High ? High : Value;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Animation

TRVLRenderAnimationDefaultOptions::TRVLRenderAnimationDefaultOptions()
    : TRVLCustomOptions("Animation") {}

// Going through the setters keeps a stored number outside 0 to 10000 from reaching the fields.
void TRVLRenderAnimationDefaultOptions::Load(TRVLCustomRegistry &registry) {
  SetInitialFrame(registry.ReadInt("Initial frame", 0));
  SetFinalFrame(registry.ReadInt("Final frame", 0));
}

void TRVLRenderAnimationDefaultOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Initial frame", FInitialFrame);
  registry.WriteInt("Final frame", FFinalFrame);
}

// Writes the fields directly, since the defaults already lie within the setters' limits. The same
// defaults also stand in Load and in the header's field initialisers, here and in the other sets,
// so a change has to be made in all three.
void TRVLRenderAnimationDefaultOptions::Reset() {
  FInitialFrame = 0;
  FFinalFrame = 0;
  TRVLCustomOptions::Reset();
}

void TRVLRenderAnimationDefaultOptions::SetInitialFrame(int rhs) {
  FInitialFrame = ClampRenderDefault(rhs, 0, 10000);
}

void TRVLRenderAnimationDefaultOptions::SetFinalFrame(int rhs) {
  FFinalFrame = ClampRenderDefault(rhs, 0, 10000);
}

// A stored choice in the signed byte that holds it, or the default when the set's setter would
// refuse it: a value that fails a check must not stop the program from starting, so the store is
// told (the user learns of it once) and the next save writes a valid value.
static int RenderDefaultChoice(TRVLCustomRegistry &registry, const char *name, int defaultValue,
                               int lowest, int highest) {
  const int stored = registry.ReadInt(name, defaultValue);
  // Only the low byte counts, read as signed: 258 becomes 2 and 255 becomes -1. The range test
  // below therefore sees the value as the one-byte enumerations would hold it.
  const int value =
      static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<unsigned int>(stored)));
  if (value >= lowest && value <= highest)
    return value;
  // With the limits 1 and 2 of "Method", a stored 7 ends here: the name is reported and the
  // default 1 is returned.
  registry.RejectValue(name);
  return defaultValue;
}

// ---------------------------------------------------------------------------------------------
// Anti-aliasing

TRVLRenderAntiAliasDefaultOptions::TRVLRenderAntiAliasDefaultOptions()
    : TRVLCustomOptions("Anti-aliasing") {}

void TRVLRenderAntiAliasDefaultOptions::Load(TRVLCustomRegistry &registry) {
  SetEnableAntiAlias(registry.ReadBool("Anti-alias", false));
  SetEnableJitter(registry.ReadBool("Jitter", false));
  SetJitterAmount(static_cast<float>(registry.ReadFloat("Jitter amount", 1.0)));
  SetThreshold(static_cast<float>(registry.ReadFloat("Threshold", 0.3)));
  // The limits passed here are the ones SetSamplingMethod checks. If they were wider, a bad stored
  // value could reach FailCheck; a new method has to be added to both.
  SetSamplingMethod(static_cast<Sampling_Method>(RenderDefaultChoice(
      registry, "Method", smAdaptiveNonRecursive, smAdaptiveNonRecursive, smAdaptiveRecursive)));
  // The number is cut to its low byte before the setter limits it to 2 to 9: 300 becomes 44 and
  // then 9, while 256 becomes 0 and then 2.
  SetDepth(static_cast<unsigned char>(registry.ReadInt("Depth", 3)));
}

void TRVLRenderAntiAliasDefaultOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Anti-alias", FEnableAntiAlias);
  registry.WriteBool("Jitter", FEnableJitter);
  registry.WriteFloat("Jitter amount", FJitterAmount);
  registry.WriteFloat("Threshold", FThreshold);
  // The method and the depth are one-byte types that widen to int, so both are stored as plain
  // numbers.
  registry.WriteInt("Method", FSamplingMethod);
  registry.WriteInt("Depth", FDepth);
}

void TRVLRenderAntiAliasDefaultOptions::Reset() {
  FEnableAntiAlias = false;
  FEnableJitter = false;
  FJitterAmount = 1.0f;
  FThreshold = 0.3f;
  FSamplingMethod = smAdaptiveNonRecursive;
  FDepth = 3;
  TRVLCustomOptions::Reset();
}

void TRVLRenderAntiAliasDefaultOptions::SetJitterAmount(float rhs) {
  FJitterAmount = ClampRenderDefaultFloat(rhs, 0.0f, 4.0f);
}

void TRVLRenderAntiAliasDefaultOptions::SetThreshold(float rhs) {
  FThreshold = ClampRenderDefaultFloat(rhs, 0.0f, 3.0f);
}

void TRVLRenderAntiAliasDefaultOptions::SetSamplingMethod(Sampling_Method rhs) {
  if (!(rhs >= smAdaptiveNonRecursive))
    FailCheck("rhs >= smAdaptiveNonRecursive", "RVLRenderAntiAliasDefaultOptions", 89);
  if (!(rhs <= smAdaptiveRecursive))
    FailCheck("rhs <= smAdaptiveRecursive", "RVLRenderAntiAliasDefaultOptions", 90);
  FSamplingMethod = rhs;
}

void TRVLRenderAntiAliasDefaultOptions::SetDepth(unsigned char rhs) {
  FDepth = static_cast<unsigned char>(ClampRenderDefault(rhs, 2, 9));
}

// ---------------------------------------------------------------------------------------------
// Output

TRVLRenderOutputDefaultOptions::TRVLRenderOutputDefaultOptions() : TRVLCustomOptions("Output") {}

void TRVLRenderOutputDefaultOptions::Load(TRVLCustomRegistry &registry) {
  SetWidth(static_cast<unsigned int>(registry.ReadInt("Width", 320)));
  SetHeight(static_cast<unsigned int>(registry.ReadInt("Height", 240)));
  SetDeformingStrategy(static_cast<Deforming_Strategy>(RenderDefaultChoice(
      registry, "Deforming", dsPreserveAspectRatio, dsPreserveAspectRatio, dsAllowDeformation)));
  SetFileType(
      static_cast<File_Type>(RenderDefaultChoice(registry, "File type", ftBmp, ftBmp, ftPng)));
  // Values below 0.001 turn into -1 in the setter. Save writes that -1 and the next Load yields -1
  // again, so this state outlasts a restart.
  SetCameraAspectRatio(static_cast<float>(registry.ReadFloat("Aspect ratio", 4.0 / 3.0)));
  SetOutputAlphaChannel(registry.ReadBool("Alpha channel", false));
  SetSaveImage(registry.ReadBool("Save image", true));
}

void TRVLRenderOutputDefaultOptions::Save(TRVLCustomRegistry &registry) const {
  // The setters keep both sizes at 16384 or less, so the conversion to int cannot overflow.
  registry.WriteInt("Width", static_cast<int>(FWidth));
  registry.WriteInt("Height", static_cast<int>(FHeight));
  registry.WriteInt("Deforming", FDeformingStrategy);
  registry.WriteInt("File type", FFileType);
  registry.WriteFloat("Aspect ratio", FCameraAspectRatio);
  registry.WriteBool("Alpha channel", FOutputAlphaChannel);
  registry.WriteBool("Save image", FSaveImage);
}

void TRVLRenderOutputDefaultOptions::Reset() {
  FWidth = 320;
  FHeight = 240;
  FDeformingStrategy = dsPreserveAspectRatio;
  FFileType = ftBmp;
  FCameraAspectRatio = 4.0f / 3.0f;
  FOutputAlphaChannel = false;
  FSaveImage = true;
  TRVLCustomOptions::Reset();
}

// A negative number read from the store arrives as a huge unsigned value and so becomes 16384,
// as the setter's unsigned argument makes it.
void TRVLRenderOutputDefaultOptions::SetWidth(unsigned int rhs) {
  FWidth = rhs < 8 ? 8 : (rhs > 16384 ? 16384 : rhs);
}

// The limits are applied to the unsigned value itself. Through ClampRenderDefault, which takes
// int, a huge value would typically turn negative and end as 8 instead of 16384.
void TRVLRenderOutputDefaultOptions::SetHeight(unsigned int rhs) {
  FHeight = rhs < 8 ? 8 : (rhs > 16384 ? 16384 : rhs);
}

void TRVLRenderOutputDefaultOptions::SetDeformingStrategy(Deforming_Strategy rhs) {
  if (!(rhs >= dsPreserveAspectRatio))
    FailCheck("rhs >= dsPreserveAspectRatio", "RVLRenderOutputDefaultOptions", 104);
  if (!(rhs <= dsAllowDeformation))
    FailCheck("rhs <= dsAllowDeformation", "RVLRenderOutputDefaultOptions", 105);
  FDeformingStrategy = rhs;
}

void TRVLRenderOutputDefaultOptions::SetFileType(File_Type rhs) {
  if (!(rhs >= ftBmp))
    FailCheck("rhs >= ftBmp", "RVLRenderOutputDefaultOptions", 143);
  if (!(rhs <= ftPng))
    FailCheck("rhs <= ftPng", "RVLRenderOutputDefaultOptions", 144);
  FFileType = rhs;
}

void TRVLRenderOutputDefaultOptions::SetCameraAspectRatio(float rhs) {
  // A NaN fails the comparison and so takes the -1 branch as well.
  FCameraAspectRatio = rhs >= 0.001f ? rhs : -1.0f;
}

// ---------------------------------------------------------------------------------------------
// Quick render

TRVLQuickRenderDefaultOptions::TRVLQuickRenderDefaultOptions()
    : TRVLCustomOptions("Quick render") {}

void TRVLQuickRenderDefaultOptions::Load(TRVLCustomRegistry &registry) {
  // The limits 1 and 7 mirror the checks in SetQuality and have to move with them.
  SetQuality(RenderDefaultChoice(registry, "Quality", 3, 1, 7));
  // The registry holds the positive sense and the fields the negative one, so both flags are
  // inverted here and again in Save. A fallback of false thus gives true in the field, the same as
  // Reset.
  SetDoNotUseAntiAlias(!registry.ReadBool("Anti-alias", false));
  SetDoNotSaveImage(!registry.ReadBool("Save Image", false));
}

void TRVLQuickRenderDefaultOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Quality", FQuality);
  registry.WriteBool("Anti-alias", !FDoNotUseAntiAlias);
  registry.WriteBool("Save Image", !FDoNotSaveImage);
}

void TRVLQuickRenderDefaultOptions::Reset() {
  FQuality = 3;
  FDoNotUseAntiAlias = true;
  FDoNotSaveImage = true;
  TRVLCustomOptions::Reset();
}

// The checks run on the int, before it is narrowed to a byte; afterwards 259 would look like a
// valid 3.
void TRVLQuickRenderDefaultOptions::SetQuality(int rhs) {
  if (!(rhs < 8))
    FailCheck("rhs < 8", "RVLQuickRenderDefaultOptions", 57);
  if (!(rhs > 0))
    FailCheck("rhs > 0", "RVLQuickRenderDefaultOptions", 58);
  FQuality = static_cast<unsigned char>(rhs);
}

// ---------------------------------------------------------------------------------------------
// The container

TRVLRenderDefaultOptions::TRVLRenderDefaultOptions()
    : TRVLCustomOptions("Render default options"),
      FAnimation(AddChild(std::make_unique<TRVLRenderAnimationDefaultOptions>())),
      FOutput(AddChild(std::make_unique<TRVLRenderOutputDefaultOptions>())),
      FAntiAlias(AddChild(std::make_unique<TRVLRenderAntiAliasDefaultOptions>())),
      FQuickRender(AddChild(std::make_unique<TRVLQuickRenderDefaultOptions>())) {}

// Reads nothing, as the values belong to the four child sets, each with its own Load and Save.
void TRVLRenderDefaultOptions::Load(TRVLCustomRegistry &) {}

void TRVLRenderDefaultOptions::Save(TRVLCustomRegistry &) const {}

} // namespace RVL
