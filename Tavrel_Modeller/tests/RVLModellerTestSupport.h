#pragma once

// What the tests of the program's own units share: a camera with animated parameters and
// plug-in properties, made without the program, and readers of failed checks and exceptions.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <functional>
#include <memory>
#include <string>

namespace RVL {
namespace ModellerTest {

inline const PObjectInterfaceInfo &CameraInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.ImageIndex = 11;
    Init.DefaultName = "Camera";
    Init.Caption = "Camera";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

inline const PTrackInterfaceInfo &TrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// Gives the parameter a track, with a sequence unless WithSequence is false.
inline PFloatTrack *Animate(PFloatParameter &Parameter, bool WithSequence = true) {
  auto *Track = new PFloatTrack(TrackInfo());
  Parameter.SetTrack(Track);
  if (WithSequence)
    Track->SetSequence(new PFloatSequence());
  return Track;
}

// A property of the test plug-in of that caption ("A" or "B"), attached to the object.
inline PObjectProperty *AttachPluginProperty(PObject &Object, const std::string &Caption) {
  auto *Property = new TestDoubles::TestPluginProperty(TestDoubles::PluginInfo(Caption));
  Property->Interface().InsertTo(Object.Interface());
  return Property;
}

// The text of the check that the action fails, or "" when it fails none.
inline std::string FailedCheck(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return std::string();
}

// Whether the action fails the check of that condition in that unit.
inline bool FailsCheck(const std::function<void()> &Action, const std::string &Condition,
                       const std::string &Unit) {
  const std::string Prefix =
      "Debug Assertion Failed: '" + Condition + "'. File: " + Unit + ". Line: ";
  return FailedCheck(Action).compare(0, Prefix.size(), Prefix) == 0;
}

// The message of the kernel exception that the action throws, or "" when it throws none.
inline std::string ExceptionMessage(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const PException &Error) {
    return Error.Message;
  }
  return std::string();
}

} // namespace ModellerTest
} // namespace RVL
