#pragma once

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <QColor>

#include <map>
#include <vector>

namespace RVL {

class PFloatParameter;
class PObject;
class PTransform;

// The "Transform" roll-up of a point transform: the three translation components at the frame
// on edition, each label showing the component's animation state. A typed value is one
// undoable command; a right click on a label asks the host for the parameter's menu. The base of
// the line and solid transform forms, which add their rows above and override LoadTransform.
class TRVLPointTransformDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // A typed translation component: the float-parameter command of the edit, on its own object.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AObject != NULL".
    explicit TRVLCommand(PObject *AObject);
    ~TRVLCommand() override;
    void Restore() override;

    // 0 X, 1 Y, 2 Z.
    signed char Axis = 0;
    PObject *Object;

  protected:
    // The parameter that Axis selects; fails "false && \"not here\"" for another index.
    virtual PFloatParameter &Parameter();
    // Undo and redo of the edit of Parameter(): the swap or the key, then the notifications.
    void RestoreComponent();
  };

  explicit TRVLPointTransformDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLPointTransformDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Object) override;
  void Reload() override;
  virtual void LoadTransform();

  void RVLEdit_TranslateXChanged(QObject *Sender);
  void ParameterLabel_TranslateXMouseUp(QObject *Sender, Qt::MouseButton Button,
                                        Qt::KeyboardModifiers Shift, int X, int Y);
  // The common step of a typed value: records and applies it at the frame on edition, pushes
  // the command, then tells the host of the change and of the key created or changed.
  void SetTranslationComponent(PFloatParameter *P, TRVLFloatParameterCommand *Command,
                               double Value);

  PObject *Object() const { return FObject; }

  TRVLParameterLabel *ParameterLabel_TranslateX;
  TRVLParameterLabel *ParameterLabel_TranslateY;
  TRVLParameterLabel *ParameterLabel_TranslateZ;
  TRVLEdit *RVLEdit_TranslateX;
  TRVLEdit *RVLEdit_TranslateY;
  TRVLEdit *RVLEdit_TranslateZ;

protected:
  using TMouseUpHandler = void (TRVLPointTransformDialogForm::*)(QObject *, Qt::MouseButton,
                                                                 Qt::KeyboardModifiers, int, int);
  using TChangedHandler = void (TRVLPointTransformDialogForm::*)(QObject *);

  // One row: a parameter label and its field (range -10000000 .. 10000000, "0.0#####", stretching
  // with the form) at Top, the field's font in Color and its place in the tab order.
  void MakeTransformRow(TRVLParameterLabel *&Label, const char *LabelName, const char *Caption,
                        TRVLEdit *&Edit, const char *EditName, const QColor &Color, int TabOrder,
                        int Top, TMouseUpHandler OnMouseUp, TChangedHandler OnChanged);
  // Chains the fields from the top row down.
  void ApplyTransformTabOrder();
  void MoveRowDown(QWidget *Label, QWidget *Edit, int By);
  // The transform of the edited object; fails Text without one.
  PTransform &ObjectTransform(const char *Text) const;
  // Shows P at Frame in Edit and its state in Label.
  static void ShowComponent(PFloatParameter &P, int Frame, TRVLEdit *Edit,
                            TRVLParameterLabel *Label);

  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;

  PObject *FObject = nullptr;

private:
  // The labels' right-click handlers and the fields that stretch with the form.
  std::map<QObject *, TMouseUpHandler> FLabelHandlers;
  std::vector<QWidget *> FStretched;
};

} // namespace RVL
