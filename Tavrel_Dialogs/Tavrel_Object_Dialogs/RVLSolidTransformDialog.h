#pragma once

#include "RVLLineTransformDialog.h"

namespace RVL {

// The "Transform" roll-up of every object class but the camera: the line transform dialog with
// scaling and the turning of the scaling axes by mouse, one undoable command per drag, and the
// scaling-axis angles with which the viewer orients its scale manipulator. Every other drag goes
// to the line transform dialog.
class TRVLSolidTransformDialog : public TRVLLineTransformDialog {
  Q_OBJECT

public:
  explicit TRVLSolidTransformDialog(QObject *Owner = nullptr);
  ~TRVLSolidTransformDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // The RotateAxis angles of the edited object at Frame.
  void GetScalingAxisRotationAngles(Vector3D &Angles, int Frame) override;
  void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                             int Frame) override;
  void DoOnFinishMouseEdition() override;
  void DoOnMouseRotateScaleAxis(const Matrix4D &R) override;
  // The offsets of the three factors since the drag began; a negative factor grows outward
  // (its magnitude grows with a positive offset).
  void DoOnMouseScale(float X, float Y, float Z) override;

  // The scaling or scaling-axis drag under way, separate from the line and point dialogs' drags.
  TRVLCommand *ScaleCommand = nullptr;
  bool DoPushScaleCommand = false;

private:
  // Reload, mark unevaluated, notify: the tail of every step.
  void FinishSolidStep();
};

namespace Rvlsolidtransformdialog {
void Register();
} // namespace Rvlsolidtransformdialog

} // namespace RVL
