#pragma once

#include "RVLCylinderHandlesDialog.h"

namespace RVL {

// The roll-up dialog of a cylinder: its parameter form, and handles in the views that drag the
// cylinder's dimensions.
class TRVLCylinderDialog : public TRVLCylinderHandlesDialog {
  Q_OBJECT

public:
  explicit TRVLCylinderDialog(QObject *Owner = nullptr);
  ~TRVLCylinderDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;

protected:
  PModel *CheckedShape() override;
  PFloatParameter &CylinderRadius(PModel &Shape) override;
  PFloatParameter &CylinderHeight(PModel &Shape) override;
  int DragIndex(TFloatCommand &ACommand) override;
  TFloatCommand *NewDragCommand(int Handle) override;
  PFloatParameter &DragParameter(TFloatCommand &ACommand) override;
};

} // namespace RVL
