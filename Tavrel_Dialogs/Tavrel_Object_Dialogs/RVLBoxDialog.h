#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

// The roll-up dialog of a box: its parameter form, and handles in the views that drag the
// box's dimensions.
class TRVLBoxDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  explicit TRVLBoxDialog(QObject *Owner = nullptr);
  ~TRVLBoxDialog() override;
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
