#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

// The roll-up dialog of a spherical blob component: its parameter form, and handles in the views
// that drag the spherical blob component's dimensions.
class TRVLSphericalBlobComponentDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  explicit TRVLSphericalBlobComponentDialog(QObject *Owner = nullptr);
  ~TRVLSphericalBlobComponentDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;

protected:
  PModel *CheckedShape() override;
  int HandleCount() override;
  std::string HandleCaption(int Index) override;
  void DrawOutline(PModel &Shape, int Frame) override;
  Vector3D HandlePosition(PModel &Shape, int Index, int Frame) override;
  bool DragNeedsSelection() override;
  TFloatCommand *NewDragCommand(int Handle) override;
  PFloatParameter &DragParameter(TFloatCommand &ACommand) override;
  double DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY, float DZ) override;
};

} // namespace RVL
