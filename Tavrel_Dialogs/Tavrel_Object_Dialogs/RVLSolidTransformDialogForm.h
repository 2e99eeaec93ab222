#pragma once

#include "RVLLineTransformDialogForm.h"

namespace RVL {

// The line transform form with the scale factors and the scaling-axis angles: from the top,
// scaling-axis rotation, scale, rotation, translation.
class TRVLSolidTransformDialogForm : public TRVLLineTransformDialogForm {
  Q_OBJECT

public:
  // A typed factor (ScaleAxis false) or scaling-axis angle (true); Axis selects X, Y or Z.
  class TRVLCommand : public TRVLPointTransformDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PObject *AObject);
    ~TRVLCommand() override;
    bool ScaleAxis = false;

  protected:
    PFloatParameter &Parameter() override;
  };

  explicit TRVLSolidTransformDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLSolidTransformDialogForm() override;

  void LoadTransform() override;
  // Shows the value as it reads back: a typed 0 factor shows as 1e-6 (or -1e-6).
  void RVLEdit_ScaleXChanged(QObject *Sender);
  void ParameterLabel_ScaleXMouseUp(QObject *Sender, Qt::MouseButton Button,
                                    Qt::KeyboardModifiers Shift, int X, int Y);

  TRVLParameterLabel *ParameterLabel_ScaleX;
  TRVLParameterLabel *ParameterLabel_ScaleY;
  TRVLParameterLabel *ParameterLabel_ScaleZ;
  TRVLParameterLabel *ParameterLabel_RotateScaleAxisX;
  TRVLParameterLabel *ParameterLabel_RotateScaleAxisY;
  TRVLParameterLabel *ParameterLabel_RotateScaleAxisZ;
  TRVLEdit *RVLEdit_ScaleX;
  TRVLEdit *RVLEdit_ScaleY;
  TRVLEdit *RVLEdit_ScaleZ;
  TRVLEdit *RVLEdit_RotateScaleAxisX;
  TRVLEdit *RVLEdit_RotateScaleAxisY;
  TRVLEdit *RVLEdit_RotateScaleAxisZ;

private:
  // The field's index 0 .. 5 (scale X, Y, Z, then axis X, Y, Z) among the six, -1 for another.
  int SolidFieldIndex(QObject *Sender) const;
};

} // namespace RVL
