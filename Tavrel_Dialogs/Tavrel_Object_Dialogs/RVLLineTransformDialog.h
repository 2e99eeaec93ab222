#pragma once

#include "RVLPointTransformDialog.h"

namespace RVL {

class PObject;

// The point transform dialog with rotation: a drag of the rotate manipulator turns the object,
// free or about X only, one undoable command per drag. Every other drag goes to the point
// transform dialog.
class TRVLLineTransformDialog : public TRVLPointTransformDialog {
  Q_OBJECT

public:
  explicit TRVLLineTransformDialog(QObject *Owner = nullptr);
  ~TRVLLineTransformDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  void DoOnStartMouseEdition(MouseEditionMode Mode, MouseEditionConstraint Constraint,
                             int Frame) override;
  void DoOnFinishMouseEdition() override;
  // R is the trackball's whole rotation since the drag began, in world coordinates.
  void DoOnMouseRotation(const Matrix4D &R) override;

  // The rotation drag under way, separate from the point dialog's translation drag.
  TRVLCommand *RotationCommand = nullptr;
  bool DoPushRotationCommand = false;

  // The model matrix of Object's parent at Frame, accumulated up to the scene, without its
  // translation: the frame in which the object's rotation lives.
  static Matrix4D ParentRotationSpace(PObject &Object, int Frame);
};

namespace Rvllinetransformdialog {
void Register();
} // namespace Rvllinetransformdialog

} // namespace RVL
