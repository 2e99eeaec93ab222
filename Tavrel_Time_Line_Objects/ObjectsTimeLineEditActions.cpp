// The objects time-line window's six edit actions: which of them the selection, the lock, the
// clipboard and the frames allow, and Cut, Copy, Copy Special, Paste, Delete and Free Dependencies
// And Delete on object, track, sequence and key rows. Objects go through the main window's tree
// operations on this window's tree; tracks, sequences and keys through this window's recording
// operations; what is cut or copied goes into the program's object clipboard.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"

#include <QAction>
#include <QKeySequence>
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <memory>
#include <set>
#include <string>

namespace RVL {

namespace {

struct TEditActionRow {
  const char *Name;
  const char *Caption;
  QKeySequence Shortcut;
  const char *Hint;
  const char *LongHint;
  void (TForm_ObjectsTimeLine::*Handler)(QObject *);
};

enum TRemoval { rmCut, rmCopy, rmDelete };

} // namespace

QAction *TForm_ObjectsTimeLine::EditAction(const char *Name) const {
  return findChild<QAction *>(QString::fromLatin1(Name));
}

void TForm_ObjectsTimeLine::CreateEditActions() {
  const TEditActionRow Rows[] = {
      {"Action_Cut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X), "Cut",
       "Cut Selected Item and Add It To Clipboard", &TForm_ObjectsTimeLine::Action_CutExecute},
      {"Action_Copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copy",
       "Copy Selected Item To Clipboard", &TForm_ObjectsTimeLine::Action_CopyExecute},
      {"Action_CopySpecial", "Copy Special", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
       "Copy Special", "Copy Selected Item To Clipboard and Reassign Its Cross References",
       &TForm_ObjectsTimeLine::Action_CopySpecialExecute},
      {"Action_Paste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "Paste",
       "Paste Clipboard Content", &TForm_ObjectsTimeLine::Action_PasteExecute},
      {"Action_Delete", "Delete", QKeySequence(Qt::Key_Delete), "Delete", "Delete Selected Item",
       &TForm_ObjectsTimeLine::Action_DeleteExecute},
      {"Action_FreeDependenciesAndDelete", "Free Dependencies And Delete",
       QKeySequence(Qt::SHIFT | Qt::Key_Delete), "Free Dependencies and Delete",
       "Free Dependencies and Delete Selected Item",
       &TForm_ObjectsTimeLine::Action_FreeDependenciesAndDeleteExecute},
  };
  for (const TEditActionRow &Row : Rows) {
    QAction *Own = EditAction(Row.Name);
    RVL_CHECK_TEXT(Own != nullptr, "Action != NULL");
    Own->setText(QString::fromLatin1(Row.Caption));
    Own->setShortcut(Row.Shortcut);
    Own->setShortcutContext(Qt::WindowShortcut);
    Own->setToolTip(QString::fromLatin1(Row.Hint));
    Own->setStatusTip(QString::fromLatin1(Row.LongHint));
    addAction(Own);
    const auto Handler = Row.Handler;
    connect(Own, &QAction::triggered, this,
            [this, Own, Handler] { RunMenuCommand([&] { (this->*Handler)(Own); }); });
  }
}

TRVLObjectsTimeLineOperations TForm_ObjectsTimeLine::GetAllowedOperations() {
  TRVLObjectsTimeLineEditInput Input;
  if (Clipboard == nullptr)
    return {};
  Input.Target = static_cast<TRVLObjectsTimeLineTarget>(SelectionInfo.SelectionTarget());
  Input.Object = SelectionInfo.Object();
  PScene *Scene = CurrentScene();
  Input.FrameCount = Scene != nullptr ? Scene->FrameCount() : 0;
  Input.SelectedFrame = SelectedFrame;
  if (Input.Object != nullptr && SelectionInfo.TrackIndex() >= 0) {
    // The selection's own track list may be older than the object's tracks.
    GetObjectTracks(*Input.Object, TracksVector);
    if (SelectionInfo.TrackIndex() < static_cast<int>(TracksVector.size()))
      Input.Track = TracksVector[SelectionInfo.TrackIndex()];
  }
  if (Input.Target == otSequence && Input.Track != nullptr && Input.Track->Sequence() != nullptr &&
      SelectedFrame >= 0 && Clipboard->KeyCount() > 0)
    Input.ClipboardKeysFit =
        CanPasteKeys(*Clipboard, Input.Track->Sequence(), SelectedFrame, Input.FrameCount);
  if (Input.Target == otObject && Clipboard->Object != nullptr && OnGetObjectHighestFrame)
    Input.ClipboardObjectHighestFrame = OnGetObjectHighestFrame(Clipboard->Object);
  return ObjectsTimeLineOperations(Input, *Clipboard, ReferencingItems);
}

void TForm_ObjectsTimeLine::UpdateSelectionActions() {
  const TRVLObjectsTimeLineOperations Allowed = GetAllowedOperations();
  const struct {
    const char *Name;
    bool Enabled;
  } States[] = {{"Action_Cut", Allowed.Cut},
                {"Action_Copy", Allowed.Copy},
                {"Action_CopySpecial", Allowed.Copy && SelectionInfo.TrackIndex() < 0},
                {"Action_Paste", Allowed.Paste},
                {"Action_Delete", Allowed.Delete},
                {"Action_FreeDependenciesAndDelete", Allowed.FreeDependenciesAndDelete}};
  for (const auto &State : States)
    if (QAction *Own = EditAction(State.Name))
      Own->setEnabled(State.Enabled);
}

namespace {

// Cut, Copy and Delete of a track, a sequence or keys of the window's focused node.
void RemoveOrCopyAnimation(TForm_ObjectsTimeLine &Window, PObject &NodeObject, TRemoval Mode,
                           int SceneFrame, int FrameOnEdition) {
  TRVLObjectsTimeLineSelectionInfo &Selection = Window.SelectionInfo;
  PObjectClipboard &Clipboard = *Window.Clipboard;
  Window.GetObjectTracks(NodeObject, Window.TracksVector);
  RVL_CHECK_TEXT(Selection.TrackIndex() < static_cast<int>(Window.TracksVector.size()),
                 "SelectionInfo.TrackIndex < (int) TracksVector.size()");
  PTrack *MyTrack = Window.TracksVector[Selection.TrackIndex()];
  const bool Cut = Mode == rmCut;
  if (Selection.FocusedKey() < 0 && Selection.SequenceIndex() < 0) {
    if (Mode != rmDelete) {
      Clipboard.SetTrack(MyTrack->Clone());
      RVL_CHECK_TEXT(MyTrack->Interface().Parent() != nullptr,
                     "MyTrack->Interface().Parent() != NULL");
      Clipboard.TrackCaption = MyTrack->Interface().Parent()->Interface().Caption();
    }
    if (Mode != rmCopy) {
      Window.RemoveTrack(MyTrack, &NodeObject, TRVLFrame(SceneFrame), Cut);
      Selection.SetTrackIndex(-1);
    }
    return;
  }
  if (Selection.FocusedKey() < 0) {
    PSequence *MySequence = MyTrack->Sequence();
    RVL_CHECK_TEXT(MySequence != nullptr,
                   Mode == rmCopy ? "MyTrack->Sequence() != NULL" : "MySequence != NULL");
    if (Mode != rmDelete)
      Clipboard.SetSequence(MySequence->Clone());
    if (Mode != rmCopy) {
      Window.RemoveSequence(MySequence, &NodeObject, TRVLFrame(SceneFrame), Cut);
      Selection.SetSequenceIndex(-1);
    }
    return;
  }
  PSequence *MySequence = MyTrack->Sequence();
  RVL_CHECK_TEXT(MySequence != nullptr, "MyTrack->Sequence() != NULL");
  if (Selection.SelectedKeyCount() == 1) {
    const int Frame = Selection.FocusedKey();
    if (Mode != rmDelete) {
      PKey *MyKey = MySequence->GetKey(Frame);
      RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
      std::unique_ptr<PKey> Copy(MyKey->Clone());
      Clipboard.AddKey(0, Copy.get(), false);
      Copy.release();
    }
    if (Mode != rmCopy) {
      Window.RemoveKey(MySequence, &NodeObject, TRVLFrame(Frame), Cut);
      if (Cut)
        Selection.UnselectKey(Frame);
      else
        Selection.ClearSelectedKeys();
    }
    return;
  }
  RVL_CHECK_TEXT(Selection.SelectedKeyCount() > 1, "SelectionInfo.SelectedKeyCount > 1");
  Selection.GetSelectedKeys(Window.NodeSelectedKeys);
  if (Mode != rmDelete) {
    Clipboard.Clear();
    const int First = *Window.NodeSelectedKeys.begin();
    for (int Frame : Window.NodeSelectedKeys) {
      PKey *MyKey = MySequence->GetKey(Frame);
      RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
      std::unique_ptr<PKey> Copy(MyKey->Clone());
      Clipboard.AddKey(Frame - First, Copy.get(), true);
      Copy.release();
    }
  }
  if (Mode != rmCopy) {
    const std::set<int> Frames = Window.NodeSelectedKeys;
    Window.RemoveKeys(MySequence, &NodeObject, Frames, TRVLFrame(FrameOnEdition), Cut);
    Selection.ClearSelectedKeys();
  }
}

} // namespace

void TForm_ObjectsTimeLine::Action_CutExecute(QObject *) {
  const TNode Node = FocusedNode();
  RVL_CHECK_TEXT(Node.isValid(), "false && \"not here\"");
  RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
  PObject *MyObject = NodeObject(Node);
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  if (SelectionInfo.TrackIndex() < 0) {
    RVL_CHECK_TEXT(static_cast<bool>(OnCutSelectedItem), "Form_Main != NULL");
    OnCutSelectedItem(VirtualDrawTree_TimeLine_Objects);
  } else {
    PScene *Scene = CurrentScene();
    RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
    RemoveOrCopyAnimation(*this, *MyObject, rmCut, Scene->Frame(),
                          OnGetFrameOnEdition ? OnGetFrameOnEdition() : 0);
    NotifyObjectTracksChanged(MyObject, nullptr);
  }
  RefreshSelectionActionsEverywhere();
  UpdateDebugPanel();
}

void TForm_ObjectsTimeLine::Action_CopyExecute(QObject *) {
  const TNode Node = FocusedNode();
  RVL_CHECK_TEXT(Node.isValid(), "false && \"not here\"");
  RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
  PObject *MyObject = NodeObject(Node);
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  if (SelectionInfo.TrackIndex() < 0)
    Clipboard->SetObject(MyObject->Interface().Clone());
  else
    RemoveOrCopyAnimation(*this, *MyObject, rmCopy, 0, 0);
  RefreshSelectionActionsEverywhere();
}

void TForm_ObjectsTimeLine::Action_CopySpecialExecute(QObject *) {
  RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
  PObject *Object = SelectionInfo.Object();
  RVL_CHECK_TEXT(Object != nullptr, "SelectionInfo.Object != NULL");
  RVL_CHECK_TEXT(SelectionInfo.TrackIndex() < 0, "SelectionInfo.TrackIndex < 0");
  RVL_CHECK_TEXT(Object != static_cast<PObject *>(CurrentScene()),
                 "SelectionInfo.Object != Form_Main->Scene");
  Clipboard->SetObject(Object->Interface().CloneSpecial());
  Clipboard->Special = true;
  RefreshSelectionActionsEverywhere();
}

void TForm_ObjectsTimeLine::Action_PasteExecute(QObject *) {
  const TNode Node = FocusedNode();
  if (!Node.isValid())
    return;
  RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
  PObject *Object = SelectionInfo.Object();
  PObject *MyObject = NodeObject(Node);
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  PScene *Scene = CurrentScene();
  const int FrameCount = Scene != nullptr ? Scene->FrameCount() : 0;
  const auto Target = SelectionInfo.SelectionTarget();
  using TTarget = TRVLObjectsTimeLineSelectionInfo;
  PTrack *Pasted = nullptr;
  if (Target == TTarget::stTrack || (Target == TTarget::stObject && Clipboard->Track != nullptr)) {
    if (Clipboard->Track != nullptr) {
      // The track goes to the object's first parameter that takes it, whichever track row is
      // selected.
      PParameter *MyParameter =
          ObjectsTimeLineTrackPasteTarget(*MyObject, *Clipboard, FrameCount, true);
      RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
      std::unique_ptr<PTrack> Clone(Clipboard->Track->Clone());
      Clone->Interface().InsertTo(Clipboard->TrackCaption, MyParameter->Interface());
      Pasted = Clone.release();
      InsertTrack(Pasted, MyObject, true);
      NotifyObjectTracksChanged(MyObject, nullptr);
    } else if (Clipboard->Sequence != nullptr) {
      GetObjectTracks(*MyObject, TracksVector);
      RVL_CHECK_TEXT(SelectionInfo.TrackIndex() >= 0 &&
                         SelectionInfo.TrackIndex() < static_cast<int>(TracksVector.size()),
                     "SelectionInfo.TrackIndex < (int) TracksVector.size()");
      PTrack *MyTrack = TracksVector[SelectionInfo.TrackIndex()];
      if (Clipboard->Sequence->Interface()->CanInsertTo(MyTrack->Interface()) != irOk)
        return;
      std::unique_ptr<PSequence> Clone(Clipboard->Sequence->Clone());
      Clone->Interface()->InsertTo(MyTrack->Interface());
      InsertSequence(Clone.release(), Object, false);
      Pasted = MyTrack;
    } else {
      return;
    }
  } else if (Target == TTarget::stObject) {
    if (Clipboard->Object == nullptr)
      return;
    RVL_CHECK_TEXT(static_cast<bool>(OnPasteObject), "Form_Main != NULL");
    OnPasteObject(VirtualDrawTree_TimeLine_Objects);
    return;
  } else if (Target == TTarget::stSequence) {
    if (SelectionInfo.FocusedKey() >= 0 || SelectedFrame < 0 || Clipboard->KeyCount() == 0)
      return;
    RVL_CHECK_TEXT(SelectionInfo.SequenceIndex() >= 0, "SelectionInfo.SequenceIndex >=0");
    GetObjectTracks(*Object, TracksVector);
    RVL_CHECK_TEXT(SelectionInfo.TrackIndex() < static_cast<int>(TracksVector.size()),
                   "SelectionInfo.TrackIndex < (int) TracksVector.size()");
    PTrack *MyTrack = TracksVector[SelectionInfo.TrackIndex()];
    PSequence *MySequence = MyTrack->Sequence();
    RVL_CHECK_TEXT(MySequence != nullptr, "MySequence != NULL");
    if (Clipboard->KeyCount() == 1) {
      PKey *Source = Clipboard->KeyPairs(0).second;
      const auto R = Source->Interface()->CanInsertTo(SelectedFrame, *MySequence->Interface());
      RVL_CHECK_TEXT(R.Result == irOk, "R.Result == RVL::irOk");
      std::unique_ptr<PKey> Clone(Source->Clone());
      Clone->Interface()->InsertTo(SelectedFrame, *MySequence->Interface());
      PKey *MyKey = Clone.release();
      SelectionInfo.SelectKey(SelectedFrame, false);
      InsertKey(MyKey, Object, TRVLFrame(SelectionInfo.FocusedKey()), true);
    } else {
      RVL_CHECK_TEXT(Clipboard->KeyCount() > 1, "Form_Main->Clipboard.KeyCount > 1");
      PasteKeys(MySequence, Object, TRVLFrame(SelectedFrame));
    }
    Pasted = MyTrack;
  } else {
    return;
  }
  if (OnObjectTrackChanged)
    OnObjectTrackChanged(Object, Pasted);
  NotifyObjectTracksChanged(Object, Pasted);
}

void TForm_ObjectsTimeLine::Action_DeleteExecute(QObject *) {
  const TNode Node = FocusedNode();
  RVL_CHECK_TEXT(Node.isValid(), "false && \"not here\"");
  PObject *MyObject = NodeObject(Node);
  RVL_CHECK_TEXT(MyObject != nullptr, "MyObject != NULL");
  if (SelectionInfo.TrackIndex() < 0) {
    RVL_CHECK_TEXT(static_cast<bool>(OnDeleteSelectedItem), "Form_Main != NULL");
    OnDeleteSelectedItem(VirtualDrawTree_TimeLine_Objects);
  } else {
    PScene *Scene = CurrentScene();
    RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
    RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
    RemoveOrCopyAnimation(*this, *MyObject, rmDelete, Scene->Frame(),
                          OnGetFrameOnEdition ? OnGetFrameOnEdition() : 0);
    NotifyObjectTracksChanged(MyObject, nullptr);
  }
  UpdateDebugPanel();
}

void TForm_ObjectsTimeLine::Action_FreeDependenciesAndDeleteExecute(QObject *) {
  PObject *Object = SelectionInfo.Object();
  RVL_CHECK_TEXT(Object != nullptr && SelectionInfo.TrackIndex() < 0, "false");
  auto *Manager = dynamic_cast<TRVLUndoRedoManager *>(UndoRedoManager);
  RVL_CHECK_TEXT(Manager != nullptr, "UndoRedoManager != NULL");
  ReferencingItems.clear();
  Object->Interface().LoadObserversRecord(ReferencingItems);
  // The set is copied: a Detach may change what refers to the object.
  const std::set<PItem *> Referencing = ReferencingItems;
  TRVLUndoGroupGuard Group(*Manager,
                           "Clear Dependencies and Delete Object " + Object->Interface().Caption());
  for (PItem *Item : Referencing) {
    const PInterfaceInfo &Info = Item->Interface().Info();
    if (TRVLCustomPopupDialog *Popup = Info.PopupDialog())
      Popup->Detach(Object, Item);
    for (int I = 0; I < Info.DialogCount(); ++I)
      if (TRVLCustomDialog *Dialog = Info.Dialogs(I))
        Dialog->Detach(Object, Item);
  }
  Action_DeleteExecute(nullptr);
  Group.Finish();
}

} // namespace RVL
