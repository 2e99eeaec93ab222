#pragma once

#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineSelectionInfo.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineInteraction.h"

#include <functional>
#include <string>

namespace RVL {

class TForm_ObjectsTimeLine;

// The objects time-line window's side of the time-line mouse rules: its selection, its track
// operations, its status panel 2, its scanners and its float dialogs, through the window's public
// members. What belongs to the window's tree (hit test, focusing a node, the scene tree's object
// drag decisions, the drag picture over its viewport) arrives through the hooks, which the tree
// sets; without them the tree is taken as empty.
class TRVLObjectsTimeLineMouse : public TRVLTimeLineHost {
public:
  explicit TRVLObjectsTimeLineMouse(TForm_ObjectsTimeLine &Window);
  ~TRVLObjectsTimeLineMouse() override;

  TRVLTimeLineInteraction Interaction;

  // ---- Hooks of the window's tree.
  std::function<TRVLTimeLineHit(const TRVLTimeLinePoint &Point)> OnHitTest;
  std::function<void(const TRVLTimeLineHit &Hit)> OnFocusNode;
  std::function<bool(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point)> OnObjectDragOver;
  std::function<void(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point)> OnObjectDrop;
  // The main window's SetFrameOnEdition (the manager clamps and tells everyone).
  std::function<void(int Frame)> OnSetFrameOnEdition;
  std::function<void(bool Suspended)> OnSuspendActions;
  // The drag picture over the tree; see the host's drag picture operations.
  std::function<void()> OnCreateDragPicture;
  std::function<void(PSequence *, int, const std::set<int> *, int)> OnDrawDragKeys;
  std::function<void(PSequence *, int, int)> OnDrawDragSequence;
  std::function<void(const TRVLTimeLinePoint &, bool)> OnMoveDragPicture;
  std::function<void()> OnDestroyDragPicture;
  std::function<int()> OnTreeClientWidth;
  // What the double click runs: the rename action on an object pressed on its label, the key or
  // keys dialog on selected keys.
  std::function<void()> OnRenameObject;
  std::function<void()> OnEditKey;
  std::function<void()> OnEditKeys;
  void VirtualDrawTree_TimeLine_ObjectsDblClick();
  bool ActionsSuspended() const { return FActionsSuspended; }

  // ---- The host.
  TRVLTimeLineSelection &Selection() override { return FSelection; }
  TRVLTimeLineHit HitTest(const TRVLTimeLinePoint &Point) override;
  void GetTracks(PObject *Object, std::vector<PTrack *> &Tracks) override;
  int FrameCount() override;
  int SceneFrame() override;
  int FrameOnEdition() override;
  void SetFrameOnEdition(int Frame) override;
  int SelectedFrame() override;
  void SetSelectedFrame(int Frame) override;
  int DragThreshold() override;
  void SetStatusText(const std::string &Text) override;
  // The drop's debug text ("drop frame= 12", "target index = -1") in the hidden Label15.
  void SetDebugDropText(const std::string &Text) override;
  bool KeyValueText(PTrack *Track, PKey *Key, std::string &Value) override;
  bool HasGraphDialog(PTrack *Track) override;
  int GraphKeyOnPoint(PTrack *Track, const TRVLTimeLineRect &Graph, const TRVLTimeLinePoint &Point,
                      int FrameCount) override;
  bool GraphIsEditing(PTrack *Track) override;
  void GraphStartEditing(PObject *Object, PTrack *Track, int FrameCount, std::set<int> &Keys,
                         int FocusedKey) override;
  int GraphDoOnEditing(PTrack *Track, const TRVLTimeLinePoint &Point,
                       const TRVLTimeLineRect &Graph) override;
  int GraphFinishEditing(PTrack *Track, bool Cancel) override;
  void GraphEdited(PObject *Object, PTrack *Track) override;
  void GraphCommitted() override;
  void RepaintTree() override;
  void FocusHitNode(const TRVLTimeLineHit &Hit) override;
  void SequenceToggled(PObject *Object) override;
  void SelectionChanged() override;
  void UpdateScanners() override;
  void NotifyTracksChanged(PObject *Object) override;
  void ObjectTrackChanged(PObject *Object, PTrack *Track) override;
  void SetObjectLabelHit(bool Value) override;
  void SetActionsSuspended(bool Suspended) override;
  bool CanMoveKeys(const std::set<int> &Keys, int FrameCount, int Offset, PSequence *Source,
                   PSequence *Target) override;
  void MoveKey(PSequence *Source, PSequence *Target, PObject *SourceObject, PObject *TargetObject,
               int OldFrame, int NewFrame) override;
  void MoveKeys(PSequence *Source, PSequence *Target, PObject *SourceObject, PObject *TargetObject,
                const std::set<int> &Keys, int FrameOnEdition, int Offset) override;
  void MoveSequence(PSequence *Sequence, PTrack *Target, PObject *SourceObject,
                    PObject *TargetObject, int SceneFrame) override;
  void MoveTrack(PTrack *Track, PObject *SourceObject, PObject *TargetObject,
                 int SceneFrame) override;
  void KeysDropped(const TRVLTimeLineHit &Hit, PObject *Source, PObject *Target) override;
  void RowDropped(const TRVLTimeLineHit &Hit, PObject *Source, PObject *Target) override;
  bool ObjectDragOver(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point) override;
  void ObjectDrop(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point) override;
  void ConnectCommand(TRVLMoveObjectKeyCommand &Command) override;
  void ConnectCommand(TRVLExpandContractObjectKeysCommand &Command) override;
  void PushCommand(TRVLMoveObjectKeyCommand *Command) override;
  void PushCommand(TRVLExpandContractObjectKeysCommand *Command) override;
  bool HasDragPicture() override { return FDragPicture; }
  void CreateDragPicture() override;
  void DrawDragKeys(PSequence *Sequence, int FocusedKey, const std::set<int> *Keys,
                    int Width) override;
  void DrawDragSequence(PSequence *Sequence, int FocusedKey, int Width) override;
  void MoveDragPicture(const TRVLTimeLinePoint &TreePoint, bool Raised) override;
  void DestroyDragPicture() override;
  int TreeClientWidth() override;

private:
  TForm_ObjectsTimeLine &FWindow;
  TRVLTimeLineSelectionOf<TRVLObjectsTimeLineSelectionInfo> FSelection;
  bool FDragPicture = false;
  bool FActionsSuspended = false;
};

} // namespace RVL
