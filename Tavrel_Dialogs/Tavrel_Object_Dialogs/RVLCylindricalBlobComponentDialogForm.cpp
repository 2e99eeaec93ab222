/*
 * Shows and edits the radius, height and strength of a cylindrical blob component. Edit binds the
 * component, and UpdateControls loads its values at the frame on edition into the spin edits. When
 * a spin edit changes, RVLSpinEdit_RadiusChanged finds the matching parameter from the sender and
 * passes the new value on together with a TRVLFloatParameterCommand. A right click on a label
 * opens the menu of that label's parameter instead.
 */
#include "RVLCylindricalBlobComponentDialogForm.h"

#include "RVLCylindricalBlobComponentDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PCylindricalBlobComponent *ACylindricalBlobComponent)
    : TRVLShapeFloatParameterCommand<PCylindricalBlobComponent>(
          ACylindricalBlobComponent, "ACylindricalBlobComponent != NULL") {}

// Looks the parameter up in the edited shape on each call, so ParameterIndex must be set first; a
// value above 2 ends in FailCheck.
PFloatParameter &TRVLCylindricalBlobComponentDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (ParameterIndex) {
  case 0:
    return EditedShape()->Radius();
  case 1:
    return EditedShape()->Height();
  case 2:
    return EditedShape()->Strength();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLCylindricalBlobComponentDialogForm::TRVLCylindricalBlobComponentDialogForm(
    TRVLCylindricalBlobComponentDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 116);
  RVLParameterLabel_Radius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Radius", "Radius:", 36, 28, 53);
  RVLSpinEdit_Radius =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_Radius", 95, 22, 0.001, 10000000, 3, 6);
  RVLParameterLabel_Height =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Height", "Height:", 38, 58, 51);
  RVLSpinEdit_Height =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_Height", 95, 52, 0.001, 10000000, 3, 6);
  RVLParameterLabel_Strength =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Strength", "Strength:", 29, 90, 60);
  // Strength gets a negative lower bound, where the radius and height fields start at 0.001.
  RVLSpinEdit_Strength =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_Strength", 95, 84, -10000000, 10000000, 3, 6);
  // One handler serves the three fields and tells them apart by Sender, so a field added here also
  // needs a branch in RVLSpinEdit_RadiusChanged and an index in the command.
  for (TRVLSpinEdit *Field : {RVLSpinEdit_Radius, RVLSpinEdit_Height, RVLSpinEdit_Strength})
    Field->OnChanged = [this](QObject *Sender) { RVLSpinEdit_RadiusChanged(Sender); };
  for (TRVLParameterLabel *Label :
       {RVLParameterLabel_Radius, RVLParameterLabel_Height, RVLParameterLabel_Strength})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_RadiusMouseUp(Sender, Button, X, Y);
    });
}

TRVLCylindricalBlobComponentDialogForm::~TRVLCylindricalBlobComponentDialogForm() = default;

void TRVLCylindricalBlobComponentDialogForm::ReloadParameters() { Reload(); }

// A target of another type makes the cast give null, which the check catches before UpdateControls
// dereferences it.
void TRVLCylindricalBlobComponentDialogForm::Edit(PPersistent *Target) {
  FCylindricalBlobComponent = dynamic_cast<PCylindricalBlobComponent *>(Target);
  RVL_CHECK_TEXT(FCylindricalBlobComponent != nullptr, "FCylindricalBlobComponent != NULL");
  UpdateControls();
}

void TRVLCylindricalBlobComponentDialogForm::Reload() {
  RVL_CHECK_TEXT(FCylindricalBlobComponent != nullptr, "FCylindricalBlobComponent!=NULL");
  UpdateControls();
}

// Reads the three parameters at one frame, so the fields describe the same moment of an animation.
// FUpdating brackets the time in which the form itself writes the controls.
void TRVLCylindricalBlobComponentDialogForm::UpdateControls() {
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLSpinEdit_Radius, RVLParameterLabel_Radius,
                         FCylindricalBlobComponent->Radius(), Frame);
  ShowShapeFormParameter(RVLSpinEdit_Height, RVLParameterLabel_Height,
                         FCylindricalBlobComponent->Height(), Frame);
  ShowShapeFormParameter(RVLSpinEdit_Strength, RVLParameterLabel_Strength,
                         FCylindricalBlobComponent->Strength(), Frame);
  FUpdating = false;
}

void TRVLCylindricalBlobComponentDialogForm::RVLSpinEdit_RadiusChanged(QObject *Sender) {
  // A field can exist before Edit has bound a component, and then there is no parameter to change.
  if (FCylindricalBlobComponent == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FCylindricalBlobComponent);
  const int Frame = GetFrameOnEdition();
  TRVLSpinEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLSpinEdit_Radius) {
    Command->ParameterIndex = 0;
    Field = RVLSpinEdit_Radius;
    Label = RVLParameterLabel_Radius;
  } else if (Sender == RVLSpinEdit_Height) {
    Command->ParameterIndex = 1;
    Field = RVLSpinEdit_Height;
    Label = RVLParameterLabel_Height;
  } else if (Sender == RVLSpinEdit_Strength) {
    Command->ParameterIndex = 2;
    Field = RVLSpinEdit_Strength;
    Label = RVLParameterLabel_Strength;
  } else {
    // The command has not been handed on yet at this point, so this branch frees it itself.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // The index set above decides which parameter this returns: a change in the strength field sets
  // 2 and gets Strength(). P belongs to the component, so it can be shown again after the edit.
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FCylindricalBlobComponent, P, Command, Field->GetValue());
  ShowShapeFormParameter(Field, Label, P, Frame);
  FCylindricalBlobComponent->Interface().UnevaluateParentAndObservers();
}

void TRVLCylindricalBlobComponentDialogForm::RVLParameterLabel_RadiusMouseUp(QObject *Sender,
                                                                             Qt::MouseButton Button,
                                                                             int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_Radius)
    P = &FCylindricalBlobComponent->Radius();
  else if (Sender == RVLParameterLabel_Height)
    P = &FCylindricalBlobComponent->Height();
  else if (Sender == RVLParameterLabel_Strength)
    P = &FCylindricalBlobComponent->Strength();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // X and Y are relative to the clicked label, so that label converts them to the screen position
  // of the menu.
  RequestParameterPopupMenu(FCylindricalBlobComponent, *P,
                            static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
