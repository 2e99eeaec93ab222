#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <QPoint>

namespace RVL {

class PObject;
class POptical;
class PParameter;
class PTrack;

// The controller of a roll-up dialog on a scene object: it tells its window what changed and asks
// it for services through its events, and records the form's commands (see PushCommand).
class TAVREL3D_CONTROLS_API TRVLCustomObjectDialog : public TRVLCustomDialog {
  Q_OBJECT

public:
  explicit TRVLCustomObjectDialog(QObject *Owner = nullptr);
  ~TRVLCustomObjectDialog() override;

  // Without an undo/redo manager the command is deleted. Otherwise the dialog stores itself in
  // it; while the manager is locked (undoing or redoing) the command is restored at once and
  // deleted, so the edit is not recorded; else the manager takes it over. Raises no event.
  void PushCommand(TRVLCustomObjectDialogForm::TRVLCommand *Command);
  void PushCommand(TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *Command);

  // Each raises its event when a handler is assigned.
  void NotifyChange(PObject *Object, ChangeTypes Types, bool RedrawNeeded);
  void NotifyKeyChange(PObject *Object, PTrack *Track);
  void NotifyKeyCountChange(PObject *Object, PTrack *Track);
  void RequestParameterPopupMenu(PObject *Object, PParameter &Parameter, const QPoint &P);
  void RequestObjectSelection(PObject *Object);
  void RequestOpticalSelection(POptical *Optical);

  std::function<void(PObject *Object, PTrack *Track)> OnKeyCountChange;
  std::function<void(PObject *Object, PTrack *Track)> OnKeyChange;
  std::function<void(TRVLCustomDialog *Sender, PObject *Object, ChangeTypes Types,
                     bool RedrawNeeded)>
      OnChange;
  std::function<void(PObject *Object)> OnRequestObjectSelection;
  std::function<void(POptical *Requester)> OnRequestOpticalSelection;
  std::function<void(PObject *Object, PParameter &Parameter, const QPoint &P)>
      OnRequestParameterPopupMenu;
};

} // namespace RVL
