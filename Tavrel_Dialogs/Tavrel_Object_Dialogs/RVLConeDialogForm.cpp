/*
 * Shows a cone's two radii, its height and its open flag, and turns edits into commands that can
 * be undone. The three number fields share one handler and the three labels another, both of which
 * tell the parameter by the sender. ParameterIndex links a field to its parameter, and the
 * dialog's handle drags use the same command class. UpdateControls is the single way from the cone
 * to the controls, and Edit must set the cone before it runs.
 */
#include "RVLConeDialogForm.h"

#include "RVLConeDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

#include <cmath>

namespace RVL {

TRVLConeDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PCone *ACone)
    : TRVLShapeFloatParameterCommand<PCone>(ACone, "ACone != NULL") {}

// Looks the parameter up on each call, so ParameterIndex must be set before the first use. An
// index above 2 ends in the failed check.
PFloatParameter &TRVLConeDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (ParameterIndex) {
  case 0:
    return EditedShape()->TopRadius();
  case 1:
    return EditedShape()->BaseRadius();
  case 2:
    return EditedShape()->Height();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

// ACone is dereferenced for the caption, so it must not be null.
TRVLConeDialogForm::TRVLCommand::TRVLCommand(PCone *ACone)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*ACone)), Cone(ACone) {}

TRVLConeDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swapping makes one method serve undo and redo. If the saved flag is false and the cone is open,
// the first call closes the cone and saves true, and the next call opens it again.
void TRVLConeDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Kind == 2, "false");
  SwapSavedValue(
      Open, [this] { return Cone->Open(); }, [this](bool Value) { Cone->SetOpen(Value); });
  FinishShapeCommandRestore(Dialog, Cone, false);
}

TRVLConeDialogForm::TRVLConeDialogForm(TRVLConeDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 139);
  RVLParameterLabel_BaseRadius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_BaseRadius", "Base Radius:", 8, 25, 80);
  RVLEdit_BaseRadius =
      NewShapeFormEdit(this, "RVLEdit_BaseRadius", 94, 22, 0, 10000000, "0.0#####");
  RVLParameterLabel_TopRadius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_TopRadius", "Top Radius:", 13, 53, 75);
  RVLEdit_TopRadius = NewShapeFormEdit(this, "RVLEdit_TopRadius", 94, 50, 0, 10000000, "0.0#####");
  RVLParameterLabel_Height =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Height", "Height:", 37, 82, 51);
  RVLEdit_Height = NewShapeFormEdit(this, "RVLEdit_Height", 94, 79, 0, 10000000, "0.0#####");
  CheckBox_Open = NewShapeFormCheckBox(this, "CheckBox_Open", "Open", 8, 116, 53);
  for (TRVLEdit *Field : {RVLEdit_BaseRadius, RVLEdit_TopRadius, RVLEdit_Height})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_TopRadiusChanged(Sender); };
  for (TRVLParameterLabel *Label :
       {RVLParameterLabel_BaseRadius, RVLParameterLabel_TopRadius, RVLParameterLabel_Height})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_TopRadiusMouseUp(Sender, Button, X, Y);
    });
  // Qt emits clicked for a user's click but not for setChecked, so filling the form does not come
  // back as an edit.
  connect(CheckBox_Open, &QCheckBox::clicked, this, [this] { CheckBox_OpenClick(CheckBox_Open); });
}

TRVLConeDialogForm::~TRVLConeDialogForm() = default;

void TRVLConeDialogForm::ReloadParameters() { Reload(); }

// A null target or one that is not a cone fails the check before any control is touched.
void TRVLConeDialogForm::Edit(PPersistent *Target) {
  FCone = dynamic_cast<PCone *>(Target);
  RVL_CHECK_TEXT(FCone != nullptr, "FCone != NULL");
  UpdateControls();
}

void TRVLConeDialogForm::Reload() {
  RVL_CHECK_TEXT(FCone != nullptr, "FCone!=NULL");
  UpdateControls();
}

void TRVLConeDialogForm::UpdateControls() {
  // Marks the filling as the form's own work; CheckBox_OpenClick ignores calls while it is set.
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_BaseRadius, RVLParameterLabel_BaseRadius, FCone->BaseRadius(),
                         Frame);
  ShowShapeFormParameter(RVLEdit_TopRadius, RVLParameterLabel_TopRadius, FCone->TopRadius(), Frame);
  ShowShapeFormParameter(RVLEdit_Height, RVLParameterLabel_Height, FCone->Height(), Frame);
  CheckBox_Open->setChecked(FCone->Open());
  FUpdating = false;
}

void TRVLConeDialogForm::RVLEdit_TopRadiusChanged(QObject *Sender) {
  if (FCone == nullptr)
    return;
  // Created before the sender is known, so the paths that don't push it must delete it.
  auto *Command = new TRVLFloatParameterCommand(FCone);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLEdit *Other = nullptr;
  TRVLParameterLabel *Label;
  if (Sender == RVLEdit_TopRadius) {
    Command->ParameterIndex = 0;
    Field = RVLEdit_TopRadius;
    Other = RVLEdit_BaseRadius;
    Label = RVLParameterLabel_TopRadius;
  } else if (Sender == RVLEdit_BaseRadius) {
    Command->ParameterIndex = 1;
    Field = RVLEdit_BaseRadius;
    Other = RVLEdit_TopRadius;
    Label = RVLParameterLabel_BaseRadius;
  } else if (Sender == RVLEdit_Height) {
    // Other stays null for the height, so the least radius rule below doesn't apply to it.
    Command->ParameterIndex = 2;
    Field = RVLEdit_Height;
    Label = RVLParameterLabel_Height;
  } else {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // The rule below compares the numbers in the two fields, not the cone's parameters. A radius of
  // 0 is accepted as long as the other field holds at least 0.000001, which gives a pointed cone.
  double V = Field->Value();
  // Both radii below the kernel's least radius would leave no cone: the edited one keeps it.
  if (Other != nullptr && V < 0.000001 && Other->Value() < 0.000001) {
    // True for an entry above 0 and under 0.000001, such as 0.0000005. The field is reset and no
    // undo step is made.
    if (std::fabs(V - 0.000001) < 0.000001 && V > 0) {
      delete Command;
      Field->SetValue(0, 0.000001);
      return;
    }
    // An entry of 0 gets here, since its distance from 0.000001 is not less than 0.000001. It goes
    // on as a normal edit with the least radius.
    V = 0.000001;
  }
  PFloatParameter &P = Command->Parameter();
  // The command is handed over here and not used again. P stays usable, as it refers to the cone's
  // parameter and not to the command.
  EditFloatParameter(*this, FCone, P, Command, V);
  ShowShapeFormParameter(Field, Label, P, Frame);
  // Comes after the edit, so that a parent or observer evaluated again works from the new value.
  FCone->Interface().UnevaluateParentAndObservers();
}

void TRVLConeDialogForm::RVLParameterLabel_TopRadiusMouseUp(QObject *Sender, Qt::MouseButton Button,
                                                            int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_TopRadius)
    P = &FCone->TopRadius();
  else if (Sender == RVLParameterLabel_BaseRadius)
    P = &FCone->BaseRadius();
  else if (Sender == RVLParameterLabel_Height)
    P = &FCone->Height();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // X and Y are relative to the label that was clicked, so that label has to do the mapping to
  // screen coordinates.
  RequestParameterPopupMenu(FCone, *P, static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

void TRVLConeDialogForm::CheckBox_OpenClick(QObject *) {
  if (FCone == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FCone);
  // Saves the flag from the cone, not from the check box, which has already changed with the
  // click.
  Command->Open = FCone->Open();
  PushCommand(Command);
  FCone->SetOpen(CheckBox_Open->isChecked());
  NotifyChange(FCone, ChangeTypes(), true);
}

} // namespace RVL
