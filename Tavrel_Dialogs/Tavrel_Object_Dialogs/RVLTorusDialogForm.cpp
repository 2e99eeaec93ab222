/*
 * Edits the two radii and the Sturm flag of a torus. Both radius fields share one handler that
 * builds a float command, whose Kind decides which radius it concerns, while the checkbox uses a
 * separate command that stores the old flag. LoadTorus copies the torus into the controls and
 * marks that time with FUpdating. Edit must have set the torus before the form is reloaded.
 */
#include "RVLTorusDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLTorusDialog.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

TRVLTorusDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PTorus *ATorus)
    : TRVLShapeFloatParameterCommand<PTorus>(ATorus, "ATorus != NULL") {}

// Kind 0 is the major and 1 the minor radius, the same numbers as the handles of TRVLTorusDialog.
// Kind must be set before the first call.
PFloatParameter &TRVLTorusDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (Kind) {
  case 0:
    return EditedShape()->MajorRadius();
  case 1:
    return EditedShape()->MinorRadius();
  }
  FailCheck("false && \"not here\"", __FILE__, __LINE__);
}

// ATorus is dereferenced for the caption, so it must not be null.
TRVLTorusDialogForm::TRVLCommand::TRVLCommand(PTorus *ATorus)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*ATorus)), Torus(ATorus) {}

TRVLTorusDialogForm::TRVLCommand::~TRVLCommand() = default;

// Kind 2 marks the Sturm flag, next to 0 and 1 for the radii. The getter and setter let the saved
// Flag be exchanged with the torus's current setting.
void TRVLTorusDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Kind == 2, "false");
  SwapSavedValue(
      Flag, [this] { return Torus->Sturm(); }, [this](bool Value) { Torus->SetSturm(Value); });
  FinishShapeCommandRestore(Dialog, Torus, false);
}

TRVLTorusDialogForm::TRVLTorusDialogForm(TRVLTorusDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 110);
  RVLParameterLabel_MajorRadius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_MajorRadius", "Major Radius:", 8, 25, 81);
  RVLEdit_MajorRadius =
      NewShapeFormEdit(this, "RVLEdit_MajorRadius", 95, 22, 0, 10000000, "0.0#####");
  RVLParameterLabel_MinorRadius =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_MinorRadius", "Minor Radius:", 8, 55, 81);
  RVLEdit_MinorRadius =
      NewShapeFormEdit(this, "RVLEdit_MinorRadius", 95, 52, 0, 10000000, "0.0#####");
  CheckBox_Sturm =
      NewShapeFormCheckBox(this, "CheckBox_Sturm", "Use Sturmian Root Solver", 8, 84, 200);
  // One handler serves both fields and finds out from Sender which radius was typed.
  for (TRVLEdit *Field : {RVLEdit_MajorRadius, RVLEdit_MinorRadius})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_MajorRadiusChanged(Sender); };
  for (TRVLParameterLabel *Label : {RVLParameterLabel_MajorRadius, RVLParameterLabel_MinorRadius})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_MajorRadiusMouseUp(Sender, Button, X, Y);
    });
  // Qt emits clicked for user actions and not for setChecked, so filling the form does not arrive
  // here as an edit.
  connect(CheckBox_Sturm, &QCheckBox::clicked, this,
          [this] { CheckBox_SturmClick(CheckBox_Sturm); });
}

TRVLTorusDialogForm::~TRVLTorusDialogForm() = default;

void TRVLTorusDialogForm::ReloadParameters() { Reload(); }

// A target that is not a PTorus fails the check before any control is touched.
void TRVLTorusDialogForm::Edit(PPersistent *Target) {
  FTorus = dynamic_cast<PTorus *>(Target);
  RVL_CHECK_TEXT(FTorus != nullptr, "FTorus != NULL");
  LoadTorus();
}

void TRVLTorusDialogForm::Reload() {
  RVL_CHECK_TEXT(FTorus != nullptr, "FTorus!=NULL");
  LoadTorus();
}

void TRVLTorusDialogForm::LoadTorus() {
  // CheckBox_SturmClick ignores clicks while this is set, so loading values into the controls
  // cannot create an undo command.
  FUpdating = true;
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_MajorRadius, RVLParameterLabel_MajorRadius, FTorus->MajorRadius(),
                         Frame);
  ShowShapeFormParameter(RVLEdit_MinorRadius, RVLParameterLabel_MinorRadius, FTorus->MinorRadius(),
                         Frame);
  CheckBox_Sturm->setChecked(FTorus->Sturm());
  FUpdating = false;
}

// Chooses the radius from the sender, applies the typed value through an undo command, then shows
// the stored value again. Without a torus nothing happens.
void TRVLTorusDialogForm::RVLEdit_MajorRadiusChanged(QObject *Sender) {
  if (FTorus == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FTorus);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLEdit_MajorRadius) {
    Command->Kind = 0;
    Field = RVLEdit_MajorRadius;
    Label = RVLParameterLabel_MajorRadius;
  } else if (Sender == RVLEdit_MinorRadius) {
    Command->Kind = 1;
    Field = RVLEdit_MinorRadius;
    Label = RVLParameterLabel_MinorRadius;
  } else {
    // No one else has received the command at this point, so it is deleted here.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  // Relies on Kind having been set in the branches above.
  PFloatParameter &P = Command->Parameter();
  EditFloatParameter(*this, FTorus, P, Command, Field->Value());
  ShowShapeFormParameter(Field, Label, P, Frame);
  // Unlike the Sturm flag, a radius changes the shape, so the parent and the observers have to be
  // evaluated again, and only after the new value is in place.
  FTorus->Interface().UnevaluateParentAndObservers();
}

void TRVLTorusDialogForm::RVLParameterLabel_MajorRadiusMouseUp(QObject *Sender,
                                                               Qt::MouseButton Button, int X,
                                                               int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_MajorRadius)
    P = &FTorus->MajorRadius();
  else if (Sender == RVLParameterLabel_MinorRadius)
    P = &FTorus->MinorRadius();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // The mouse position is relative to the label and has to be mapped to the screen for the menu.
  RequestParameterPopupMenu(FTorus, *P, static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

// Handles a user's click on the checkbox; without a torus, or while the form is loading, it does
// nothing.
void TRVLTorusDialogForm::CheckBox_SturmClick(QObject *) {
  if (FTorus == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FTorus);
  // The old flag must be saved before SetSturm. Qt has already toggled the box when clicked
  // arrives, so with Sturm() false, Flag becomes false and isChecked() gives the new value true.
  Command->Flag = FTorus->Sturm();
  PushCommand(Command);
  FTorus->SetSturm(CheckBox_Sturm->isChecked());
  NotifyChange(FTorus, ChangeTypes(), false);
}

} // namespace RVL
