/*
 * Turns the mouse input of a time line into selection changes, graph edits, row drags and scanner
 * drags, and leaves drawing, hit testing and the moves between rows to the host. A press updates
 * the host's selection and keeps the hit; later moves either edit keys on an open graph or, past
 * the drag threshold, test what lies under the pointer, and the release drops or commits. What is
 * dragged follows from the selection: a focused key first, then a sequence, a track, an object.
 * Scanner drags take a path of their own: they move keys at once and hand the host one command at
 * the end.
 */
#include "Tavrel_Time_Line_Objects/RVLTimeLineInteraction.h"

#include "Tavrel_Commands/RVLExpandContractObjectKeysCommand.h"
#include "Tavrel_Commands/RVLMoveObjectKeyCommand.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace RVL {
namespace {

// The track must have a parent parameter; TrackDragOver checks this before it calls.
std::string ParameterCaption(PTrack *Track) {
  return Track->Interface().Parent()->Interface().Caption();
}

std::string ObjectCaption(PObject *Object) { return Object->Interface().Caption(); }

// A track without a sequence counts as collapsed, so its row has the plain height.
bool SequenceExpanded(const PTrack *Track) {
  PSequence *Sequence = Track->Sequence();
  return Sequence != nullptr && Sequence->Interface()->Expanded();
}

} // namespace

TRVLTimeLineInteraction::TRVLTimeLineInteraction(TRVLTimeLineHost &Host, TRVLWindowKind Kind)
    : FHost(Host), FKind(Kind) {}

TRVLTimeLineInteraction::~TRVLTimeLineInteraction() {
  // A scanner drag cut off by the window's end records nothing: the keys stay where they are.
  delete FPendingMoveKeyCommand;
  delete FPendingExpandContractCommand;
}

// Rounds to the nearest frame centre. With KeysLeft 100, FrameZeroX 5 and FrameWidth 10, X 129
// gives 24 / 10 + 0.5 = 2.9, frame 2, and X 130 gives frame 3. The result is not limited to the
// scene: callers that need a frame of the scene test or clamp it.
int TRVLTimeLineInteraction::FrameAt(int X, int KeysLeft) const {
  const double Position =
      (static_cast<double>(X) - KeysLeft - Metrics.FrameZeroX) / Metrics.FrameWidth + 0.5;
  // Clamped while still a double, because casting a value outside int's range is undefined.
  return static_cast<int>(std::max<double>(std::min<double>(Position, INT_MAX), INT_MIN));
}

// The row's distance from the node's top. With 18-pixel rows and 100-pixel graphs, row 1 below an
// expanded row 0 starts at 118. An index past the end gives the height of all rows, a negative one
// gives 0.
int TRVLTimeLineInteraction::RowTop(const std::vector<PTrack *> &Tracks, int Index) const {
  int Top = 0;
  for (int I = 0; I < Index && I < static_cast<int>(Tracks.size()); ++I)
    Top += Metrics.TrackRowHeight + (SequenceExpanded(Tracks[I]) ? Metrics.ExpandedHeight : 0);
  return Top;
}

// Uses the same heights as RowTop, so the two must change together. A row owns its top pixel but
// not the one after its last, so neighbouring rows do not overlap. Points above the rows, below
// them or over an empty list give -1.
int TRVLTimeLineInteraction::RowAt(const std::vector<PTrack *> &Tracks, int NodeTop, int Y) const {
  int Top = NodeTop;
  for (int I = 0; I < static_cast<int>(Tracks.size()); ++I) {
    const int Height =
        Metrics.TrackRowHeight + (SequenceExpanded(Tracks[I]) ? Metrics.ExpandedHeight : 0);
    if (Y >= Top && Y < Top + Height)
      return I;
    Top += Height;
  }
  return -1;
}

// The graph lies below the row's own caption line, hence Index + 1 caption lines but just the
// graphs of the rows before it. With 18-pixel rows, 100-pixel graphs, NodeTop 0 and row 0
// expanded, the graph of row 1 starts at 18 * 2 + 100 = 136.
TRVLTimeLineRect TRVLTimeLineInteraction::GraphArea(const std::vector<PTrack *> &Tracks, int Index,
                                                    const TRVLTimeLineHit &Hit) const {
  int Expanded = 0;
  for (int I = 0; I < Index; ++I)
    if (SequenceExpanded(Tracks[I]))
      ++Expanded;
  return {Hit.KeysLeft + Metrics.FrameZeroX,
          Hit.NodeTop + Metrics.TrackRowHeight * (Index + 1) + Metrics.ExpandedHeight * Expanded,
          Hit.KeysWidth, Metrics.ExpandedHeight};
}

// No object counts as not locked, so callers that need one test for null themselves.
bool TRVLTimeLineInteraction::ObjectLocked(PObject *Object) const {
  return Object != nullptr && Object->Interface().Locked();
}

// The start and target texts are made to be joined: a key taken from 12 to 15 reads " (F: 12) ->
// (F: 15)", with the value added where the host can give one. A key must stand at Frame in the
// track's sequence.
std::string TRVLTimeLineInteraction::KeyText(PTrack *Track, int Frame, bool Target) {
  PSequence *Sequence = Track->Sequence();
  PKey *Key = Sequence != nullptr ? Sequence->GetKey(Frame) : nullptr;
  RVL_CHECK_TEXT(Key != nullptr, "MyKey != NULL");
  std::string Value;
  const std::string Head = Target ? " -> (F: " : " (F: ";
  if (FHost.KeyValueText(Track, Key, Value))
    return Head + std::to_string(Frame) + ", V: " + Value + ")";
  return Head + std::to_string(Frame) + ")";
}

// Applies a press on key K to the selection. Pressing a key that is already selected may begin a
// drag of the whole selection, so the changes that would shrink it are noted in the two pending
// arguments and carried out by ReleaseTree; a drag that starts in between discards them.
void TRVLTimeLineInteraction::ApplyKeyRules(TRVLTimeLineSelection &Selection, PSequence *Sequence,
                                            int K, bool Shift, bool Ctrl, int &PendingUnselectKey,
                                            bool &PendingSingleSelect) {
  const bool Selected = Selection.IsKeySelected(K);
  if (Shift) {
    if (!Selected && Selection.SelectedKeyCount() > 0) {
      // The range runs from the lowest selected key, not from the focused one.
      const int First = Selection.FirstSelectedKey();
      // With 10 and 20 selected, Shift on 30 gives the range 10 to 30, while Shift on 5 gives 5 to
      // 10 and drops 20.
      const int Lo = std::min(First, K);
      const int Hi = std::max(First, K);
      Selection.ClearSelectedKeys();
      std::vector<int> Frames;
      // The returned frames are tested again, so that one outside the range or without a key is
      // not selected.
      Sequence->GetKeys(Frames, Lo, Hi);
      for (const int Frame : Frames)
        if (Frame >= Lo && Frame <= Hi && Sequence->HasKey(Frame))
          Selection.SelectKey(Frame, true);
    }
    // Selected after the range, so that the pressed key ends up focused rather than the last one
    // of the loop.
    Selection.SelectKey(K, true);
    return;
  }
  if (Selected) {
    if (Ctrl) {
      // Ctrl unselects the key at release; until then it stays selected and focused, so that it
      // can be dragged with the others.
      PendingUnselectKey = K;
      Selection.SelectKey(K, true);
    } else if (Selection.SelectedKeyCount() > 1) {
      // A plain press on one of several selected keys keeps them all for a possible drag; a
      // release without one reduces the selection to this key.
      PendingSingleSelect = true;
      Selection.SelectKey(K, true);
    } else {
      Selection.SelectKey(K, false);
    }
    return;
  }
  Selection.SelectKey(K, Ctrl);
}

// ---- Press.

void TRVLTimeLineInteraction::MouseDown(const TRVLTimeLineMouse &Mouse) {
  // A scanner drag, or a left press, whose release never came ends first.
  if (FScannerDown || (Mouse.Button == tbLeft && (FPressed || FDragging)))
    LostRelease();
  TRVLTimeLineSelection &Selection = FHost.Selection();
  // A second button during a row drag cancels it.
  if (FDragging && Mouse.Button != tbLeft)
    EndDrag(false);
  // A right or middle press cancels a graph edit: the keys go back.
  if (Selection.FocusedKey() >= 0 && Selection.DialogSelectedKey() && Mouse.Button != tbLeft) {
    PTrack *Track = Selection.Track();
    if (Track != nullptr && FHost.HasGraphDialog(Track) && FHost.GraphIsEditing(Track)) {
      // True takes the edit back, where CommitGraphEdit passes false to keep it.
      FHost.GraphFinishEditing(Track, true);
      FHost.GraphEdited(Selection.Object(), Track);
    }
  }
  // A drag needs the left button alone: a press made while the right or middle button is held
  // gives no permission.
  FDragPermission = Mouse.Button == tbLeft && (Mouse.Held & (tbRight | tbMiddle)) == 0;
  FPressed = Mouse.Button == tbLeft;
  FDragging = false;
  FLastAccepted = false;
  FMouseDownPoint = Mouse.Point;
  FLastPoint = Mouse.Point;
  const TRVLTimeLineHit Hit = FHost.HitTest(Mouse.Point);
  // Kept for the whole drag: the graph area and the drag picture are worked out from where the row
  // lay at the press, not from what is under the pointer later.
  FPressHit = Hit;
  // Scanner calls bring just an X, so the left edge of the keys is remembered here; a press
  // outside the nodes leaves the last one in place.
  if (Hit.Node)
    FKeysLeft = Hit.KeysLeft;
  const bool RowsHit = Hit.Node && (Hit.Role == crCaptions || Hit.Role == crKeys);
  bool Ended = false;
  if (!RowsHit) {
    FClickPoint = {-1, -1};
    FHost.SetSelectedFrame(-1);
    // Lets a press on empty space skip the repaint when no track was selected before.
    const int OldTrack = Selection.TrackIndex();
    if (FKind == wkObjects && Hit.Node && Hit.Role == crObjects) {
      // With the object set and the track index at -1, a drag from here passes DragOver's track
      // branch and can reach its object branch.
      Selection.SetObject(Hit.Object);
      Selection.SetTrackIndex(-1);
      FHost.SetObjectLabelHit(Hit.OnLabel);
      FHost.RepaintTree();
    } else {
      if (FKind == wkObjects)
        FHost.SetObjectLabelHit(false);
      Selection.SetTrackIndex(-1);
      if (Hit.Node || OldTrack != Selection.TrackIndex())
        FHost.RepaintTree();
    }
  } else {
    // Holds the point while this branch runs; it goes back to -1, -1 when the press has been
    // handled.
    FClickPoint = Mouse.Point;
    if (FKind == wkObjects) {
      Selection.SetObject(Hit.Object);
      FHost.SetObjectLabelHit(false);
    }
    // The main window takes no object from the hit: its rows belong to the object that is already
    // selected.
    PObject *Object = Selection.Object();
    RVL_CHECK_TEXT(Object != nullptr, "SelectionInfo.Object != NULL");
    // Read before this press changes the row, sequence or key, to tell at the end whether the hit
    // node must take the focus.
    const int OldTrack = Selection.TrackIndex();
    const int OldSequence = Selection.SequenceIndex();
    const int OldFocused = Selection.FocusedKey();
    const bool OldDialog = Selection.DialogSelectedKey();
    // Cleared first and set again further down when a key is picked on a graph, so that a press on
    // a plain row does not inherit the mark; KeyDragOver checks that it is off.
    Selection.SetDialogSelectedKey(false);
    std::vector<PTrack *> Tracks;
    FHost.GetTracks(Object, Tracks);
    // May be -1 for a point outside the rows; the key handling below is then skipped.
    Selection.SetTrackIndex(RowAt(Tracks, Hit.NodeTop, Mouse.Point.Y));
    const int TrackIndex = Selection.TrackIndex();
    RVL_CHECK_TEXT(TrackIndex < static_cast<int>(Tracks.size()),
                   "SelectionInfo.TrackIndex < (int) TracksVector.size()");
    if (Hit.Role == crCaptions) {
      // Without a sequence index, a drag that starts on a caption moves the track instead of its
      // sequence.
      Selection.SetSequenceIndex(-1);
    } else if (TrackIndex >= 0) {
      PTrack *Track = Tracks[TrackIndex];
      PSequence *Sequence = Track->Sequence();
      const int InButton = Mouse.Point.X - Hit.KeysLeft;
      bool Picked = false;
      bool GoOn = true;
      // The first ButtonMargin pixels of the keys column, both ends included, belong to the expand
      // button.
      if (InButton >= 0 && InButton <= Metrics.ButtonMargin) {
        // Measured from the row's own top, so that the strip beside an open graph does not toggle
        // it; a press there goes on as an ordinary press on the keys.
        const int InRow = Mouse.Point.Y - (Hit.NodeTop + RowTop(Tracks, TrackIndex));
        if (InRow >= 0 && InRow <= Metrics.TrackRowHeight && Sequence != nullptr) {
          Sequence->Interface()->SetExpanded(!Sequence->Interface()->Expanded());
          Selection.SetSequenceIndex(TrackIndex);
          FHost.SequenceToggled(Object);
          FClickPoint = {-1, -1};
          // Ends the press here: the focus, the status text and SelectionChanged are skipped, and
          // the host hears of the change through SequenceToggled.
          Ended = true;
          GoOn = false;
        }
      } else if (Sequence != nullptr && Sequence->Interface()->Expanded()) {
        Selection.SetSequenceIndex(TrackIndex);
        if (FHost.HasGraphDialog(Track)) {
          // The graph answers with the frame of the key under the pointer, and a negative one
          // means none. The frame is looked up in the sequence again before it is selected.
          const int K = FHost.GraphKeyOnPoint(Track, GraphArea(Tracks, TrackIndex, Hit),
                                              Mouse.Point, FHost.FrameCount());
          if (K >= 0 && Sequence->HasKey(K)) {
            ApplyKeyRules(Selection, Sequence, K, Mouse.Shift, Mouse.Ctrl, FPendingUnselectKey,
                          FPendingSingleSelect);
            // This mark makes MouseMove edit the key through GraphMove rather than start a row
            // drag.
            Selection.SetDialogSelectedKey(true);
            FHost.SetSelectedFrame(Selection.FocusedKey());
            Picked = true;
          }
        }
      }
      // Also reached with an open graph when the press met none of its points; the key is then
      // looked for by the frame under the pointer.
      if (GoOn && !Picked && Sequence != nullptr) {
        if (Selection.SequenceIndex() != TrackIndex)
          Selection.SetSequenceIndex(TrackIndex);
        const int Frame = FrameAt(Mouse.Point.X, Hit.KeysLeft);
        FHost.SetSelectedFrame(Frame);
        if (Sequence->HasKey(Frame)) {
          ApplyKeyRules(Selection, Sequence, Frame, Mouse.Shift, Mouse.Ctrl, FPendingUnselectKey,
                        FPendingSingleSelect);
          FHost.SetSelectedFrame(Selection.FocusedKey());
        } else {
          // The sequence index stays set, so a drag from a frame without a key moves the whole
          // sequence.
          Selection.ClearSelectedKeys();
        }
      }
    }
    if (!Ended) {
      // Status and Alt.
      const int Focused = Selection.FocusedKey();
      // The key's text is shown for a single selected key on a plain left press. Otherwise the
      // objects window clears the text, while the main window does so just for a left press that
      // leaves a key focused.
      if (Focused >= 0 && Mouse.Button == tbLeft && !Mouse.DoubleClick &&
          Selection.SelectedKeyCount() == 1)
        FHost.SetStatusText(KeyText(Selection.Track(), Focused, false));
      else if (FKind == wkObjects || (Focused >= 0 && Mouse.Button == tbLeft && !Mouse.DoubleClick))
        FHost.SetStatusText("");
      // Alt with a press that leaves a key focused also makes the key's frame the one on edition.
      if (Focused >= 0 && Mouse.Alt)
        FHost.SetFrameOnEdition(Focused);
      // Whether the key was picked on a graph or in the row counts as a change in the main window
      // alone.
      const bool Changed = OldTrack != Selection.TrackIndex() ||
                           OldSequence != Selection.SequenceIndex() ||
                           OldFocused != Selection.FocusedKey() ||
                           (FKind == wkMain && OldDialog != Selection.DialogSelectedKey());
      if (Changed)
        FHost.FocusHitNode(Hit);
      FClickPoint = {-1, -1};
    }
  }
  if (Ended)
    return;
  FHost.SelectionChanged();
  // A key picked on a graph is edited there, never dragged between rows.
  if (Selection.FocusedKey() >= 0 && Selection.DialogSelectedKey())
    FDragPermission = false;
  FHost.UpdateScanners();
}

// ---- Moves: the graph edit and the row drag.

void TRVLTimeLineInteraction::MouseMove(const TRVLTimeLineMouse &Mouse) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  // The left button is up but its release never came here.
  if ((FPressed || FDragging) && (Mouse.Held & tbLeft) == 0) {
    LostRelease();
    return;
  }
  if (!FPressed)
    return;
  // Kept for LostRelease, which has to end the press without a position of its own.
  FLastPoint = Mouse.Point;
  // Tested before the row drag: a key picked on a graph moves within it and goes through none of
  // the drag tests below.
  if (Selection.FocusedKey() >= 0 && Selection.DialogSelectedKey()) {
    GraphMove(Mouse);
    return;
  }
  if (!FDragging) {
    if (!FDragPermission || (Mouse.Held & (tbRight | tbMiddle)) != 0)
      return;
    // Reaching the threshold along one axis is enough: with a threshold of 4, a move by (3, 3)
    // starts nothing and one by (4, 0) starts the drag.
    const int Threshold = FHost.DragThreshold();
    if (std::abs(Mouse.Point.X - FMouseDownPoint.X) < Threshold &&
        std::abs(Mouse.Point.Y - FMouseDownPoint.Y) < Threshold)
      return;
    if (!DragAllowed())
      return;
    FDragging = true;
  }
  // EndDrag drops by this answer, so the release acts on what the last move was told.
  FLastAccepted = DragOver(Mouse.Point);
}

// Moves the keys picked on a graph with the pointer. The host's graph changes the keys themselves;
// this method then shifts the selection by the offset it returns, so that both name the same
// frames. Nothing is recorded here: CommitGraphEdit ends the edit at release.
void TRVLTimeLineInteraction::GraphMove(const TRVLTimeLineMouse &Mouse) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  PObject *Object = Selection.Object();
  if (Object == nullptr || ObjectLocked(Object))
    return;
  if ((Mouse.Held & (tbRight | tbMiddle)) != 0)
    return;
  // The press has become an edit, so the release must not shrink the selection.
  FPendingUnselectKey = -1;
  FPendingSingleSelect = false;
  std::vector<PTrack *> Tracks;
  FHost.GetTracks(Object, Tracks);
  const int TrackIndex = Selection.TrackIndex();
  RVL_CHECK_TEXT(TrackIndex < static_cast<int>(Tracks.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  RVL_CHECK_TEXT(TrackIndex >= 0, "SelectionInfo.TrackIndex >=0");
  PTrack *Track = Tracks[TrackIndex];
  RVL_CHECK_TEXT(Track == Selection.Track(), "SourceTrack == SelectionInfo.Track");
  RVL_CHECK_TEXT(Track->Sequence() != nullptr, "SourceSequence != NULL");
  RVL_CHECK_TEXT(Track->Sequence()->HasKey(Selection.FocusedKey()), "SourceKey != NULL");
  if (!FHost.HasGraphDialog(Track))
    return;
  // The threshold guards the start alone; once the edit runs, each move is passed on, however
  // small.
  if (!FHost.GraphIsEditing(Track)) {
    const int Threshold = FHost.DragThreshold();
    if (std::abs(Mouse.Point.X - FMouseDownPoint.X) < Threshold &&
        std::abs(Mouse.Point.Y - FMouseDownPoint.Y) < Threshold)
      return;
    FKeysSnapshot = Selection.SelectedKeys();
    FHost.GraphStartEditing(Object, Track, FHost.FrameCount(), FKeysSnapshot,
                            Selection.FocusedKey());
    // Made once, while the key still stands on its first frame. With several keys both texts stay
    // empty.
    FDragStartText = Selection.SelectedKeyCount() == 1
                         ? KeyText(Track, Selection.FocusedKey(), false)
                         : std::string();
  }
  const TRVLTimeLineRect Graph = GraphArea(Tracks, TrackIndex, FPressHit);
  // A copy, because the selection is cleared and filled again while these frames are walked.
  FKeysSnapshot = Selection.SelectedKeys();
  const int Temp = Selection.FocusedKey();
  RVL_CHECK_TEXT(Temp >= 0, "temp >= 0");
  // The offset counts from the keys' present frames, not from those at the press: keys on 10 and
  // 12 go to 12 and 14 with an offset of 2, and a following 1 takes them to 13 and 15.
  const int Offset = FHost.GraphDoOnEditing(Track, Mouse.Point, Graph);
  Selection.ClearSelectedKeys();
  for (const int Frame : FKeysSnapshot) {
    // The graph has already moved the keys, so each new frame must hold one.
    RVL_CHECK_TEXT(Track->Sequence()->HasKey(Frame + Offset),
                   "SourceTrack->Sequence()->HasKey( (*It) + Offset )");
    Selection.SelectKey(Frame + Offset, true);
  }
  RVL_CHECK_TEXT(Track->Sequence()->HasKey(Temp + Offset),
                 "SourceTrack->Sequence()->HasKey( temp + Offset )");
  // Selected once more at the end, so that the key focused before the move keeps the focus.
  Selection.SelectKey(Temp + Offset, true);
  FDragTargetText = Selection.SelectedKeyCount() == 1 ? KeyText(Track, Selection.FocusedKey(), true)
                                                      : std::string();
  FHost.SetStatusText(FDragStartText + FDragTargetText);
  // Set again after the selection was rebuilt, because MouseMove and CommitGraphEdit go on with
  // the edit by this mark.
  Selection.SetDialogSelectedKey(true);
  FHost.GraphEdited(Object, Track);
}

// ---- Release.

void TRVLTimeLineInteraction::MouseUp(const TRVLTimeLineMouse &Mouse) {
  FLastPoint = Mouse.Point;
  // The drag ends before ReleaseTree runs. Releasing a button other than the left cancels it, and
  // a left release drops if the last position was accepted.
  if (FDragging) {
    if (Mouse.Button == tbLeft) {
      EndDrag(FLastAccepted);
    } else {
      EndDrag(false);
    }
  }
  ReleaseTree(Mouse.Button, Mouse.Held);
}

void TRVLTimeLineInteraction::MouseDoubleClick() {
  // The second press of a double click begins no drag.
  FDragPermission = false;
}

// The part of a release that runs with or without a drag: it carries out the selection changes
// that ApplyKeyRules put off, commits a graph edit and clears the press.
void TRVLTimeLineInteraction::ReleaseTree(int Button, int Held) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  if (FPendingUnselectKey >= 0) {
    Selection.UnselectKey(FPendingUnselectKey);
    FPendingUnselectKey = -1;
    FHost.RepaintTree();
  }
  // With 5, 10 and 15 selected, a plain press on 10 and a release without a drag leave just 10.
  if (FPendingSingleSelect) {
    FPendingSingleSelect = false;
    if (Selection.FocusedKey() >= 0)
      Selection.SelectKey(Selection.FocusedKey(), false);
    FHost.RepaintTree();
  }
  if (FHost.HasDragPicture())
    FHost.DestroyDragPicture();
  CommitGraphEdit();
  // Releasing another button while the left one is still down keeps the press alive.
  if (Button == tbLeft || (Held & tbLeft) == 0)
    FPressed = false;
  FDragPermission = (Held & (tbRight | tbMiddle)) == 0;
  FHost.SetStatusText("");
  FHost.UpdateScanners();
}

// Called at every release, so it returns quietly when no graph edit runs.
void TRVLTimeLineInteraction::CommitGraphEdit() {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  if (Selection.FocusedKey() < 0 || !Selection.DialogSelectedKey() || Selection.Object() == nullptr)
    return;
  PTrack *Track = Selection.Track();
  if (Track == nullptr || !FHost.HasGraphDialog(Track) || !FHost.GraphIsEditing(Track))
    return;
  FKeysSnapshot = Selection.SelectedKeys();
  const int Temp = Selection.FocusedKey();
  // False keeps the edit. The offset it returns is applied to the selection as in GraphMove, with
  // the focused key selected last.
  const int Offset = FHost.GraphFinishEditing(Track, false);
  Selection.ClearSelectedKeys();
  for (const int Frame : FKeysSnapshot)
    Selection.SelectKey(Frame + Offset, true);
  Selection.SelectKey(Temp + Offset, true);
  FHost.GraphCommitted();
}

// Returns whether a drag was there to cancel.
bool TRVLTimeLineInteraction::CancelDrag() {
  if (!FDragging)
    return false;
  EndDrag(false);
  // Without this, the next move with the button still down would begin a new drag from the same
  // press.
  FPressed = false;
  FHost.SetStatusText("");
  return true;
}

void TRVLTimeLineInteraction::EndDrag(bool Drop) {
  // Both flags are cleared before the drop, so that a call coming back from the host during the
  // drop finds no drag to end a second time.
  FDragging = false;
  const bool Accepted = FLastAccepted;
  FLastAccepted = false;
  // Both are needed: the caller wants the drop and the last position was accepted. The picture is
  // removed after the drop.
  if (Drop && Accepted)
    DragDrop(FLastPoint);
  if (FHost.HasDragPicture())
    FHost.DestroyDragPicture();
}

// Finishes what a missing release left open, as if the left button had come up at the last known
// point. A drag is therefore dropped when its last position was accepted, not cancelled.
void TRVLTimeLineInteraction::LostRelease() {
  if (FScannerDown)
    ScannerMouseUp(FScanner, tbLeft, FScannerLastX);
  // Stops here when a scanner alone was held, since no press in the tree needs a release.
  if (!FPressed && !FDragging)
    return;
  TRVLTimeLineMouse Release;
  Release.Point = FLastPoint;
  Release.Button = tbLeft;
  MouseUp(Release);
}

// ---- Drag over.

bool TRVLTimeLineInteraction::DragAllowed() {
  PObject *Object = FHost.Selection().Object();
  return Object != nullptr && !ObjectLocked(Object);
}

// Picks the kind of drag from the selection, the most specific first. DragDrop tests the same
// conditions in the same order, so a change here needs the same change there; otherwise a drop
// could be of another kind than the one accepted.
bool TRVLTimeLineInteraction::DragOver(const TRVLTimeLinePoint &Point) {
  FLastPoint = Point;
  // A real drag has begun, so the selection changes put off at the press are dropped and all
  // selected keys travel together.
  FPendingUnselectKey = -1;
  FPendingSingleSelect = false;
  TRVLTimeLineSelection &Selection = FHost.Selection();
  const TRVLTimeLineHit Hit = FHost.HitTest(Point);
  if (Selection.Object() != nullptr && Selection.FocusedKey() >= 0)
    return KeyDragOver(Point, Hit);
  if (Selection.Object() != nullptr && Selection.SequenceIndex() >= 0)
    return SequenceDragOver(Point, Hit);
  if (FKind == wkObjects && Selection.Object() != nullptr && Selection.TrackIndex() >= 0)
    return TrackDragOver(Hit);
  if (FKind == wkObjects && Hit.Node && Hit.Role == crObjects)
    return FHost.ObjectDragOver(Hit, Point);
  return false;
}

// Answers whether the selected keys may go to the row and frame under the pointer, and on the way
// updates the status text, the selected frame and the drag picture. The source must still match
// the selection made at the press, which the checks at the top assert.
bool TRVLTimeLineInteraction::KeyDragOver(const TRVLTimeLinePoint &Point,
                                          const TRVLTimeLineHit &Hit) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  PObject *Source = Selection.Object();
  std::vector<PTrack *> Tracks;
  FHost.GetTracks(Source, Tracks);
  const int TrackIndex = Selection.TrackIndex();
  RVL_CHECK_TEXT(TrackIndex < static_cast<int>(Tracks.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  RVL_CHECK_TEXT(TrackIndex >= 0, "SelectionInfo.TrackIndex >=0");
  PTrack *SourceTrack = Tracks[TrackIndex];
  RVL_CHECK_TEXT(SourceTrack == Selection.Track(), "SourceTrack == SelectionInfo.Track");
  PSequence *SourceSequence = SourceTrack->Sequence();
  RVL_CHECK_TEXT(SourceSequence != nullptr, "SourceSequence != NULL");
  PKey *SourceKey = SourceSequence->GetKey(Selection.FocusedKey());
  RVL_CHECK_TEXT(SourceKey != nullptr, "SourceKey != NULL");
  RVL_CHECK_TEXT(!Selection.DialogSelectedKey(), "SelectionInfo.DialogSelectedKey == false");
  const int Count = Selection.SelectedKeyCount();
  FDragStartText = Count == 1 ? KeyText(SourceTrack, Selection.FocusedKey(), false) : "";
  bool Accept = false;
  if (Hit.Node && Hit.Role == crKeys) {
    // In the main window keys stay within their object, so its own rows are the targets.
    PObject *Target = FKind == wkObjects ? Hit.Object : Source;
    std::vector<PTrack *> TargetTracks;
    if (Target != nullptr)
      FHost.GetTracks(Target, TargetTracks);
    const int TargetIndex = Target != nullptr ? RowAt(TargetTracks, Hit.NodeTop, Point.Y) : -1;
    const int DropFrame = FrameAt(Point.X, Hit.KeysLeft);
    // The selected frame follows the pointer over the keys column even where the drop is refused.
    FHost.SetSelectedFrame(DropFrame);
    const int FrameCount = FHost.FrameCount();
    if (FKind == wkMain && ObjectLocked(Source)) {
      FHost.SetStatusText(FDragStartText);
    } else if (DropFrame < 0 || DropFrame >= FrameCount) {
      if (FKind == wkObjects)
        FHost.SetStatusText(FDragStartText);
    } else if (FKind == wkObjects && (ObjectLocked(Source) || ObjectLocked(Target))) {
    } else if (TargetIndex < 0) {
      FHost.SetDebugDropText("target index = -1");
      FHost.SetStatusText(FDragStartText);
    } else {
      RVL_CHECK_TEXT(TargetIndex < static_cast<int>(TargetTracks.size()),
                     "TargetTrackIndex < (int)TracksVector.size()");
      PSequence *TargetSequence = TargetTracks[TargetIndex]->Sequence();
      if (TargetSequence == nullptr) {
        FHost.SetStatusText(FDragStartText);
      } else if (Count == 1) {
        // A single key is asked itself whether it can stand on the frame of the target sequence;
        // several keys are put to the host as a group further down.
        Accept =
            SourceKey->Interface()->CanInsertTo(DropFrame, *TargetSequence->Interface()).Result ==
            irOk;
        if (Accept)
          FHost.SetDebugDropText("drop frame= " + std::to_string(DropFrame));
        std::string Value;
        // The target text is written for a refused frame too, so it does not tell whether the drop
        // would succeed.
        FDragTargetText =
            " -> (F: " + std::to_string(DropFrame) +
            (FHost.KeyValueText(SourceTrack, SourceKey, Value) ? ", V: " + Value : "") + ")";
        FHost.SetStatusText(FDragStartText + FDragTargetText);
      } else {
        FKeysSnapshot = Selection.SelectedKeys();
        // The group moves by the focused key's distance: focused on 20 and held over 25, every
        // selected key is tested 5 frames further on.
        Accept = FHost.CanMoveKeys(FKeysSnapshot, FrameCount, DropFrame - Selection.FocusedKey(),
                                   SourceSequence, TargetSequence);
        if (FKind == wkObjects)
          FHost.SetStatusText("");
      }
    }
  } else {
    FHost.SetStatusText(FDragStartText);
  }
  const int Width = DragPictureWidth(Hit);
  // Created and drawn at the first step of a drag and just moved after that; EndDrag or
  // ReleaseTree removes it.
  if (!FHost.HasDragPicture()) {
    FHost.CreateDragPicture();
    if (Count == 1) {
      FHost.DrawDragKeys(SourceSequence, Selection.FocusedKey(), nullptr, Width);
    } else {
      FKeysSnapshot = Selection.SelectedKeys();
      FHost.DrawDragKeys(SourceSequence, Selection.FocusedKey(), &FKeysSnapshot, Width);
    }
  }
  const int RowTopOfSequence = RowTop(Tracks, Selection.SequenceIndex());
  // The picture keeps its distance to the pointer. With NodeTop 40, a row top of 18, a press at Y
  // 65 and the pointer now at 75, it stands at 75 + 40 + 18 - 65 = 68, the row's place at 58 moved
  // by 10.
  FHost.MoveDragPicture({Point.X + FPressHit.KeysLeft + Metrics.FrameZeroX - FMouseDownPoint.X - 5,
                         Point.Y + FPressHit.NodeTop + RowTopOfSequence - FMouseDownPoint.Y},
                        true);
  return Accept;
}

int TRVLTimeLineInteraction::DragPictureWidth(const TRVLTimeLineHit &Hit) {
  // The width at the press comes first, then that under the pointer; twice the tree's width is the
  // limit, so a long scene does not make an equally long picture.
  return std::min(FPressHit.KeysWidth > 0 ? FPressHit.KeysWidth : Hit.KeysWidth,
                  2 * FHost.TreeClientWidth());
}

bool TRVLTimeLineInteraction::SequenceDragOver(const TRVLTimeLinePoint &Point,
                                               const TRVLTimeLineHit &Hit) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  PObject *Source = Selection.Object();
  std::vector<PTrack *> Tracks;
  FHost.GetTracks(Source, Tracks);
  const int TrackIndex = Selection.TrackIndex();
  RVL_CHECK_TEXT(TrackIndex < static_cast<int>(Tracks.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  PSequence *SourceSequence = Tracks[Selection.SequenceIndex()]->Sequence();
  RVL_CHECK_TEXT(SourceSequence != nullptr, "SourceSequence != NULL");
  bool Accept = false;
  // A whole sequence is dropped on the captions in the objects window, and on the keys in the main
  // window, where it stays within its object.
  const TRVLTimeLineColumnRole Role = FKind == wkObjects ? crCaptions : crKeys;
  if (Hit.Node && Hit.Role == Role) {
    PObject *Target = FKind == wkObjects ? Hit.Object : Source;
    if (Target != nullptr && !ObjectLocked(Source) && !ObjectLocked(Target)) {
      std::vector<PTrack *> TargetTracks;
      FHost.GetTracks(Target, TargetTracks);
      const int TargetIndex = RowAt(TargetTracks, Hit.NodeTop, Point.Y);
      // The row is tested first, because a point outside the rows gives -1, which must not be used
      // as an index.
      Accept = TargetIndex >= 0 && SourceSequence->Interface()->CanInsertTo(
                                       TargetTracks[TargetIndex]->Interface()) == irOk;
    }
  }
  const int Width = DragPictureWidth(Hit);
  if (!FHost.HasDragPicture()) {
    FHost.CreateDragPicture();
    FHost.DrawDragSequence(SourceSequence, Selection.FocusedKey(), Width);
  }
  FHost.MoveDragPicture(
      {Point.X + FPressHit.KeysLeft - FMouseDownPoint.X + Metrics.ButtonMargin,
       Point.Y + FPressHit.NodeTop + RowTop(Tracks, Selection.SequenceIndex()) - FMouseDownPoint.Y},
      false);
  return Accept;
}

// Accepts a track over another object if at least one of that object's parameters can take it.
// TrackDrop uses the same test before it moves anything.
bool TRVLTimeLineInteraction::TrackDragOver(const TRVLTimeLineHit &Hit) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  PObject *Source = Selection.Object();
  if (!Hit.Node || Hit.Role != crCaptions || Hit.Object == nullptr)
    return false;
  if (ObjectLocked(Source) || ObjectLocked(Hit.Object))
    return false;
  // Its own object is accepted as well, but TrackDrop then moves nothing.
  if (Hit.Object == Source)
    return true;
  PTrack *Track = Selection.Track();
  RVL_CHECK_TEXT(Track != nullptr && Track->Interface().Parent() != nullptr,
                 "SourceTrack->Interface().Parent() != NULL");
  const std::string Caption = ParameterCaption(Track);
  std::vector<PParameter *> Parameters;
  Hit.Object->Interface().GetParameters(Parameters);
  for (PParameter *Parameter : Parameters)
    if (Track->Interface().CanInsertTo(Caption, Parameter->Interface()) == irOk)
      return true;
  return false;
}

// ---- Drop.

void TRVLTimeLineInteraction::DragDrop(const TRVLTimeLinePoint &Point) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  // The hit is taken anew at the release point, as the drag keeps just the answer of the last
  // test.
  const TRVLTimeLineHit Hit = FHost.HitTest(Point);
  if (Selection.Object() != nullptr && Selection.FocusedKey() >= 0)
    KeyDrop(Point, Hit);
  else if (Selection.Object() != nullptr && Selection.SequenceIndex() >= 0)
    SequenceDrop(Point, Hit);
  else if (FKind == wkObjects && Selection.Object() != nullptr && Selection.TrackIndex() >= 0)
    TrackDrop(Hit);
  else if (FKind == wkObjects && Hit.Node && Hit.Role == crObjects)
    FHost.ObjectDrop(Hit, Point);
  FHost.SetStatusText("");
}

// Moves the selected keys to the row and frame of the drop, then makes the selection follow them.
// The paths without a valid row, with an unchanged place or with a refused single key leave the
// keys where they are and just repaint.
void TRVLTimeLineInteraction::KeyDrop(const TRVLTimeLinePoint &Point, const TRVLTimeLineHit &Hit) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  RVL_CHECK_TEXT(!Selection.DialogSelectedKey(), "SelectionInfo.DialogSelectedKey == false");
  PObject *Source = Selection.Object();
  std::vector<PTrack *> Tracks;
  FHost.GetTracks(Source, Tracks);
  const int TrackIndex = Selection.TrackIndex();
  RVL_CHECK_TEXT(TrackIndex < static_cast<int>(Tracks.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  if (!Hit.Node || Hit.Role != crKeys)
    return;
  PSequence *SourceSequence = Tracks[TrackIndex]->Sequence();
  RVL_CHECK_TEXT(SourceSequence != nullptr, "SourceSequence != NULL");
  const int Focused = Selection.FocusedKey();
  PKey *SourceKey = SourceSequence->GetKey(Focused);
  RVL_CHECK_TEXT(SourceKey != nullptr, "SourceKey != NULL");
  PObject *Target = FKind == wkObjects ? Hit.Object : Source;
  std::vector<PTrack *> TargetTracks;
  FHost.GetTracks(Target, TargetTracks);
  const int TargetIndex = RowAt(TargetTracks, Hit.NodeTop, Point.Y);
  if (TargetIndex < 0) {
    FHost.RepaintTree();
    return;
  }
  RVL_CHECK_TEXT(TargetIndex < static_cast<int>(TargetTracks.size()),
                 "TargetTrackIndex < (int) TracksVector.size()");
  PSequence *TargetSequence = TargetTracks[TargetIndex]->Sequence();
  RVL_CHECK_TEXT(TargetSequence != nullptr, "TargetSequence != NULL");
  const int DropFrame = FrameAt(Point.X, Hit.KeysLeft);
  FHost.SetSelectedFrame(DropFrame);
  // The focused key was dropped on its own frame, so nothing moves, however many keys are
  // selected.
  if (TargetSequence == SourceSequence && DropFrame == Focused) {
    FHost.RepaintTree();
    return;
  }
  if (Selection.SelectedKeyCount() <= 1) {
    // A single key is asked again here, while a group relies on the answer CanMoveKeys gave during
    // the last KeyDragOver.
    if (SourceKey->Interface()->CanInsertTo(DropFrame, *TargetSequence->Interface()).Result !=
        irOk) {
      FHost.RepaintTree();
      return;
    }
    FHost.MoveKey(SourceSequence, TargetSequence, Source, Target, Focused, DropFrame);
    // The selection is rebuilt from the outside in, object, row, sequence, key, because each index
    // counts within the level before it.
    if (Target != Source)
      Selection.SetObject(Target);
    Selection.SetTrackIndex(TargetIndex);
    Selection.SetSequenceIndex(TargetIndex);
    Selection.SelectKey(DropFrame, false);
  } else {
    RVL_CHECK_TEXT(Selection.SelectedKeyCount() > 1, "SelectionInfo.SelectedKeyCount > 1");
    FKeysSnapshot = Selection.SelectedKeys();
    // Keys on 10 and 12 with 12 focused, dropped on 20, get the offset 8 and land on 18 and 20.
    const int Offset = DropFrame - Focused;
    FHost.MoveKeys(SourceSequence, TargetSequence, Source, Target, FKeysSnapshot,
                   FHost.FrameOnEdition(), Offset);
    if (Target != Source)
      Selection.SetObject(Target);
    Selection.SetTrackIndex(TargetIndex);
    Selection.SetSequenceIndex(TargetIndex);
    Selection.ClearSelectedKeys();
    for (const int Frame : FKeysSnapshot)
      Selection.SelectKey(Frame + Offset, true);
    // Selected last to bring the focus back to the key that was dragged.
    Selection.SelectKey(Focused + Offset, true);
  }
  FHost.KeysDropped(Hit, Source, Target);
  FHost.RepaintTree();
}

void TRVLTimeLineInteraction::SequenceDrop(const TRVLTimeLinePoint &Point,
                                           const TRVLTimeLineHit &Hit) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  if (!Hit.Node || Hit.Role == crNone || (FKind == wkMain && Hit.Role == crObjects) ||
      (FKind == wkObjects && Hit.Role == crObjects))
    return;
  PObject *Source = Selection.Object();
  std::vector<PTrack *> Tracks;
  FHost.GetTracks(Source, Tracks);
  RVL_CHECK_TEXT(Selection.TrackIndex() < static_cast<int>(Tracks.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  PSequence *SourceSequence = Tracks[Selection.SequenceIndex()]->Sequence();
  RVL_CHECK_TEXT(SourceSequence != nullptr, "SourceSequence != NULL");
  PObject *Target = FKind == wkObjects ? Hit.Object : Source;
  std::vector<PTrack *> TargetTracks;
  FHost.GetTracks(Target, TargetTracks);
  const int TargetIndex = RowAt(TargetTracks, Hit.NodeTop, Point.Y);
  if (TargetIndex < 0)
    return;
  PTrack *TargetTrack = TargetTracks[TargetIndex];
  // Dropping a sequence on the track it already belongs to, or on one that refuses it, does
  // nothing.
  if (TargetTrack->Sequence() == SourceSequence ||
      SourceSequence->Interface()->CanInsertTo(TargetTrack->Interface()) != irOk)
    return;
  FHost.MoveSequence(SourceSequence, TargetTrack, Source, Target, FHost.SceneFrame());
  FHost.RowDropped(Hit, Source, Target);
}

void TRVLTimeLineInteraction::TrackDrop(const TRVLTimeLineHit &Hit) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  if (!Hit.Node || Hit.Role != crCaptions || Hit.Object == nullptr)
    return;
  PObject *Source = Selection.Object();
  std::vector<PTrack *> Tracks;
  FHost.GetTracks(Source, Tracks);
  RVL_CHECK_TEXT(Selection.TrackIndex() < static_cast<int>(Tracks.size()),
                 "SelectionInfo.TrackIndex < ( int )TracksVector.size()");
  PTrack *Track = Tracks[Selection.TrackIndex()];
  RVL_CHECK_TEXT(Track->Interface().Parent() != nullptr,
                 "SourceTrack->Interface().Parent() != NULL");
  // Its own object is ruled out first, because TrackDragOver would accept it.
  if (Hit.Object == Source || !TrackDragOver(Hit))
    return;
  FHost.MoveTrack(Track, Source, Hit.Object, FHost.SceneFrame());
  FHost.RowDropped(Hit, Source, Hit.Object);
}

// ---- Scanners.

int TRVLTimeLineInteraction::ScannerFrame(int X) {
  // Clamps to the scene for the key scanners: with 100 frames, an X over frame 120 gives 99. A
  // scene without frames gives 0. The left edge is the one remembered from the last press on a
  // node.
  const int Frame = FrameAt(X, FKeysLeft);
  const int Last = std::max(FHost.FrameCount() - 1, 0);
  return std::max(0, std::min(Frame, Last));
}

// Starts a scanner drag, after ending any press or drag still open. The selected-frame scanner
// starts none. Actions stay suspended until the left release in ScannerMouseUp.
void TRVLTimeLineInteraction::ScannerMouseDown(TRVLScanner Scanner, int Button) {
  if (Button != tbLeft || Scanner == scSelectedFrame)
    return;
  if (FScannerDown || FPressed || FDragging)
    LostRelease();
  FScannerDown = true;
  FScanner = Scanner;
  FExpandContractAccepted = false;
  FHost.SetActionsSuspended(true);
}

void TRVLTimeLineInteraction::ScannerMouseMove(TRVLScanner Scanner, int Held, int X) {
  // Stored before the button test, so that LostRelease can finish the drag at the last position
  // seen.
  FScannerLastX = X;
  if ((Held & tbLeft) == 0)
    return;
  switch (Scanner) {
  case scFrameOnEdition:
  case scSelectedFrame:
    // The frame is handed over unclamped here; the key scanners below get one limited to the
    // scene.
    FHost.SetFrameOnEdition(FrameAt(X, FKeysLeft));
    return;
  case scFirstSelectedKey:
  case scLastSelectedKey: {
    PObject *Object = FHost.Selection().Object();
    if (Object == nullptr || ObjectLocked(Object))
      return;
    KeyScannerMove(Scanner == scFirstSelectedKey, ScannerFrame(X));
    return;
  }
  }
  RVL_CHECK_TEXT(false, "false");
}

// Moves keys while the scanner is dragged. The first step makes a pending command that holds the
// starting state, and later steps reuse it, so one drag becomes one command. A single selected key
// is moved to another frame; with more keys the command expands or contracts the group.
void TRVLTimeLineInteraction::KeyScannerMove(bool First, int Frame) {
  TRVLTimeLineSelection &Selection = FHost.Selection();
  PObject *Object = Selection.Object();
  const int Count = Selection.SelectedKeyCount();
  if (!First)
    RVL_CHECK_TEXT(Count > 1, "SelectionInfo.SelectedKeyCount > 1");
  RVL_CHECK_TEXT(Count > 0, "false");
  RVL_CHECK_TEXT(Selection.TrackIndex() >= 0, "SelectionInfo.TrackIndex >=0");
  PTrack *Track = Selection.Track();
  RVL_CHECK_TEXT(Track != nullptr, "MyTrack != NULL");
  PSequence *Sequence = Track->Sequence();
  RVL_CHECK_TEXT(Sequence != nullptr, "MyTrack->Sequence() != NULL");
  // A drag that began with a group stays with its command, even if the selection now counts one
  // key.
  if (Count == 1 && FPendingExpandContractCommand == nullptr) {
    if (FPendingMoveKeyCommand == nullptr) {
      auto *Command = new TRVLMoveObjectKeyCommand;
      Command->OldParent = Sequence;
      Command->NewParent = Sequence;
      // Read at the first step and left alone after, so the command knows where the drag began,
      // not where the previous step ended.
      Command->OldFrame = Selection.FirstSelectedKey();
      Command->Key = Sequence->GetKey(Command->OldFrame);
      Command->OldOwner = Object;
      Command->NewOwner = Object;
      Command->SetDescription("Move key  on track " + ParameterCaption(Track) + " of object " +
                              ObjectCaption(Object));
      FHost.ConnectCommand(*Command);
      FPendingMoveKeyCommand = Command;
      if (Sequence->Count() > 1)
        FHost.ObjectTrackChanged(Object, Track);
    }
    const int Current = Selection.FirstSelectedKey();
    // An occupied frame is skipped and the key waits where it is. With another key on 12, one
    // dragged from 10 stops at 11, then jumps to 13 when the pointer gets there.
    if (Frame == Current || Sequence->HasKey(Frame))
      return;
    PKey *Key = Sequence->GetKey(Current);
    // The key leaves the sequence before it is inserted at its new frame; the pointer taken above
    // carries it across.
    Sequence->RemoveKey(Key);
    Key->Interface()->InsertTo(Frame, *Sequence->Interface());
    // Holds the last frame reached, which FinishKeyScanner compares with the first.
    FPendingMoveKeyCommand->NewFrame = Frame;
    Selection.SelectKey(Frame, false);
    FHost.NotifyTracksChanged(Object);
    return;
  }
  if (FPendingExpandContractCommand == nullptr) {
    auto *Command = new TRVLExpandContractObjectKeysCommand;
    Command->Sequence = Sequence;
    Command->Object = Object;
    // The other end stays where it is.
    Command->AnchorFirst = !First;
    Command->OldFrames = Selection.SelectedKeys();
    Command->SetDescription("Expand/Contract keys  on track " + ParameterCaption(Track) +
                            " of object " + ObjectCaption(Object));
    FHost.ConnectCommand(*Command);
    FPendingExpandContractCommand = Command;
    if (Sequence->Count() > 1)
      FHost.ObjectTrackChanged(Object, Track);
  }
  // A refused position leaves the selection and the accepted mark as they were.
  if (!FPendingExpandContractCommand->SetPosition(Frame))
    return;
  // Notes that keys really moved, since FinishKeyScanner must not record a command that moved
  // none.
  FExpandContractAccepted = true;
  // Rebuilt from the command's own frames, because the keys of the group may each have moved by a
  // different distance.
  Selection.ClearSelectedKeys();
  const std::set<int> &Frames = FPendingExpandContractCommand->NewFrames;
  // The dragged end ends focused.
  if (First)
    for (auto It = Frames.rbegin(); It != Frames.rend(); ++It)
      Selection.SelectKey(*It, true);
  else
    for (const int F : Frames)
      Selection.SelectKey(F, true);
  FHost.NotifyTracksChanged(Object);
}

void TRVLTimeLineInteraction::ScannerMouseUp(TRVLScanner Scanner, int Button, int X) {
  // Actions are resumed by the left release of a running drag, so each suspension is lifted once.
  if (Button == tbLeft && FScannerDown) {
    FScannerDown = false;
    FHost.SetActionsSuspended(false);
  }
  if (Scanner == scFirstSelectedKey)
    FinishKeyScanner(true, Button, X);
  else if (Scanner == scLastSelectedKey)
    FinishKeyScanner(false, Button, X);
  FHost.UpdateScanners();
}

void TRVLTimeLineInteraction::FinishKeyScanner(bool First, int Button, int X) {
  if (First && Button != tbLeft)
    return;
  if (FPendingMoveKeyCommand != nullptr) {
    TRVLMoveObjectKeyCommand *Command = FPendingMoveKeyCommand;
    // Cleared before the command is handed over, so that the destructor does not delete one that
    // the host has received.
    FPendingMoveKeyCommand = nullptr;
    // A drag that never moved the key, or brought it back to its first frame, leaves nothing to
    // undo.
    if (Command->NewFrame < 0 || Command->NewFrame == Command->OldFrame)
      delete Command;
    else
      FHost.PushCommand(Command);
    return;
  }
  if (FPendingExpandContractCommand != nullptr) {
    TRVLExpandContractObjectKeysCommand *Command = FPendingExpandContractCommand;
    FPendingExpandContractCommand = nullptr;
    // The release position is clamped like those of the moves, so it can be compared with the
    // start position.
    const int Frame = ScannerFrame(X);
    // Only a command that moved keys is recorded: an undo of a position never applied would
    // move keys that never left their frames.
    if (!FExpandContractAccepted || Frame == Command->StartPosition()) {
      // Keys that moved and came back to their start stand where they began.
      if (FExpandContractAccepted && !Command->AtOldFrames)
        Command->SetPosition(Command->StartPosition());
      delete Command;
    } else {
      FHost.PushCommand(Command);
    }
    FExpandContractAccepted = false;
  }
}

} // namespace RVL
