// The main window's time-line popup: its items, how it is prepared from the selection, the
// "New Track" submenu of parameters, the new sequence and new key commands, the key dialogs, the
// track verbs and "View as Text"; and the boundary at which a menu command's failure is shown.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"
#include "Tavrel_Shared_Units/Form_Exception.h"
#include "Tavrel_Text_Editor/Form_ViewAsText.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLParameterMenu.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>

#include <memory>
#include <vector>

namespace RVL {

namespace {

// The menu creates the action and owns it, so callers keep only a plain pointer. The object name
// stays fixed, whatever later happens to the caption.
QAction *TimeLineMenuItem(QMenu *Menu, const char *Name, const QString &Caption) {
  QAction *Item = Menu->addAction(Caption);
  Item->setObjectName(QString::fromLatin1(Name));
  return Item;
}

QAction *TimeLineMenuSeparator(QMenu *Menu, const char *Name) {
  QAction *Item = Menu->addSeparator();
  Item->setObjectName(QString::fromLatin1(Name));
  return Item;
}

// An item that stands for one of the window's actions: the action's caption, state and picture,
// and its click.
QAction *TimeLineCarriedItem(QMenu *Menu, const char *Name, QAction *Target, const QIcon &Icon) {
  QAction *Item = TimeLineMenuItem(Menu, Name, Target->text());
  Item->setIcon(Icon);
  Item->setEnabled(Target->isEnabled());
  Item->setShortcut(Target->shortcut());
  // Item is the context object, so the link ends when the menu item is destroyed. Only the caption
  // and the enabled state follow Target; picture and shortcut stay as they were set at creation.
  QObject::connect(Target, &QAction::changed, Item, [Item, Target] {
    Item->setText(Target->text());
    Item->setEnabled(Target->isEnabled());
  });
  // The click goes through the window's own action, so the popup and the action run the same
  // handlers and no second copy of the command is kept here.
  QObject::connect(Item, &QAction::triggered, Target, [Target] { Target->trigger(); });
  return Item;
}

void ApplyTimeLineItemState(QAction *Item, const TRVLMenuItemState &State) {
  Item->setVisible(State.Visible);
  Item->setEnabled(State.Enabled);
}

} // namespace

// Command runs before this returns, so callers may hand in lambdas that capture their locals by
// reference. A caller that needs a result must preset it, since a reported failure returns
// normally.
void TForm_Main::RunMenuCommand(const std::function<void()> &Command) {
  // No exception leaves a menu's click: a refusal of the kernel or a failed check is reported in
  // the exception window, and the window goes on.
  try {
    Command();
  } catch (const PException &Error) {
    ShowKernelException(Error);
  } catch (const EAssertionFailed &Error) {
    TForm_Exception Window(this);
    Window.SetCaption("EAssertionFailed");
    Window.AddLine("Description: " + Error.Message());
    Window.ShowModal();
  }
}

// Items appear in the popup in the order they are made here. The time-line tree and the four edit
// actions must already exist: each carried item reads its Target at once, and the tree is
// connected near the end.
void TForm_Main::CreateTimeLineMenus() {
  // Yields an empty icon when there is no image list or the index is past its end. With four
  // pictures, Icon(3) gives the last one and Icon(4) an empty icon, so the item is still made.
  const auto Icon = [this](int Index) {
    return PngImageList_Manager16 != nullptr && Index < PngImageList_Manager16->Count()
               ? PngImageList_Manager16->Images[Index]
               : QIcon();
  };
  // The stored lambda holds Click by value because it outlives this function. The inner one may
  // capture by reference, as RunMenuCommand calls it before returning.
  const auto Connect = [this](QAction *Item, void (TForm_Main::*Click)()) {
    connect(Item, &QAction::triggered, this,
            [this, Click] { RunMenuCommand([&] { (this->*Click)(); }); });
  };

  PopupMenu_TimeLine = new QMenu(this);
  PopupMenu_TimeLine->setObjectName(QStringLiteral("PopupMenu_TimeLine"));
  MenuItem_TimeLine_Tracks = new QMenu(QStringLiteral("New Track"), PopupMenu_TimeLine);
  MenuItem_TimeLine_Tracks->setObjectName(QStringLiteral("MenuItem_TimeLine_Tracks"));
  // The popup's entry for a submenu is its menuAction, a separate object from the QMenu. It gets
  // the name too, and it is the one that is shown, hidden and enabled later.
  MenuItem_TimeLine_Tracks->menuAction()->setObjectName(QStringLiteral("MenuItem_TimeLine_Tracks"));
  PopupMenu_TimeLine->addMenu(MenuItem_TimeLine_Tracks);
  MenuItem_TimeLine_NewSequence = TimeLineMenuItem(
      PopupMenu_TimeLine, "MenuItem_TimeLine_NewSequence", QStringLiteral("New Sequence"));
  Connect(MenuItem_TimeLine_NewSequence, &TForm_Main::MenuItem_TimeLine_NewSequenceClick);
  MenuItem_TimeLine_NewKey =
      TimeLineMenuItem(PopupMenu_TimeLine, "MenuItem_TimeLine_NewKey", QStringLiteral("New Key"));
  Connect(MenuItem_TimeLine_NewKey, &TForm_Main::MenuItem_TimeLine_NewKeyClick);
  MenuItem_TimeLine_EditKeys = TimeLineMenuItem(PopupMenu_TimeLine, "MenuItem_TimeLine_EditKeys",
                                                QStringLiteral("Edit Keys"));
  Connect(MenuItem_TimeLine_EditKeys, &TForm_Main::MenuItem_TimeLine_EditKeysClick);
  MenuItem_TimeLine_EditKey =
      TimeLineMenuItem(PopupMenu_TimeLine, "MenuItem_TimeLine_EditKey", QStringLiteral("Edit Key"));
  Connect(MenuItem_TimeLine_EditKey, &TForm_Main::MenuItem_TimeLine_EditKeyClick);
  // This separator and the bottom one bound the range where the track verbs are inserted and
  // removed. Both are kept as members because every preparation of the popup finds the range
  // through them.
  MenuItem_TimeLine_TracksVerbsTopSeparator =
      TimeLineMenuSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_TracksVerbsTopSeparator");
  QAction *SpaceHolder = TimeLineMenuItem(PopupMenu_TimeLine, "TracksVerbsSpaceHolder",
                                          QStringLiteral("Tracks Verbs Space Holder"));
  // The holder stands inside the verb range but takes no room in the popup.
  SpaceHolder->setVisible(false);
  MenuItem_TimeLine_TracksVerbsBottomSeparator =
      TimeLineMenuSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_TracksVerbsBottomSeparator");
  MenuItem_TimeLine_ViewAsText = TimeLineMenuItem(
      PopupMenu_TimeLine, "MenuItem_TimeLine_ViewAsText", QStringLiteral("View as Text"));
  Connect(MenuItem_TimeLine_ViewAsText, &TForm_Main::MenuItem_TimeLine_ViewAsTextClick);
  MenuItem_TimeLine_EditSeparator =
      TimeLineMenuSeparator(PopupMenu_TimeLine, "MenuItem_TimeLine_EditSeparator");
  TimeLineCarriedItem(PopupMenu_TimeLine, "MenuItem_TimeLine_Cut", Action("Action_Cut"), Icon(0));
  TimeLineCarriedItem(PopupMenu_TimeLine, "MenuItem_TimeLine_Copy", Action("Action_Copy"), Icon(1));
  TimeLineCarriedItem(PopupMenu_TimeLine, "MenuItem_TimeLine_Paste", Action("Action_Paste"),
                      Icon(3));
  TimeLineCarriedItem(PopupMenu_TimeLine, "MenuItem_TimeLine_Delete", Action("Action_Delete"),
                      Icon(4));

  // With this policy Qt emits customContextMenuRequested for a right click, and the handler below
  // decides whether a menu is shown.
  VirtualDrawTree_TimeLine->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(VirtualDrawTree_TimeLine, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &P) {
            // Stays null when nothing is selected and also when the preparation fails, so a
            // half-prepared popup is not opened after the failure has been reported.
            QMenu *Menu = nullptr;
            RunMenuCommand([&] { Menu = VirtualDrawTree_TimeLineGetPopupMenu(); });
            if (Menu != nullptr)
              Menu->popup(VirtualDrawTree_TimeLine->mapToGlobal(P));
          });

  CreateParameterPopupMenu();
}

// One popup object serves every request, so each call has to set again all that depends on the
// selection. The facts are gathered into Input, TimeLinePopupStates decides from them, and the
// results are then applied to the items. Null means there is no menu to show.
QMenu *TForm_Main::VirtualDrawTree_TimeLineGetPopupMenu() {
  // Done before the early return, so verbs loaded for an earlier track do not linger when no
  // object is selected.
  RemoveTimeLineVerbItems();
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return nullptr;
  // Needs the null test above, because SelectedTimeLineTrack checks that an object is selected. A
  // null track is a normal case here and only narrows what the popup offers.
  PTrack *Track = SelectedTimeLineTrack();
  PSequence *Sequence = Track != nullptr ? Track->Sequence() : nullptr;
  TRVLTimeLinePopupInput Input;
  Input.ObjectSelected = true;
  Input.Locked = Object->Interface().Locked();
  Input.TrackSelected = Track != nullptr;
  Input.TrackHasSequence = Sequence != nullptr;
  Input.SequenceSelected = SelectionInfo.SequenceIndex() >= 0;
  Input.SelectedKeyCount = SelectionInfo.SelectedKeyCount();
  Input.FocusedKey = SelectionInfo.FocusedKey();
  Input.SelectedFrame = SelectedFrame();
  Input.FrameCount = Scene() != nullptr ? Scene()->FrameCount() : 0;
  // The order of the tests matters: HasKey is reached only with a sequence present and a frame
  // that is not negative.
  Input.KeyAtSelectedFrame =
      Sequence != nullptr && SelectedFrame() >= 0 && Sequence->HasKey(SelectedFrame());
  const TRVLTimeLinePopupStates States = TimeLinePopupStates(Input);
  ApplyTimeLineItemState(MenuItem_TimeLine_Tracks->menuAction(), States.NewTrack);
  ApplyTimeLineItemState(MenuItem_TimeLine_NewSequence, States.NewSequence);
  ApplyTimeLineItemState(MenuItem_TimeLine_NewKey, States.NewKey);
  ApplyTimeLineItemState(MenuItem_TimeLine_EditKeys, States.EditKeys);
  ApplyTimeLineItemState(MenuItem_TimeLine_EditKey, States.EditKey);
  ApplyTimeLineItemState(MenuItem_TimeLine_ViewAsText, States.ViewAsText);
  ApplyTimeLineItemState(MenuItem_TimeLine_EditSeparator, States.EditSeparator);
  // Runs after the states are applied, because UpdateNewTrackMenu sets the enabled state of the
  // "New Track" entry itself and its value is the one that stays.
  if (States.BuildNewTrackMenu)
    UpdateNewTrackMenu(&Object->Interface());
  if (States.LoadVerbs) {
    std::set<int> Keys;
    SelectionInfo.GetSelectedKeys(Keys);
    LoadTimeLineVerbs(Input.Locked, Keys, SelectionInfo.FocusedKey(), Track);
  }
  return PopupMenu_TimeLine;
}

bool TForm_Main::UseTracksSubmenus() {
  // Read at each rebuild of the submenu, so a changed option takes effect without restarting the
  // window.
  return FOptionsManager.ModelerOptions()->TimeLineOptions()->UseTracksSubmenus();
}

void TForm_Main::UpdateNewTrackMenu(PObject::PInterface *Interface) {
  bool Built = false;
  // For a null or locked object the submenu's contents are left untouched and its entry is
  // disabled below, which keeps leaves from an earlier object out of reach.
  if (Interface != nullptr && !Interface->Locked()) {
    std::vector<PParameter *> Parameters;
    Interface->GetParameters(Parameters);
    // A leaf reports only itself when clicked. NewTrackItemClick finds the parameter again from
    // the leaf's caption, so this local list is not needed after the build.
    BuildParameterMenu(
        MenuItem_TimeLine_Tracks, Parameters, PFactories::Factories().TrackFactories(),
        UseTracksSubmenus(), 0,
        [this](QAction *Leaf) { RunMenuCommand([&] { NewTrackItemClick(Leaf); }); },
        PngImageList_Manager16);
    Built = true;
  }
  MenuItem_TimeLine_Tracks->menuAction()->setEnabled(Built);
}

// Works on the object selected at the time of the click. The parameter is found by caption, its
// factory track is inserted and given a first sequence, and only then are the time lines and
// dialogs told.
void TForm_Main::NewTrackItemClick(QAction *Sender) {
  PObject *Object = SelectionInfo.Object();
  if (Sender == nullptr || Object == nullptr)
    return;
  const std::string Caption = ParameterMenuCaption(Sender, MenuItem_TimeLine_Tracks);
  std::vector<PParameter *> Parameters;
  Object->Interface().GetParameters(Parameters);
  PParameter *MyParameter = nullptr;
  // The first parameter with an equal caption wins, so captions have to be unique within an object
  // for each to be reachable.
  for (PParameter *Parameter : Parameters)
    if (Parameter->Interface().Caption() == Caption) {
      MyParameter = Parameter;
      break;
    }
  RVL_MAIN_CHECK(MyParameter != nullptr, "MyParameter != NULL");
  // A parameter holds one track at most; an occupied one stops the command before anything is
  // created.
  RVL_MAIN_CHECK(MyParameter->Track() == nullptr, "MyParameter->Track() == NULL");
  // Held by the unique_ptr until the insertion has succeeded, so a refusal or an exception before
  // that deletes the new track.
  std::unique_ptr<PTrack> NewTrack(
      PFactories::Factories().TrackFactories().Create(MyParameter->Interface().TrackId()));
  // A parameter that refuses the track is left as it was, without a word.
  if (NewTrack->Interface().CanInsertTo(Caption, MyParameter->Interface()) != irOk)
    return;
  NewTrack->Interface().InsertTo(Caption, MyParameter->Interface());
  PTrack *MyTrack = NewTrack.release();
  // The sequence is attached before InsertTrack, so the objects time line receives a track that is
  // already complete.
  AttachNewSequence(MyTrack, Scene()->Frame());
  VirtualDrawTree_TimeLine->setFocus();
  ObjectsTimeLine()->InsertTrack(MyTrack, Object, false);
  ReloadObjectDialogs();
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->SelectObjectNode(Object);
  RebuildTimeLineRows();
  UpdateSelectionActions();
}

// Shared by the new track and new sequence commands. InitSequence is given only a frame and works
// through the track, so the sequence must be inserted first. The returned pointer is not the
// caller's to delete.
PSequence *TForm_Main::AttachNewSequence(PTrack *ATrack, int Frame) {
  std::unique_ptr<PSequence> Sequence(ATrack->Interface().CreateSequence());
  Sequence->Interface()->InsertTo(ATrack->Interface());
  PSequence *Attached = Sequence.release();
  ATrack->Interface().InitSequence(Frame);
  return Attached;
}

void TForm_Main::MenuItem_TimeLine_NewSequenceClick() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  // SelectedTimeLineTrack checks only the upper bound of the index, so a selection without a track
  // is caught here.
  RVL_MAIN_CHECK(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >=0");
  PTrack *MyTrack = SelectedTimeLineTrack();
  RVL_MAIN_CHECK(MyTrack != nullptr, "MyTrack != NULL");
  RVL_MAIN_CHECK(MyTrack->Sequence() == nullptr, "MyTrack->Sequence() == NULL");
  // A new sequence starts at the scene's frame, whereas a new key goes to the frame selected in
  // the time line.
  PSequence *Sequence = AttachNewSequence(MyTrack, Scene()->Frame());
  ObjectsTimeLine()->InsertSequence(Sequence, Object, false);
  NotifyTracksChanged(Object);
}

void TForm_Main::MenuItem_TimeLine_NewKeyClick() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  RVL_MAIN_CHECK(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >= 0");
  PTrack *MyTrack = SelectedTimeLineTrack();
  RVL_MAIN_CHECK(MyTrack != nullptr && MyTrack->Sequence() != nullptr,
                 "MyTrack->Sequence() != NULL");
  PSequence *Sequence = MyTrack->Sequence();
  const int Frame = SelectedFrame();
  RVL_MAIN_CHECK(Frame >= 0, "SelectedFrame >= 0");
  // A key at the frame would be overwritten: the popup offers no new key there.
  RVL_MAIN_CHECK(!Sequence->HasKey(Frame), "MyTrack->Sequence()->HasKey( SelectedFrame ) == false");
  // An empty sequence has no keys to interpolate from, so its first key comes from InitSequence.
  // With keys at 10 and 20 and frame 15 selected, HasKey(15) is false and
  // InsertInterpolatedKey(15) runs.
  if (Sequence->IsEmpty())
    MyTrack->Interface().InitSequence(Frame);
  else
    Sequence->Interface()->InsertInterpolatedKey(Frame);
  // Must precede the next two lines, which reach the new key through FocusedKey().
  SelectionInfo.SelectKey(Frame, false);
  PKey *Key = Sequence->GetKey(SelectionInfo.FocusedKey());
  ObjectsTimeLine()->InsertKey(Key, Object, TRVLFrame(SelectionInfo.FocusedKey()), false);
  NotifyTracksChanged(Object);
}

namespace {

// The key dialogs of the float tracks are shared with the objects time-line window: an edit
// made from this window goes to the one undo history and tells the time lines.
template <class Dialog> void WireTimeLineKeyDialog(Dialog &KeyDialog, TForm_Main &Main) {
  // Filled in only when empty, so a dialog already wired by the other window keeps its undo
  // manager, and likewise its handler below.
  if (KeyDialog.UndoRedoManager == nullptr)
    KeyDialog.UndoRedoManager = &Main.UndoRedoManager;
  // The handler stays in the shared dialog after this call and refers to Main, so the window must
  // live as long as the dialog can report changes.
  if (!KeyDialog.OnObjectKeyChange)
    KeyDialog.OnObjectKeyChange = [&Main](PObject *Object, PTrack *Track) {
      Main.ObjectKeyChangeNotification(Object, Track);
    };
}

} // namespace

void TForm_Main::MenuItem_TimeLine_EditKeyClick() {
  PObject *Object = SelectionInfo.Object();
  // A missing object, no focused key or a locked object ends the command quietly, while a focused
  // key without a sequence is an inconsistent selection and fails the check below.
  if (Object == nullptr || SelectionInfo.FocusedKey() < 0 || Object->Interface().Locked())
    return;
  PTrack *Track = SelectedTimeLineTrack();
  RVL_MAIN_CHECK(Track != nullptr && Track->Sequence() != nullptr,
                 "SelectionInfo.Track->Sequence() != NULL");
  TRVLCustomKeyDialog *KeyDialog = Track->Interface().Info().KeyDialog();
  // Not every track has to supply a key dialog; without one the command does nothing.
  if (KeyDialog == nullptr)
    return;
  WireTimeLineKeyDialog(*KeyDialog, *this);
  KeyDialog->Edit(Object, Track, Track->Sequence()->GetKey(SelectionInfo.FocusedKey()),
                  QCursor::pos());
}

void TForm_Main::MenuItem_TimeLine_EditKeysClick() {
  PObject *Object = SelectionInfo.Object();
  // This dialog edits several keys together: with one key selected the command returns here, with
  // three the loop below collects indexes 0 to 2.
  if (Object == nullptr || SelectionInfo.SelectedKeyCount() < 2 || Object->Interface().Locked())
    return;
  PTrack *Track = SelectedTimeLineTrack();
  RVL_MAIN_CHECK(Track != nullptr && Track->Sequence() != nullptr,
                 "SelectionInfo.Track->Sequence() != NULL");
  std::vector<PKey *> Keys;
  for (int I = 0; I < SelectionInfo.SelectedKeyCount(); ++I)
    Keys.push_back(Track->Sequence()->GetKey(SelectionInfo.SelectedKey(I)));
  TRVLCustomKeysDialog *KeysDialog = Track->Interface().Info().KeysDialog();
  if (KeysDialog == nullptr)
    return;
  WireTimeLineKeyDialog(*KeysDialog, *this);
  KeysDialog->Edit(Object, Track, Keys, QCursor::pos());
}

PTrack *TForm_Main::SelectedTimeLineTrack() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  // The track list is refilled from the object on every call, so the index is checked against the
  // tracks the object has now and not against an older list.
  GetObjectTracks(Object->Interface(), SelectionInfo.TracksVector);
  // The cast keeps the comparison signed. With no track selected, index -1 passes even for an
  // empty list, since -1 < 0; compared as unsigned it would become a huge number and fail. Callers
  // therefore test the returned pointer.
  RVL_MAIN_CHECK(SelectionInfo.TrackIndex() < static_cast<int>(SelectionInfo.TracksVector.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  return SelectionInfo.Track();
}

// ---- Track verbs

void TForm_Main::RemoveTimeLineVerbItems() {
  // The separators themselves must survive, as the next load inserts between them.
  FMenuBuilder.RemoveItemsBetween(MenuItem_TimeLine_TracksVerbsTopSeparator,
                                  MenuItem_TimeLine_TracksVerbsBottomSeparator, false);
}

void TForm_Main::LoadTimeLineVerbs(bool Locked, std::set<int> &SelectedKeys, int FocusedKey,
                                   PTrack *Track) {
  // The objects time-line window lays out the verbs of both time lines.
  TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine();
  RVL_MAIN_CHECK(TimeLine != nullptr, "Form_ObjectsTimeLine != NULL");
  TimeLine->LoadTrackVerbs(
      MenuItem_TimeLine_TracksVerbsTopSeparator, MenuItem_TimeLine_TracksVerbsBottomSeparator,
      Locked, SelectedKeys, FocusedKey, Track, [this](QObject *Sender) {
        // The cast gives null if the sender is not an action, and the click handler then executes
        // no verb.
        RunMenuCommand([&] { MenuItem_TimeLine_TracksVerbClick(qobject_cast<QAction *>(Sender)); });
      });
}

void TForm_Main::MenuItem_TimeLine_TracksVerbClick(QAction *Sender) {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  PTrack *Track = SelectedTimeLineTrack();
  RVL_MAIN_CHECK(Track != nullptr, "SelectionInfo.Track != NULL");
  TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog();
  RVL_MAIN_CHECK(Dialog != nullptr, "SelectionInfo.Track->Interface().Info().Dialog()");
  // Selection, track and keys are read again at the click, not remembered from when the popup was
  // prepared.
  std::set<int> Keys;
  SelectionInfo.GetSelectedKeys(Keys);
  // The verb is identified by its item's path below the popup, which tells apart equal captions in
  // different submenus.
  if (Sender != nullptr)
    Dialog->ExecuteVerb(Object, Track,
                        FMenuBuilder.GetItemPath(Sender, PopupMenu_TimeLine->menuAction()),
                        SelectionInfo.FocusedKey(), Keys);
  TrackVerbs.Clear();
}

void TForm_Main::MenuItem_TimeLine_ViewAsTextClick() {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  PTrack *Track = SelectedTimeLineTrack();
  RVL_MAIN_CHECK(Track != nullptr, "SelectionInfo.Track != NULL");
  RVL_MAIN_CHECK(Track->Sequence() != nullptr, "SelectionInfo.Track->Sequence() != NULL");
  // The form lives on the stack until exec() returns, so its handler can safely use this window.
  // Everything it needs is set before Edit hands it the object and track.
  TForm_ViewAsText Form(FOptionsManager, this);
  Form.UndoManager = &UndoRedoManager;
  // A locked object can still be viewed as text, unlike in the key dialogs, which do not open for
  // it.
  Form.SetReadOnly(Object->Interface().Locked());
  // Frames count from zero: a scene of 100 frames ends at frame 99.
  Form.SetLastFrame(Scene()->FrameCount() - 1);
  Form.OnKeyChange = [this](PObject *AObject, PTrack *ATrack) {
    ObjectKeyChangeNotification(AObject, ATrack);
  };
  Form.Edit(Object, Track);
  Form.exec();
}

} // namespace RVL
