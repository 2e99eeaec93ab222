#pragma once

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

namespace RVL {

class PFloatParameter;
class PObject;
class PSolidTransform;

// The "Texture Axis" roll-up: the twelve components of a shape's texture axis transform at the
// frame on edition (from the top: scaling-axis rotation, scale, rotation, translation), each
// typed value one undoable command, a right click on a label asking for the parameter's menu.
class TRVLTextureAxisTransformDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AObject != NULL".
    explicit TRVLCommand(PObject *AObject);
    ~TRVLCommand() override;
    void Restore() override;

    PFloatParameter *Parameter = nullptr;
    PObject *Object;
  };

  explicit TRVLTextureAxisTransformDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLTextureAxisTransformDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Object) override;
  void Reload() override;
  virtual void LoadTransform();

  void RVLEdit_ScaleXChanged(QObject *Sender);
  void ParameterLabel_ScaleXMouseUp(QObject *Sender, Qt::MouseButton Button,
                                    Qt::KeyboardModifiers Shift, int X, int Y);
  void SetTransformComponent(PFloatParameter *P, TRVLCommand *Command, double Value);

  // In the order of the rows: RotateAxis, Scaling, Rotation, Translation, X, Y, Z each.
  TRVLParameterLabel *ParameterLabel_RotateScaleAxisX, *ParameterLabel_RotateScaleAxisY,
      *ParameterLabel_RotateScaleAxisZ;
  TRVLParameterLabel *ParameterLabel_ScaleX, *ParameterLabel_ScaleY, *ParameterLabel_ScaleZ;
  TRVLParameterLabel *ParameterLabel_RotateX, *ParameterLabel_RotateY, *ParameterLabel_RotateZ;
  TRVLParameterLabel *ParameterLabel_TranslateX, *ParameterLabel_TranslateY,
      *ParameterLabel_TranslateZ;
  TRVLEdit *RVLEdit_RotateScaleAxisX, *RVLEdit_RotateScaleAxisY, *RVLEdit_RotateScaleAxisZ;
  TRVLEdit *RVLEdit_ScaleX, *RVLEdit_ScaleY, *RVLEdit_ScaleZ;
  TRVLEdit *RVLEdit_RotateX, *RVLEdit_RotateY, *RVLEdit_RotateZ;
  TRVLEdit *RVLEdit_TranslateX, *RVLEdit_TranslateY, *RVLEdit_TranslateZ;

  PObject *FModel = nullptr;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;

private:
  // Row 0 .. 11 of a field or label, -1 for another control.
  int TextureAxisRow(QObject *Sender) const;
  PSolidTransform &TextureAxis(const char *Text) const;
  TRVLEdit *FEdits[12];
  TRVLParameterLabel *FLabels[12];
};

} // namespace RVL
