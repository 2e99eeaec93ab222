// The completion handlers of the time-line commands, run by undo and redo. The three creating
// commands leave the toggling to their handler; every other command has made its change when its
// handler runs, which only brings the views up to date.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel_Commands/RVLCreateObjectKeyCommand.h"
#include "Tavrel_Commands/RVLCreateObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLCreateObjectTrackCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeyCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeysCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectTrackCommand.h"
#include "Tavrel_Commands/RVLExpandContractObjectKeysCommand.h"
#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeysCommand.h"
#include "Tavrel_Commands/RVLMoveObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLMoveObjectTrackCommand.h"
#include "Tavrel_Commands/RVLPasteObjectKeysCommand.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// Undo and redo run the same code here: ACommand->Detached says where the track is now, and the
// branch taken flips both the track's place and the flag. The command keeps its pointer to the
// track while it is detached, so the track must outlive the time it spends outside the object.
void TForm_ObjectsTimeLine::CreateTrackCommandRestore(TRVLCreateObjectTrackCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  PTrack *Track = ACommand->Track;
  // The main window hears of a pasted track while it is still in place (undo); on redo it is
  // not attached yet and nothing is said.
  if (ACommand->Pasted && Track->Interface().Parent() != nullptr && Track->Sequence() != nullptr &&
      Track->Sequence()->Count() != 0)
    TrackChanged(ACommand->Object, Track);
  if (ACommand->Detached) {
    // This list outlives the call and is used again, so it is emptied before the object's
    // parameters are collected.
    ParametersVector.clear();
    ACommand->Object->Interface().GetParameters(ParametersVector);
    PParameter *MyParameter = nullptr;
    // The command holds a caption and an object but no parameter, so the place is searched for
    // again. The first parameter to answer irOk wins: if the second of three accepts the track,
    // the third is not asked.
    for (PParameter *Parameter : ParametersVector)
      if (Track->Interface().CanInsertTo(ACommand->ParameterCaption, Parameter->Interface()) ==
          irOk) {
        MyParameter = Parameter;
        break;
      }
    // Without an accepting parameter the next line would go through a null pointer.
    RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
    Track->Interface().InsertTo(ACommand->ParameterCaption, MyParameter->Interface());
    ACommand->Detached = false;
  } else {
    Track->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
  // Sent after the toggle, so that views reading the object now find the track already in or out.
  NotifyObjectTracksChanged(ACommand->Object, Track);
}

// The same toggle for a sequence. The command knows the track that holds it, so no search is
// needed.
void TForm_ObjectsTimeLine::CreateSequenceCommandRestore(
    TRVLCreateObjectSequenceCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  // Asked before the toggle, while the track still shows the state being left. An empty pasted
  // sequence, or a track holding no sequence at this moment, raises no TrackChanged.
  if (ACommand->Pasted && ACommand->Track->Sequence() != nullptr && ACommand->Sequence->Count() > 0)
    TrackChanged(ACommand->Object, ACommand->Track);
  if (ACommand->Detached) {
    ACommand->Sequence->Interface()->InsertTo(ACommand->Track->Interface());
    ACommand->Detached = false;
  } else {
    ACommand->Sequence->Interface()->DetachFromParent();
    ACommand->Detached = true;
  }
  NotifyObjectTracksChanged(ACommand->Object, nullptr);
}

// Toggles one key. For a pasted key TrackChanged goes out whichever way the toggle is about to go,
// without the test for content that the track and sequence handlers make.
void TForm_ObjectsTimeLine::CreateKeyCommandRestore(TRVLCreateObjectKeyCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Pasted)
    TrackChanged(ACommand->Object, ACommand->Sequence->Parent());
  if (ACommand->Detached) {
    // The frame comes from the command, so redo puts the same key object back at the frame
    // recorded there.
    KeyCommands::InsertKey(ACommand->Key, ACommand->Frame, *ACommand->Sequence);
    ACommand->Detached = false;
  } else {
    ACommand->Sequence->RemoveKey(ACommand->Key);
    ACommand->Detached = true;
  }
  NotifyObjectTracksChanged(ACommand->Object, nullptr);
}

// TrackChanged is sent here whatever the number of keys, while the handlers for deleted keys first
// ask for more than one.
void TForm_ObjectsTimeLine::PasteKeysCommandRestore(TRVLPasteObjectKeysCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(ACommand->Owner != nullptr, "ACommand->Owner != NULL");
  TrackChanged(ACommand->Owner, ACommand->Sequence->Parent());
  NotifyObjectTracksChanged(ACommand->Owner, nullptr);
}

// No TrackChanged is sent for a deleted track; the object's views are refreshed with null in place
// of a track.
void TForm_ObjectsTimeLine::DeleteTrackCommandRestore(TRVLDeleteObjectTrackCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(ACommand->Object != nullptr, "ACommand->Object != NULL");
  NotifyObjectTracksChanged(ACommand->Object, nullptr);
}

void TForm_ObjectsTimeLine::DeleteSequenceCommandRestore(
    TRVLDeleteObjectSequenceCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  NotifyObjectTracksChanged(ACommand->Object, nullptr);
}

void TForm_ObjectsTimeLine::DeleteKeyCommandRestore(TRVLDeleteObjectKeyCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(ACommand->Owner != nullptr, "ACommand->Owner != NULL");
  // The count is taken after the change. Deleting one of two keys leaves 1, so TrackChanged is not
  // sent; undoing it brings back 2 and sends it.
  if (ACommand->Sequence->Count() > 1)
    TrackChanged(ACommand->Owner, ACommand->Sequence->Parent());
  NotifyObjectTracksChanged(ACommand->Owner, nullptr);
}

void TForm_ObjectsTimeLine::DeleteKeysCommandRestore(TRVLDeleteObjectKeysCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RVL_CHECK_TEXT(ACommand->Owner != nullptr, "ACommand->Owner != NULL");
  // The same limit applies to a group: deleting four of five keys leaves 1 and sends no
  // TrackChanged, while the undo finds 5 and does.
  if (ACommand->Sequence->Count() > 1)
    TrackChanged(ACommand->Owner, ACommand->Sequence->Parent());
  NotifyObjectTracksChanged(ACommand->Owner, nullptr);
}

// The track leaves one object's list and joins another's, so both owners are refreshed.
void TForm_ObjectsTimeLine::MoveTrackCommandRestore(TRVLMoveObjectTrackCommand *ACommand) {
  TrackChanged(ACommand->NewOwner, ACommand->Track);
  NotifyObjectTracksChanged(ACommand->NewOwner, nullptr);
  NotifyObjectTracksChanged(ACommand->OldOwner, nullptr);
}

// The parents of a moved sequence are tracks and go to TrackChanged as they are; in the key moves
// below the parents are sequences, whose tracks are reached through Parent().
void TForm_ObjectsTimeLine::MoveSequenceCommandRestore(TRVLMoveObjectSequenceCommand *ACommand) {
  TrackChanged(ACommand->OldOwner, ACommand->OldParent);
  TrackChanged(ACommand->NewOwner, ACommand->NewParent);
  NotifyObjectTracksChanged(ACommand->OldOwner, nullptr);
  // A move between two tracks of one object refreshes that object once.
  if (ACommand->NewOwner != ACommand->OldOwner)
    NotifyObjectTracksChanged(ACommand->NewOwner, nullptr);
}

namespace {

// The refresh after a move of keys between two sequences (the same one or two), told to the
// window's two refresh calls.
template <class TTrackChanged, class TNotify>
void RestoreKeyMoveViews(PSequence *OldParent, PSequence *NewParent, PObject *OldOwner,
                         PObject *NewOwner, TTrackChanged TrackChanged, TNotify Notify) {
  // Between two sequences both tracks have changed, whatever number of keys they are left with.
  // Within one sequence the count decides: moving its only key to another frame gives 1 > 1, which
  // is false, so TrackChanged is skipped and the owner is still notified below.
  if (NewParent != OldParent) {
    TrackChanged(NewOwner, NewParent->Parent());
    TrackChanged(OldOwner, OldParent->Parent());
  } else if (OldParent->Count() > 1) {
    TrackChanged(OldOwner, OldParent->Parent());
  }
  Notify(OldOwner);
  if (NewOwner != OldOwner)
    Notify(NewOwner);
}

} // namespace

void TForm_ObjectsTimeLine::MoveKeyCommandRestore(TRVLMoveObjectKeyCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  // The helper is a free function, so the lambdas carry this window's refresh calls into it; the
  // second one fixes the track argument to null.
  RestoreKeyMoveViews(
      ACommand->OldParent, ACommand->NewParent, ACommand->OldOwner, ACommand->NewOwner,
      [this](PObject *O, PTrack *T) { TrackChanged(O, T); },
      [this](PObject *O) { NotifyObjectTracksChanged(O, nullptr); });
}

void TForm_ObjectsTimeLine::MoveKeysCommandRestore(TRVLMoveObjectKeysCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  RestoreKeyMoveViews(
      ACommand->OldParent, ACommand->NewParent, ACommand->OldOwner, ACommand->NewOwner,
      [this](PObject *O, PTrack *T) { TrackChanged(O, T); },
      [this](PObject *O) { NotifyObjectTracksChanged(O, nullptr); });
}

// Unlike the key moves, this handler passes the track itself to the notification. The keys stay in
// one sequence, so one object and one track are concerned.
void TForm_ObjectsTimeLine::ExpandContractKeysCommandRestore(
    TRVLExpandContractObjectKeysCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  PTrack *Track = ACommand->Sequence->Parent();
  if (ACommand->Sequence->Count() > 1)
    TrackChanged(ACommand->Object, Track);
  NotifyObjectTracksChanged(ACommand->Object, Track);
}

} // namespace RVL
