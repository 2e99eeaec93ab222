/*
 * Carries what an object form reports to the handlers the host assigned, and its commands to the
 * undo/redo manager. Each notification or request is a direct call, so the handler has finished
 * when the method returns. An unassigned handler is tested for first, because calling an empty
 * std::function throws.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

#include "Tavrel_Custom_Dialogs/RVLPushCommand.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCustomObjectDialog::TRVLCustomObjectDialog(QObject *Owner) : TRVLCustomDialog(Owner) {}

TRVLCustomObjectDialog::~TRVLCustomObjectDialog() = default;

// Gives up the command: it may already be deleted when this returns, so the caller must not touch
// it again.
void TRVLCustomObjectDialog::PushCommand(TRVLCustomObjectDialogForm::TRVLCommand *Command) {
  PushDialogCommand(UndoRedoManager, Command, this);
}

void TRVLCustomObjectDialog::PushCommand(
    TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *Command) {
  PushDialogCommand(UndoRedoManager, Command, this);
}

// Adds the dialog itself as sender, so one handler can tell several dialogs apart; the key events
// carry no sender.
void TRVLCustomObjectDialog::NotifyChange(PObject *Object, ChangeTypes Types, bool RedrawNeeded) {
  if (OnChange)
    OnChange(this, Object, Types, RedrawNeeded);
}

void TRVLCustomObjectDialog::NotifyKeyChange(PObject *Object, PTrack *Track) {
  if (OnKeyChange)
    OnKeyChange(Object, Track);
}

void TRVLCustomObjectDialog::NotifyKeyCountChange(PObject *Object, PTrack *Track) {
  if (OnKeyCountChange)
    OnKeyCountChange(Object, Track);
}

void TRVLCustomObjectDialog::RequestParameterPopupMenu(PObject *Object, PParameter &Parameter,
                                                       const QPoint &P) {
  if (OnRequestParameterPopupMenu)
    OnRequestParameterPopupMenu(Object, Parameter, P);
}

void TRVLCustomObjectDialog::RequestObjectSelection(PObject *Object) {
  if (OnRequestObjectSelection)
    OnRequestObjectSelection(Object);
}

void TRVLCustomObjectDialog::RequestOpticalSelection(POptical *Optical) {
  if (OnRequestOpticalSelection)
    OnRequestOpticalSelection(Optical);
}

} // namespace RVL
