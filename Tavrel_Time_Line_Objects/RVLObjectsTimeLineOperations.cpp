// The objects time-line window's recording operations: creating and pasting record what the
// caller already put in place; removing and moving change the scene themselves and then record.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel_Commands/RVLCreateObjectKeyCommand.h"
#include "Tavrel_Commands/RVLCreateObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLCreateObjectTrackCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeyCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeysCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectTrackCommand.h"
#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeysCommand.h"
#include "Tavrel_Commands/RVLMoveObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLMoveObjectTrackCommand.h"
#include "Tavrel_Commands/RVLPasteObjectKeysCommand.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include <climits>
#include <memory>
#include <string>

namespace RVL {

namespace {

// Goes from the track up to the parameter that holds it, with no null test on the way. Every
// caller therefore checks Interface().Parent() first, and a caption that is needed after a track
// has been detached must be read before the detach.
std::string OperationsParameterCaption(PTrack *ATrack) {
  return ATrack->Interface().Parent()->Interface().Caption();
}

std::string OperationsObjectCaption(PObject *AObject) { return AObject->Interface().Caption(); }

} // namespace

// Takes ownership of ACommand from the moment of the call. Until PushCommand has returned, Owned
// holds it, so an exception on the way deletes the command instead of leaking it. Callers must not
// keep an owner of their own across this call, or a failure would delete the command twice.
void TForm_ObjectsTimeLine::Push(TRVLCustomUndoRedoManager::TRVLCommand *ACommand) {
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Owned(ACommand);
  RVL_CHECK_TEXT(UndoRedoManager != nullptr, "UndoRedoManager != NULL");
  UndoRedoManager->PushCommand(ACommand);
  // Released only after the manager has accepted the command; from here on the manager holds it.
  Owned.release();
}

// Tells the handler that the animation on a track has changed. With no handler set the call does
// nothing. It is separate from NotifyObjectTracksChanged, which the menu handlers call in addition
// to recording.
void TForm_ObjectsTimeLine::TrackChanged(PObject *AObject, PTrack *ATrack) {
  if (OnObjectTrackChanged)
    OnObjectTrackChanged(AObject, ATrack);
}

// ---------------------------------------------------------------------------------------------
// Creating and pasting

void TForm_ObjectsTimeLine::InsertTrack(PTrack *ATrack, PObject *AObject, bool Paste) {
  // Expects a track that already sits in its parameter: nothing is inserted here, and both
  // captions for the undo text are reached through that parent. The checks come before the command
  // is allocated, so a refused call creates nothing and records nothing.
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  const std::string P = OperationsParameterCaption(ATrack);
  const std::string O = OperationsObjectCaption(AObject);
  auto *Command = new TRVLCreateObjectTrackCommand;
  Command->ParameterCaption = P;
  Command->Object = AObject;
  Command->Track = ATrack;
  Command->Pasted = Paste;
  // The track is in the scene at this moment, so the command starts out as not detached.
  // RemoveTrack records the opposite state, because there the track has already left its
  // parameter.
  Command->Detached = false;
  Command->SetDescription(Paste ? "Paste " + P + " Track onto Object " + O
                                : "Create " + P + " Track for Object " + O);
  // The lambda captures this window, so the command may only be restored while the window still
  // exists. The same holds for the other OnRestore handlers set below.
  Command->OnRestore = [this](TRVLCreateObjectTrackCommand *C) { CreateTrackCommandRestore(C); };
  Push(Command);
  // Only a paste that brought keys is reported. For a track the user creates,
  // MenuItem_TimeLine_NewTrackItemClick sends its own notification after this method returns.
  if (Paste && !ATrack->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::InsertSequence(PSequence *ASequence, PObject *AObject, bool Paste) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  // The track is not passed in but read from the sequence, so the sequence must have been inserted
  // into its track before this call.
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  const std::string P = OperationsParameterCaption(ATrack);
  const std::string O = OperationsObjectCaption(AObject);
  auto *Command = new TRVLCreateObjectSequenceCommand;
  Command->Object = AObject;
  Command->Track = ATrack;
  Command->Sequence = ASequence;
  Command->Pasted = Paste;
  Command->Detached = false;
  Command->SetDescription(Paste ? "Paste sequence onto " + P + " Track of Object " + O
                                : "Create sequence for " + P + " Track of Object " + O);
  Command->OnRestore = [this](TRVLCreateObjectSequenceCommand *C) {
    CreateSequenceCommandRestore(C);
  };
  Push(Command);
  // As with tracks, a pasted sequence without keys changes no animation and is not reported.
  if (Paste && !ASequence->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::InsertKey(PKey *AKey, PObject *AObject, TRVLFrame Frame, bool Paste) {
  RVL_CHECK_TEXT(AKey != nullptr, "AKey != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(Frame.Value() >= 0, "Frame >= 0");
  // The chain key, sequence, track, parameter is tested link by link from the left, so the
  // short-circuit keeps a missing link from being dereferenced by the next test.
  RVL_CHECK_TEXT(AKey->Parent() != nullptr && AKey->Parent()->Parent() != nullptr &&
                     AKey->Parent()->Parent()->Interface().Parent() != nullptr,
                 "AKey->Parent()->Parent()->Interface().Parent() != NULL");
  PSequence *MySequence = AKey->Parent();
  PTrack *ATrack = MySequence->Parent();
  auto *Command = new TRVLCreateObjectKeyCommand;
  Command->Sequence = MySequence;
  Command->Object = AObject;
  Command->Key = AKey;
  Command->Detached = false;
  Command->Pasted = Paste;
  // The frame is stored as the caller gave it and is not compared with the key's real place in the
  // sequence. The caller must pass the frame at which AKey was inserted.
  Command->Frame = Frame.Value();
  Command->SetDescription(std::string(Paste ? "Paste Key onto track " : "Create key for track ") +
                          OperationsParameterCaption(ATrack) + " of object " +
                          OperationsObjectCaption(AObject));
  Command->OnRestore = [this](TRVLCreateObjectKeyCommand *C) { CreateKeyCommandRestore(C); };
  Push(Command);
  // There is no emptiness test here, unlike for tracks and sequences: the sequence holds at least
  // the pasted key.
  if (Paste)
    TrackChanged(AObject, ATrack);
}

bool TForm_ObjectsTimeLine::CanPasteKeys(const PObjectClipboard &Clipboard, PSequence *ASequence,
                                         int Frame, int FrameCount) {
  // Answers for the whole clipboard: one key that does not fit refuses the paste, and nothing is
  // changed either way. An empty clipboard is a broken precondition, not a "no", so callers must
  // rule it out before asking.
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(Clipboard.KeyCount() > 0, "Form_Main->Clipboard.KeyCount");
  const int First = Clipboard.KeyPairs(0).first;
  for (int I = 0; I < Clipboard.KeyCount(); ++I) {
    const std::pair<int, PKey *> Pair = Clipboard.KeyPairs(I);
    RVL_CHECK_TEXT(Pair.second != nullptr, "MyKey != NULL");
    // Keys keep their distance from the first clipboard pair, which lands on Frame. With pairs at
    // 10, 14 and 20 and Frame 5 the targets are 5, 9 and 15; with a FrameCount of 15 the last one
    // is refused, because valid frames end at 14. The sum is made in long long so that large
    // frames cannot overflow int before they are compared.
    const long long At = static_cast<long long>(Frame) + Pair.first - First;
    if (At >= FrameCount || At > INT_MAX)
      return false;
    // Each key is tested against the sequence as it stands now, before any clipboard key has been
    // added to it.
    if (Pair.second->Interface()
            ->CanInsertTo(static_cast<int>(At), *ASequence->Interface())
            .Result != irOk)
      return false;
  }
  return true;
}

bool TForm_ObjectsTimeLine::CanPasteClipboardKeys(PSequence *ASequence, TRVLFrame SelectedFrame) {
  RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
  PScene *Scene = CurrentScene();
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  // The length of the current scene is the upper limit for the paste, so the same clipboard may
  // fit at one selected frame and not at a later one.
  return CanPasteKeys(*Clipboard, ASequence, SelectedFrame.Value(), Scene->FrameCount());
}

void TForm_ObjectsTimeLine::PasteKeys(PSequence *ASequence, PObject *AObject,
                                      TRVLFrame SelectedFrame) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  // Tests all keys before the first is inserted, so that a paste that does not fit stops with the
  // sequence untouched. The call also covers what the rest relies on: a clipboard that exists and
  // holds at least one key.
  RVL_CHECK_TEXT(CanPasteClipboardKeys(ASequence, SelectedFrame),
                 "CanPasteClipboardKeys(ASequence, SelectedFrame)");
  // The selection is rebuilt from the target frames, so after the paste exactly the pasted keys
  // are selected.
  NodeSelectedKeys.clear();
  const int First = Clipboard->KeyPairs(0).first;
  for (int I = 0; I < Clipboard->KeyCount(); ++I) {
    const std::pair<int, PKey *> Pair = Clipboard->KeyPairs(I);
    // Same formula as in CanPasteKeys, but plain int is enough here: the check above has already
    // shown that each target lies below the scene's frame count.
    const int At = SelectedFrame.Value() + Pair.first - First;
    // A clone is inserted, since the clipboard must keep its own keys for another paste.
    PKey *MyKey = Pair.second->Clone();
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    KeyCommands::InsertKey(MyKey, At, *ASequence);
    NodeSelectedKeys.insert(At);
  }
  // InsertPastedKeys takes the set by reference. Handing it a copy keeps its argument independent
  // of the member, which belongs to the selection.
  const std::set<int> Frames = NodeSelectedKeys;
  InsertPastedKeys(Frames, ASequence, AObject);
}

void TForm_ObjectsTimeLine::InsertPastedKeys(const std::set<int> &KeyFrames, PSequence *ASequence,
                                             PObject *AObject) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  // The keys must already be in the sequence. All frames are checked before the command is built,
  // so the loop that fills Command->Keys never records a null key.
  for (int Frame : KeyFrames) {
    RVL_CHECK_TEXT(Frame >= 0, "(*It) >=0");
    RVL_CHECK_TEXT(ASequence->GetKey(Frame) != nullptr, "MyKey != NULL");
  }
  RVL_CHECK_TEXT(ASequence->Parent() != nullptr &&
                     ASequence->Parent()->Interface().Parent() != nullptr,
                 "ASequence->Parent()->Interface().Parent() != NULL");
  auto *Command = new TRVLPasteObjectKeysCommand;
  Command->Owner = AObject;
  Command->Sequence = ASequence;
  // The pasted keys are held by the sequence, so the command only refers to them. RemoveKeys sets
  // the same kind of flag to true, because there the keys have left their sequence.
  Command->OwnsKeys = false;
  for (int Frame : KeyFrames)
    Command->Keys.emplace_back(Frame, ASequence->GetKey(Frame));
  PTrack *ATrack = ASequence->Parent();
  Command->SetDescription("Paste Keys onto track " + OperationsParameterCaption(ATrack) +
                          " of object " + OperationsObjectCaption(AObject));
  Command->OnRestore = [this](TRVLPasteObjectKeysCommand *C) { PasteKeysCommandRestore(C); };
  Push(Command);
  TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_NewKeyClick(QObject *) {
  RVL_CHECK_TEXT(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >= 0");
  // The object under the focused tree node comes first; the selection's object is used only when
  // that node yields none.
  PObject *Object = NodeObject(FocusedNode());
  if (Object == nullptr)
    Object = SelectionInfo.Object();
  RVL_CHECK_TEXT(Object != nullptr, "AObject != NULL");
  // The track index refers to the object's current list of tracks, so TracksVector is filled again
  // before it is indexed, and the index is checked against the new size.
  GetObjectTracks(*Object, TracksVector);
  RVL_CHECK_TEXT(SelectionInfo.TrackIndex() < static_cast<int>(TracksVector.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  PTrack *MyTrack = TracksVector[static_cast<std::size_t>(SelectionInfo.TrackIndex())];
  RVL_CHECK_TEXT(MyTrack->Sequence() != nullptr, "MyTrack->Sequence() != NULL");
  RVL_CHECK_TEXT(SelectedFrame >= 0, "SelectedFrame >= 0");
  // An empty sequence has no neighbouring keys to interpolate between, so it gets its first key
  // through InitSequence. Otherwise the new key takes the interpolated value.
  if (MyTrack->Sequence()->IsEmpty())
    MyTrack->Interface().InitSequence(SelectedFrame);
  else
    MyTrack->Sequence()->Interface()->InsertInterpolatedKey(SelectedFrame);
  // Must come before InsertKey below: the recorded key and its frame are both read back through
  // FocusedKey, which has to point at the new key by then.
  SelectionInfo.SelectKey(SelectedFrame, false);
  RepaintTree();
  InsertKey(MyTrack->Sequence()->GetKey(SelectionInfo.FocusedKey()), Object,
            TRVLFrame(SelectionInfo.FocusedKey()), false);
  NotifyObjectTracksChanged(Object, MyTrack);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_NewSequenceClick(QObject *) {
  RVL_CHECK_TEXT(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >=0");
  PTrack *MyTrack = SelectionInfo.Track();
  RVL_CHECK_TEXT(MyTrack != nullptr, "MyTrack != NULL");
  // A track takes one sequence at most, so a track that already has one is refused before anything
  // is created.
  RVL_CHECK_TEXT(MyTrack->Sequence() == nullptr, "MyTrack->Sequence() == NULL");
  PScene *Scene = CurrentScene();
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  // Made owns the sequence until InsertTo has returned, so a failed insertion frees it. After the
  // release the track holds it and MySequence is only a reference.
  std::unique_ptr<PSequence> Made(MyTrack->Interface().CreateSequence());
  Made->Interface()->InsertTo(MyTrack->Interface());
  PSequence *MySequence = Made.release();
  // Runs after the insertion because the track initialises the sequence it holds. The frame is the
  // scene's current one, not the frame selected in the time line.
  MyTrack->Interface().InitSequence(Scene->Frame());
  InsertSequence(MySequence, SelectionInfo.Object(), false);
  NotifyObjectTracksChanged(SelectionInfo.Object(), MyTrack);
}

void TForm_ObjectsTimeLine::MenuItem_TimeLine_NewTrackItemClick(QObject *Sender) {
  auto *Item = qobject_cast<QAction *>(Sender);
  if (Item == nullptr)
    return;
  PObject *Object = NodeObject(FocusedNode());
  if (Object == nullptr)
    return;
  // The parameter's caption is the item's path below "New Track", without the accelerator marks.
  QString Name = Item->text();
  // Walks up from the item to the "New Track" menu and puts each submenu title in front. An item
  // "&X" inside a submenu "Position" becomes "Position.&X", and after the marks are removed
  // "Position.X", which must equal the parameter's caption exactly.
  for (auto *Menu = qobject_cast<QMenu *>(Item->parent());
       Menu != nullptr && Menu != MenuItem_TimeLine_Tracks;
       Menu = qobject_cast<QMenu *>(Menu->parent()))
    Name = Menu->title() + QLatin1Char('.') + Name;
  Name.remove(QLatin1Char('&'));
  const std::string Caption = Name.toStdString();
  ParametersVector.clear();
  Object->Interface().GetParameters(ParametersVector);
  PParameter *MyParameter = nullptr;
  for (PParameter *Parameter : ParametersVector)
    if (Parameter->Interface().Caption() == Caption) {
      // The first parameter with this caption wins; later ones with the same caption are not
      // looked at.
      MyParameter = Parameter;
      break;
    }
  RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
  // A parameter that is already animated may not get a second track.
  RVL_CHECK_TEXT(MyParameter->Track() == nullptr, "MyParameter->Track() == NULL");
  PScene *Scene = CurrentScene();
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  std::unique_ptr<PTrack> Made(
      PFactories::Factories().TrackFactories().Create(MyParameter->Interface().TrackId()));
  RVL_CHECK_TEXT(Made != nullptr, "MyTrack != NULL");
  // Asked before the insertion: on refusal the user sees the label text, Made frees the unused
  // track, and neither the scene nor the undo list has changed.
  if (Made->Interface().CanInsertTo(Caption, MyParameter->Interface()) != irOk) {
    Label15->setText(QStringLiteral("Could not insert"));
    return;
  }
  // From here the order is fixed: the track goes into its parameter, the sequence into the track,
  // then the sequence is initialised, and only then is the track recorded. InsertTrack needs the
  // parent to be in place, and the command should cover the finished track.
  Made->Interface().InsertTo(Caption, MyParameter->Interface());
  PTrack *MyTrack = Made.release();
  std::unique_ptr<PSequence> Sequence(MyTrack->Interface().CreateSequence());
  Sequence->Interface()->InsertTo(MyTrack->Interface());
  Sequence.release();
  MyTrack->Interface().InitSequence(Scene->Frame());
  InsertTrack(MyTrack, Object, false);
  NotifyObjectTracksChanged(Object, nullptr);
}

void TForm_ObjectsTimeLine::RVLFloatTrackDialog_TimeLineObjectKeyChange(PObject *Object,
                                                                        PTrack *Track) {
  RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  // Nothing is recorded for undo here; the call only passes the change on to the handler and to
  // the tracks notification.
  TrackChanged(Object, Track);
  NotifyObjectTracksChanged(Object, Track);
}

// ---------------------------------------------------------------------------------------------
// Removing and moving

PKey *TForm_ObjectsTimeLine::CreateBackupKey(PTrack *ATrack, TRVLFrame Frame) {
  // Returns a detached key that holds the parameter's own value at Frame, or null if the track has
  // no keys. The caller owns the result. The sequence ends up with the same keys as before; it is
  // only used for a while as the place where the value can be written into a key of the right
  // type. It must run before CopyInterpolatedValueToParam, which overwrites the very value being
  // saved.
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  PSequence *MySequence = ATrack->Sequence();
  if (MySequence == nullptr || MySequence->Count() == 0)
    return nullptr;
  const int At = Frame.Value();
  PKey *Existing = MySequence->GetKey(At);
  if (Existing != nullptr) {
    // A key already at this frame would have its value overwritten by CopyParamValueToKey. A clone
    // takes its place for that step while the original waits outside the sequence. For a sequence
    // with a key at 12 and Frame 12, the clone receives the parameter's value and is returned, and
    // the original goes back to 12.
    std::unique_ptr<PKey> Stand(Existing->Clone());
    MySequence->RemoveKey(Existing);
    try {
      KeyCommands::InsertKey(Stand.get(), At, *MySequence);
    } catch (...) {
      // If the clone cannot be inserted, the original is put back before the error goes on, so the
      // sequence does not lose a key. Stand still owns the clone and frees it.
      KeyCommands::InsertKey(Existing, At, *MySequence);
      throw;
    }
    // The sequence holds the clone now, and it is fetched again below as BackupKey.
    Stand.release();
  } else {
    MySequence->Interface()->InsertInterpolatedKey(At);
  }
  ATrack->Interface().CopyParamValueToKey(At);
  PKey *BackupKey = MySequence->GetKey(At);
  RVL_CHECK_TEXT(BackupKey != nullptr, "BackupKey != NULL");
  // RemoveKey takes the key out without destroying it, which is what allows it to be returned here
  // and the original to be inserted again afterwards.
  MySequence->RemoveKey(BackupKey);
  if (Existing != nullptr)
    KeyCommands::InsertKey(Existing, At, *MySequence);
  return BackupKey;
}

void TForm_ObjectsTimeLine::RemoveTrack(PTrack *ATrack, PObject *AObject, TRVLFrame Frame,
                                        bool Cut) {
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  // The parameter's value is saved first, then replaced by the animated value at Frame, so that
  // the object keeps the look it has at that frame once the track is gone. Both steps need the
  // track in its parameter and so precede the detach. A track without keys gives no backup, and
  // the parameter is left alone.
  std::unique_ptr<PKey> BackupKey(CreateBackupKey(ATrack, Frame));
  if (BackupKey != nullptr)
    ATrack->Interface().CopyInterpolatedValueToParam(Frame.Value());
  auto *Command = new TRVLDeleteObjectTrackCommand;
  std::unique_ptr<TRVLDeleteObjectTrackCommand> Owned(Command);
  // Read while the track still has its parent. The description below uses this stored text,
  // because the caption can't be reached through a detached track.
  Command->ParameterCaption = OperationsParameterCaption(ATrack);
  ATrack->Interface().DetachFromParent();
  Command->Object = AObject;
  Command->Track = ATrack;
  Command->BackupKey = BackupKey.release();
  Command->Frame = Frame.Value();
  Command->Detached = true;
  Command->SetDescription(std::string(Cut ? "Cut " : "Delete ") + Command->ParameterCaption +
                          " Track from Object " + OperationsObjectCaption(AObject));
  Command->OnRestore = [this](TRVLDeleteObjectTrackCommand *C) { DeleteTrackCommandRestore(C); };
  // Push becomes the owner, so the local one must let go first. Until here Owned deletes the
  // command if one of the steps above throws.
  Owned.release();
  Push(Command);
}

void TForm_ObjectsTimeLine::RemoveSequence(PSequence *ASequence, PObject *AObject, TRVLFrame Frame,
                                           bool Cut) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  // Taken before the sequence is detached, since the track can't be reached from the sequence
  // afterwards. The track itself stays in its parameter, so its caption can still be read for the
  // description.
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  std::unique_ptr<PKey> BackupKey(CreateBackupKey(ATrack, Frame));
  if (BackupKey != nullptr)
    ATrack->Interface().CopyInterpolatedValueToParam(Frame.Value());
  ASequence->Interface()->DetachFromParent();
  auto *Command = new TRVLDeleteObjectSequenceCommand;
  Command->Object = AObject;
  Command->Sequence = ASequence;
  Command->Track = ATrack;
  Command->BackupKey = BackupKey.release();
  Command->Frame = Frame.Value();
  Command->Detached = true;
  Command->SetDescription(std::string(Cut ? "Cut " : "Delete ") + "sequence of " +
                          OperationsParameterCaption(ATrack) + " Track from Object " +
                          OperationsObjectCaption(AObject));
  Command->OnRestore = [this](TRVLDeleteObjectSequenceCommand *C) {
    DeleteSequenceCommandRestore(C);
  };
  Push(Command);
}

void TForm_ObjectsTimeLine::RemoveKey(PSequence *ASequence, PObject *AObject, TRVLFrame Frame,
                                      bool Cut) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(ASequence->Parent() != nullptr, "ASequence->Parent() != NULL");
  RVL_CHECK_TEXT(Frame.Value() >= 0, "Frame >=0");
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr,
                 "ASequence->Parent()->Interface().Parent() != NULL");
  // Everything is checked before the scene changes: a refused removal leaves it as it was.
  RVL_CHECK_TEXT(ASequence->GetKey(Frame.Value()) != nullptr, "MyKey != NULL");
  std::unique_ptr<PKey> BackupKey;
  // Only the removal of the last key ends the animation, so only then are the parameter's value
  // saved and the value at Frame copied into it. With other keys left, the sequence goes on
  // supplying the value.
  if (ASequence->Count() == 1) {
    BackupKey.reset(CreateBackupKey(ATrack, Frame));
    if (BackupKey != nullptr)
      ATrack->Interface().CopyInterpolatedValueToParam(Frame.Value());
  }
  // Looked up again because CreateBackupKey may have taken the key out of the sequence and put it
  // back.
  PKey *MyKey = ASequence->GetKey(Frame.Value());
  RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
  ASequence->RemoveKey(MyKey);
  auto *Command = new TRVLDeleteObjectKeyCommand;
  Command->Owner = AObject;
  Command->Sequence = ASequence;
  Command->BackupKey = BackupKey.release();
  Command->Key = MyKey;
  Command->Detached = true;
  Command->Frame = Frame.Value();
  Command->SetDescription(std::string(Cut ? "Cut" : "Delete") + " Key of track " +
                          OperationsParameterCaption(ATrack) + " of object " +
                          OperationsObjectCaption(AObject));
  Command->OnRestore = [this](TRVLDeleteObjectKeyCommand *C) { DeleteKeyCommandRestore(C); };
  Push(Command);
  // When the last key has gone there is no animation left to report, so an empty sequence is
  // passed over.
  if (!ASequence->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::RemoveKeys(PSequence *ASequence, PObject *AObject,
                                       const std::set<int> &KeyIndices, TRVLFrame Frame, bool Cut) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(ASequence->Parent() != nullptr, "ASequence->Parent() != NULL");
  RVL_CHECK_TEXT(!KeyIndices.empty(), "!KeyIndices.empty()");
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr,
                 "ASequence->Parent()->Interface().Parent() != NULL");
  // Every frame is checked before the first key is taken out, so one wrong frame refuses the whole
  // removal and not just part of it.
  for (int Index : KeyIndices) {
    RVL_CHECK_TEXT(Index >= 0, "(*It) >=0");
    RVL_CHECK_TEXT(ASequence->GetKey(Index) != nullptr, "MyKey != NULL");
  }
  std::unique_ptr<PKey> BackupKey;
  // The set has no duplicates and each frame in it was found to have a key, so equal counts mean
  // that every key goes. With keys at 2, 5 and 9, removing {2, 5, 9} makes a backup, while
  // removing {2, 5} does not. Frame need not be one of the removed frames; CreateBackupKey then
  // works with an interpolated key.
  if (ASequence->Count() == static_cast<int>(KeyIndices.size())) {
    BackupKey.reset(CreateBackupKey(ATrack, Frame));
    if (BackupKey != nullptr)
      ATrack->Interface().CopyInterpolatedValueToParam(Frame.Value());
  }
  auto *Command = new TRVLDeleteObjectKeysCommand;
  Command->Owner = AObject;
  Command->Sequence = ASequence;
  Command->BackupKey = BackupKey.release();
  Command->FrameOnEdition = Frame.Value();
  // The keys are about to leave the sequence, so the command takes them over, each stored with the
  // frame it came from.
  Command->OwnsKeys = true;
  for (int Index : KeyIndices) {
    PKey *MyKey = ASequence->GetKey(Index);
    ASequence->RemoveKey(MyKey);
    Command->Keys.emplace_back(Index, MyKey);
  }
  Command->SetDescription(std::string(Cut ? "Cut" : "Delete") + " Keys of track " +
                          OperationsParameterCaption(ATrack) + " of object " +
                          OperationsObjectCaption(AObject));
  Command->OnRestore = [this](TRVLDeleteObjectKeysCommand *C) { DeleteKeysCommandRestore(C); };
  Push(Command);
  if (!ASequence->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::MoveTrack(PTrack *ATrack, PObject *OldOwner, PObject *NewOwner,
                                      TRVLFrame Frame) {
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  const std::string Name = OperationsParameterCaption(ATrack);
  // The target parameter is found before the track leaves its own, so that a move nowhere
  // leaves the animation where it was instead of with nobody.
  ParametersVector.clear();
  NewOwner->Interface().GetParameters(ParametersVector);
  PParameter *MyParameter = nullptr;
  // The track keeps its caption and goes to the first parameter of the new owner that accepts it
  // under that name.
  for (PParameter *Parameter : ParametersVector)
    if (ATrack->Interface().CanInsertTo(Name, Parameter->Interface()) == irOk) {
      MyParameter = Parameter;
      break;
    }
  RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
  // The old parameter gets the animated value at Frame before it loses its track. Afterwards
  // ATrack->Interface() would reach the new parameter instead, so this can't be moved below the
  // insertion.
  std::unique_ptr<PKey> BackupKey(CreateBackupKey(ATrack, Frame));
  if (BackupKey != nullptr)
    ATrack->Interface().CopyInterpolatedValueToParam(Frame.Value());
  ATrack->Interface().DetachFromParent();
  ATrack->Interface().InsertTo(Name, MyParameter->Interface());
  auto *Command = new TRVLMoveObjectTrackCommand;
  Command->Track = ATrack;
  Command->OldOwner = OldOwner;
  Command->NewOwner = NewOwner;
  Command->BackupKey = BackupKey.release();
  Command->Frame = Frame.Value();
  Command->SetDescription("Move " + Name + " track from object " +
                          OperationsObjectCaption(OldOwner) + " to " +
                          OperationsObjectCaption(NewOwner));
  Command->OnRestore = [this](TRVLMoveObjectTrackCommand *C) { MoveTrackCommandRestore(C); };
  Push(Command);
  // The track is now under NewOwner, and it is reported there only if it has keys. The old owner
  // gets no call from here.
  if (!ATrack->IsEmpty())
    TrackChanged(NewOwner, ATrack);
}

void TForm_ObjectsTimeLine::MoveSequence(PSequence *ASequence, PTrack *NewParent, PObject *OldOwner,
                                         PObject *NewOwner, TRVLFrame Frame) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
  // The old track is remembered before the move, because ASequence->Parent() gives the new one
  // afterwards.
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  RVL_CHECK_TEXT(NewParent != nullptr, "NewParent != NULL");
  RVL_CHECK_TEXT(NewParent->Interface().Parent() != nullptr,
                 "NewParent->Interface().Parent() != NULL");
  // The target must take the sequence before it leaves its track.
  RVL_CHECK_TEXT(ASequence->Interface()->CanInsertTo(NewParent->Interface()) == irOk,
                 "ASequence->Interface()->CanInsertTo( NewParent->Interface() ) == RVL::irOk");
  // Backup and copied value belong to the track being left: its parameter is the one that loses
  // its animation. The parameter of NewParent is not written here.
  std::unique_ptr<PKey> BackupKey(CreateBackupKey(ATrack, Frame));
  if (BackupKey != nullptr)
    ATrack->Interface().CopyInterpolatedValueToParam(Frame.Value());
  ASequence->Interface()->DetachFromParent();
  ASequence->Interface()->InsertTo(NewParent->Interface());
  auto *Command = new TRVLMoveObjectSequenceCommand;
  Command->Sequence = ASequence;
  Command->OldParent = ATrack;
  // Read back from the sequence after InsertTo, so the command records where the sequence really
  // is.
  Command->NewParent = ASequence->Parent();
  Command->OldOwner = OldOwner;
  Command->NewOwner = NewOwner;
  Command->BackupKey = BackupKey.release();
  Command->Frame = Frame.Value();
  Command->SetDescription("Move sequence of " + OperationsParameterCaption(ATrack) +
                          " track from object " + OperationsObjectCaption(OldOwner) + " to " +
                          OperationsParameterCaption(NewParent) + " track of object " +
                          OperationsObjectCaption(NewOwner));
  Command->OnRestore = [this](TRVLMoveObjectSequenceCommand *C) { MoveSequenceCommandRestore(C); };
  Push(Command);
  if (!ASequence->IsEmpty())
    TrackChanged(NewOwner, NewParent);
}

namespace {

void CheckKeyMoveEnds(PSequence *OldParent, PSequence *NewParent, PObject *OldOwner,
                      PObject *NewOwner) {
  // Both ends must hang in a track, and each track in a parameter, because the move, the undo text
  // and the notifications all walk up that chain without further tests. The two sequences may be
  // the same one, as may the two owners.
  RVL_CHECK_TEXT(OldParent != nullptr, "OldParent != NULL");
  RVL_CHECK_TEXT(NewParent != nullptr, "NewParent != NULL");
  RVL_CHECK_TEXT(OldParent->Parent() != nullptr, "OldParent->Parent() != NULL");
  RVL_CHECK_TEXT(NewParent->Parent() != nullptr, "NewParent->Parent() != NULL");
  RVL_CHECK_TEXT(OldParent->Parent()->Interface().Parent() != nullptr,
                 "OldParent->Parent()->Interface().Parent() != NULL");
  RVL_CHECK_TEXT(NewParent->Parent()->Interface().Parent() != nullptr,
                 "NewParent->Parent()->Interface().Parent() != NULL");
  RVL_CHECK_TEXT(OldOwner != nullptr, "OldOwner != NULL");
  RVL_CHECK_TEXT(NewOwner != nullptr, "NewOwner != NULL");
}

// The undo text of a key move: W is "Move key " or "Move keys ".
std::string KeyMoveDescription(const char *W, PSequence *OldParent, PSequence *NewParent,
                               PObject *OldOwner, PObject *NewOwner) {
  const std::string OldP = OperationsParameterCaption(OldParent->Parent());
  const std::string OldO = OperationsObjectCaption(OldOwner);
  // The cases go from narrow to wide: same sequence, then different sequences of one object, then
  // different objects. In the first case NewOwner plays no part in the text.
  if (OldParent == NewParent)
    return std::string(W) + " on track " + OldP + " of object " + OldO;
  const std::string NewP = OperationsParameterCaption(NewParent->Parent());
  if (OldOwner == NewOwner)
    return std::string(W) + " from track " + OldP + " of object " + OldO + " to track " + NewP +
           " of the same object ";
  return std::string(W) + " from track " + OldP + " of object " + OldO + " to track " + NewP +
         " of the object " + OperationsObjectCaption(NewOwner);
}

} // namespace

void TForm_ObjectsTimeLine::MoveKey(PSequence *OldParent, PSequence *NewParent, PObject *OldOwner,
                                    PObject *NewOwner, TRVLFrame OldFrame, TRVLFrame NewFrame) {
  CheckKeyMoveEnds(OldParent, NewParent, OldOwner, NewOwner);
  RVL_CHECK_TEXT(OldFrame.Value() >= 0, "OldFrame >= 0");
  RVL_CHECK_TEXT(NewFrame.Value() >= 0, "NewFrame >= 0");
  // Fetched before anything moves, since the frame finds the key only while it is still in the old
  // sequence.
  PKey *Key = OldParent->GetKey(OldFrame.Value());
  RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
  // The target frame must be free (the key's own place aside) before anything moves.
  RVL_CHECK_TEXT(
      (OldParent == NewParent && OldFrame.Value() == NewFrame.Value()) ||
          Key->Interface()->CanInsertTo(NewFrame.Value(), *NewParent->Interface()).Result == irOk,
      "Key->Interface()->CanInsertTo( NewFrame, NewParent->Interface() ) == RVL::irOk");
  std::unique_ptr<PKey> BackupKey;
  // Only a key that leaves for another sequence can empty the old one, and only if it was the
  // last. A move inside one sequence keeps its count and needs no backup.
  if (NewParent != OldParent && OldParent->Count() == 1) {
    BackupKey.reset(CreateBackupKey(OldParent->Parent(), TRVLFrame(0)));
    if (BackupKey != nullptr)
      OldParent->Parent()->Interface().CopyInterpolatedValueToParam(0);
  }
  KeyCommands::MoveKey(Key, *OldParent, OldFrame.Value(), *NewParent, NewFrame.Value());
  auto *Command = new TRVLMoveObjectKeyCommand;
  Command->SetDescription(
      KeyMoveDescription("Move key ", OldParent, NewParent, OldOwner, NewOwner));
  Command->BackupKey = BackupKey.release();
  Command->Key = Key;
  Command->OldParent = OldParent;
  Command->NewParent = NewParent;
  Command->NewFrame = NewFrame.Value();
  Command->OldFrame = OldFrame.Value();
  Command->OldOwner = OldOwner;
  Command->NewOwner = NewOwner;
  Command->OnRestore = [this](TRVLMoveObjectKeyCommand *C) { MoveKeyCommandRestore(C); };
  Push(Command);
  // A move within one sequence is reported once, by the second test. Between two sequences the new
  // one is reported first, and the old one only if it still has keys; a move of its last key
  // therefore gives a single call, for the new owner.
  if (NewParent != OldParent)
    TrackChanged(NewOwner, NewParent->Parent());
  if (!OldParent->IsEmpty())
    TrackChanged(OldOwner, OldParent->Parent());
}

void TForm_ObjectsTimeLine::MoveKeys(PSequence *OldParent, PSequence *NewParent, PObject *OldOwner,
                                     PObject *NewOwner, const std::set<int> &Keys,
                                     TRVLFrame FrameOnEdition, TRVLFrameOffset Offset) {
  CheckKeyMoveEnds(OldParent, NewParent, OldOwner, NewOwner);
  RVL_CHECK_TEXT(!Keys.empty(), "!Keys.empty()");
  // A key at each frame and a free place for each before anything moves.
  for (int Frame : Keys) {
    RVL_CHECK_TEXT(Frame >= 0, "(*It) >= 0");
    // Added in long long, so that a large frame and offset can't wrap around and pass as a valid
    // target.
    RVL_CHECK_TEXT(static_cast<long long>(Frame) + Offset.Value() >= 0, "(*It)+Offset >= 0");
    RVL_CHECK_TEXT(OldParent->GetKey(Frame) != nullptr, "MyKey != NULL");
  }
  // With INT_MAX as the limit, the scene's length is not tested here. A caller that wants keys to
  // stay inside the scene must call CanMoveKeys with the real frame count first.
  RVL_CHECK_TEXT(CanMoveKeys(Keys, INT_MAX, Offset, OldParent, NewParent),
                 "CanMoveKeys( Keys, FrameCount, Offset, OldParent, NewParent )");
  std::unique_ptr<PKey> BackupKey;
  // All keys were found above and the set has no duplicates, so equal counts mean the old sequence
  // will be left empty. The value must be saved and copied now, while those keys can still supply
  // it at FrameOnEdition.
  if (NewParent != OldParent && OldParent->Count() == static_cast<int>(Keys.size())) {
    BackupKey.reset(CreateBackupKey(OldParent->Parent(), FrameOnEdition));
    if (BackupKey != nullptr)
      OldParent->Parent()->Interface().CopyInterpolatedValueToParam(FrameOnEdition.Value());
  }
  auto *Command = new TRVLMoveObjectKeysCommand;
  std::unique_ptr<TRVLMoveObjectKeysCommand> Owned(Command);
  Command->SetDescription(
      KeyMoveDescription("Move keys ", OldParent, NewParent, OldOwner, NewOwner));
  Command->BackupKey = BackupKey.release();
  Command->OldParent = OldParent;
  Command->NewParent = NewParent;
  Command->OldOwner = OldOwner;
  Command->NewOwner = NewOwner;
  Command->Offset = Offset.Value();
  Command->FrameOnEdition = FrameOnEdition.Value();
  Command->AtOldFrames = false;
  // Within one sequence a move forward starts with the last key, so that no key lands on one
  // that still waits to move.
  std::vector<int> Order(Keys.begin(), Keys.end());
  // With keys at 5 and 6 and an offset of 1, 6 goes to 7 first and then 5 to the free 6. For a
  // negative offset the ascending order is the right one: with -1, 5 goes to 4 and then 6 to 5.
  // Between two sequences the order doesn't matter, as the keys land elsewhere.
  if (OldParent == NewParent && Offset.Value() >= 0)
    Order.assign(Keys.rbegin(), Keys.rend());
  for (int Frame : Order) {
    // Frames holds the old frames, and Offset leads from them to the new ones; AtOldFrames is
    // false because the keys stand at the new places when the command is pushed.
    Command->Frames.insert(Frame);
    PKey *MyKey = OldParent->GetKey(Frame);
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    KeyCommands::MoveKey(MyKey, *OldParent, Frame, *NewParent, Frame + Offset.Value());
  }
  Command->OnRestore = [this](TRVLMoveObjectKeysCommand *C) { MoveKeysCommandRestore(C); };
  // Given up just before Push, which holds the command itself from its first line.
  Owned.release();
  Push(Command);
  if (NewParent != OldParent)
    TrackChanged(NewOwner, NewParent->Parent());
  if (!OldParent->IsEmpty())
    TrackChanged(OldOwner, OldParent->Parent());
}

bool TForm_ObjectsTimeLine::CanMoveKeys(const std::set<int> &Keys, int FrameCount,
                                        TRVLFrameOffset Offset, PSequence *OldSequence,
                                        PSequence *NewSequence) {
  RVL_CHECK_TEXT(OldSequence != nullptr, "OldSequence != NULL");
  RVL_CHECK_TEXT(NewSequence != nullptr, "NewSequence != NULL");
  // Within one sequence the question goes to the sequence as a whole, because keys that move
  // together may take each other's places. With keys 5 and 6 and an offset of 1, a test key by key
  // would find 6 occupied, although its key is moving away too.
  if (OldSequence == NewSequence)
    return OldSequence->Interface()->CanMoveKeys(Keys, FrameCount, Offset.Value());
  for (int Frame : Keys) {
    // The target must lie in 0 to FrameCount - 1. Frame 3 with an offset of -4 gives -1 and
    // refuses the whole move. After this test the value fits in int, so the cast below loses
    // nothing.
    const long long Target = static_cast<long long>(Frame) + Offset.Value();
    if (Target < 0 || Target >= FrameCount)
      return false;
    PKey *MyKey = OldSequence->GetKey(Frame);
    // A frame without a key is a broken precondition and not a reason to return false, so callers
    // must pass only frames that hold keys of OldSequence.
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    if (MyKey->Interface()
            ->CanInsertTo(static_cast<int>(Target), *NewSequence->Interface())
            .Result != irOk)
      return false;
  }
  return true;
}

} // namespace RVL
