/*
 * Keeps four groups of modeler settings (action buffer, time line, animation, dialogs) and moves
 * them to and from the registry. Numbers and enumerations are loaded through the setters, which
 * clamp them, so a damaged stored value still ends up in range. Switches are read straight into
 * their fields. Save writes the fields as they stand, and each Reset finishes with the base
 * class's Reset.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

namespace RVL {
namespace {

// A stored integer reduced to the signed byte that holds the enumeration.
signed char LowByte(int value) {
  // Keeps the low eight bits and reads them as signed: 258 becomes 2, and 255 becomes -1, which
  // Limit then raises to 0.
  return static_cast<signed char>(static_cast<unsigned char>(static_cast<unsigned>(value) & 0xFFu));
}

// Both enumerations that pass through here are held to 0..2, so 7 becomes 2 and -1 becomes 0.
signed char Limit(signed char value) { return value < 0 ? 0 : (value > 2 ? 2 : value); }

} // namespace

// --- Action buffer

TRVLModelerActionBufferOptions::TRVLModelerActionBufferOptions()
    : TRVLCustomOptions("Action buffer") {}

void TRVLModelerActionBufferOptions::SetBufferSize(unsigned int value) {
  // Holds the size to 1..256, so the buffer size is never set to zero here.
  FBufferSize = value == 0 ? 1 : (value > 256 ? 256 : value);
}

void TRVLModelerActionBufferOptions::Load(TRVLCustomRegistry &registry) {
  // A negative stored number wraps to a huge unsigned one and is cut to the upper limit: -1 is
  // loaded as 256, not 1.
  SetBufferSize(static_cast<unsigned int>(registry.ReadInt("Buffer size", 32)));
}

void TRVLModelerActionBufferOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Buffer size", static_cast<int>(FBufferSize));
}

void TRVLModelerActionBufferOptions::Reset() {
  // Set directly, without the setter, as 32 lies within its range. It is also the fallback that
  // Load passes.
  FBufferSize = 32;
  TRVLCustomOptions::Reset();
}

// --- Time line

TRVLModelerTimeLineOptions::TRVLModelerTimeLineOptions() : TRVLCustomOptions("Time line") {}

void TRVLModelerTimeLineOptions::SetDefaultInterpolation(Interpolation_Kind value) {
  FDefaultInterpolation = static_cast<Interpolation_Kind>(Limit(value));
}

void TRVLModelerTimeLineOptions::Load(TRVLCustomRegistry &registry) {
  // The integer is reduced to a byte before the cast, and the setter then clamps it. A stored 258
  // therefore loads as 2, the same as the fallback.
  SetDefaultInterpolation(
      static_cast<Interpolation_Kind>(LowByte(registry.ReadInt("Default interpolation", 2))));
  FUseTracksSubmenus = registry.ReadBool("Use tracks sub-menus", true);
  FShowChannelsRange = registry.ReadBool("Show channels range", true);
}

void TRVLModelerTimeLineOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Default interpolation", FDefaultInterpolation);
  registry.WriteBool("Use tracks sub-menus", FUseTracksSubmenus);
  registry.WriteBool("Show channels range", FShowChannelsRange);
}

void TRVLModelerTimeLineOptions::Reset() {
  FDefaultInterpolation = ikCatmullRom;
  FUseTracksSubmenus = true;
  FShowChannelsRange = true;
  TRVLCustomOptions::Reset();
}

// --- Animation

TRVLModelerAnimationOptions::TRVLModelerAnimationOptions() : TRVLCustomOptions("Animation") {}

void TRVLModelerAnimationOptions::SetFramesPerSecond(unsigned int value) {
  // Holds the rate to 1..128, so code that divides by the value set here does not meet a zero.
  FFramesPerSecond = value == 0 ? 1 : (value > 128 ? 128 : value);
}

void TRVLModelerAnimationOptions::SetAnimationMode(TRVLAnimationMode value) {
  FAnimationMode = static_cast<TRVLAnimationMode>(Limit(value));
}

void TRVLModelerAnimationOptions::Load(TRVLCustomRegistry &registry) {
  // As with the buffer size, a negative stored rate wraps when made unsigned and loads as 128,
  // while a stored 0 loads as 1.
  SetFramesPerSecond(static_cast<unsigned int>(registry.ReadInt("Frames per second", 24)));
  SetAnimationMode(static_cast<TRVLAnimationMode>(LowByte(registry.ReadInt("Animation mode", 0))));
}

void TRVLModelerAnimationOptions::Save(TRVLCustomRegistry &registry) const {
  // The setter's limit of 128 means the cast to int loses nothing.
  registry.WriteInt("Frames per second", static_cast<int>(FFramesPerSecond));
  registry.WriteInt("Animation mode", FAnimationMode);
}

void TRVLModelerAnimationOptions::Reset() {
  FFramesPerSecond = 24;
  TRVLCustomOptions::Reset();
}

// --- Dialogs

TRVLModelerDialogsOptions::TRVLModelerDialogsOptions() : TRVLCustomOptions("Dialogs") {}

void TRVLModelerDialogsOptions::Load(TRVLCustomRegistry &registry) {
  FRememberStateBetweenSessions = registry.ReadBool("Remember dialogs state", true);
}

void TRVLModelerDialogsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Remember dialogs state", FRememberStateBetweenSessions);
}

void TRVLModelerDialogsOptions::Reset() {
  FRememberStateBetweenSessions = false;
  TRVLCustomOptions::Reset();
}

} // namespace RVL
