/*
 * Edits one flag of a surface of revolution through a check box, with undo. Edit and Reload both
 * end in LoadSor, which copies the flag to the box; a click pushes a command holding the old flag
 * and then changes the shape. Restore swaps the two, so the same command serves undo and redo.
 */
#include "RVLSorDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLShapeFormSupport.h"
#include "RVLSorDialog.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>

namespace RVL {

TRVLSorDialogForm::TRVLCommand::TRVLCommand(PSor *ASor)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Sor"), Sor(ASor) {}

TRVLSorDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLSorDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Sor != nullptr, "Sor != NULL");
  SwapSavedValue(
      Open, [this] { return Sor->Open(); }, [this](bool V) { Sor->SetOpen(V); });
  Sor->Interface().UnevaluateParentAndObservers();
  FinishShapeCommandRestore(Dialog, Sor, true);
}

TRVLSorDialogForm::TRVLSorDialogForm(TRVLSorDialog *Dialog) : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 48);
  CheckBox_Open = NewShapeFormCheckBox(this, "CheckBox_Open", "Open", 16, 16, 97);
  connect(CheckBox_Open, &QCheckBox::clicked, this, [this] { CheckBox_OpenClick(CheckBox_Open); });
}

TRVLSorDialogForm::~TRVLSorDialogForm() = default;

void TRVLSorDialogForm::Edit(PPersistent *Target) {
  FSor = dynamic_cast<PSor *>(Target);
  RVL_CHECK_TEXT(FSor != nullptr, "FSor != NULL");
  LoadSor();
}

void TRVLSorDialogForm::Reload() {
  RVL_CHECK_TEXT(FSor != nullptr, "FSor!=NULL");
  LoadSor();
}

void TRVLSorDialogForm::LoadSor() {
  RVL_CHECK_TEXT(FSor != nullptr, "FSor != NULL");
  FUpdating = true;
  CheckBox_Open->setChecked(FSor->Open());
  FUpdating = false;
}

void TRVLSorDialogForm::CheckBox_OpenClick(QObject *) {
  // FUpdating starts out true, so clicks are ignored until LoadSor has run once.
  if (FSor == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FSor);
  // Has to be read before SetOpen, or the command would hold the new flag and undo would change
  // nothing.
  Command->Open = FSor->Open();
  PushCommand(Command);
  FSor->SetOpen(CheckBox_Open->isChecked());
  FSor->Interface().UnevaluateParentAndObservers();
  NotifyChange(FSor, ChangeTypes(), true);
}

} // namespace RVL
