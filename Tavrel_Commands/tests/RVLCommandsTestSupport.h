#pragma once

// What the command tests share: a recording command, a scene with the standard records, models
// and opticals made without the program, and a reader of standard error.

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"
#include "Tavrel_Kernel/tests/RVLTestFactories.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

// Standard error of the block, as one text.
inline std::string CaptureStderr(const std::function<void()> &Block) {
  testing::internal::CaptureStderr();
  Block();
  return testing::internal::GetCapturedStderr();
}

} // namespace CommandsTest
} // namespace RVL
