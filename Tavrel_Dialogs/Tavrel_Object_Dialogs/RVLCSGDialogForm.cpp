/*
 * Edits the boolean operation of a CSG object, its two options and its preview mesh, and records
 * each effective change as a command. Changing the operation drops the mesh, because it was
 * computed with the old one, while the options leave the mesh alone. The combo box and the
 * operation are linked by a fixed order of entries that two conversion methods share. FUpdating
 * keeps the handlers quiet while the form writes to its own controls, which matters most for the
 * combo box, as it also signals changes made by code.
 */
#include "RVLCSGDialogForm.h"

#include "RVLCSGDialog.h"
#include "RVLFloatParameterEdit.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace RVL {

TRVLCSGDialogForm::TRVLCommand::TRVLCommand(TRVLCSGDialog *ACSGDialog, PCSG *ACSG)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit CSG"), CSGDialog(ACSGDialog), CSG(ACSG) {
  RVL_CHECK_TEXT(CSGDialog != nullptr, "CSGDialog != NULL");
}

void TRVLCSGDialogForm::TRVLCommand::Restore() {
  ChangeTypes Types;
  // Kinds 0 and 1 affect the mesh on show and keep this true; the two option kinds turn it off.
  bool RedrawNeeded = true;
  switch (Kind) {
  case 0:
    // The mesh belongs to the operation that is about to be replaced, so it goes first.
    CSG->Interface().Unevaluate();
    SwapSavedValue(
        Operation, [this] { return CSG->Operation(); },
        [this](PCSG::Boolean_Operation Value) { CSG->SetOperation(Value); });
    Types << ctFlags;
    break;
  case 1:
    if (Evaluate) {
      RVL_CHECK_TEXT(CSGDialog != nullptr, "CSGDialog != NULL");
      CSGDialog->Evaluate(CSG, Frame);
    } else {
      CSG->Interface().Unevaluate();
    }
    // The direction flips on each call, so undo and redo alternate between dropping the mesh and
    // evaluating it at the stored frame.
    Evaluate = !Evaluate;
    break;
  case 2:
    SwapSavedValue(
        SplitUnion, [this] { return CSG->SplitUnion(); },
        [this](bool Value) { CSG->SetSplitUnion(Value); });
    RedrawNeeded = false;
    break;
  case 3:
    SwapSavedValue(
        CutawayTextures, [this] { return CSG->CutawayTextures(); },
        [this](bool Value) { CSG->SetCutawayTextures(Value); });
    RedrawNeeded = false;
    break;
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
  // The object is already restored here; without a dialog there is just nobody to notify or
  // reload.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(CSG, Types, RedrawNeeded);
  // The form may be showing another object by now, and then its controls must stay as they are.
  if (Dialog->EditionTarget() == CSG)
    Dialog->Reload();
}

TRVLCSGDialogForm::TRVLCSGDialogForm(TRVLCSGDialog *CSGDialog)
    : TRVLCustomObjectDialogForm(CSGDialog), FCSGDialog(CSGDialog) {
  RVL_CHECK_TEXT(CSGDialog != nullptr, "CSGDialog != NULL");
  resize(232, 124);
  CheckBox_Evaluate = NewShapeFormCheckBox(this, "CheckBox_Evaluate", "Evaluate", 69, 51, 97);
  Label1 = NewShapeFormLabel(this, "Label1", "Operation:", 13, 25, 49);
  ComboBox_Operation = new QComboBox(this);
  ComboBox_Operation->setObjectName(QStringLiteral("ComboBox_Operation"));
  // The order must match OperationEntry and EntryOperation: Difference is 0, Intersection 1, Merge
  // 2 and Union 3.
  ComboBox_Operation->addItems({QStringLiteral("Difference"), QStringLiteral("Intersection"),
                                QStringLiteral("Merge"), QStringLiteral("Union")});
  // Selects Union before the change signal is connected below, so this call does not reach the
  // handler.
  ComboBox_Operation->setCurrentIndex(3);
  ComboBox_Operation->setGeometry(68, 22, 113, 21);
  CheckBox_SplitUnion =
      NewShapeFormCheckBox(this, "CheckBox_SplitUnion", "Split Union", 69, 74, 97);
  CheckBox_CutawayTextures =
      NewShapeFormCheckBox(this, "CheckBox_CutawayTextures", "Cutaway Textures", 69, 97, 112);
  setTabOrder(ComboBox_Operation, CheckBox_Evaluate);
  setTabOrder(CheckBox_Evaluate, CheckBox_SplitUnion);
  setTabOrder(CheckBox_SplitUnion, CheckBox_CutawayTextures);

  connect(CheckBox_Evaluate, &QCheckBox::clicked, this,
          [this] { CheckBox_EvaluateClick(CheckBox_Evaluate); });
  connect(CheckBox_SplitUnion, &QCheckBox::clicked, this,
          [this] { CheckBox_SplitUnionClick(CheckBox_SplitUnion); });
  connect(CheckBox_CutawayTextures, &QCheckBox::clicked, this,
          [this] { CheckBox_CutawayTexturesClick(CheckBox_CutawayTextures); });
  // Unlike clicked, this signal also fires when setCurrentIndex changes the entry from code, so
  // the handler depends on the FUpdating test.
  connect(ComboBox_Operation, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { ComboBox_OperationChange(ComboBox_Operation); });
}

TRVLCSGDialogForm::~TRVLCSGDialogForm() = default;

// The explicit mapping keeps the list order independent of the numeric values of the enumeration.
int TRVLCSGDialogForm::OperationEntry(PCSG::Boolean_Operation Operation) {
  switch (Operation) {
  case PCSG::boDifference:
    return 0;
  case PCSG::boIntersection:
    return 1;
  case PCSG::boMerge:
    return 2;
  case PCSG::boUnion:
    return 3;
  }
  FailCheck("false", __FILE__, __LINE__);
}

// Inverse of OperationEntry. An index outside 0 to 3 fails, including the -1 that a combo box
// reports when nothing is selected.
PCSG::Boolean_Operation TRVLCSGDialogForm::EntryOperation(int Entry) {
  switch (Entry) {
  case 0:
    return PCSG::boDifference;
  case 1:
    return PCSG::boIntersection;
  case 2:
    return PCSG::boMerge;
  case 3:
    return PCSG::boUnion;
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
}

void TRVLCSGDialogForm::Edit(PPersistent *Target) {
  FCSG = dynamic_cast<PCSG *>(Target);
  RVL_CHECK_TEXT(FCSG != nullptr, "FCSG != NULL");
  UpdateControls();
}

void TRVLCSGDialogForm::Reload() {
  RVL_CHECK_TEXT(FCSG != nullptr, "FCSG!=NULL");
  UpdateControls();
}

// Merge disables both boxes, Union leaves just the split option, and the other two operations
// leave just the cutaway option. The check marks and the values in the object are not touched, so
// a setting survives a change of operation.
void TRVLCSGDialogForm::EnableOptions(PCSG::Boolean_Operation Operation) {
  CheckBox_SplitUnion->setEnabled(Operation == PCSG::boUnion);
  CheckBox_CutawayTextures->setEnabled(Operation == PCSG::boDifference ||
                                       Operation == PCSG::boIntersection);
}

void TRVLCSGDialogForm::UpdateControls() {
  RVL_CHECK_TEXT(FCSG != nullptr, "FCSG != NULL");
  FUpdating = true;
  CheckBox_Evaluate->setChecked(FCSG->Evaluated());
  CheckBox_SplitUnion->setChecked(FCSG->SplitUnion());
  CheckBox_CutawayTextures->setChecked(FCSG->CutawayTextures());
  // This can emit the change signal, and FUpdating stops that from being recorded as a user edit.
  ComboBox_Operation->setCurrentIndex(OperationEntry(FCSG->Operation()));
  EnableOptions(FCSG->Operation());
  FUpdating = false;
}

void TRVLCSGDialogForm::ComboBox_OperationChange(QObject *) {
  if (FCSG == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FCSGDialog, FCSG);
  Command->Kind = 0;
  Command->Operation = FCSG->Operation();
  // Read before the mesh is dropped, because the final notification asks for a redraw only if
  // there was a mesh.
  const bool WasEvaluated = FCSG->Interface().Evaluated();
  if (WasEvaluated)
    FCSG->Interface().Unevaluate();
  const PCSG::Boolean_Operation Operation = EntryOperation(ComboBox_Operation->currentIndex());
  FCSG->SetOperation(Operation);
  PushCommand(Command);
  FUpdating = true;
  // The object has no mesh at this point, whether it had one before or not.
  CheckBox_Evaluate->setChecked(false);
  EnableOptions(Operation);
  FUpdating = false;
  NotifyChange(FCSG, ChangeTypes{ctFlags}, WasEvaluated);
}

void TRVLCSGDialogForm::CheckBox_EvaluateClick(QObject *) {
  if (FCSG == nullptr || FUpdating)
    return;
  const bool WasEvaluated = FCSG->Evaluated();
  const int Frame = GetFrameOnEdition();
  if (CheckBox_Evaluate->isChecked()) {
    RVL_CHECK_TEXT(FCSGDialog != nullptr, "CSGDialog != NULL");
    FCSGDialog->Evaluate(FCSG, Frame);
    FUpdating = true;
    // A stopped evaluation leaves the object without a mesh, so the box follows the object and not
    // the click.
    CheckBox_Evaluate->setChecked(FCSG->Evaluated());
    FUpdating = false;
  } else {
    FCSG->Interface().Unevaluate();
  }
  // Nothing changed, for example because the evaluation was stopped, so there is nothing to redraw
  // or to restore.
  if (FCSG->Evaluated() == WasEvaluated)
    return;
  NotifyChange(FCSG, ChangeTypes(), true);
  auto *Command = new TRVLCommand(FCSGDialog, FCSG);
  Command->Kind = 1;
  // Stores the opposite of the state just reached: after the mesh is dropped Evaluated is false,
  // so true is stored and the first Restore evaluates again.
  Command->Evaluate = !FCSG->Evaluated();
  Command->Frame = Frame;
  PushCommand(Command);
}

void TRVLCSGDialogForm::CheckBox_SplitUnionClick(QObject *) {
  if (FCSG == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FCSGDialog, FCSG);
  Command->Kind = 2;
  // The old value is saved before the object takes the new one from the check box.
  Command->SplitUnion = FCSG->SplitUnion();
  PushCommand(Command);
  FCSG->SetSplitUnion(CheckBox_SplitUnion->isChecked());
  NotifyChange(FCSG, ChangeTypes(), false);
}

void TRVLCSGDialogForm::CheckBox_CutawayTexturesClick(QObject *) {
  if (FCSG == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FCSGDialog, FCSG);
  Command->Kind = 3;
  Command->CutawayTextures = FCSG->CutawayTextures();
  PushCommand(Command);
  FCSG->SetCutawayTextures(CheckBox_CutawayTextures->isChecked());
  // No redraw is requested, since the existing mesh stays in place.
  NotifyChange(FCSG, ChangeTypes(), false);
}

} // namespace RVL
