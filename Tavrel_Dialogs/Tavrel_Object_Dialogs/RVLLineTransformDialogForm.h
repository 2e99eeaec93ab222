#pragma once

#include "RVLPointTransformDialogForm.h"

namespace RVL {

// The point transform form with the three rotation angles above the translation rows.
class TRVLLineTransformDialogForm : public TRVLPointTransformDialogForm {
  Q_OBJECT

public:
  // A typed angle: Axis selects Rotation X, Y or Z.
  class TRVLCommand : public TRVLPointTransformDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PObject *AObject);
    ~TRVLCommand() override;

  protected:
    PFloatParameter &Parameter() override;
  };

  explicit TRVLLineTransformDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLLineTransformDialogForm() override;

  void LoadTransform() override;
  void RVLEdit_RotateXChanged(QObject *Sender);
  void ParameterLabel_RotateXMouseUp(QObject *Sender, Qt::MouseButton Button,
                                     Qt::KeyboardModifiers Shift, int X, int Y);

  TRVLParameterLabel *ParameterLabel_RotateX;
  TRVLParameterLabel *ParameterLabel_RotateY;
  TRVLParameterLabel *ParameterLabel_RotateZ;
  TRVLEdit *RVLEdit_RotateX;
  TRVLEdit *RVLEdit_RotateY;
  TRVLEdit *RVLEdit_RotateZ;
};

} // namespace RVL
