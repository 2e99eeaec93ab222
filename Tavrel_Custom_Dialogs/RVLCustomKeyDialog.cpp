/*
 * Runs modal edits of one key or of several keys of a track, and turns their results into undoable
 * commands and change notifications. An edit records its owner, track and keys in the dialog,
 * creates, fits, places and fills a form, then blocks in exec() until the form closes. Commands
 * and notifications sent by the form meanwhile go through its controller and rely on that recorded
 * state. A guard object clears the owner and track and frees the form when the edit ends, so one
 * dialog serves one edit at a time.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"

#include "Tavrel3D_Controls/RVLTextFit.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <memory>

namespace RVL {
namespace {

// The rectangle of the screen nearest to Area, or none without screens.
std::optional<QRect> NearestScreen(const QRect &Area) {
  std::optional<QRect> Best;
  long long BestDistance = LLONG_MAX;
  const QPoint Center = Area.center();
  for (QScreen *Screen : QGuiApplication::screens()) {
    const QRect Geometry = Screen->geometry();
    if (Geometry.intersects(Area) && !Best.has_value()) {
      Best = Geometry;
      // A negative distance marks a screen chosen by overlap, and the test below then skips the
      // remaining screens.
      BestDistance = -1;
      continue;
    }
    if (BestDistance < 0)
      continue;
    // Each term is the gap between the centre and the screen along one axis, or 0 when the centre
    // lies within its span. For a screen spanning 0 to 1919 and a centre at 2000, Dx is 81. On
    // equal distances the earlier screen stays.
    const long long Dx = std::max({Geometry.left() - Center.x(), 0, Center.x() - Geometry.right()});
    const long long Dy = std::max({Geometry.top() - Center.y(), 0, Center.y() - Geometry.bottom()});
    if (Dx * Dx + Dy * Dy < BestDistance) {
      BestDistance = Dx * Dx + Dy * Dy;
      Best = Geometry;
    }
  }
  return Best;
}

// Places a new form of a key or keys dialog at P, on the nearest screen.
void PlaceForm(QWidget &Form, const QPoint &P) {
  const QSize Size = Form.size();
  // Negative coordinates become 0 here just as in PlaceKeyDialogForm, so the screen is chosen for
  // the position the form will really start from.
  const QPoint Start(std::max(P.x(), 0), std::max(P.y(), 0));
  Form.move(PlaceKeyDialogForm(P, Size, NearestScreen(QRect(Start, Size))));
}

// Clears what an edit set, and frees its form, however the edit ends: a failed edit must not
// leave the dialog refusing every later one.
template <class Form> class TEditGuard {
public:
  // The members are references to the dialog's own fields, so the destructor clears whatever the
  // edit stored after the guard was built. Key is null for the keys dialog, which has no single
  // edited key.
  TEditGuard(Form *&AForm, PObject *&Object, POptical *&Optical, PTrack *&Track, PKey **Key)
      : FForm(AForm), FObject(Object), FOptical(Optical), FTrack(Track), FKey(Key) {}
  TEditGuard(const TEditGuard &) = delete;
  TEditGuard &operator=(const TEditGuard &) = delete;
  ~TEditGuard() {
    // The form goes first, while the owner and track it may still reach through its controller are
    // set.
    delete FForm;
    FForm = nullptr;
    FObject = nullptr;
    FOptical = nullptr;
    FTrack = nullptr;
    if (FKey != nullptr)
      *FKey = nullptr;
  }

private:
  Form *&FForm;
  PObject *&FObject;
  POptical *&FOptical;
  PTrack *&FTrack;
  PKey **FKey;
};

// The owner's type picks the overload, and the other owner field stays null, which is how later
// code tells an object's track from an optical's. The pointer is stored before it is checked; a
// failure is undone by the guard in DoEdit.
void StoreOwner(PObject *Object, PObject *&FObject, POptical *&) {
  FObject = Object;
  RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
}

void StoreOwner(POptical *Optical, PObject *&, POptical *&FOptical) {
  FOptical = Optical;
  RVL_CHECK_TEXT(FOptical != nullptr, "FOptical != NULL");
}

} // namespace

// Pushes the form back from the right and bottom edges, then from the left and top. On a 1920 x
// 1080 screen at 0,0, a 400 x 300 form asked for at 1700,900 lands at 1520,780.
QPoint PlaceKeyDialogForm(const QPoint &P, const QSize &Size, const std::optional<QRect> &Monitor) {
  int Left = std::max(P.x(), 0);
  int Top = std::max(P.y(), 0);
  if (Monitor.has_value()) {
    const int Right = Monitor->x() + Monitor->width();
    const int Bottom = Monitor->y() + Monitor->height();
    if (Left + Size.width() > Right)
      Left = Right - Size.width();
    // Tested after the right edge so that the left one wins: a form 2000 wide on that screen would
    // get -80 and is set to 0, keeping its upper left corner in view.
    if (Left < Monitor->x())
      Left = Monitor->x();
    if (Top + Size.height() > Bottom)
      Top = Bottom - Size.height();
    if (Top < Monitor->y())
      Top = Monitor->y();
  }
  return QPoint(Left, Top);
}

// ---- forms

TRVLCustomKeyDialogForm::TRVLCommand::TRVLCommand(std::string Description)
    : TRVLCustomUndoRedoManager::TRVLCommand(std::move(Description)) {}

TRVLCustomKeyDialogForm::TRVLCustomKeyDialogForm(TRVLCustomKeyDialog *Controller)
    : QDialog(nullptr), FController(Controller) {
  setModal(true);
}

TRVLCustomKeyDialogForm::~TRVLCustomKeyDialogForm() = default;

// Takes over the command in either case: the controller passes it on or frees it, and without a
// controller it is deleted here.
void TRVLCustomKeyDialogForm::PushCommand(TRVLCommand *Command) {
  if (FController != nullptr)
    FController->PushCommand(Command);
  else
    delete Command;
}

void TRVLCustomKeyDialogForm::NotifyChange() {
  if (FController != nullptr)
    FController->NotifyChange();
}

TRVLCustomKeysDialogForm::TRVLCommand::TRVLCommand(std::string Description)
    : TRVLCustomUndoRedoManager::TRVLCommand(std::move(Description)) {}

TRVLCustomKeysDialogForm::TRVLCustomKeysDialogForm(TRVLCustomKeysDialog *Controller)
    : QDialog(nullptr), FController(Controller) {
  setModal(true);
}

TRVLCustomKeysDialogForm::~TRVLCustomKeysDialogForm() = default;

// Ownership passes as in the single-key form: the caller must not use the command afterwards
// unless it knows the undo manager kept it.
void TRVLCustomKeysDialogForm::PushCommand(TRVLCommand *Command) {
  if (FController != nullptr)
    FController->PushCommand(Command);
  else
    delete Command;
}

void TRVLCustomKeysDialogForm::NotifyChange() {
  if (FController != nullptr)
    FController->NotifyChange();
}

// ---- shared events

void TRVLKeyDialogEvents::NotifyChange(PObject *Object, PTrack *Track) {
  RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  if (OnObjectKeyChange)
    OnObjectKeyChange(Object, Track);
}

void TRVLKeyDialogEvents::NotifyChange(POptical *Optical, PTrack *Track) {
  RVL_CHECK_TEXT(Optical != nullptr, "Optical != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  if (OnOpticalKeyChange)
    OnOpticalKeyChange(Optical, Track);
}

// Reports a change made during a running edit, using the recorded owner and track; outside an edit
// the checks fail.
void TRVLKeyDialogEvents::NotifyEditChange() {
  RVL_CHECK_TEXT(FObject != nullptr || FOptical != nullptr, "FObject != NULL || FOptical != NULL");
  RVL_CHECK_TEXT(FTrack != nullptr, "FTrack != NULL");
  if (FObject != nullptr) {
    if (OnObjectKeyChange)
      OnObjectKeyChange(FObject, FTrack);
  } else if (FOptical != nullptr && OnOpticalKeyChange) {
    OnOpticalKeyChange(FOptical, FTrack);
  }
}

// Completes a command from the running edit and hands it to the undo manager. Returns false, with
// the command deleted, when there is no manager. For the prefix "Edit key for track ", a parameter
// captioned "Size" and an object captioned "Box", the description reads "Edit key for track Size
// for object Box".
template <class Command>
bool TRVLKeyDialogEvents::PrepareCommand(Command *ACommand, const char *What) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  // From here every failed check and the early return free the command.
  std::unique_ptr<Command> Owned(ACommand);
  RVL_CHECK_TEXT(FObject != nullptr || FOptical != nullptr, "FObject != NULL || FOptical != NULL");
  RVL_CHECK_TEXT(FTrack != nullptr, "FTrack != NULL");
  PParameter *Parameter = FTrack->Interface().Parent();
  RVL_CHECK_TEXT(Parameter != nullptr, "FTrack->Interface().Parent() != NULL");
  if (UndoRedoManager == nullptr)
    return false;
  // The command needs its own record of owner and track, because the dialog's fields are cleared
  // when the edit ends while the command may live on in the undo buffer.
  Owned->Object = FObject;
  Owned->Optical = FOptical;
  Owned->Track = FTrack;
  std::string Description = std::string(What) + Parameter->Interface().Caption();
  if (FObject != nullptr)
    Description += " for object " + FObject->Interface().Caption();
  else
    Description += " for attribute " + FOptical->Interface().Caption();
  Owned->SetDescription(Description);
  // A manager that refuses the command (its buffer locked) leaves it with the caller: it is
  // deleted here as the refusal passes on.
  UndoRedoManager->PushCommand(Owned.get());
  Owned.release();
  return true;
}

// ---- key dialog

TRVLCustomKeyDialog::TRVLCustomKeyDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomKeyDialog::~TRVLCustomKeyDialog() = default;

// The form exists only inside this call: exec() returns when the user closes it, and the guard
// then deletes it.
template <class Owner>
void TRVLCustomKeyDialog::DoEdit(Owner *AOwner, PTrack *Track, PKey *Target, const QPoint &P) {
  // These checks stand before the guard on purpose: a second edit started during a running one
  // fails here without clearing the fields or deleting the form of the first.
  RVL_CHECK_TEXT(FObject == nullptr, "FObject == NULL");
  RVL_CHECK_TEXT(FOptical == nullptr, "FOptical == NULL");
  RVL_CHECK_TEXT(FTrack == nullptr, "FTrack == NULL");
  RVL_CHECK_TEXT(FEditionTarget == nullptr, "FEditionTarget == NULL");
  TEditGuard<TRVLCustomKeyDialogForm> Guard(FForm, FObject, FOptical, FTrack, &FEditionTarget);
  RVL_CHECK_TEXT(Target != nullptr, "Target != NULL");
  FEditionTarget = Target;
  StoreOwner(AOwner, FObject, FOptical);
  FTrack = Track;
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  FForm = CreateDialogForm();
  // Fitting can change the form's size, so it has to precede PlaceForm, which uses that size to
  // keep the form on the screen.
  FitControlsToText(FForm);
  PlaceForm(*FForm, P);
  FForm->Edit(Target);
  FForm->exec();
}

void TRVLCustomKeyDialog::Edit(PObject *Object, PTrack *Track, PKey *Target, const QPoint &P) {
  DoEdit(Object, Track, Target, P);
}

void TRVLCustomKeyDialog::Edit(POptical *Optical, PTrack *Track, PKey *Target, const QPoint &P) {
  DoEdit(Optical, Track, Target, P);
}

void TRVLCustomKeyDialog::PushCommand(TRVLCustomKeyDialogForm::TRVLCommand *ACommand) {
  // A null command is left for PrepareCommand to report; the test only keeps this assignment from
  // following it.
  if (ACommand != nullptr)
    ACommand->Controller = this;
  PrepareCommand(ACommand, "Edit key for track ");
}

// ---- keys dialog

TRVLCustomKeysDialog::TRVLCustomKeysDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomKeysDialog::~TRVLCustomKeysDialog() = default;

// Follows the single-key edit, with a list in place of one target. The busy checks look at the
// owner and track alone, and FKeys is not reset by the guard but replaced at the start of the next
// edit.
template <class Owner>
void TRVLCustomKeysDialog::DoEdit(Owner *AOwner, PTrack *Track, std::vector<PKey *> &Keys,
                                  const QPoint &P) {
  RVL_CHECK_TEXT(FObject == nullptr, "FObject == NULL");
  RVL_CHECK_TEXT(FOptical == nullptr, "FOptical == NULL");
  RVL_CHECK_TEXT(FTrack == nullptr, "FTrack == NULL");
  TEditGuard<TRVLCustomKeysDialogForm> Guard(FForm, FObject, FOptical, FTrack, nullptr);
  FKeys = Keys;
  RVL_CHECK_TEXT(!Keys.empty(), "Keys.size()");
  StoreOwner(AOwner, FObject, FOptical);
  FTrack = Track;
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  FForm = CreateDialogForm();
  FitControlsToText(FForm);
  PlaceForm(*FForm, P);
  FForm->Edit(FKeys);
  FForm->exec();
}

void TRVLCustomKeysDialog::Edit(PObject *Object, PTrack *Track, std::vector<PKey *> &Keys,
                                const QPoint &P) {
  DoEdit(Object, Track, Keys, P);
}

void TRVLCustomKeysDialog::Edit(POptical *Optical, PTrack *Track, std::vector<PKey *> &Keys,
                                const QPoint &P) {
  DoEdit(Optical, Track, Keys, P);
}

// Commands of this dialog differ from single-key ones in their controller type and description
// prefix; the ownership rules are those of PrepareCommand.
void TRVLCustomKeysDialog::PushCommand(TRVLCustomKeysDialogForm::TRVLCommand *ACommand) {
  if (ACommand != nullptr)
    ACommand->Controller = this;
  PrepareCommand(ACommand, "Edit keys for track ");
}

} // namespace RVL
