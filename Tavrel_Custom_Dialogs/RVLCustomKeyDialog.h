#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RVL {

class PKey;
class PObject;
class POptical;
class PTrack;
class TRVLCustomKeyDialog;
class TRVLCustomKeysDialog;

// Where a key or keys form opened at P goes: each coordinate of P raised to 0 when negative, then,
// when the form lies on a monitor (Monitor, the nearest screen's rectangle), moved onto it: first
// right edge onto the monitor's right edge, then left edge onto its left edge; the same for the
// bottom and top edges.
TAVREL3D_CONTROLS_API QPoint PlaceKeyDialogForm(const QPoint &P, const QSize &Size,
                                                const std::optional<QRect> &Monitor);

// The form of a key dialog: a parentless modal window that loads one key in Edit and, when the
// user confirms a changed value, pushes its command through PushCommand and notifies.
class TAVREL3D_CONTROLS_API TRVLCustomKeyDialogForm : public QDialog {
  Q_OBJECT

public:
  // The command of an edit of a key; the controller's PushCommand fills the four fields. Its
  // Restore swaps the key values and calls the controller's NotifyChange for the stored object or
  // optical and track.
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TRVLCommand(std::string Description = std::string());
    TRVLCustomKeyDialog *Controller = nullptr;
    PObject *Object = nullptr;
    POptical *Optical = nullptr;
    PTrack *Track = nullptr;
  };

  explicit TRVLCustomKeyDialogForm(TRVLCustomKeyDialog *Controller);
  ~TRVLCustomKeyDialogForm() override;

  // Loads the key into the form's controls.
  virtual void Edit(PKey *Key) = 0;

  // Hands the command to the controller, or deletes it without one.
  void PushCommand(TRVLCommand *Command);
  void NotifyChange();
  TRVLCustomKeyDialog *Controller() const { return FController; }

private:
  TRVLCustomKeyDialog *FController;
};

// The same for several keys of one track.
class TAVREL3D_CONTROLS_API TRVLCustomKeysDialogForm : public QDialog {
  Q_OBJECT

public:
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TRVLCommand(std::string Description = std::string());
    TRVLCustomKeysDialog *Controller = nullptr;
    PObject *Object = nullptr;
    POptical *Optical = nullptr;
    PTrack *Track = nullptr;
  };

  explicit TRVLCustomKeysDialogForm(TRVLCustomKeysDialog *Controller);
  ~TRVLCustomKeysDialogForm() override;

  virtual void Edit(std::vector<PKey *> &Keys) = 0;

  void PushCommand(TRVLCommand *Command);
  void NotifyChange();
  TRVLCustomKeysDialog *Controller() const { return FController; }

private:
  TRVLCustomKeysDialog *FController;
};

// The events and references that the key and keys dialogs share.
class TAVREL3D_CONTROLS_API TRVLKeyDialogEvents {
public:
  int HelpContext = 0;
  // Lent by the host, not owned.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  std::function<void(PObject *Object, PTrack *Track)> OnObjectKeyChange;
  std::function<void(POptical *Optical, PTrack *Track)> OnOpticalKeyChange;
  std::function<void(const std::string &HelpFile, int HelpContext)> OnHelpContextCommand;

  // Checks "Object != NULL" and "Track != NULL", then raises OnObjectKeyChange when assigned.
  void NotifyChange(PObject *Object, PTrack *Track);
  // Checks "Optical != NULL" and "Track != NULL", then raises OnOpticalKeyChange when assigned.
  void NotifyChange(POptical *Optical, PTrack *Track);

  PObject *Object() const { return FObject; }
  POptical *Optical() const { return FOptical; }
  PTrack *Track() const { return FTrack; }

protected:
  // For the edit under way: checks "FObject != NULL || FOptical != NULL" and "FTrack != NULL",
  // then raises the event of the object, else of the optical.
  void NotifyEditChange();
  // Checks the command's edit and fills its fields; false (the command deleted) without a manager.
  template <class Command> bool PrepareCommand(Command *ACommand, const char *What);

  PObject *FObject = nullptr;
  POptical *FOptical = nullptr;
  PTrack *FTrack = nullptr;
};

// A modal dialog that edits one key of a track, opened at a screen point, recording the change as
// one undoable command. The owner, track and key are set only while Edit runs: whatever way Edit
// ends, they and the form are cleared, so the next Edit can start.
class TAVREL3D_CONTROLS_API TRVLCustomKeyDialog : public QObject, public TRVLKeyDialogEvents {
  Q_OBJECT

public:
  explicit TRVLCustomKeyDialog(QObject *Owner = nullptr);
  ~TRVLCustomKeyDialog() override;

  virtual TRVLCustomKeyDialogForm *CreateDialogForm() = 0;
  // The text of a key's value, as the time line shows it.
  virtual std::string GetKeyValue(PKey *Key) = 0;

  void Edit(PObject *Object, PTrack *Track, PKey *Target, const QPoint &P);
  void Edit(POptical *Optical, PTrack *Track, PKey *Target, const QPoint &P);
  // Describes the command ("Edit key for track <parameter> for object <object>", or " for
  // attribute <optical>") and pushes it to the undo/redo manager; deletes it without a manager.
  void PushCommand(TRVLCustomKeyDialogForm::TRVLCommand *ACommand);
  using TRVLKeyDialogEvents::NotifyChange;
  void NotifyChange() { NotifyEditChange(); }

  PKey *EditionTarget() const { return FEditionTarget; }
  TRVLCustomKeyDialogForm *DialogForm() const { return FForm; }

private:
  template <class Owner> void DoEdit(Owner *AOwner, PTrack *Track, PKey *Target, const QPoint &P);

  TRVLCustomKeyDialogForm *FForm = nullptr;
  PKey *FEditionTarget = nullptr;
};

// The same for several keys of one track; the keys stay copied until the next Edit.
class TAVREL3D_CONTROLS_API TRVLCustomKeysDialog : public QObject, public TRVLKeyDialogEvents {
  Q_OBJECT

public:
  explicit TRVLCustomKeysDialog(QObject *Owner = nullptr);
  ~TRVLCustomKeysDialog() override;

  virtual TRVLCustomKeysDialogForm *CreateDialogForm() = 0;

  void Edit(PObject *Object, PTrack *Track, std::vector<PKey *> &Keys, const QPoint &P);
  void Edit(POptical *Optical, PTrack *Track, std::vector<PKey *> &Keys, const QPoint &P);
  // As the key dialog's, with "Edit keys for track ".
  void PushCommand(TRVLCustomKeysDialogForm::TRVLCommand *ACommand);
  using TRVLKeyDialogEvents::NotifyChange;
  void NotifyChange() { NotifyEditChange(); }

  const std::vector<PKey *> &Keys() const { return FKeys; }
  TRVLCustomKeysDialogForm *DialogForm() const { return FForm; }

private:
  template <class Owner>
  void DoEdit(Owner *AOwner, PTrack *Track, std::vector<PKey *> &Keys, const QPoint &P);

  TRVLCustomKeysDialogForm *FForm = nullptr;
  std::vector<PKey *> FKeys;
};

} // namespace RVL
