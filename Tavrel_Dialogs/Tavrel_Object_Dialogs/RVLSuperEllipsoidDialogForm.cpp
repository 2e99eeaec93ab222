/*
 * Edits a superellipsoid's two exponents through a pair of spin edits and their labels. Edit
 * stores the shape and fills the controls; a change in either field arrives at one shared handler,
 * which tells the fields apart by Sender, builds a command of the matching Kind and applies the
 * value through EditFloatParameter. A right click on either label likewise goes to one handler,
 * which opens the popup menu for that label's parameter.
 */
#include "RVLSuperEllipsoidDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLSuperEllipsoidDialog.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLSuperEllipsoidDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PSuperEllipsoid *ASuperEllipsoid)
    : TRVLShapeFloatParameterCommand<PSuperEllipsoid>(ASuperEllipsoid, "ASuperEllipsoid != NULL") {}

// Looks the parameter up on the shape at each call, so Kind must hold its final value before the
// first one.
PFloatParameter &TRVLSuperEllipsoidDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (Kind) {
  case 0:
    return EditedShape()->NorthSouthExponent();
  case 1:
    return EditedShape()->EastWestExponent();
  }
  // No return follows, so FailCheck must not come back to this function.
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLSuperEllipsoidDialogForm::TRVLSuperEllipsoidDialogForm(TRVLSuperEllipsoidDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 91);
  RVLParameterLabel_EastWestExponent = NewShapeFormParameterLabel(
      this, "RVLParameterLabel_EastWestExponent", "E-W Exponent:", 8, 28, 81);
  RVLSpinEdit_EastWestExponent =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_EastWestExponent", 95, 22, 0.001, 10, 3, 3);
  RVLParameterLabel_NorthSouthExponent = NewShapeFormParameterLabel(
      this, "RVLParameterLabel_NorthSouthExponent", "N-S Exponent:", 8, 58, 81);
  RVLSpinEdit_NorthSouthExponent =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_NorthSouthExponent", 95, 52, 0.001, 10, 3, 3);
  // Both fields share the handler named after the north-south one; a new field added here also
  // needs a branch there.
  for (TRVLSpinEdit *Field : {RVLSpinEdit_EastWestExponent, RVLSpinEdit_NorthSouthExponent})
    Field->OnChanged = [this](QObject *Sender) { RVLSpinEdit_NorthSouthExponentChanged(Sender); };
  for (TRVLParameterLabel *Label :
       {RVLParameterLabel_EastWestExponent, RVLParameterLabel_NorthSouthExponent})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_NorthSouthExponentMouseUp(Sender, Button, X, Y);
    });
}

TRVLSuperEllipsoidDialogForm::~TRVLSuperEllipsoidDialogForm() = default;

// The two exponents are all that this form shows, so reloading the parameters is the same as
// reloading the form.
void TRVLSuperEllipsoidDialogForm::ReloadParameters() { Reload(); }

void TRVLSuperEllipsoidDialogForm::Edit(PPersistent *Target) {
  FSuperEllipsoid = dynamic_cast<PSuperEllipsoid *>(Target);
  RVL_CHECK_TEXT(FSuperEllipsoid != nullptr, "FSuperEllipsoid != NULL");
  LoadSuperEllipsoid();
}

void TRVLSuperEllipsoidDialogForm::Reload() {
  RVL_CHECK_TEXT(FSuperEllipsoid != nullptr, "FSuperEllipsoid!=NULL");
  LoadSuperEllipsoid();
}

void TRVLSuperEllipsoidDialogForm::LoadSuperEllipsoid() {
  FUpdating = true;
  // Both exponents are read at the same frame, so the fields show one consistent moment of an
  // animated shape.
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLSpinEdit_NorthSouthExponent, RVLParameterLabel_NorthSouthExponent,
                         FSuperEllipsoid->NorthSouthExponent(), Frame);
  ShowShapeFormParameter(RVLSpinEdit_EastWestExponent, RVLParameterLabel_EastWestExponent,
                         FSuperEllipsoid->EastWestExponent(), Frame);
  FUpdating = false;
}

void TRVLSuperEllipsoidDialogForm::RVLSpinEdit_NorthSouthExponentChanged(QObject *Sender) {
  // The fields exist before Edit has supplied a shape, and a change made then has nothing to act
  // on.
  if (FSuperEllipsoid == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FSuperEllipsoid);
  const int Frame = GetFrameOnEdition();
  TRVLSpinEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLSpinEdit_NorthSouthExponent) {
    Command->Kind = 0;
    Field = RVLSpinEdit_NorthSouthExponent;
    Label = RVLParameterLabel_NorthSouthExponent;
  } else if (Sender == RVLSpinEdit_EastWestExponent) {
    Command->Kind = 1;
    Field = RVLSpinEdit_EastWestExponent;
    Label = RVLParameterLabel_EastWestExponent;
  } else {
    // The command has not been handed to EditFloatParameter on this path, so it is still this
    // method's to delete.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // P refers to the shape's own parameter, not to a part of the command, so it can still be used
  // after the command has been handed over. Kind is already set at this point, as Parameter()
  // depends on it.
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FSuperEllipsoid, P, Command, Field->GetValue());
  // Shows the parameter again from its stored state, so that field and label match what the edit
  // left there.
  ShowShapeFormParameter(Field, Label, P, Frame);
  FSuperEllipsoid->Interface().UnevaluateParentAndObservers();
}

void TRVLSuperEllipsoidDialogForm::RVLParameterLabel_NorthSouthExponentMouseUp(
    QObject *Sender, Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_NorthSouthExponent)
    P = &FSuperEllipsoid->NorthSouthExponent();
  else if (Sender == RVLParameterLabel_EastWestExponent)
    P = &FSuperEllipsoid->EastWestExponent();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // X and Y are relative to the label, while the menu needs a screen position. The cast holds
  // because Sender has just been matched to one of the two labels.
  RequestParameterPopupMenu(FSuperEllipsoid, *P,
                            static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
