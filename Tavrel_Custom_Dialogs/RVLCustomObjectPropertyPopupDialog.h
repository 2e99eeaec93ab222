#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"

namespace RVL {

class PObjectProperty;
class TRVLCustomObjectPropertyPopupDialog;

// The form of a popup dialog on an object property (global settings, radiosity, photons, ...).
class TAVREL3D_CONTROLS_API TRVLCustomObjectPropertyPopupDialogForm
    : public TRVLCustomPopupDialogForm {
  Q_OBJECT

public:
  // A command of such a form; knows the dialog that pushed it, so that its Restore can notify.
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TRVLCommand(std::string Description = std::string());
    ~TRVLCommand() override;
    TRVLCustomObjectPropertyPopupDialog *Dialog = nullptr;
  };

  TRVLCustomObjectPropertyPopupDialogForm(QWidget *Owner,
                                          TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLCustomObjectPropertyPopupDialogForm() override;

  TRVLCustomObjectPropertyPopupDialog *Dialog() const { return FDialog; }
  // Fails "ACommand != NULL", then "Dialog != NULL", before forwarding.
  void PushCommand(TRVLCommand *ACommand);
  void NotifyChange(PObjectProperty *Property, bool RedrawNeeded);

private:
  TRVLCustomObjectPropertyPopupDialog *FDialog;
};

// A popup dialog on an object property, with the change event its window listens to.
class TAVREL3D_CONTROLS_API TRVLCustomObjectPropertyPopupDialog : public TRVLCustomPopupDialog {
  Q_OBJECT

public:
  explicit TRVLCustomObjectPropertyPopupDialog(QObject *Owner = nullptr);
  ~TRVLCustomObjectPropertyPopupDialog() override;

  // The push path of the roll-up dialogs: deleted without manager, restored and deleted while
  // the manager is locked, else pushed.
  void PushCommand(TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand *Command);
  void NotifyChange(PObjectProperty *Property, bool RedrawNeeded);

  std::function<void(PObjectProperty *Property, bool RedrawNeeded)> OnChange;
};

} // namespace RVL
