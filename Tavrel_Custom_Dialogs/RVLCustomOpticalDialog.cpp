#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

#include "Tavrel_Custom_Dialogs/RVLPushCommand.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCustomOpticalDialog::TRVLCustomOpticalDialog(QObject *Owner) : TRVLCustomDialog(Owner) {}

TRVLCustomOpticalDialog::~TRVLCustomOpticalDialog() = default;

void TRVLCustomOpticalDialog::PushCommand(TRVLCustomOpticalDialogForm::TRVLCommand *Command) {
  PushDialogCommand(UndoRedoManager, Command, this);
}

void TRVLCustomOpticalDialog::NotifyChange(POptical *Optical, ChangeTypes Types,
                                           bool RedrawNeeded) {
  if (OnChange)
    OnChange(this, Optical, Types, RedrawNeeded);
}

void TRVLCustomOpticalDialog::UnevaluateAndNotifyChange(POptical *Optical, ChangeTypes Types,
                                                        bool RedrawNeeded) {
  RVL_CHECK_TEXT(Optical != nullptr, "Optical != NULL");
  Optical->Interface().Unevaluate();
  NotifyChange(Optical, Types, RedrawNeeded);
}

void TRVLCustomOpticalDialog::NotifyKeyChange(POptical *Optical, PTrack *Track) {
  if (OnKeyChange)
    OnKeyChange(Optical, Track);
}

void TRVLCustomOpticalDialog::NotifyKeyCountChange(POptical *Optical, PTrack *Track) {
  if (OnKeyCountChange)
    OnKeyCountChange(Optical, Track);
}

void TRVLCustomOpticalDialog::RequestOpticalSelection(POptical *Optical) {
  if (OnRequestOpticalSelection)
    OnRequestOpticalSelection(Optical);
}

void TRVLCustomOpticalDialog::RequestObjectSelection(PObject *Object) {
  if (OnRequestObjectSelection)
    OnRequestObjectSelection(Object);
}

void TRVLCustomOpticalDialog::RequestRender(const PRenderRequestInfo &AInfo) {
  if (OnRequestRenderOptical)
    OnRequestRenderOptical(this, AInfo);
}

TRVLCustomOpticalDialogForm::TRVLCommand::TRVLCommand(std::string Description)
    : TRVLCustomUndoRedoManager::TRVLCommand(std::move(Description)) {}

TRVLCustomOpticalDialogForm::TRVLCommand::~TRVLCommand() = default;

TRVLCustomOpticalDialogForm::TRVLCustomOpticalDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomDialogForm(Dialog) {}

TRVLCustomOpticalDialogForm::~TRVLCustomOpticalDialogForm() = default;

TRVLCustomOpticalDialog *TRVLCustomOpticalDialogForm::Dialog() const {
  return static_cast<TRVLCustomOpticalDialog *>(TRVLCustomDialogForm::Dialog());
}

void TRVLCustomOpticalDialogForm::PushCommand(TRVLCommand *ACommand) {
  RVL_CHECK_TEXT(Dialog() != nullptr, "FDialog != NULL");
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  Dialog()->PushCommand(ACommand);
}

void TRVLCustomOpticalDialogForm::NotifyChange(POptical *Optical, ChangeTypes Types,
                                               bool RedrawNeeded) {
  if (Dialog() != nullptr)
    Dialog()->NotifyChange(Optical, Types, RedrawNeeded);
}

void TRVLCustomOpticalDialogForm::NotifyKeyCountChange(POptical *Optical, PTrack *Track) {
  if (Dialog() != nullptr)
    Dialog()->NotifyKeyCountChange(Optical, Track);
}

void TRVLCustomOpticalDialogForm::RequestOpticalSelection(POptical *Optical) {
  if (Dialog() != nullptr)
    Dialog()->RequestOpticalSelection(Optical);
}

void TRVLCustomOpticalDialogForm::RequestObjectSelection(PObject *Object) {
  if (Dialog() != nullptr)
    Dialog()->RequestObjectSelection(Object);
}

void TRVLCustomOpticalDialogForm::RequestRender(const PRenderRequestInfo &AInfo) {
  if (Dialog() != nullptr)
    Dialog()->RequestRender(AInfo);
}

} // namespace RVL
