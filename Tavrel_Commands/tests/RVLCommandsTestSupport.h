#pragma once

// What the command tests share: a recording command, a scene with the standard records, models
// and opticals made without the program, and a reader of standard error.

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace CommandsTest {

using TLog = std::vector<std::string>;

// A command that writes what happens to it into a log and counts the live ones.
class TRecordingCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  TRecordingCommand(const std::string &Name, TLog &Log) : FName(Name), FLog(Log) {
    SetDescription(Name);
    ++Live;
  }
  ~TRecordingCommand() override {
    --Live;
    FLog.push_back("delete " + FName);
  }
  void Restore() override {
    FLog.push_back("restore " + FName);
    if (OnRestoreCall)
      OnRestoreCall();
  }

  std::function<void()> OnRestoreCall;
  static inline int Live = 0;

private:
  std::string FName;
  TLog &FLog;
};

inline const PSceneInterfaceInfo &SceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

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

// A camera named Name placed at the end of the scene.
inline PCamera *AddCamera(PScene &Scene, const std::string &Name) {
  auto Camera = std::make_unique<PCamera>(CameraInfo());
  Camera->SetName(Name);
  Camera->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
  return Camera.release();
}

// A named pigment made by the registered factory; the caller owns it.
inline PPigment *NewPigment(const std::string &Name) {
  return TestSupport::CreateOptical<PPigment>(idPigment, Name);
}

// A pigment that counts its destruction.
class TCountedPigment : public PPigment {
public:
  explicit TCountedPigment(const std::string &Name)
      : PPigment(PFactories::Factories().OpticalFactories().GetInfo(idPigment)) {
    SetName(Name);
  }
  ~TCountedPigment() noexcept(false) override { ++Dead; }
  static inline int Dead = 0;
};

inline TCountedPigment *Counted(const std::string &Name) {
  TestSupport::RegisterOpticalFactories();
  return new TCountedPigment(Name);
}

inline const POpticalInterfaceInfo &MapInfo() {
  TestSupport::RegisterOpticalFactories();
  return PFactories::Factories().OpticalFactories().GetInfo(idPigment);
}

// A map of pigments at positions; the pigments named "Mod..." are no entries of it. It stands
// also for the kinds of attribute whose classes do not exist yet.
class TTestMap : public POpticalAttribute {
public:
  class TInterface : public POpticalAttribute::PInterface {
  public:
    explicit TInterface(TTestMap &AOwner)
        : POpticalAttribute::PInterface(MapInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, POptical::PInterface &) override {}
    InsertResult CanInsertTo(int, POptical::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }
    POptical *Children(int Index) const override { return FOwner.Entries.at(Index).first; }
    int ChildCount() const override { return static_cast<int>(FOwner.Entries.size()); }
    void InsertPigment(int Index, PPigment &rhs) override {
      FOwner.RegisterCustomAttribute(&rhs);
      FOwner.Entries.insert(FOwner.Entries.begin() + Index, {&rhs, -1.0f});
    }
    bool IsChildMapEntry(POptical *AChild) override {
      return AChild->Interface().Caption().rfind("Mod", 0) != 0;
    }
    float GetEntryPosition(POptical *AChild) override { return FOwner.Find(AChild)->second; }
    void SetEntryPosition(float APosition, POptical *AChild) override {
      FOwner.Find(AChild)->second = APosition;
    }

  private:
    TTestMap &FOwner;
  };

  explicit TTestMap(const std::string &AName) : FInterface(*this) { SetName(AName); }
  ~TTestMap() noexcept(false) override {
    while (!Entries.empty()) {
      POptical *Child = Entries.front().first;
      Child->Interface().DetachFromParent();
      delete Child;
    }
  }
  std::uint32_t Identifier() const override { return 0x70FF0001; }
  PInterface &Interface() override { return FInterface; }
  PCustomOpticalAttribute *Clone() const override { return new TTestMap(Name()); }
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override {
    Entries.erase(Find(rhs));
    UnregisterCustomAttribute(rhs);
  }
  std::vector<std::pair<POptical *, float>>::iterator Find(POptical *Child) {
    return std::find_if(Entries.begin(), Entries.end(),
                        [Child](const auto &Entry) { return Entry.first == Child; });
  }

  std::vector<std::pair<POptical *, float>> Entries;

private:
  TInterface FInterface;
};

inline const PTrackInterfaceInfo &TrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// A key that counts its destruction.
class TCountedKey : public PFloatKey {
public:
  explicit TCountedKey(double Value) { SetValue(Value); }
  ~TCountedKey() noexcept(false) override { ++Dead; }
  static inline int Dead = 0;
};

// Whether the action fails the check of that condition in that unit.
inline bool FailsCheck(const std::function<void()> &Action, const std::string &Condition,
                       const std::string &Unit) {
  const std::string Prefix =
      "Debug Assertion Failed: '" + Condition + "'. File: " + Unit + ". Line: ";
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return std::string(Error.what()).compare(0, Prefix.size(), Prefix) == 0;
  }
  return false;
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

// Standard error of the block, as one text.
inline std::string CaptureStderr(const std::function<void()> &Block) {
  testing::internal::CaptureStderr();
  Block();
  return testing::internal::GetCapturedStderr();
}

} // namespace CommandsTest
} // namespace RVL
