/*
 * Shows a reference array's target, copies count and wave parameters, and turns edits of them into
 * commands. An edit handler builds a command, changes the array, pushes the command, drops
 * evaluated results and notifies listeners; the wave fields take the middle part of that path
 * through DoOnEdition. Restore puts the saved state back and refreshes the dialog if it still
 * edits the same array. FUpdating is raised while Edit and ReloadParameters fill the controls, and
 * the target and count handlers return early while it is set.
 */
#include "RVLReferenceArrayDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLReferenceArray.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>
#include <QToolButton>

namespace RVL {

namespace {

// Called from a base initializer, so a null array fails here before its Interface() is used to
// build the command's caption.
PReferenceArray *CheckedReferenceArray(PReferenceArray *Array) {
  RVL_CHECK_TEXT(Array != nullptr, "AReferenceArray != NULL");
  return Array;
}

// Evaluated results are dropped even when the command has no dialog. With one, listeners are told
// of the change, but the controls are reloaded only if the dialog is still on this array and not
// on another.
void FinishReferenceArrayRestore(TRVLCustomObjectDialog *Dialog, PReferenceArray *Array) {
  Array->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Array, ChangeTypes(), true);
  if (Dialog->EditionTarget() == Array)
    Dialog->Reload();
}

} // namespace

TRVLReferenceArrayDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PReferenceArray *AReferenceArray)
    : TRVLCustomObjectDialogForm::TRVLFloatParameterCommand(
          "Edit Object " + CheckedReferenceArray(AReferenceArray)->Interface().Caption()),
      ReferenceArray(AReferenceArray) {}

// Looks the parameter up from Which at each call, so Which must be set before the command is used;
// left at its default 0, the command would act on the phase.
PFloatParameter &TRVLReferenceArrayDialogForm::TRVLFloatParameterCommand::Parameter() {
  switch (Which) {
  case 0:
    return ReferenceArray->Phase();
  case 1:
    return ReferenceArray->Frequency();
  default:
    // No return follows this branch, so the function relies on FailCheck not coming back.
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  }
}

void TRVLReferenceArrayDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter();
  DoRestore(P);
  FinishFloatParameterRestore(Dialog, ReferenceArray, P, Key != nullptr);
}

// Takes the current count while being built, so it has to be created before SetCopies runs. The
// array must not be null, since its name is read at once.
TRVLReferenceArrayDialogForm::TRVLCopiesCommand::TRVLCopiesCommand(PReferenceArray *AReferenceArray)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Object Array " + AReferenceArray->Name()),
      ReferenceArray(AReferenceArray), Copies(AReferenceArray->Copies()) {}

// Exchanges the saved count with the array's, so one command serves both directions. After an edit
// from 5 to 8 it holds 5; the first Restore sets 5 and keeps 8, the next sets 8 and keeps 5.
void TRVLReferenceArrayDialogForm::TRVLCopiesCommand::Restore() {
  SwapSavedValue(
      Copies, [this] { return ReferenceArray->Copies(); },
      [this](int Value) { ReferenceArray->SetCopies(Value); });
  FinishReferenceArrayRestore(Dialog, ReferenceArray);
}

// FTargets is initialized before the body runs because it supplies the combo box that the body
// places and connects.
TRVLReferenceArrayDialogForm::TRVLReferenceArrayDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog),
      FTargets(this, Dialog, "ReferenceArray != NULL", __FILE__) {
  resize(232, 147);
  Label1 = NewShapeFormLabel(this, "Label1", "Target:", 15, 27, 34);
  RVLComboBox_Target = FTargets.Combo();
  RVLComboBox_Target->setGeometry(55, 22, 145, 22);
  SpeedButton_EditTarget = new QToolButton(this);
  SpeedButton_EditTarget->setObjectName(QStringLiteral("SpeedButton_EditTarget"));
  SpeedButton_EditTarget->setToolTip(QStringLiteral("Edit Target"));
  SpeedButton_EditTarget->setText(QStringLiteral("..."));
  // Stays off until Edit finds an array that has a target.
  SpeedButton_EditTarget->setEnabled(false);
  SpeedButton_EditTarget->setGeometry(203, 22, 23, 22);
  RVLEdit_Frequency =
      NewShapeFormEdit(this, "RVLEdit_Frequency", 95, 83, -10000000, 10000000, "0.0#####");
  RVLEdit_Frequency->resize(84, 21);
  RVLEdit_Phase = NewShapeFormEdit(this, "RVLEdit_Phase", 95, 112, -10000, 10000000, "0.0#####");
  RVLEdit_Phase->resize(84, 21);
  RVLParameterLabel_Frequency =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Frequency", "Frequency:", 19, 86, 70);
  RVLParameterLabel_Phase =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Phase", "Phase:", 39, 115, 50);
  Label2 = NewShapeFormLabel(this, "Label2", "Elements Count:", 12, 56, 77);
  RVLSpinEdit_Copies = NewShapeFormSpinEdit(this, "RVLSpinEdit_Copies", 95, 50, 1, 1000, 0, 0);
  // Set before OnChanged is attached below, so this starting value reaches no handler.
  RVLSpinEdit_Copies->SetValue(1);
  // Qt tabs in creation order by default, and the spin box is created last although it sits second
  // on the form; these calls make the order follow the layout from top to bottom.
  setTabOrder(RVLComboBox_Target, RVLSpinEdit_Copies);
  setTabOrder(RVLSpinEdit_Copies, RVLEdit_Frequency);
  setTabOrder(RVLEdit_Frequency, RVLEdit_Phase);

  RVLComboBox_Target->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_TargetGetEnabledItem(Sender, Index, Enabled);
  };
  RVLComboBox_Target->OnChanged = [this](QObject *Sender) { RVLComboBox_TargetChanged(Sender); };
  RVLComboBox_Target->OnGetImageIndex = [this](QObject *Sender, int Index, int &ImageIndex) {
    RVLComboBox_TargetGetImageIndex(Sender, Index, ImageIndex);
  };
  connect(SpeedButton_EditTarget, &QToolButton::clicked, this,
          [this] { SpeedButton_EditTargetClick(SpeedButton_EditTarget); });
  // Both fields share one handler, which tells them apart by Sender.
  for (TRVLEdit *Field : {RVLEdit_Frequency, RVLEdit_Phase})
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_FrequencyChanged(Sender); };
  RVLSpinEdit_Copies->OnChanged = [this](QObject *Sender) { RVLSpinEdit_CopiesChanged(Sender); };
  for (TRVLParameterLabel *Label : {RVLParameterLabel_Frequency, RVLParameterLabel_Phase})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_FrequencyMouseUp(Sender, Button, X, Y);
    });
}

TRVLReferenceArrayDialogForm::~TRVLReferenceArrayDialogForm() = default;

// Reads the frame once so that both fields show the wave at the same moment. The callers hold
// FUpdating around it.
void TRVLReferenceArrayDialogForm::LoadWave() {
  const int Frame = GetFrameOnEdition();
  ShowShapeFormParameter(RVLEdit_Frequency, RVLParameterLabel_Frequency,
                         ReferenceArray->Frequency(), Frame);
  ShowShapeFormParameter(RVLEdit_Phase, RVLParameterLabel_Phase, ReferenceArray->Phase(), Frame);
}

void TRVLReferenceArrayDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog reference arrays only.
  ReferenceArray = static_cast<PReferenceArray *>(Target);
  // The null is already stored, so the change handlers return at once from here on; the controls
  // keep what they last showed.
  if (ReferenceArray == nullptr)
    return;
  // Filling the list and setting the count may fire OnChanged; with this flag up, those handlers
  // do not mistake loading for a user's edit and push a command.
  FUpdating = true;
  PrepareLists();
  SpeedButton_EditTarget->setEnabled(ReferenceArray->Target() != nullptr);
  LoadWave();
  RVLSpinEdit_Copies->SetValue(ReferenceArray->Copies());
  FUpdating = false;
}

void TRVLReferenceArrayDialogForm::Reload() {
  RVL_CHECK_TEXT(ReferenceArray != nullptr, "ReferenceArray != NULL");
  Edit(ReferenceArray);
}

void TRVLReferenceArrayDialogForm::ReloadParameters() {
  if (ReferenceArray == nullptr)
    return;
  FUpdating = true;
  LoadWave();
  FUpdating = false;
}

// References and flags are the two changes that call for a new target list. The base class gets
// the notification in either case.
void TRVLReferenceArrayDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (ReferenceArray != nullptr && (Types.Contains(ctReferences) || Types.Contains(ctFlags)))
    PrepareLists();
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

// The button needs a target to jump to, the same condition that Edit and the target handler apply
// directly; keep the three in step.
bool TRVLReferenceArrayDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == SpeedButton_EditTarget)
    return ReferenceArray != nullptr && ReferenceArray->Target() != nullptr;
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

void TRVLReferenceArrayDialogForm::PrepareLists() { FTargets.Fill(ReferenceArray); }

// Command must already have its Which set and is handed over by PushCommand, so the caller must
// not delete it afterwards.
void TRVLReferenceArrayDialogForm::DoOnEdition(PFloatParameter &Parameter,
                                               TRVLFloatParameterCommand *Command, double Value) {
  const bool Created = RecordFloatParameterEdit(Parameter, *Command, Value, GetFrameOnEdition());
  // Needs Created from the recording step, so it cannot move above it.
  const TRVLFloatEditNotes Notes = NoteFloatParameterEdit(Parameter, Created);
  PushCommand(Command);
  NotifyChange(ReferenceArray, ChangeTypes(), true);
  ReferenceArray->Interface().UnevaluateParentAndObservers();
  // At most one of the two key notices is sent: a changed key count wins over Animated, and a
  // parameter with neither sends none.
  if (Notes.KeyCountChanged)
    NotifyKeyCountChange(ReferenceArray, Notes.Track);
  else if (Notes.Animated)
    NotifyKeyChange(ReferenceArray, Notes.Track);
}

void TRVLReferenceArrayDialogForm::RVLComboBox_TargetGetEnabledItem(QObject *, int Index,
                                                                    bool &ItemEnabled) {
  FTargets.GetEnabledItem(ReferenceArray, Index, ItemEnabled);
}

void TRVLReferenceArrayDialogForm::RVLComboBox_TargetChanged(QObject *) {
  if (ReferenceArray == nullptr || FUpdating)
    return;
  const int Item = RVLComboBox_Target->ItemIndex();
  // Item 0 stands for no target, and without a scene there is nothing to look up, so both give
  // null.
  PCustomShape *Chosen =
      Item != 0 && ReferenceArray->Scene() != nullptr ? FTargets.ShapeOf(Item) : nullptr;
  // A command is made only when there is something to set or clear. Picking item 0 with a target
  // present clears it; picking item 0 with none pushes nothing. The command is an argument, so it
  // is built before the target changes.
  if (Chosen != nullptr || ReferenceArray->Target() != nullptr)
    ChangeReferenceTarget(*this, *ReferenceArray, Chosen, new TRVLCommand(ReferenceArray),
                          "ReferenceArray->Parent() != NULL");
  // Reads the target back from the array instead of using Chosen, so the button follows what was
  // really stored.
  SpeedButton_EditTarget->setEnabled(ReferenceArray->Target() != nullptr);
  NotifyChange(ReferenceArray, ChangeTypes{ctReferences, ctFlags}, true);
}

void TRVLReferenceArrayDialogForm::RVLComboBox_TargetGetImageIndex(QObject *, int Index,
                                                                   int &ImageIndex) {
  FTargets.GetImageIndex(Index, ImageIndex);
}

void TRVLReferenceArrayDialogForm::SpeedButton_EditTargetClick(QObject *) {
  if (ReferenceArray != nullptr && !FUpdating && ReferenceArray->Target() != nullptr)
    RequestObjectSelection(ReferenceArray->Target());
}

void TRVLReferenceArrayDialogForm::RVLEdit_FrequencyChanged(QObject *Sender) {
  if (ReferenceArray == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(ReferenceArray);
  const int Frame = GetFrameOnEdition();
  TRVLEdit *Field;
  TRVLParameterLabel *Label;
  if (Sender == RVLEdit_Phase) {
    Command->Which = 0;
    Field = RVLEdit_Phase;
    Label = RVLParameterLabel_Phase;
  } else if (Sender == RVLEdit_Frequency) {
    Command->Which = 1;
    Field = RVLEdit_Frequency;
    Label = RVLParameterLabel_Frequency;
  } else {
    // The command has not been pushed yet, so it still belongs to this handler.
    delete Command;
    FailCheck("false", __FILE__, __LINE__);
  }
  // Valid only now that Which is set. P refers to the array's own parameter, so the edit below
  // changes the array directly.
  PFloatParameter &P = Command->Parameter();
  DoOnEdition(P, Command, Field->Value());
  // Shows the stored value again, so that field and label match the parameter after the edit.
  ShowShapeFormParameter(Field, Label, P, Frame);
}

void TRVLReferenceArrayDialogForm::RVLSpinEdit_CopiesChanged(QObject *) {
  if (ReferenceArray == nullptr || FUpdating)
    return;
  // Built before SetCopies so that it captures the old count.
  auto *Command = new TRVLCopiesCommand(ReferenceArray);
  ReferenceArray->SetCopies(static_cast<int>(RVLSpinEdit_Copies->GetValue()));
  PushCommand(Command);
  ReferenceArray->Interface().UnevaluateParentAndObservers();
  NotifyChange(ReferenceArray, ChangeTypes(), true);
}

void TRVLReferenceArrayDialogForm::RVLParameterLabel_FrequencyMouseUp(QObject *Sender,
                                                                      Qt::MouseButton Button, int X,
                                                                      int Y) {
  if (Button != Qt::RightButton)
    return;
  PFloatParameter *P;
  if (Sender == RVLParameterLabel_Frequency)
    P = &ReferenceArray->Frequency();
  else if (Sender == RVLParameterLabel_Phase)
    P = &ReferenceArray->Phase();
  else
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // X and Y are relative to the label, while the menu is placed in screen coordinates.
  RequestParameterPopupMenu(ReferenceArray, *P,
                            static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
