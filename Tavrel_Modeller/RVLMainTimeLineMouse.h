#pragma once

#include "Tavrel_Modeller/RVLObjectsSelectionInfo.h"
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineInteraction.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMouseEvent;

namespace RVL {

class TForm_Main;
class TRVLTimeLineScanner;

// The main window's time line under the mouse and the keys: the tree's presses, moves, releases
// and double clicks, its header's clicks, Esc, Enter and Alt, the focus entering and leaving it,
// and its four scanners, all handed to the time-line rules over the window's selection, status
// panel 4, debug labels, undo history and the objects time-line window's move operations. A child
// of the window, made when its time-line panel is.
class TRVLMainTimeLineMouse : public QObject, public TRVLTimeLineHost {
public:
  explicit TRVLMainTimeLineMouse(TForm_Main &Main);
  ~TRVLMainTimeLineMouse() override;

  // The window's own, or null before its time-line panel exists.
  static TRVLMainTimeLineMouse *Of(TForm_Main &Main);

  TRVLTimeLineInteraction Interaction;

  // Status panel 4 (the fifth) of the main status bar and the hidden debug label of drops.
  QLabel *StatusPanel();
  QLabel *DropLabel();
  TForm_DragImage *DragImage() const { return FDragImage; }
  bool ActionsSuspended() const { return FActionsSuspended; }

  // The small handlers.
  void VirtualDrawTree_TimeLineEnter();
  void VirtualDrawTree_TimeLineExit();
  void VirtualDrawTree_TimeLineDblClick();
  void VirtualDrawTree_TimeLineKeyDown(int Key);
  void VirtualDrawTree_TimeLineHeaderClick(int X, bool Alt);
  void VirtualDrawTree_TimeLineHeaderDblClick(int X);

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
  void SetObjectLabelHit(bool) override {}
  void SetActionsSuspended(bool Suspended) override;
  bool CanMoveKeys(const std::set<int> &Keys, int FrameCount, int Offset, PSequence *Source,
                   PSequence *Target) override;
  void MoveKey(PSequence *Source, PSequence *Target, PObject *SourceObject, PObject *TargetObject,
               int OldFrame, int NewFrame) override;
  void MoveKeys(PSequence *Source, PSequence *Target, PObject *SourceObject, PObject *TargetObject,
                const std::set<int> &Keys, int FrameOnEdition, int Offset) override;
  void MoveSequence(PSequence *Sequence, PTrack *Target, PObject *SourceObject,
                    PObject *TargetObject, int SceneFrame) override;
  void MoveTrack(PTrack *, PObject *, PObject *, int) override {}
  void KeysDropped(const TRVLTimeLineHit &Hit, PObject *Source, PObject *Target) override;
  void RowDropped(const TRVLTimeLineHit &Hit, PObject *Source, PObject *Target) override;
  bool ObjectDragOver(const TRVLTimeLineHit &, const TRVLTimeLinePoint &) override { return false; }
  void ObjectDrop(const TRVLTimeLineHit &, const TRVLTimeLinePoint &) override {}
  void ConnectCommand(TRVLMoveObjectKeyCommand &Command) override;
  void ConnectCommand(TRVLExpandContractObjectKeysCommand &Command) override;
  void PushCommand(TRVLMoveObjectKeyCommand *Command) override;
  void PushCommand(TRVLExpandContractObjectKeysCommand *Command) override;
  bool HasDragPicture() override { return FDragImage != nullptr; }
  void CreateDragPicture() override;
  void DrawDragKeys(PSequence *Sequence, int FocusedKey, const std::set<int> *Keys,
                    int Width) override;
  void DrawDragSequence(PSequence *Sequence, int FocusedKey, int Width) override;
  void MoveDragPicture(const TRVLTimeLinePoint &TreePoint, bool Raised) override;
  void DestroyDragPicture() override;
  int TreeClientWidth() override;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  TRVLTimeLineMouse MouseOf(const QMouseEvent &Event, const QPoint &Point) const;
  TRVLTimeLineInteraction::TRVLScanner ScannerOf(QObject *Watched, bool &Found) const;
  int ScannerX(TRVLTimeLineScanner *Scanner, const QPoint &Point) const;
  // Runs a handler as a slot: a kernel exception goes to the window's exception report.
  template <class F> void Guarded(F &&Handler);

  TForm_Main &FMain;
  TRVLTimeLineSelectionOf<TRVLObjectsSelectionInfo> FSelection;
  QLabel *FStatusPanel = nullptr;
  QLabel *FDropLabel = nullptr;
  QPointer<TForm_DragImage> FDragImage;
  int FDragStartOffset = 0;
  bool FActionsSuspended = false;
  std::vector<std::pair<QPointer<QAction>, bool>> FBlockedActions;
};

// Makes the window's time-line mouse and wires it to its tree, header and scanners.
void WireTimeLineMouse(TForm_Main &Main);

} // namespace RVL
