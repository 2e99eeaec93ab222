/*
 * Links a concrete object form to its controller: each call made on the form is repeated on the
 * dialog that Dialog() returns. Commands and notifications treat a missing dialog differently:
 * PushCommand fails a check, while the notifications and requests do nothing. The two command
 * classes add only a dialog pointer to their bases, and it stays null until the command is pushed.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCustomObjectDialogForm::TRVLCommand::TRVLCommand(std::string Description)
    : TRVLCustomUndoRedoManager::TRVLCommand(std::move(Description)) {}

TRVLCustomObjectDialogForm::TRVLCommand::~TRVLCommand() = default;

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    std::string Description)
    : TRVLCustomDialogForm::TRVLFloatParameterCommand(std::move(Description)) {}

TRVLCustomObjectDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() = default;

TRVLCustomObjectDialogForm::TRVLCustomObjectDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomDialogForm(Dialog) {}

TRVLCustomObjectDialogForm::~TRVLCustomObjectDialogForm() = default;

// Hides the base method to return the derived type. The unchecked downcast holds because the
// constructor accepts only a TRVLCustomObjectDialog; a null pointer stays null through the cast.
TRVLCustomObjectDialog *TRVLCustomObjectDialogForm::Dialog() const {
  return static_cast<TRVLCustomObjectDialog *>(TRVLCustomDialogForm::Dialog());
}

// The dialog is checked before the command, so with both null the failure reads "FDialog != NULL".
// Both checks precede the forwarding call, which dereferences the dialog and hands over the
// command.
void TRVLCustomObjectDialogForm::PushCommand(TRVLCommand *ACommand) {
  RVL_CHECK_TEXT(Dialog() != nullptr, "FDialog != NULL");
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  Dialog()->PushCommand(ACommand);
}

void TRVLCustomObjectDialogForm::PushCommand(TRVLFloatParameterCommand *ACommand) {
  RVL_CHECK_TEXT(Dialog() != nullptr, "FDialog != NULL");
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  Dialog()->PushCommand(ACommand);
}

// Tests the dialog on every call, so a concrete form may report changes without first asking
// whether it still has a controller.
void TRVLCustomObjectDialogForm::NotifyChange(PObject *Object, ChangeTypes Types,
                                              bool RedrawNeeded) {
  if (Dialog() != nullptr)
    Dialog()->NotifyChange(Object, Types, RedrawNeeded);
}

void TRVLCustomObjectDialogForm::NotifyKeyChange(PObject *Object, PTrack *Track) {
  if (Dialog() != nullptr)
    Dialog()->NotifyKeyChange(Object, Track);
}

void TRVLCustomObjectDialogForm::NotifyKeyCountChange(PObject *Object, PTrack *Track) {
  if (Dialog() != nullptr)
    Dialog()->NotifyKeyCountChange(Object, Track);
}

void TRVLCustomObjectDialogForm::RequestParameterPopupMenu(PObject *Object, PParameter &Parameter,
                                                           const QPoint &P) {
  if (Dialog() != nullptr)
    Dialog()->RequestParameterPopupMenu(Object, Parameter, P);
}

void TRVLCustomObjectDialogForm::RequestObjectSelection(PObject *Object) {
  if (Dialog() != nullptr)
    Dialog()->RequestObjectSelection(Object);
}

void TRVLCustomObjectDialogForm::RequestOpticalSelection(POptical *Optical) {
  if (Dialog() != nullptr)
    Dialog()->RequestOpticalSelection(Optical);
}

} // namespace RVL
