#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <QWidget>

#include <functional>
#include <set>

class QTreeView;

namespace RVL {

class PKey;
class PObject;
class PObjectClipboard;
class POptical;
class PScene;
class PSequence;
class PTrack;
class TRVLCreateObjectKeyCommand;
class TRVLCreateObjectSequenceCommand;
class TRVLCreateObjectTrackCommand;
class TRVLCustomDialog;
class ChangeTypes;
class TRVLCustomKeyDialog;
class TRVLCustomKeysDialog;
class TRVLCustomTrackDialog;

// The objects time-line window. So far: the window, created hidden at start-up, the three dialogs
// of float tracks that the track factory names, and the recording operations of the time line's
// removals and pastes, which change the animation, push their commands to the main window's
// undo/redo manager and refresh the object's animation through OnObjectTrackChanged.
class TForm_ObjectsTimeLine : public QWidget {
  Q_OBJECT

public:
  explicit TForm_ObjectsTimeLine(QWidget *Owner = nullptr);
  ~TForm_ObjectsTimeLine() override;

  // Resets the selection and the tree to one expanded root.
  void ResetTree();
  int ResetCount() const { return FResetCount; }

  // The window's tree of the scene's objects: the main window makes it over the scene tree's
  // model, so it shows the same nodes, and hands it over here to be laid out.
  QTreeView *VirtualDrawTree_TimeLine_Objects = nullptr;
  void SetObjectsTree(QTreeView *Tree);
  // The window's part of the main window's change broadcast: the tree repaints.
  void ObjectChangeNotification(TRVLCustomDialog *Sender, PObject *Object, const ChangeTypes &Types,
                                bool RedrawNeeded);
  // The material editor's part of its change broadcast: the tracks are drawn again.
  void OpticalChangeNotification(TRVLCustomDialog *Sender, POptical *Optical,
                                 const ChangeTypes &Types, bool RedrawNeeded);
  int OpticalChangeCount() const { return FOpticalChangeCount; }
  // Refreshes the object's node.
  void SelectObjectNode(PObject *AObject);

  // A free key of the sequence's kind holding the parameter's own value at Frame; null when the
  // track has no keys. The sequence is as it was afterwards.
  static PKey *MakeBackupKey(PTrack *ATrack, int Frame);
  // Removals: each takes the item out, keeps the parameter's value when no key stays (the track's
  // value at Frame, with a backup for undo) and pushes a done command described as a cut or a
  // delete.
  void RemoveTrack(PTrack *ATrack, PObject *AObject, bool Cut, int Frame);
  void RemoveSequence(PSequence *ASequence, PObject *AObject, bool Cut, int Frame);
  void RemoveKey(PSequence *ASequence, PObject *AObject, bool Cut, int Frame);
  void RemoveKeys(PSequence *ASequence, PObject *AObject, bool Cut, int Frame,
                  const std::set<int> &KeyIndices);
  // Insertions of items already in place: each pushes a done create command.
  void InsertTrack(PTrack *ATrack, PObject *AObject, bool Paste);
  void InsertSequence(PSequence *ASequence, PObject *AObject, bool Paste);
  void InsertKey(PKey *AKey, PObject *AObject, bool Paste, int Frame);
  // Whether every clipboard key, shifted so that the first falls on Frame, lands below the
  // scene's frame count where the sequence takes it.
  static bool CanPasteKeys(const PObjectClipboard &Clipboard, PSequence *ASequence, int Frame,
                           int FrameCount);
  bool CanPasteClipboardKeys(PSequence *ASequence, int Frame);
  // Pastes clones of the clipboard's keys from Frame on as one command.
  void PasteKeys(PSequence *ASequence, PObject *AObject, int Frame);
  // The create commands' completion handlers: they make the change in both directions.
  void CreateKeyCommandDone(TRVLCreateObjectKeyCommand *ACommand);
  void CreateTrackCommandDone(TRVLCreateObjectTrackCommand *ACommand);
  void CreateSequenceCommandDone(TRVLCreateObjectSequenceCommand *ACommand);
  // The frames the window's own key selection holds (replaced by a paste of keys).
  std::set<int> SelectedKeys;

  // Set by the main window: its undo/redo manager and object clipboard, the scene, and its
  // refresh of an object whose track changed.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  PObjectClipboard *Clipboard = nullptr;
  std::function<PScene *()> OnGetScene;
  std::function<void(PObject *AObject, PTrack *ATrack)> OnObjectTrackChanged;
  // Told after a command of the window was restored, so the main window refreshes the object.
  std::function<void(PObject *AObject)> OnTracksRestored;

  TRVLCustomTrackDialog *RVLFloatTrackDialog_TimeLine;
  TRVLCustomKeyDialog *RVLFloatKeyDialog_TimeLine;
  TRVLCustomKeysDialog *RVLFloatKeysDialog_TimeLine;

private:
  void Push(TRVLCustomUndoRedoManager::TRVLCommand *ACommand);
  void TrackChanged(PObject *AObject, PTrack *ATrack);
  void Restored(PObject *AObject);
  int FResetCount = 0;
  int FOpticalChangeCount = 0;
};

// The objects time-line window of the running program, created by the start-up sequence.
extern TForm_ObjectsTimeLine *Form_ObjectsTimeLine;

} // namespace RVL
