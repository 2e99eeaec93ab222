/*
 * Pairs a popup form on an object property with the dialog that controls it. An edit takes two
 * separate routes from the form through the dialog: the command goes to the undo/redo manager, and
 * the change goes to the OnChange handler. Neither route triggers the other here, so a form that
 * needs both must call both.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"

#include "Tavrel_Custom_Dialogs/RVLPushCommand.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand::TRVLCommand(std::string Description)
    : TRVLCustomUndoRedoManager::TRVLCommand(std::move(Description)) {}

TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand::~TRVLCommand() = default;

// Owner goes to the base class, while Dialog is kept here as a plain pointer that is never reset,
// so the dialog must outlive the form's last call to it.
TRVLCustomObjectPropertyPopupDialogForm::TRVLCustomObjectPropertyPopupDialogForm(
    QWidget *Owner, TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLCustomPopupDialogForm(Owner), FDialog(Dialog) {}

TRVLCustomObjectPropertyPopupDialogForm::~TRVLCustomObjectPropertyPopupDialogForm() = default;

// The command is checked first, so with both null the failure reads "ACommand != NULL".
void TRVLCustomObjectPropertyPopupDialogForm::PushCommand(TRVLCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(FDialog != nullptr, "Dialog != NULL");
  FDialog->PushCommand(ACommand);
}

void TRVLCustomObjectPropertyPopupDialogForm::NotifyChange(PObjectProperty *Property,
                                                           bool RedrawNeeded) {
  if (FDialog != nullptr)
    FDialog->NotifyChange(Property, RedrawNeeded);
}

TRVLCustomObjectPropertyPopupDialog::TRVLCustomObjectPropertyPopupDialog(QObject *Owner)
    : TRVLCustomPopupDialog(Owner) {}

TRVLCustomObjectPropertyPopupDialog::~TRVLCustomObjectPropertyPopupDialog() = default;

void TRVLCustomObjectPropertyPopupDialog::PushCommand(
    TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand *Command) {
  PushDialogCommand(UndoRedoManager, Command, this);
}

void TRVLCustomObjectPropertyPopupDialog::NotifyChange(PObjectProperty *Property,
                                                       bool RedrawNeeded) {
  if (OnChange)
    OnChange(Property, RedrawNeeded);
}

} // namespace RVL
