#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"

#include <QPoint>

namespace RVL {

class PObject;
class POptical;
class PParameter;
class PTrack;
class TRVLCustomObjectDialog;

// The form of an object dialog: it offers its controller's operations to the concrete forms and
// forwards them (nothing happens once the form has no controller).
class TAVREL3D_CONTROLS_API TRVLCustomObjectDialogForm : public TRVLCustomDialogForm {
  Q_OBJECT

public:
  // A command of an object form; knows the dialog that pushed it, so that its Restore can notify.
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TRVLCommand(std::string Description = std::string());
    ~TRVLCommand() override;
    TRVLCustomObjectDialog *Dialog = nullptr;
  };

  // A float-parameter command of an object form.
  class TAVREL3D_CONTROLS_API TRVLFloatParameterCommand
      : public TRVLCustomDialogForm::TRVLFloatParameterCommand {
  public:
    explicit TRVLFloatParameterCommand(std::string Description = std::string());
    ~TRVLFloatParameterCommand() override;
    TRVLCustomObjectDialog *Dialog = nullptr;
  };

  explicit TRVLCustomObjectDialogForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLCustomObjectDialogForm() override;

  TRVLCustomObjectDialog *Dialog() const;

  // Fail "FDialog != NULL", then "ACommand != NULL", before forwarding.
  void PushCommand(TRVLCommand *ACommand);
  void PushCommand(TRVLFloatParameterCommand *ACommand);
  void NotifyChange(PObject *Object, ChangeTypes Types, bool RedrawNeeded);
  void NotifyKeyChange(PObject *Object, PTrack *Track);
  void NotifyKeyCountChange(PObject *Object, PTrack *Track);
  void RequestParameterPopupMenu(PObject *Object, PParameter &Parameter, const QPoint &P);
  void RequestObjectSelection(PObject *Object);
  void RequestOpticalSelection(POptical *Optical);
};

} // namespace RVL
