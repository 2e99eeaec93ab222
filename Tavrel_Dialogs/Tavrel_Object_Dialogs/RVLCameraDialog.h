#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

class PCamera;

// The "Camera" roll-up of a camera and its one handle in the views: the look-at point, picked
// under name 0 and dragged freely in three dimensions, one undo step per drag. A locked camera
// shows no handle.
class TRVLCameraDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  // The drag of the look-at point, so a key that the start created leaves and comes back with
  // undo and redo.
  class TRVLLookAtCommand : public TRVLPointTransformDialog::TRVLVectorCommand {
  public:
    explicit TRVLLookAtCommand(PCamera &ACamera);
    ~TRVLLookAtCommand() override;

    PCamera *Camera;
  };

  explicit TRVLCameraDialog(QObject *Owner = nullptr);
  ~TRVLCameraDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // The drag in progress, null while idle.
  TRVLLookAtCommand *LookAtCommand() const;

protected:
  PModel *CheckedShape() override;
  int HandleCount() override { return 1; }
  std::string HandleCaption(int) override { return std::string(); }
  void DrawOutline(PModel &, int) override {}
  Vector3D HandlePosition(PModel &Shape, int Index, int Frame) override;
  bool DragNeedsSelection() override { return true; }
  TRVLCustomUndoRedoManager::TRVLCommand *StartDrag(int Handle, int Frame) override;
  void MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX, float DY,
                float DZ) override;
};

namespace Rvlcameradialog {
void Register();
} // namespace Rvlcameradialog

} // namespace RVL
