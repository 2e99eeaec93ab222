#pragma once

#include "RVLCylinderHandlesDialog.h"

namespace RVL {

// The roll-up dialog of a cylindrical blob component: its parameter form, and handles in the views
// that drag the cylindrical blob component's dimensions.
class TRVLCylindricalBlobComponentDialog : public TRVLCylinderHandlesDialog {
  Q_OBJECT

public:
  explicit TRVLCylindricalBlobComponentDialog(QObject *Owner = nullptr);
  ~TRVLCylindricalBlobComponentDialog() override;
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
