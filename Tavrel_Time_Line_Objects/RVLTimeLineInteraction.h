#pragma once

#include <set>
#include <string>
#include <vector>

namespace RVL {

class PKey;
class PObject;
class PSequence;
class PTrack;
class TRVLExpandContractObjectKeysCommand;
class TRVLMoveObjectKeyCommand;

// Plain points and rectangles in the tree's client coordinates, so that the rules below need no
// toolkit.
struct TRVLTimeLinePoint {
  int X = 0;
  int Y = 0;
};

struct TRVLTimeLineRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Mouse buttons as a bit set.
enum TRVLTimeLineButton : int { tbNone = 0, tbLeft = 1, tbRight = 2, tbMiddle = 4 };

// One mouse event on a tree or a scanner. Button is the button pressed or released (none for a
// move); Held the buttons held after the event.
struct TRVLTimeLineMouse {
  TRVLTimeLinePoint Point;
  int Button = tbNone;
  int Held = tbNone;
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool DoubleClick = false;
};

// What a column of a window's tree plays: the main window has captions and keys, the objects
// window the object tree before them.
enum TRVLTimeLineColumnRole { crNone, crObjects, crCaptions, crKeys };

// The tree under a point.
struct TRVLTimeLineHit {
  // A node lies under the point.
  bool Node = false;
  // The node's object (the main window's one node is the selected object).
  PObject *Object = nullptr;
  TRVLTimeLineColumnRole Role = crNone;
  // The top of the node's cell, the keys column's left edge and width, in tree coordinates.
  int NodeTop = 0;
  int KeysLeft = 0;
  int KeysWidth = 0;
  // The press landed on the node's label (object tree only).
  bool OnLabel = false;
  // The object drop's place in the node (object tree only), in the scene tree's numbering:
  // 0 nowhere, 1 above, 2 on the node, 3 below.
  int DropMode = 0;
};

// The selection of either window, behind one face: both keep the same levels with the same
// setter rules.
class TRVLTimeLineSelection {
public:
  virtual ~TRVLTimeLineSelection() = default;
  virtual PObject *Object() const = 0;
  virtual void SetObject(PObject *Object) = 0;
  virtual int TrackIndex() const = 0;
  virtual void SetTrackIndex(int Index) = 0;
  virtual PTrack *Track() const = 0;
  virtual int SequenceIndex() const = 0;
  virtual void SetSequenceIndex(int Index) = 0;
  virtual bool DialogSelectedKey() const = 0;
  virtual void SetDialogSelectedKey(bool Value) = 0;
  virtual int FocusedKey() const = 0;
  virtual int SelectedKeyCount() const = 0;
  virtual void SelectKey(int Frame, bool Add) = 0;
  virtual void UnselectKey(int Frame) = 0;
  virtual void ClearSelectedKeys() = 0;
  virtual std::set<int> SelectedKeys() const = 0;
  virtual bool IsKeySelected(int Frame) const = 0;
  virtual int FirstSelectedKey() const = 0;
  virtual int LastSelectedKey() const = 0;
};

// The selection class of a window behind the face above.
template <class TSelectionInfo> class TRVLTimeLineSelectionOf : public TRVLTimeLineSelection {
public:
  explicit TRVLTimeLineSelectionOf(TSelectionInfo &Info) : FInfo(Info) {}
  PObject *Object() const override { return FInfo.Object(); }
  void SetObject(PObject *Object) override { FInfo.SetObject(Object); }
  int TrackIndex() const override { return FInfo.TrackIndex(); }
  void SetTrackIndex(int Index) override { FInfo.SetTrackIndex(Index); }
  PTrack *Track() const override { return FInfo.Track(); }
  int SequenceIndex() const override { return FInfo.SequenceIndex(); }
  void SetSequenceIndex(int Index) override { FInfo.SetSequenceIndex(Index); }
  bool DialogSelectedKey() const override { return FInfo.DialogSelectedKey(); }
  void SetDialogSelectedKey(bool Value) override { FInfo.SetDialogSelectedKey(Value); }
  int FocusedKey() const override { return FInfo.FocusedKey(); }
  int SelectedKeyCount() const override { return FInfo.SelectedKeyCount(); }
  void SelectKey(int Frame, bool Add) override { FInfo.SelectKey(Frame, Add); }
  void UnselectKey(int Frame) override { FInfo.UnselectKey(Frame); }
  void ClearSelectedKeys() override { FInfo.ClearSelectedKeys(); }
  std::set<int> SelectedKeys() const override {
    std::set<int> Keys;
    FInfo.GetSelectedKeys(Keys);
    return Keys;
  }
  bool IsKeySelected(int Frame) const override { return FInfo.IsKeySelected(Frame); }
  int FirstSelectedKey() const override { return FInfo.FirstSelectedKey(); }
  int LastSelectedKey() const override { return FInfo.LastSelectedKey(); }

private:
  TSelectionInfo &FInfo;
};

// What a window gives the interaction: its tree's hit test, its selection, its track dialogs,
// its refreshes and the shared move operations. Each window implements it over its own members.
class TRVLTimeLineHost {
public:
  virtual ~TRVLTimeLineHost() = default;

  virtual TRVLTimeLineSelection &Selection() = 0;
  virtual TRVLTimeLineHit HitTest(const TRVLTimeLinePoint &Point) = 0;
  // The object's animated tracks in parameter order.
  virtual void GetTracks(PObject *Object, std::vector<PTrack *> &Tracks) = 0;
  virtual int FrameCount() = 0;
  virtual int SceneFrame() = 0;
  virtual int FrameOnEdition() = 0;
  virtual void SetFrameOnEdition(int Frame) = 0;
  virtual int SelectedFrame() = 0;
  virtual void SetSelectedFrame(int Frame) = 0;
  // The platform's drag threshold in pixels.
  virtual int DragThreshold() = 0;
  // The window's key status panel.
  virtual void SetStatusText(const std::string &Text) = 0;
  virtual void SetDebugDropText(const std::string &Text) = 0;
  // The key's value as the track's key dialog writes it; false without a key dialog.
  virtual bool KeyValueText(PTrack *Track, PKey *Key, std::string &Value) = 0;

  // The track's dialog on its expanded graph; HasGraphDialog false makes the others unused.
  virtual bool HasGraphDialog(PTrack *Track) = 0;
  virtual int GraphKeyOnPoint(PTrack *Track, const TRVLTimeLineRect &Graph,
                              const TRVLTimeLinePoint &Point, int FrameCount) = 0;
  virtual bool GraphIsEditing(PTrack *Track) = 0;
  virtual void GraphStartEditing(PObject *Object, PTrack *Track, int FrameCount,
                                 std::set<int> &Keys, int FocusedKey) = 0;
  virtual int GraphDoOnEditing(PTrack *Track, const TRVLTimeLinePoint &Point,
                               const TRVLTimeLineRect &Graph) = 0;
  virtual int GraphFinishEditing(PTrack *Track, bool Cancel) = 0;
  // A graph step changed the object's values: its dialogs, views and rows follow.
  virtual void GraphEdited(PObject *Object, PTrack *Track) = 0;
  virtual void GraphCommitted() = 0;

  // Refreshes.
  virtual void RepaintTree() = 0;
  // The press changed the selection: the hit node becomes the focused node.
  virtual void FocusHitNode(const TRVLTimeLineHit &Hit) = 0;
  // An expand button toggled the object's sequence.
  virtual void SequenceToggled(PObject *Object) = 0;
  virtual void SelectionChanged() = 0;
  virtual void UpdateScanners() = 0;
  virtual void NotifyTracksChanged(PObject *Object) = 0;
  virtual void ObjectTrackChanged(PObject *Object, PTrack *Track) = 0;
  virtual void SetObjectLabelHit(bool Value) = 0;
  virtual void SetActionsSuspended(bool Suspended) = 0;

  // The shared move operations; each changes the scene and pushes one command.
  virtual bool CanMoveKeys(const std::set<int> &Keys, int FrameCount, int Offset, PSequence *Source,
                           PSequence *Target) = 0;
  virtual void MoveKey(PSequence *Source, PSequence *Target, PObject *SourceObject,
                       PObject *TargetObject, int OldFrame, int NewFrame) = 0;
  virtual void MoveKeys(PSequence *Source, PSequence *Target, PObject *SourceObject,
                        PObject *TargetObject, const std::set<int> &Keys, int FrameOnEdition,
                        int Offset) = 0;
  virtual void MoveSequence(PSequence *Sequence, PTrack *Target, PObject *SourceObject,
                            PObject *TargetObject, int SceneFrame) = 0;
  virtual void MoveTrack(PTrack *Track, PObject *SourceObject, PObject *TargetObject,
                         int SceneFrame) = 0;
  // After a key drop, with the selection already moved; after a sequence or track drop.
  virtual void KeysDropped(const TRVLTimeLineHit &Hit, PObject *Source, PObject *Target) = 0;
  virtual void RowDropped(const TRVLTimeLineHit &Hit, PObject *Source, PObject *Target) = 0;
  // Objects dragged over and dropped on the object tree take the scene tree's decisions.
  virtual bool ObjectDragOver(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point) = 0;
  virtual void ObjectDrop(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point) = 0;

  // The scanners' commands: their completion handlers, and the undo/redo manager.
  virtual void ConnectCommand(TRVLMoveObjectKeyCommand &Command) = 0;
  virtual void ConnectCommand(TRVLExpandContractObjectKeysCommand &Command) = 0;
  // Takes the command.
  virtual void PushCommand(TRVLMoveObjectKeyCommand *Command) = 0;
  virtual void PushCommand(TRVLExpandContractObjectKeysCommand *Command) = 0;

  // The drag picture: created over the tree at the first drag over, painted once, moved to a
  // point in tree coordinates; Raised lifts it by its own height (the key row lies that far
  // below its top).
  virtual bool HasDragPicture() = 0;
  virtual void CreateDragPicture() = 0;
  virtual void DrawDragKeys(PSequence *Sequence, int FocusedKey, const std::set<int> *Keys,
                            int Width) = 0;
  virtual void DrawDragSequence(PSequence *Sequence, int FocusedKey, int Width) = 0;
  virtual void MoveDragPicture(const TRVLTimeLinePoint &TreePoint, bool Raised) = 0;
  virtual void DestroyDragPicture() = 0;
  // The tree's client width, for the picture's width rule.
  virtual int TreeClientWidth() = 0;
};

// The row geometry of the time lines.
struct TRVLTimeLineMetrics {
  int FrameWidth = 7;
  int FrameZeroX = 20;
  int TrackRowHeight = 18;
  int ExpandedHeight = 73;
  int ButtonMargin = 18;
};

// The mouse rules of both time-line windows: presses that select tracks, sequences and keys,
// releases that finish what a press left pending, key edits on an expanded graph through the
// track's dialog, drags of keys, sequences, tracks and objects between rows with their drops
// through the shared move operations, and the scanner drags. A window feeds it its tree's and
// scanners' mouse events and implements the host; nothing here touches a widget.
//
// A drag stays inside its tree: after a press that installed the permission, a move past the
// drag threshold starts it, every further move is a drag over, a left release where the last
// drag over accepted drops, and Esc or another button cancels. A drag, graph edit or scanner
// drag whose release never comes (the grab or the focus went to a menu, a modal window or
// another window) is ended by LostRelease as a release at its last position would end it.
class TRVLTimeLineInteraction {
public:
  enum TRVLWindowKind { wkMain, wkObjects };
  enum TRVLScanner { scFrameOnEdition, scSelectedFrame, scFirstSelectedKey, scLastSelectedKey };

  TRVLTimeLineInteraction(TRVLTimeLineHost &Host, TRVLWindowKind Kind);
  ~TRVLTimeLineInteraction();
  TRVLTimeLineInteraction(const TRVLTimeLineInteraction &) = delete;
  TRVLTimeLineInteraction &operator=(const TRVLTimeLineInteraction &) = delete;

  TRVLTimeLineMetrics Metrics;

  // ---- The tree.
  void MouseDown(const TRVLTimeLineMouse &Mouse);
  void MouseMove(const TRVLTimeLineMouse &Mouse);
  void MouseUp(const TRVLTimeLineMouse &Mouse);
  void MouseDoubleClick();
  // Esc: a row drag ends without a drop.
  bool CancelDrag();
  // The release will not come: whatever the press began ends as the release would.
  void LostRelease();

  // Whether a drag may start: an unlocked object is selected.
  bool DragAllowed();
  // Whether the press installed the drag permission.
  bool DragPermission() const { return FDragPermission; }
  bool Dragging() const { return FDragging; }
  bool LastDragAccepted() const { return FLastAccepted; }
  // One drag over and one drop at a tree point; a window's drag events land here.
  bool DragOver(const TRVLTimeLinePoint &Point);
  void DragDrop(const TRVLTimeLinePoint &Point);

  // ---- The scanners; X is the pointer's x in the tree's coordinates.
  void ScannerMouseDown(TRVLScanner Scanner, int Button);
  void ScannerMouseMove(TRVLScanner Scanner, int Held, int X);
  void ScannerMouseUp(TRVLScanner Scanner, int Button, int X);
  bool ScannerDragging() const { return FScannerDown; }
  TRVLScanner PressedScanner() const { return FScanner; }
  bool HasPendingCommand() const {
    return FPendingMoveKeyCommand != nullptr || FPendingExpandContractCommand != nullptr;
  }

  // ---- State the window shows or tests read.
  int PendingUnselectKey() const { return FPendingUnselectKey; }
  bool PendingSingleSelect() const { return FPendingSingleSelect; }
  TRVLTimeLinePoint MouseDownPoint() const { return FMouseDownPoint; }
  TRVLTimeLinePoint ClickPoint() const { return FClickPoint; }
  const std::string &DragStartText() const { return FDragStartText; }
  const std::string &DragTargetText() const { return FDragTargetText; }
  // The keys column's left edge at the last hit (for the scanners' frames).
  int KeysLeft() const { return FKeysLeft; }
  void SetKeysLeft(int Left) { FKeysLeft = Left; }

  // The frame under x: (x - keys left - frame zero) / frame width + 0.5, truncated toward zero.
  int FrameAt(int X, int KeysLeft) const;
  // The key rules of a press on the key at frame K of the sequence.
  static void ApplyKeyRules(TRVLTimeLineSelection &Selection, PSequence *Sequence, int K,
                            bool Shift, bool Ctrl, int &PendingUnselectKey,
                            bool &PendingSingleSelect);

private:
  int RowTop(const std::vector<PTrack *> &Tracks, int Index) const;
  int RowAt(const std::vector<PTrack *> &Tracks, int NodeTop, int Y) const;
  TRVLTimeLineRect GraphArea(const std::vector<PTrack *> &Tracks, int Index,
                             const TRVLTimeLineHit &Hit) const;
  std::string KeyText(PTrack *Track, int Frame, bool Target);
  bool ObjectLocked(PObject *Object) const;
  void ReleaseTree(int Button, int Held);
  void CommitGraphEdit();
  void EndDrag(bool Drop);
  bool KeyDragOver(const TRVLTimeLinePoint &Point, const TRVLTimeLineHit &Hit);
  bool SequenceDragOver(const TRVLTimeLinePoint &Point, const TRVLTimeLineHit &Hit);
  // The width of a key or sequence drag picture: the pressed tree's key column, at most twice the
  // tree's client width.
  int DragPictureWidth(const TRVLTimeLineHit &Hit);
  bool TrackDragOver(const TRVLTimeLineHit &Hit);
  void KeyDrop(const TRVLTimeLinePoint &Point, const TRVLTimeLineHit &Hit);
  void SequenceDrop(const TRVLTimeLinePoint &Point, const TRVLTimeLineHit &Hit);
  void TrackDrop(const TRVLTimeLineHit &Hit);
  void GraphMove(const TRVLTimeLineMouse &Mouse);
  void KeyScannerMove(bool First, int Frame);
  void FinishKeyScanner(bool First, int Button, int X);
  int ScannerFrame(int X);

  TRVLTimeLineHost &FHost;
  TRVLWindowKind FKind;
  TRVLTimeLinePoint FMouseDownPoint;
  TRVLTimeLinePoint FClickPoint{-1, -1};
  TRVLTimeLinePoint FLastPoint;
  TRVLTimeLineHit FPressHit;
  int FPendingUnselectKey = -1;
  bool FPendingSingleSelect = false;
  bool FDragPermission = false;
  bool FPressed = false;
  bool FDragging = false;
  bool FLastAccepted = false;
  int FKeysLeft = 0;
  std::set<int> FKeysSnapshot;
  std::string FDragStartText;
  std::string FDragTargetText;
  bool FScannerDown = false;
  TRVLScanner FScanner = scFrameOnEdition;
  int FScannerLastX = 0;
  TRVLMoveObjectKeyCommand *FPendingMoveKeyCommand = nullptr;
  TRVLExpandContractObjectKeysCommand *FPendingExpandContractCommand = nullptr;
  bool FExpandContractAccepted = false;
};

} // namespace RVL
