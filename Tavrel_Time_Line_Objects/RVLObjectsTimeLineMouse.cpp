/*
 * Adapts the shared time-line mouse interaction to the objects window. The interaction is built
 * with this object as its host and calls back through the overrides, which forward to the window's
 * members, to the dialogs found through a track, or to optional hooks. Queries whose hook is unset
 * give a neutral result, and notifications are skipped. The little state held here is the
 * selection adapter over the window's selection info and two flags, one for the drag picture and
 * one for suspended actions. Edits go to the window and commands to its undo manager, and several
 * callbacks then repaint the tree or refresh panels.
 */
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineMouse.h"

#include "Tavrel_Commands/RVLExpandContractObjectKeysCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QApplication>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <memory>

namespace RVL {
namespace {

QRect ToRect(const TRVLTimeLineRect &Rect) {
  return QRect(Rect.Left, Rect.Top, Rect.Width, Rect.Height);
}

} // namespace

// Interaction is declared before FWindow and FSelection, so it is constructed first and receives a
// host whose other members do not exist yet. Its constructor may keep the reference but must not
// call back through it.
TRVLObjectsTimeLineMouse::TRVLObjectsTimeLineMouse(TForm_ObjectsTimeLine &Window)
    : Interaction(*this, TRVLTimeLineInteraction::wkObjects), FWindow(Window),
      FSelection(Window.SelectionInfo) {
  // The row metrics are taken over once, here. A window without rows at this moment leaves the
  // interaction on its own defaults, and nothing in this class refreshes them later.
  if (const TRVLTimeLineRows *Rows = Window.TimeLineRows) {
    Interaction.Metrics.FrameWidth = Rows->FFrameWidth;
    Interaction.Metrics.FrameZeroX = Rows->FFrameZeroX;
    Interaction.Metrics.TrackRowHeight = Rows->FTrackRowHeight;
    Interaction.Metrics.ExpandedHeight = Rows->FExpandedHeight;
    Interaction.Metrics.ButtonMargin = Rows->FButtonMargin;
  }
}

// Ends a suspension that is still active, so that destroying this object in mid-gesture does not
// leave the actions suspended. The hooks are still alive in the destructor body, and the virtual
// call resolves to this class's own version.
TRVLObjectsTimeLineMouse::~TRVLObjectsTimeLineMouse() {
  if (FActionsSuspended)
    SetActionsSuspended(false);
}

void TRVLObjectsTimeLineMouse::VirtualDrawTree_TimeLine_ObjectsDblClick() {
  TRVLObjectsTimeLineSelectionInfo &Info = FWindow.SelectionInfo;
  const TRVLObjectsTimeLineSelectionInfo::TRVLSelectionTarget Target = Info.SelectionTarget();
  if (Target == TRVLObjectsTimeLineSelectionInfo::stObject) {
    // ObjectCaptionHit is written by SetObjectLabelHit, so a double click on an object whose label
    // was not the part pressed does nothing.
    if (Info.ObjectCaptionHit && OnRenameObject)
      OnRenameObject();
  } else if (Target == TRVLObjectsTimeLineSelectionInfo::stKey) {
    // The number of selected keys picks the dialog: 1 runs OnEditKey, 3 runs OnEditKeys, and 0
    // runs neither. An unset OnEditKey does not fall through to OnEditKeys, because that branch
    // needs more than one key.
    if (Info.SelectedKeyCount() == 1 && OnEditKey)
      OnEditKey();
    else if (Info.SelectedKeyCount() > 1 && OnEditKeys)
      OnEditKeys();
  }
}

TRVLTimeLineHit TRVLObjectsTimeLineMouse::HitTest(const TRVLTimeLinePoint &Point) {
  return OnHitTest ? OnHitTest(Point) : TRVLTimeLineHit();
}

void TRVLObjectsTimeLineMouse::GetTracks(PObject *Object, std::vector<PTrack *> &Tracks) {
  // Clearing comes first so that a null object yields an empty list and not the tracks of an
  // earlier call.
  Tracks.clear();
  if (Object != nullptr)
    FWindow.GetObjectTracks(*Object, Tracks);
}

// Gives 0 both when the window has no scene hook and when the hook returns no scene, so callers
// must be ready for an empty frame range.
int TRVLObjectsTimeLineMouse::FrameCount() {
  PScene *Scene = FWindow.OnGetScene ? FWindow.OnGetScene() : nullptr;
  return Scene != nullptr ? Scene->FrameCount() : 0;
}

int TRVLObjectsTimeLineMouse::SceneFrame() {
  PScene *Scene = FWindow.OnGetScene ? FWindow.OnGetScene() : nullptr;
  return Scene != nullptr ? Scene->Frame() : 0;
}

int TRVLObjectsTimeLineMouse::FrameOnEdition() {
  return FWindow.OnGetFrameOnEdition ? FWindow.OnGetFrameOnEdition() : 0;
}

// Reading and writing take different routes: FrameOnEdition asks the window's hook, while this
// goes through the hook set on this object. Without that hook the request is dropped and the frame
// stays as it was.
void TRVLObjectsTimeLineMouse::SetFrameOnEdition(int Frame) {
  if (OnSetFrameOnEdition)
    OnSetFrameOnEdition(Frame);
}

int TRVLObjectsTimeLineMouse::SelectedFrame() { return FWindow.SelectedFrame; }

void TRVLObjectsTimeLineMouse::SetSelectedFrame(int Frame) { FWindow.SetSelectedFrame(Frame); }

// Uses Qt's application-wide drag distance, so a press turns into a drag here at the same distance
// as elsewhere in the application.
int TRVLObjectsTimeLineMouse::DragThreshold() { return QApplication::startDragDistance(); }

void TRVLObjectsTimeLineMouse::SetStatusText(const std::string &Text) {
  FWindow.SetStatusPanelText(2, QString::fromStdString(Text));
}

void TRVLObjectsTimeLineMouse::SetDebugDropText(const std::string &Text) {
  FWindow.Label15->setText(QString::fromStdString(Text));
}

// Returns false and leaves Value untouched when the track's kind has no key dialog, so the caller
// may use Value only after a true result.
bool TRVLObjectsTimeLineMouse::KeyValueText(PTrack *Track, PKey *Key, std::string &Value) {
  TRVLCustomKeyDialog *Dialog = Track->Interface().Info().KeyDialog();
  if (Dialog == nullptr)
    return false;
  Value = Dialog->GetKeyValue(Key);
  return true;
}

// Must have returned true for a track before any of the Graph calls below that reach its dialog,
// since they use the pointer without checking it.
bool TRVLObjectsTimeLineMouse::HasGraphDialog(PTrack *Track) {
  return Track->Interface().Info().Dialog() != nullptr;
}

int TRVLObjectsTimeLineMouse::GraphKeyOnPoint(PTrack *Track, const TRVLTimeLineRect &Graph,
                                              const TRVLTimeLinePoint &Point, int FrameCount) {
  return Track->Interface().Info().Dialog()->GetKeyOnPoint(Track, ToRect(Graph),
                                                           QPoint(Point.X, Point.Y), FrameCount);
}

bool TRVLObjectsTimeLineMouse::GraphIsEditing(PTrack *Track) {
  return Track->Interface().Info().Dialog()->IsEditing();
}

void TRVLObjectsTimeLineMouse::GraphStartEditing(PObject *Object, PTrack *Track, int FrameCount,
                                                 std::set<int> &Keys, int FocusedKey) {
  // The dialog is given the address of the caller's own set, not a copy made here. Note that the
  // argument order differs from this method's: the focused key comes before the keys, and the
  // frame count is last.
  Track->Interface().Info().Dialog()->StartEditing(Object, Track, FocusedKey, &Keys, FrameCount);
}

int TRVLObjectsTimeLineMouse::GraphDoOnEditing(PTrack *Track, const TRVLTimeLinePoint &Point,
                                               const TRVLTimeLineRect &Graph) {
  return Track->Interface().Info().Dialog()->DoOnEditing(QPoint(Point.X, Point.Y), ToRect(Graph));
}

int TRVLObjectsTimeLineMouse::GraphFinishEditing(PTrack *Track, bool Cancel) {
  TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog();
  // The edit is recorded on the one undo history of both windows.
  if (Dialog->UndoRedoManager == nullptr)
    Dialog->UndoRedoManager = FWindow.UndoRedoManager;
  // The undo manager has to be in place before this call. One that the dialog already had is kept.
  return Dialog->FinishEditing(Cancel);
}

// Passes the edited track along, whereas SequenceToggled and NotifyTracksChanged pass a null
// track. The window updates itself first, then its outside listener is told.
void TRVLObjectsTimeLineMouse::GraphEdited(PObject *Object, PTrack *Track) {
  FWindow.NotifyObjectTracksChanged(Object, Track);
  if (FWindow.OnObjectTrackChanged)
    FWindow.OnObjectTrackChanged(Object, Track);
  FWindow.UpdateDebugPanel();
}

void TRVLObjectsTimeLineMouse::GraphCommitted() { RepaintTree(); }

// Updates the viewport because that is the widget a scrolling view paints on. The call only
// schedules a paint, so several requests in one mouse event are merged by Qt.
void TRVLObjectsTimeLineMouse::RepaintTree() {
  if (TRVLObjectsTimeLineTree *Tree = FWindow.VirtualDrawTree_TimeLine_Objects)
    Tree->viewport()->update();
}

void TRVLObjectsTimeLineMouse::FocusHitNode(const TRVLTimeLineHit &Hit) {
  RepaintTree();
  if (OnFocusNode)
    OnFocusNode(Hit);
}

void TRVLObjectsTimeLineMouse::SequenceToggled(PObject *Object) {
  FWindow.NotifyObjectTracksChanged(Object, nullptr);
  FWindow.UpdateDebugPanel();
}

void TRVLObjectsTimeLineMouse::SelectionChanged() {
  FWindow.UpdateDebugPanel();
  FWindow.RefreshSelectionActions();
}

void TRVLObjectsTimeLineMouse::UpdateScanners() {
  FWindow.PlaceSelectedKeysScanners();
  FWindow.PlaceSelectedFrameScanner();
}

void TRVLObjectsTimeLineMouse::NotifyTracksChanged(PObject *Object) {
  FWindow.NotifyObjectTracksChanged(Object, nullptr);
}

// Tells only the window's outside listener; refreshing the window itself is the separate job of
// NotifyTracksChanged.
void TRVLObjectsTimeLineMouse::ObjectTrackChanged(PObject *Object, PTrack *Track) {
  if (FWindow.OnObjectTrackChanged)
    FWindow.OnObjectTrackChanged(Object, Track);
}

void TRVLObjectsTimeLineMouse::SetObjectLabelHit(bool Value) {
  FWindow.SelectionInfo.ObjectCaptionHit = Value;
}

void TRVLObjectsTimeLineMouse::SetActionsSuspended(bool Suspended) {
  // Recorded even when no hook is set, since the destructor relies on it. It is a flag and not a
  // counter: after two suspends, a single resume ends the suspension.
  FActionsSuspended = Suspended;
  if (OnSuspendActions)
    OnSuspendActions(Suspended);
}

bool TRVLObjectsTimeLineMouse::CanMoveKeys(const std::set<int> &Keys, int FrameCount, int Offset,
                                           PSequence *Source, PSequence *Target) {
  return FWindow.CanMoveKeys(Keys, FrameCount, TRVLFrameOffset(Offset), Source, Target);
}

void TRVLObjectsTimeLineMouse::MoveKey(PSequence *Source, PSequence *Target, PObject *SourceObject,
                                       PObject *TargetObject, int OldFrame, int NewFrame) {
  FWindow.MoveKey(Source, Target, SourceObject, TargetObject, TRVLFrame(OldFrame),
                  TRVLFrame(NewFrame));
}

void TRVLObjectsTimeLineMouse::MoveKeys(PSequence *Source, PSequence *Target, PObject *SourceObject,
                                        PObject *TargetObject, const std::set<int> &Keys,
                                        int FrameOnEdition, int Offset) {
  // FrameOnEdition is wrapped as a frame and Offset as a frame offset. The host interface passes
  // both as plain int, so swapped arguments would still compile.
  FWindow.MoveKeys(Source, Target, SourceObject, TargetObject, Keys, TRVLFrame(FrameOnEdition),
                   TRVLFrameOffset(Offset));
}

void TRVLObjectsTimeLineMouse::MoveSequence(PSequence *Sequence, PTrack *Target,
                                            PObject *SourceObject, PObject *TargetObject,
                                            int SceneFrame) {
  FWindow.MoveSequence(Sequence, Target, SourceObject, TargetObject, TRVLFrame(SceneFrame));
}

void TRVLObjectsTimeLineMouse::MoveTrack(PTrack *Track, PObject *SourceObject,
                                         PObject *TargetObject, int SceneFrame) {
  FWindow.MoveTrack(Track, SourceObject, TargetObject, TRVLFrame(SceneFrame));
}

void TRVLObjectsTimeLineMouse::KeysDropped(const TRVLTimeLineHit &Hit, PObject *Source,
                                           PObject *Target) {
  // The selection already stands on the target; focusing its node must not clear it.
  const bool Keep = FWindow.KeepSelectionOnFocusChange;
  FWindow.KeepSelectionOnFocusChange = true;
  if (OnFocusNode)
    OnFocusNode(Hit);
  // Restores the earlier value instead of false, so a caller that had already set the flag keeps
  // it.
  FWindow.KeepSelectionOnFocusChange = Keep;
  FWindow.NotifyObjectTracksChanged(Source, nullptr);
  // A drop within one object notifies it once, not twice.
  if (Target != Source)
    FWindow.NotifyObjectTracksChanged(Target, nullptr);
  FWindow.UpdateDebugPanel();
}

void TRVLObjectsTimeLineMouse::RowDropped(const TRVLTimeLineHit &Hit, PObject *Source,
                                          PObject *Target) {
  // The nodes are refreshed before KeysDropped moves the focus, because a dropped row changes
  // which rows the objects have. A drop inside one object refreshes a single node.
  FWindow.RefreshObjectNode(Source);
  if (Target != Source)
    FWindow.RefreshObjectNode(Target);
  KeysDropped(Hit, Source, Target);
}

bool TRVLObjectsTimeLineMouse::ObjectDragOver(const TRVLTimeLineHit &Hit,
                                              const TRVLTimeLinePoint &Point) {
  // Without a hook the answer is false, so the drag is not accepted.
  return OnObjectDragOver ? OnObjectDragOver(Hit, Point) : false;
}

void TRVLObjectsTimeLineMouse::ObjectDrop(const TRVLTimeLineHit &Hit,
                                          const TRVLTimeLinePoint &Point) {
  if (OnObjectDrop)
    OnObjectDrop(Hit, Point);
}

void TRVLObjectsTimeLineMouse::ConnectCommand(TRVLMoveObjectKeyCommand &Command) {
  TForm_ObjectsTimeLine *Window = &FWindow;
  // The lambda captures the window and not this object, so restoring the command later does not
  // depend on this object still existing. The window must outlive any command that can still be
  // restored.
  Command.OnRestore = [Window](TRVLMoveObjectKeyCommand *C) { Window->MoveKeyCommandRestore(C); };
}

void TRVLObjectsTimeLineMouse::ConnectCommand(TRVLExpandContractObjectKeysCommand &Command) {
  TForm_ObjectsTimeLine *Window = &FWindow;
  Command.OnRestore = [Window](TRVLExpandContractObjectKeysCommand *C) {
    Window->ExpandContractKeysCommandRestore(C);
  };
}

void TRVLObjectsTimeLineMouse::PushCommand(TRVLMoveObjectKeyCommand *Command) {
  // Takes ownership at once: with an undo manager the command is handed on, and without one it is
  // deleted on return. Either way the caller must not count on the pointer afterwards.
  std::unique_ptr<TRVLMoveObjectKeyCommand> Owned(Command);
  if (FWindow.UndoRedoManager != nullptr)
    FWindow.UndoRedoManager->PushCommand(Owned.release());
}

void TRVLObjectsTimeLineMouse::PushCommand(TRVLExpandContractObjectKeysCommand *Command) {
  std::unique_ptr<TRVLExpandContractObjectKeysCommand> Owned(Command);
  if (FWindow.UndoRedoManager != nullptr)
    FWindow.UndoRedoManager->PushCommand(Owned.release());
}

void TRVLObjectsTimeLineMouse::CreateDragPicture() {
  // HasDragPicture reports this flag, which is set whether or not a hook draws anything, so the
  // interaction sees the same sequence of states with or without a tree attached.
  FDragPicture = true;
  if (OnCreateDragPicture)
    OnCreateDragPicture();
}

void TRVLObjectsTimeLineMouse::DrawDragKeys(PSequence *Sequence, int FocusedKey,
                                            const std::set<int> *Keys, int Width) {
  if (OnDrawDragKeys)
    OnDrawDragKeys(Sequence, FocusedKey, Keys, Width);
}

void TRVLObjectsTimeLineMouse::DrawDragSequence(PSequence *Sequence, int FocusedKey, int Width) {
  if (OnDrawDragSequence)
    OnDrawDragSequence(Sequence, FocusedKey, Width);
}

void TRVLObjectsTimeLineMouse::MoveDragPicture(const TRVLTimeLinePoint &TreePoint, bool Raised) {
  if (OnMoveDragPicture)
    OnMoveDragPicture(TreePoint, Raised);
}

void TRVLObjectsTimeLineMouse::DestroyDragPicture() {
  FDragPicture = false;
  if (OnDestroyDragPicture)
    OnDestroyDragPicture();
}

int TRVLObjectsTimeLineMouse::TreeClientWidth() {
  // The hook takes precedence over the real viewport. With neither a hook nor a tree the width is
  // 0.
  if (OnTreeClientWidth)
    return OnTreeClientWidth();
  TRVLObjectsTimeLineTree *Tree = FWindow.VirtualDrawTree_TimeLine_Objects;
  return Tree != nullptr ? Tree->viewport()->width() : 0;
}

} // namespace RVL
