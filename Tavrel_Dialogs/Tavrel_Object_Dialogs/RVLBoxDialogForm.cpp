/*
 * Shows the three lengths of a box in edit fields and sends changes back through commands. All
 * fields share one change handler and all labels share one mouse handler, so the sender decides
 * which axis is meant. A change builds a command with the index of the axis, lets the command look
 * up the parameter, edits it and then drops the previews that depend on the box. Edit must supply
 * the box before Reload may be called.
 */
#include "RVLBoxDialogForm.h"

#include "RVLBoxDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLBoxDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PBox *ABox)
    : TRVLShapeFloatParameterCommand<PBox>(ABox, "ABox != NULL") {}

// Maps the index to a length of the edited box. An index above 2 fails, since there is no fourth
// length to return.
PFloatParameter &TRVLBoxDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (ParameterIndex) {
  case 0:
    return EditedShape()->LengthX();
  case 1:
    return EditedShape()->LengthY();
  case 2:
    return EditedShape()->LengthZ();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLBoxDialogForm::TRVLBoxDialogForm(TRVLBoxDialog *Dialog) : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 109);
  RVLParameterLabel_LengthX =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_LengthX", "Length.x:", 28, 25, 61);
  RVLEdit_LengthX =
      NewShapeFormEdit(this, "RVLEdit_LengthX", 95, 22, 0, 10000000, "0.0#####", Qt::red);
  RVLParameterLabel_LengthY =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_LengthY", "Length.y:", 27, 53, 61);
  RVLEdit_LengthY = NewShapeFormEdit(this, "RVLEdit_LengthY", 94, 50, 0, 10000000, "0.0#####",
                                     QColor(RVLAxisYGreen));
  RVLParameterLabel_LengthZ =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_LengthZ", "Length.z:", 27, 82, 61);
  RVLEdit_LengthZ =
      NewShapeFormEdit(this, "RVLEdit_LengthZ", 94, 79, 0, 10000000, "0.0#####", Qt::blue);
  // The handler carries the name of the x field but serves all three.
  for (TRVLEdit *Field : {RVLEdit_LengthX, RVLEdit_LengthY, RVLEdit_LengthZ})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_LengthXChanged(Sender); };
  for (TRVLParameterLabel *Label :
       {RVLParameterLabel_LengthX, RVLParameterLabel_LengthY, RVLParameterLabel_LengthZ})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_LengthXMouseUp(Sender, Button, X, Y);
    });
}

TRVLBoxDialogForm::~TRVLBoxDialogForm() = default;

void TRVLBoxDialogForm::ReloadParameters() { Reload(); }

void TRVLBoxDialogForm::Edit(PPersistent *Target) {
  // A target of another type becomes null here and fails the check, so the form never keeps
  // something that is not a box.
  FBox = dynamic_cast<PBox *>(Target);
  RVL_CHECK_TEXT(FBox != nullptr, "FBox != NULL");
  UpdateControls();
}

void TRVLBoxDialogForm::Reload() {
  RVL_CHECK_TEXT(FBox != nullptr, "FBox!=NULL");
  UpdateControls();
}

void TRVLBoxDialogForm::UpdateControls() {
  // Set while the form itself writes to its fields, and cleared once all three lengths have been
  // shown.
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_LengthX, RVLParameterLabel_LengthX, FBox->LengthX(), Frame);
  ShowShapeFormParameter(RVLEdit_LengthY, RVLParameterLabel_LengthY, FBox->LengthY(), Frame);
  ShowShapeFormParameter(RVLEdit_LengthZ, RVLParameterLabel_LengthZ, FBox->LengthZ(), Frame);
  FUpdating = false;
}

void TRVLBoxDialogForm::RVLEdit_LengthXChanged(QObject *Sender) {
  // Fields can change before a box has been assigned, and then there is nothing to edit.
  if (FBox == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FBox);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLEdit_LengthX) {
    Command->ParameterIndex = 0;
    Field = RVLEdit_LengthX;
    Label = RVLParameterLabel_LengthX;
  } else if (Sender == RVLEdit_LengthY) {
    Command->ParameterIndex = 1;
    Field = RVLEdit_LengthY;
    Label = RVLParameterLabel_LengthY;
  } else if (Sender == RVLEdit_LengthZ) {
    Command->ParameterIndex = 2;
    Field = RVLEdit_LengthZ;
    Label = RVLParameterLabel_LengthZ;
  } else {
    // An unknown sender leaves the command without an axis and without an owner, so it is freed
    // here.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // Taken from the command after its index is set, so the value edited here and the one Restore
  // works on are the same parameter. For the y field the index is 1 and P is LengthY.
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FBox, P, Command, Field->Value());
  // Shows the parameter again after the edit, so the field and its label reflect what the box now
  // holds.
  ShowShapeFormParameter(Field, Label, P, Frame);
  // A parent or observer may hold a mesh built from the old length, so those meshes are dropped
  // after the change.
  FBox->Interface().UnevaluateParentAndObservers();
}

void TRVLBoxDialogForm::RVLParameterLabel_LengthXMouseUp(QObject *Sender, Qt::MouseButton Button,
                                                         int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  // Assigned in each accepted branch below; the last branch fails instead of going on with an
  // unset pointer.
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_LengthX)
    P = &FBox->LengthX();
  else if (Sender == RVLParameterLabel_LengthY)
    P = &FBox->LengthY();
  else if (Sender == RVLParameterLabel_LengthZ)
    P = &FBox->LengthZ();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // The label is needed as a widget to turn its local mouse position into a screen position for
  // the menu.
  auto *Label = static_cast<QWidget *>(Sender);
  RequestParameterPopupMenu(FBox, *P, Label->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
