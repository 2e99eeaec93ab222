#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"

#include <memory>
#include <utility>

namespace RVL {

class POptical;
class TRVLButtonEdit;
class TRVLCustomOpticalDialog;
class TRVLSpinEdit;

// The field edit protocol of the optical body forms, in one place. A change of a control becomes
// a command of the form's own class, already done:
//  1. nothing happens while the form edits no body or while it loads (Loading);
//  2. a command on the body is created with Code, and Save stores the field's present value in it;
//  3. Apply sets the new value through the kernel setter;
//  4. the command goes to the form's PushCommand (deleted without manager, restored and deleted
//     while the manager is locked, else kept by the manager);
//  5. the change is announced with the body, no change kinds and a redraw.
// A setter that throws leaves no command behind and announces nothing. True when a command was
// made and pushed.
template <class TCommand, class TBody, class TSave, class TApply>
bool RecordBodyFieldEdit(TRVLCustomOpticalDialogForm &Form, TBody *Body, bool Loading,
                         signed char Code, TSave &&Save, TApply &&Apply) {
  if (Body == nullptr || Loading)
    return false;
  auto Command = std::make_unique<TCommand>(Body);
  Command->FieldCode = Code;
  std::forward<TSave>(Save)(*Command);
  std::forward<TApply>(Apply)();
  Form.PushCommand(Command.release());
  Form.NotifyChange(Body, ChangeTypes(), true);
  return true;
}

// The end of every body command's undo and redo: the dialog that pushed it (when any) announces
// the change with no change kinds and a redraw, and reloads its form when it still shows Body.
void NotifyBodyRestored(TRVLCustomOpticalDialog *Dialog, POptical *Body);

// The file pickers of the body forms: the dialog's open-picture dialog (Picture) or open dialog
// with the supported images or the density files as filter, the file and its folder required to
// exist, preset with Edit's caption. A confirmed name that differs from the caption becomes the
// caption and runs Edit's OnChanged; a cancel, the same name or a dialog without the common file
// dialog does nothing. The shared dialog gets its filters and options back however the run ends.
void PickBodyFile(TRVLCustomOpticalDialog *Dialog, TRVLButtonEdit *Edit, bool Picture);

// The grey shade of an amount from 0 to 1 as the swatches show filter and transmit: the amount
// times 255 truncated toward zero, in all three components (0.5 gives 127).
TRVLCustomOpticalDialogForm::TColor BodyGreyOf(double Value);

// Sets a spin edit's value with its OnChange detached, so that the form's own handler for it
// does not run.
void SetSpinQuietly(TRVLSpinEdit *Edit, double Value);

// Sets Flag for a scope, and puts its former value back when the scope ends, also by an
// exception.
class TBodyLoadingScope {
public:
  explicit TBodyLoadingScope(bool &Flag) : FFlag(Flag), FBefore(Flag) { FFlag = true; }
  ~TBodyLoadingScope() { FFlag = FBefore; }
  TBodyLoadingScope(const TBodyLoadingScope &) = delete;
  TBodyLoadingScope &operator=(const TBodyLoadingScope &) = delete;

private:
  bool &FFlag;
  bool FBefore;
};

} // namespace RVL
