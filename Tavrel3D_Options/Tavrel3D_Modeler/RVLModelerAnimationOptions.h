#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

namespace RVL {

// "Action buffer": how many undoable commands the undo buffer keeps, 1 to 256.
class TRVLModelerActionBufferOptions : public TRVLCustomOptions {
public:
  TRVLModelerActionBufferOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  unsigned int BufferSize() const { return FBufferSize; }
  // Unsigned: a negative number stored is above 256 and so becomes 256.
  void SetBufferSize(unsigned int value);

private:
  unsigned int FBufferSize = 32;
};

// "Time line": the interpolation of new keys and how the track menus are built.
class TRVLModelerTimeLineOptions : public TRVLCustomOptions {
public:
  // The time line's own numbering, not the kernel's.
  enum Interpolation_Kind : signed char { ikClamp = 0, ikLinear = 1, ikCatmullRom = 2 };

  TRVLModelerTimeLineOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  Interpolation_Kind DefaultInterpolation() const { return FDefaultInterpolation; }
  // Looks only at the byte: below 0 becomes clamp, above 2 Catmull-Rom.
  void SetDefaultInterpolation(Interpolation_Kind value);
  bool UseTracksSubmenus() const { return FUseTracksSubmenus; }
  void SetUseTracksSubmenus(bool value) { FUseTracksSubmenus = value; }
  bool ShowChannelsRange() { return FShowChannelsRange; }
  void SetShowChannelsRange(bool value) { FShowChannelsRange = value; }

private:
  Interpolation_Kind FDefaultInterpolation = ikCatmullRom;
  bool FUseTracksSubmenus = true;
  bool FShowChannelsRange = true;
};

// "Animation": playback speed and mode.
class TRVLModelerAnimationOptions : public TRVLCustomOptions {
public:
  enum TRVLAnimationMode : signed char { amNormal = 0, amCyclic = 1, amPingPong = 2 };

  TRVLModelerAnimationOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  // Restores the frames per second only; the mode keeps its value.
  void Reset() override;

  unsigned int FramesPerSecond() const { return FFramesPerSecond; }
  // 0 becomes 1, above 128 becomes 128.
  void SetFramesPerSecond(unsigned int value);
  TRVLAnimationMode AnimationMode() const { return FAnimationMode; }
  // Looks only at the byte: below 0 becomes normal, above 2 ping-pong.
  void SetAnimationMode(TRVLAnimationMode value);

private:
  TRVLAnimationMode FAnimationMode = amNormal;
  unsigned int FFramesPerSecond = 24;
};

// "Dialogs": whether editing dialogs restore their state of the previous run.
class TRVLModelerDialogsOptions : public TRVLCustomOptions {
public:
  TRVLModelerDialogsOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  // Turns the flag off, although a new set and a missing value give on.
  void Reset() override;

  bool RememberStateBetweenSessions() const { return FRememberStateBetweenSessions; }
  void SetRememberStateBetweenSessions(bool value) { FRememberStateBetweenSessions = value; }

private:
  bool FRememberStateBetweenSessions = true;
};

} // namespace RVL
