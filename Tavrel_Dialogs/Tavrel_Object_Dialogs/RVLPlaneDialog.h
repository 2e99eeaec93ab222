#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

// The roll-up dialog of a plane: its extents form, and two handles in the views that drag the
// extents of the plane's drawing. The extents are plain values, so a drag creates no key.
class TRVLPlaneDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  explicit TRVLPlaneDialog(QObject *Owner = nullptr);
  ~TRVLPlaneDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;

protected:
  PModel *CheckedShape() override;
  int HandleCount() override;
  std::string HandleCaption(int Index) override;
  void DrawOutline(PModel &Shape, int Frame) override;
  Vector3D HandlePosition(PModel &Shape, int Index, int Frame) override;
  TRVLCustomUndoRedoManager::TRVLCommand *StartDrag(int Handle, int Frame) override;
  void MoveDrag(TRVLCustomUndoRedoManager::TRVLCommand &ACommand, float DX, float DY,
                float DZ) override;
};

} // namespace RVL
