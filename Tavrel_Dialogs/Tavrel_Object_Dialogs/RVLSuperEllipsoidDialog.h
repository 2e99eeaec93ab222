#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

// The roll-up dialog of a superellipsoid: its parameter form, and handles in the views that drag
// the superellipsoid's dimensions.
class TRVLSuperEllipsoidDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  explicit TRVLSuperEllipsoidDialog(QObject *Owner = nullptr);
  ~TRVLSuperEllipsoidDialog() override;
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
