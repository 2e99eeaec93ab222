// The parameter popup that the object dialogs open on a parameter: which of its track, sequence
// and key commands it offers, the commands themselves, "Next Keyframe", "Previous Keyframe" and
// the hidden "Select Track".

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace RVL {

// The rows are told apart later by object name alone: ObjectRequestParameterPopupMenu shows and
// enables them through ParameterPopupItem, and the shared cut and delete handlers compare their
// sender with a looked-up item. A name changed in this table must be changed in those places too.
void TForm_Main::CreateParameterPopupMenu() {
  PopupMenu_ObjectParameters = new QMenu(this);
  PopupMenu_ObjectParameters->setObjectName(QStringLiteral("PopupMenu_ObjectParameters"));
  // Click receives the menu item itself because one handler can serve two rows: "Cut Track" and
  // "Delete Track" both point to MenuItem_ObjectParameter_CutTrackClick, which decides by the
  // sender.
  struct TParameterPopupRow {
    const char *Name;
    const char *Caption;
    void (TForm_Main::*Click)(QAction *Sender);
  };
  // Form order; a row without a name is a separator.
  const TParameterPopupRow Rows[] = {
      {"MenuItem_ObjectParameter_NewTrack", "New Track",
       &TForm_Main::MenuItem_ObjectParameter_NewTrackClick},
      {"MenuItem_ObjectParameter_NewSequence", "New Sequence",
       &TForm_Main::MenuItem_ObjectParameter_NewSequenceClick},
      {"MenuItem_ObjectParameter_NewKey", "New Key",
       &TForm_Main::MenuItem_ObjectParameter_NewKeyClick},
      {nullptr, nullptr, nullptr},
      {"MenuItem_ObjectParameter_CutTrack", "Cut Track",
       &TForm_Main::MenuItem_ObjectParameter_CutTrackClick},
      {"MenuItem_ObjectParameter_CutSequence", "Cut Sequence",
       &TForm_Main::MenuItem_ObjectParameter_CutSequenceClick},
      {"MenuItem_ObjectParameter_CutKey", "Cut Key",
       &TForm_Main::MenuItem_ObjectParameter_CutKeyClick},
      {nullptr, nullptr, nullptr},
      {"MenuItem_ObjectParameter_CopyTrack", "Copy Track",
       &TForm_Main::MenuItem_ObjectParameter_CopyTrackClick},
      {"MenuItem_ObjectParameter_CopySequence", "Copy Sequence",
       &TForm_Main::MenuItem_ObjectParameter_CopySequenceClick},
      {"MenuItem_ObjectParameter_CopyKey", "Copy Key",
       &TForm_Main::MenuItem_ObjectParameter_CopyKeyClick},
      {nullptr, nullptr, nullptr},
      {"MenuItem_ObjectParameter_Paste", "Paste", &TForm_Main::MenuItem_ObjectParameter_PasteClick},
      {nullptr, nullptr, nullptr},
      {"MenuItem_ObjectParameter_DeleteTrack", "Delete Track",
       &TForm_Main::MenuItem_ObjectParameter_CutTrackClick},
      {"MenuItem_ObjectParameter_DeleteSequence", "Delete Sequence",
       &TForm_Main::MenuItem_ObjectParameter_CutSequenceClick},
      {"MenuItem_ObjectParameter_DeleteKey", "Delete Key",
       &TForm_Main::MenuItem_ObjectParameter_CutKeyClick},
      {nullptr, nullptr, nullptr},
      {"MenuItem_ObjectParameter_SelectTrack", "Select Track",
       &TForm_Main::MenuItem_ObjectParameter_SelectTrackClick},
      {nullptr, nullptr, nullptr},
      {"MenuItem_ObjectParameter_NextKeyframe", "Next Keyframe",
       &TForm_Main::MenuItem_ObjectParameter_NextKeyframeClick},
      {"MenuItem_ObjectParameter_PreviousKeyframe", "Previous Keyframe",
       &TForm_Main::MenuItem_ObjectParameter_PreviousKeyframeClick},
  };
  for (const TParameterPopupRow &Row : Rows) {
    if (Row.Name == nullptr) {
      PopupMenu_ObjectParameters->addSeparator();
      continue;
    }
    QAction *Item = PopupMenu_ObjectParameters->addAction(QString::fromLatin1(Row.Caption));
    Item->setObjectName(QString::fromLatin1(Row.Name));
    // The pointer is copied because Rows is a local array that is gone by the time an item is
    // triggered.
    const auto Click = Row.Click;
    connect(Item, &QAction::triggered, this,
            [this, Item, Click] { RunMenuCommand([&] { (this->*Click)(Item); }); });
  }
  // ObjectRequestParameterPopupMenu has no entry for this item, so opening the menu does not bring
  // it back into view.
  ParameterPopupItem("MenuItem_ObjectParameter_SelectTrack")->setVisible(false);
}

// The lookup works because addAction makes the menu the parent of each item. An unknown name gives
// null, and the callers that show or enable items use the result unchecked, so the name must be
// one from the table.
QAction *TForm_Main::ParameterPopupItem(const char *Name) const {
  return PopupMenu_ObjectParameters->findChild<QAction *>(QString::fromLatin1(Name));
}

// Works out which items apply to this parameter, remembers the parameter for the command handlers
// and then opens the menu. Only the address is kept, so the parameter has to stay alive until the
// chosen command has run.
void TForm_Main::ObjectRequestParameterPopupMenu(PObject *, PParameter &Parameter,
                                                 const QPoint &P) {
  // The frame on edition has to move before the item states are computed, since they are given
  // FrameOnEdition().
  if (RVLAnimationManager.Playing()) {
    // The key items speak of the frame being shown.
    SetFrameOnEdition(RVLAnimationManager.GetRenderFrame());
    if (SelectionInfo.Object() != nullptr)
      ReloadObjectDialogs();
  }
  // Two frames go in because the commands do not share one: "New Key" and the keyframe steps work
  // at FrameOnEdition(), while cutting, copying, deleting and pasting a key work at the scene's
  // frame.
  const TRVLParameterPopupStates States = ParameterPopupStates(
      ParameterPopupInput(Parameter, Clipboard, Scene()->Frame(), FrameOnEdition()));
  // Each entry points into States, so the item states must stay in scope until the loop below has
  // applied them. A new row in the menu table keeps its initial look unless it gets an entry here
  // as well.
  const std::pair<const char *, const TRVLMenuItemState *> Items[] = {
      {"MenuItem_ObjectParameter_NewTrack", &States.NewTrack},
      {"MenuItem_ObjectParameter_NewSequence", &States.NewSequence},
      {"MenuItem_ObjectParameter_NewKey", &States.NewKey},
      {"MenuItem_ObjectParameter_CutTrack", &States.CutTrack},
      {"MenuItem_ObjectParameter_CutSequence", &States.CutSequence},
      {"MenuItem_ObjectParameter_CutKey", &States.CutKey},
      {"MenuItem_ObjectParameter_CopyTrack", &States.CopyTrack},
      {"MenuItem_ObjectParameter_CopySequence", &States.CopySequence},
      {"MenuItem_ObjectParameter_CopyKey", &States.CopyKey},
      {"MenuItem_ObjectParameter_Paste", &States.Paste},
      {"MenuItem_ObjectParameter_DeleteTrack", &States.DeleteTrack},
      {"MenuItem_ObjectParameter_DeleteSequence", &States.DeleteSequence},
      {"MenuItem_ObjectParameter_DeleteKey", &States.DeleteKey},
      {"MenuItem_ObjectParameter_NextKeyframe", &States.NextKeyframe},
      {"MenuItem_ObjectParameter_PreviousKeyframe", &States.PreviousKeyframe},
  };
  for (const auto &[Name, State] : Items) {
    QAction *Item = ParameterPopupItem(Name);
    Item->setVisible(State->Visible);
    Item->setEnabled(State->Enabled);
  }
  // The request is recorded before the menu opens because popup() returns at once and the handlers
  // run later, with nothing but these members to tell them what was asked for.
  TrackIdRequested = true;
  FRequestedParameter = &Parameter;
  if (OnParameterPopup)
    OnParameterPopup(*PopupMenu_ObjectParameters, P);
  else
    PopupMenu_ObjectParameters->popup(P);
}

// Gives the handlers the parameter of the last popup, after checking that an object is still
// selected. Handlers that go on to use the track pass true; "New Track" and "Paste" pass false
// because they accept a parameter without one. The request is not consumed here: a handler that
// ends it sets FRequestedParameter to null itself.
PParameter *TForm_Main::RequestedParameter(bool NeedsTrack) const {
  RVL_MAIN_CHECK(SelectionInfo.Object() != nullptr, "SelectionInfo.Object != NULL");
  PParameter *Param = FRequestedParameter;
  RVL_MAIN_CHECK(Param != nullptr, "Param != NULL");
  if (NeedsTrack)
    RVL_MAIN_CHECK(Param->Track() != nullptr, "Param->Track() != NULL");
  return Param;
}

// Builds a track of the kind the parameter's TrackId names, ties it to the parameter and gives it
// a sequence at the scene's frame before the time line hears of it.
void TForm_Main::MenuItem_ObjectParameter_NewTrackClick(QAction *Sender) {
  PParameter *Param = RequestedParameter(false);
  RVL_MAIN_CHECK(Sender != nullptr, "MyMenuItem != NULL");
  // The flag is raised when the menu opens and lowered at the end of this handler, so one popup
  // request gives at most one new track even though FRequestedParameter stays set.
  RVL_MAIN_CHECK(TrackIdRequested == true, "TrackIdRequested == true");
  PObject *Object = SelectionInfo.Object();
  // The smart pointer frees the track should InsertTo throw. Once the track is inserted, release()
  // ends that ownership, and deleting it here would leave the parameter with a dangling track.
  std::unique_ptr<PTrack> NewTrack(
      PFactories::Factories().TrackFactories().Create(Param->Interface().TrackId()));
  NewTrack->Interface().InsertTo(Param->Interface().Caption(), Param->Interface());
  PTrack *MyTrack = NewTrack.release();
  // The sequence is attached first so that InsertTrack is handed a track that already has one.
  AttachNewSequence(MyTrack, Scene()->Frame());
  ObjectsTimeLine()->InsertTrack(MyTrack, Object, false);
  NotifyTracksChanged(Object);
  TrackIdRequested = false;
}

void TForm_Main::MenuItem_ObjectParameter_NewSequenceClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  // A track holds one sequence, so a new one is accepted only where there is none yet.
  RVL_MAIN_CHECK(Param->Track()->Sequence() == nullptr, "Param->Track()->Sequence() == NULL");
  PObject *Object = SelectionInfo.Object();
  PSequence *Sequence = AttachNewSequence(Param->Track(), Scene()->Frame());
  ObjectsTimeLine()->InsertSequence(Sequence, Object, false);
  NotifyTracksChanged(Object);
  TrackIdRequested = false;
}

// Adds a key at the frame on edition, not at the scene's frame as "Paste" does.
void TForm_Main::MenuItem_ObjectParameter_NewKeyClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  PSequence *Sequence = Param->Track()->Sequence();
  RVL_MAIN_CHECK(Sequence != nullptr, "Param->Track()->Sequence() != NULL");
  const int Frame = FrameOnEdition();
  // A frame holds one key at most in a sequence; a second one on the same frame is refused before
  // anything is changed.
  RVL_MAIN_CHECK(Sequence->HasKey(Frame) == false,
                 "Param->Track()->Sequence()->HasKey( FrameOnEdition ) == false");
  PObject *Object = SelectionInfo.Object();
  // An empty sequence has no keys to interpolate between, so the track sets up its first key
  // itself. With keys at 0 and 20 and frame 10 on edition, the other branch inserts an
  // interpolated key at 10.
  if (Sequence->IsEmpty())
    Param->Track()->Interface().InitSequence(Frame);
  else
    Sequence->Interface()->InsertInterpolatedKey(Frame);
  // Neither branch above hands back the key it made, so it is fetched again by its frame.
  ObjectsTimeLine()->InsertKey(Sequence->GetKey(Frame), Object, TRVLFrame(Frame), false);
  NotifyTracksChanged(Object);
  FRequestedParameter = nullptr;
}

// Serves both "Cut Track" and "Delete Track". Only the first fills the clipboard; a deletion
// leaves what was copied earlier in place.
void TForm_Main::MenuItem_ObjectParameter_CutTrackClick(QAction *Sender) {
  PParameter *Param = RequestedParameter(true);
  const bool Cut = Sender == ParameterPopupItem("MenuItem_ObjectParameter_CutTrack");
  PObject *Object = SelectionInfo.Object();
  PTrack *Track = Param->Track();
  // The clone is taken while the track is still attached to the parameter, before RemoveTrack. The
  // caption goes with it because "Paste" passes it to CanInsertTo and InsertTo.
  if (Cut) {
    Clipboard.SetTrack(Track->Clone());
    Clipboard.TrackCaption = Param->Interface().Caption();
  }
  ObjectsTimeLine()->RemoveTrack(Track, Object, TRVLFrame(Scene()->Frame()), Cut);
  NotifyTracksChanged(Object);
  TrackIdRequested = false;
  FRequestedParameter = nullptr;
}

// Serves "Cut Sequence" and "Delete Sequence" in the same way: the sender decides whether a clone
// reaches the clipboard, and the track itself stays.
void TForm_Main::MenuItem_ObjectParameter_CutSequenceClick(QAction *Sender) {
  PParameter *Param = RequestedParameter(true);
  PSequence *Sequence = Param->Track()->Sequence();
  RVL_MAIN_CHECK(Sequence != nullptr, "Param->Track()->Sequence() != NULL");
  const bool Cut = Sender == ParameterPopupItem("MenuItem_ObjectParameter_CutSequence");
  PObject *Object = SelectionInfo.Object();
  if (Cut)
    Clipboard.SetSequence(Sequence->Clone());
  ObjectsTimeLine()->RemoveSequence(Sequence, Object, TRVLFrame(Scene()->Frame()), Cut);
  NotifyTracksChanged(Object);
  TrackIdRequested = false;
  FRequestedParameter = nullptr;
}

void TForm_Main::MenuItem_ObjectParameter_CutKeyClick(QAction *Sender) {
  PParameter *Param = RequestedParameter(true);
  PSequence *MySequence = Param->Track()->Sequence();
  RVL_MAIN_CHECK(MySequence != nullptr, "MySequence != NULL");
  // The key is looked up at the scene's frame, and a frame without a key ends in the check below.
  PKey *MyKey = MySequence->GetKey(Scene()->Frame());
  RVL_MAIN_CHECK(MyKey != nullptr, "MyKey != NULL");
  const bool Cut = Sender == ParameterPopupItem("MenuItem_ObjectParameter_CutKey");
  PObject *Object = SelectionInfo.Object();
  // The clone is added with 0 and not with the frame it came from, since "Paste" chooses the
  // target frame itself.
  if (Cut)
    Clipboard.AddKey(0, MyKey->Clone(), false);
  ObjectsTimeLine()->RemoveKey(MySequence, Object, TRVLFrame(Scene()->Frame()), Cut);
  NotifyTracksChanged(Object);
  FRequestedParameter = nullptr;
}

// Copying leaves the object as it is, so neither the time line nor NotifyTracksChanged is called;
// only the actions that depend on the clipboard's content need refreshing.
void TForm_Main::MenuItem_ObjectParameter_CopyTrackClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  Clipboard.SetTrack(Param->Track()->Clone());
  Clipboard.TrackCaption = Param->Interface().Caption();
  RefreshSelectionActionsEverywhere();
  TrackIdRequested = false;
  FRequestedParameter = nullptr;
}

void TForm_Main::MenuItem_ObjectParameter_CopySequenceClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  RVL_MAIN_CHECK(Param->Track()->Sequence() != nullptr, "Param->Track()->Sequence() != NULL");
  Clipboard.SetSequence(Param->Track()->Sequence()->Clone());
  RefreshSelectionActionsEverywhere();
  TrackIdRequested = false;
  FRequestedParameter = nullptr;
}

void TForm_Main::MenuItem_ObjectParameter_CopyKeyClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  PSequence *MySequence = Param->Track()->Sequence();
  RVL_MAIN_CHECK(MySequence != nullptr, "MySequence != NULL");
  PKey *MyKey = MySequence->GetKey(Scene()->Frame());
  RVL_MAIN_CHECK(MyKey != nullptr, "MyKey != NULL");
  Clipboard.AddKey(0, MyKey->Clone(), false);
  UpdateSelectionActions();
  FRequestedParameter = nullptr;
}

// What the parameter lacks decides what is pasted: without a track it takes the clipboard's track,
// with a track but no sequence the sequence, and with both a single key. If the clipboard holds a
// track and a key and the parameter already has a sequence, the key is pasted.
void TForm_Main::MenuItem_ObjectParameter_PasteClick(QAction *) {
  PParameter *Param = RequestedParameter(false);
  PObject *Object = SelectionInfo.Object();
  PTrack *MyTrack = Param->Track();
  const int Frame = Scene()->Frame();
  if (MyTrack == nullptr) {
    RVL_MAIN_CHECK(Clipboard.Track != nullptr, "Clipboard.Track != NULL");
    RVL_MAIN_CHECK(Clipboard.Track->Interface().CanInsertTo(Clipboard.TrackCaption,
                                                            Param->Interface()) == irOk,
                   "Clipboard.Track->Interface().CanInsertTo( Clipboard.TrackCaption, "
                   "Param->Interface() ) == RVL::irOk");
    // A clone is inserted so that the clipboard keeps its own track and can be pasted again; the
    // sequence and the key below are treated alike.
    std::unique_ptr<PTrack> Clone(Clipboard.Track->Clone());
    Clone->Interface().InsertTo(Clipboard.TrackCaption, Param->Interface());
    MyTrack = Clone.release();
    ObjectsTimeLine()->InsertTrack(MyTrack, Object, true);
  } else if (MyTrack->Sequence() == nullptr) {
    RVL_MAIN_CHECK(Clipboard.Sequence != nullptr, "Clipboard.Sequence != NULL");
    RVL_MAIN_CHECK(Clipboard.Sequence->Interface()->CanInsertTo(MyTrack->Interface()) == irOk,
                   "Clipboard.Sequence->Interface().CanInsertTo( MyTrack->Interface() ) == "
                   "RVL::irOk");
    std::unique_ptr<PSequence> Clone(Clipboard.Sequence->Clone());
    Clone->Interface()->InsertTo(MyTrack->Interface());
    ObjectsTimeLine()->InsertSequence(Clone.release(), Object, true);
  } else {
    // Exactly one key is required because only pair 0 is read.
    RVL_MAIN_CHECK(Clipboard.KeyCount() == 1, "Clipboard.KeyCount == 1");
    PSequence *Sequence = MyTrack->Sequence();
    PKey *Source = Clipboard.KeyPairs(0).second;
    RVL_MAIN_CHECK(Source->Interface()->CanInsertTo(Frame, *Sequence->Interface()).Result == irOk,
                   "Clipboard.KeyPairs[0].second->Interface().CanInsertTo(Scene->Frame(), "
                   "MyTrack->Sequence()->Interface()).Result==RVL::irOk");
    std::unique_ptr<PKey> Clone(Source->Clone());
    Clone->Interface()->InsertTo(Frame, *Sequence->Interface());
    ObjectsTimeLine()->InsertKey(Clone.release(), Object, TRVLFrame(Frame), true);
  }
  NotifyTracksChanged(Object);
  FRequestedParameter = nullptr;
}

void TForm_Main::MenuItem_ObjectParameter_NextKeyframeClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  PSequence *Sequence = Param->Track()->Sequence();
  RVL_MAIN_CHECK(Sequence != nullptr, "Param->Track()->Sequence() != NULL");
  // An empty sequence has no highest frame to ask for; -1 stands in for it and fails the check
  // below for any frame from 0 up.
  const int Highest = Sequence->IsEmpty() ? -1 : Sequence->HighestFrame();
  RVL_MAIN_CHECK(Highest >= FrameOnEdition(), "H >= FrameOnEdition");
  // The check above also passes on the last key itself: with keys at 0 and 10 and frame 10 on
  // edition, 10 >= 10 holds. The result is therefore tested again, and a negative one leaves the
  // frame alone.
  const int Frame = ParameterKeyframeAfter(*Param, FrameOnEdition(), true);
  if (Frame >= 0)
    SetFrameOnEdition(Frame);
}

void TForm_Main::MenuItem_ObjectParameter_PreviousKeyframeClick(QAction *) {
  PParameter *Param = RequestedParameter(true);
  PSequence *Sequence = Param->Track()->Sequence();
  RVL_MAIN_CHECK(Sequence != nullptr, "Param->Track()->Sequence() != NULL");
  const int Lowest = Sequence->IsEmpty() ? -1 : Sequence->LowestFrame();
  RVL_MAIN_CHECK(Lowest >= 0, "L >= 0");
  // The last argument gives the direction: false looks for an earlier key, in spite of the
  // function's name.
  const int Frame = ParameterKeyframeAfter(*Param, FrameOnEdition(), false);
  if (Frame >= 0)
    SetFrameOnEdition(Frame);
}

// Changes no track: it runs the usual checks, drops the returned parameter and closes the request.
void TForm_Main::MenuItem_ObjectParameter_SelectTrackClick(QAction *) {
  RequestedParameter(true);
  TrackIdRequested = false;
  FRequestedParameter = nullptr;
}

} // namespace RVL
