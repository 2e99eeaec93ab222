#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"

#include <functional>

namespace RVL {

class PFloatParameter;
class PKey;

// An edit of the render camera at one frame: location, look-at point, angles, camera type and
// sky vector, exchanged with the camera's on every Restore. The camera belongs to the scene.
class TRVLEditRenderCameraCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // One animatable value at the frame. When the edit created a key there, undo takes that key
  // out (the record then owns it) and redo puts the same key back; otherwise the values are
  // exchanged. Values are kept in single precision.
  class TFloatParameterCommand {
  public:
    TFloatParameterCommand(PFloatParameter *Parameter, int Frame);
    TFloatParameterCommand(const TFloatParameterCommand &) = delete;
    TFloatParameterCommand &operator=(const TFloatParameterCommand &) = delete;
    // Deletes a key it owns; a key still in a sequence is reported on standard error and left.
    ~TFloatParameterCommand();
    // Fails "P.Track()!= NULL", "P.Track()->Sequence() != NULL" or "Key != NULL" when the
    // parameter lost the animation the record relies on.
    void Restore();

    PFloatParameter *Parameter;
    PKey *Key = nullptr;
    float Value;
    int Frame;
    bool OwnsKey = false;
    bool HadKey;
  };

  // Captures the camera at the frame.
  TRVLEditRenderCameraCommand(PCamera *Camera, int Frame);
  ~TRVLEditRenderCameraCommand() override;
  void Restore() override;

  TFloatParameterCommand TranslationX, TranslationY, TranslationZ;
  TFloatParameterCommand LookAtX, LookAtY, LookAtZ;
  TFloatParameterCommand Fovx;
  TFloatParameterCommand HorizontalRange;
  TFloatParameterCommand RollAngle;
  PCamera::Camera_Type CameraType;
  float Sky[3];
  PCamera *Camera;
  std::function<void(TRVLEditRenderCameraCommand *ACommand)> OnRestore;
};

} // namespace RVL
