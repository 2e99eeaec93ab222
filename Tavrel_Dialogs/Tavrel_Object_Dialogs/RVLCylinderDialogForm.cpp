/*
 * Shows and edits a cylinder's radius, height and open flag. Edit binds the cylinder, and
 * UpdateControls copies its values at the frame on edition into the controls. A change in a number
 * field goes the other way through RVLEdit_RadiusChanged, which passes it on with a
 * TRVLFloatParameterCommand, while a click on the check box pushes a TRVLCommand that holds the
 * old flag. FUpdating is true while the form itself fills the controls.
 */
#include "RVLCylinderDialogForm.h"

#include "RVLCylinderDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

TRVLCylinderDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PCylinder *ACylinder)
    : TRVLShapeFloatParameterCommand<PCylinder>(ACylinder, "ACylinder != NULL") {}

// ParameterIndex has to be set before this call because it picks the parameter; a value above 1
// ends in FailCheck.
PFloatParameter &TRVLCylinderDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (ParameterIndex) {
  case 0:
    return EditedShape()->Radius();
  case 1:
    return EditedShape()->Height();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

TRVLCylinderDialogForm::TRVLCommand::TRVLCommand(PCylinder *ACylinder)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*ACylinder)), Cylinder(ACylinder) {}

TRVLCylinderDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swapping lets one command serve both directions: with false saved and the cylinder open, the
// first Restore closes it and keeps true, and the next one opens it again.
void TRVLCylinderDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Kind == 2, "false");
  SwapSavedValue(
      Open, [this] { return Cylinder->Open(); }, [this](bool Value) { Cylinder->SetOpen(Value); });
  FinishShapeCommandRestore(Dialog, Cylinder, false);
}

TRVLCylinderDialogForm::TRVLCylinderDialogForm(TRVLCylinderDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 110);
  RVLParameterLabel_Radius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Radius", "Radius:", 36, 25, 53);
  RVLEdit_Radius = NewShapeFormEdit(this, "RVLEdit_Radius", 95, 22, 0, 10000000, "0.0#####");
  RVLParameterLabel_Height =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Height", "Height:", 38, 57, 51);
  RVLEdit_Height = NewShapeFormEdit(this, "RVLEdit_Height", 95, 54, 0, 10000000, "0.0#####");
  CheckBox_Open = NewShapeFormCheckBox(this, "CheckBox_Open", "Open", 95, 85, 61);
  for (TRVLEdit *Field : {RVLEdit_Radius, RVLEdit_Height})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_RadiusChanged(Sender); };
  for (TRVLParameterLabel *Label : {RVLParameterLabel_Radius, RVLParameterLabel_Height})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_RadiusMouseUp(Sender, Button, X, Y);
    });
  // Qt emits clicked for user clicks but not for setChecked, so filling the box in UpdateControls
  // does not push a command.
  connect(CheckBox_Open, &QCheckBox::clicked, this, [this] { CheckBox_OpenClick(CheckBox_Open); });
}

TRVLCylinderDialogForm::~TRVLCylinderDialogForm() = default;

void TRVLCylinderDialogForm::ReloadParameters() { Reload(); }

void TRVLCylinderDialogForm::Edit(PPersistent *Target) {
  FCylinder = dynamic_cast<PCylinder *>(Target);
  RVL_CHECK_TEXT(FCylinder != nullptr, "FCylinder != NULL");
  UpdateControls();
}

void TRVLCylinderDialogForm::Reload() {
  RVL_CHECK_TEXT(FCylinder != nullptr, "FCylinder!=NULL");
  UpdateControls();
}

// Dereferences FCylinder, so Edit and Reload check the pointer before they call this.
void TRVLCylinderDialogForm::UpdateControls() {
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_Radius, RVLParameterLabel_Radius, FCylinder->Radius(), Frame);
  ShowShapeFormParameter(RVLEdit_Height, RVLParameterLabel_Height, FCylinder->Height(), Frame);
  CheckBox_Open->setChecked(FCylinder->Open());
  FUpdating = false;
}

void TRVLCylinderDialogForm::RVLEdit_RadiusChanged(QObject *Sender) {
  if (FCylinder == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FCylinder);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLEdit_Radius) {
    Command->ParameterIndex = 0;
    Field = RVLEdit_Radius;
    Label = RVLParameterLabel_Radius;
  } else if (Sender == RVLEdit_Height) {
    Command->ParameterIndex = 1;
    Field = RVLEdit_Height;
    Label = RVLParameterLabel_Height;
  } else {
    // The command has not been handed on yet at this point, so this branch frees it itself.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // P refers to the cylinder's own parameter, so it can be shown again after the edit, when the
  // field and label take up what the parameter then holds at Frame.
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FCylinder, P, Command, Field->Value());
  ShowShapeFormParameter(Field, Label, P, Frame);
  FCylinder->Interface().UnevaluateParentAndObservers();
}

void TRVLCylinderDialogForm::RVLParameterLabel_RadiusMouseUp(QObject *Sender,
                                                             Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_Radius)
    P = &FCylinder->Radius();
  else if (Sender == RVLParameterLabel_Height)
    P = &FCylinder->Height();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // X and Y are relative to the clicked label, while the menu is placed in screen coordinates.
  RequestParameterPopupMenu(FCylinder, *P,
                            static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

void TRVLCylinderDialogForm::CheckBox_OpenClick(QObject *) {
  if (FCylinder == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FCylinder);
  // The old flag is saved before SetOpen overwrites it; afterwards Restore would have no earlier
  // state to return to.
  Command->Open = FCylinder->Open();
  PushCommand(Command);
  FCylinder->SetOpen(CheckBox_Open->isChecked());
  NotifyChange(FCylinder, ChangeTypes(), true);
}

} // namespace RVL
