// Delete, Cut and Free Dependencies And Delete of the main window: keys, sequences and tracks of
// the selected object when the time line has the focus, else the selected property or object,
// each removal recorded by a done command; Free Dependencies And Delete as one undo step.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QTreeView>

#include <set>
#include <vector>

namespace RVL {

// Works out what to remove from the edit focus and from SelectionInfo, the state these handlers
// share. With the time line focused, selected keys win over a selected sequence, and the whole
// track goes when neither is selected; elsewhere a property index of 0 or more means that
// property, and a negative one the item selected in the tree. Cut runs the same path as Delete and
// also puts clones into the clipboard. Free Dependencies And Delete first detaches the observers
// through their dialogs, then runs the plain delete inside its undo group.
void TForm_Main::RemoveSelection(bool Cut) {
  TavrelViewer->SetCustomToolEditionMode(false);
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  if (EditFocus() == efTimeLine) {
    RVL_MAIN_CHECK(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >= 0");
    // The track index is only a position in this list, so the list is filled again from the object
    // before the index is checked against it and used.
    GetObjectTracks(Object->Interface(), SelectionInfo.TracksVector);
    RVL_MAIN_CHECK(SelectionInfo.TrackIndex() < static_cast<int>(SelectionInfo.TracksVector.size()),
                   "SelectionInfo.TrackIndex < TracksVector.size()");
    PTrack *MyTrack = SelectionInfo.TracksVector[SelectionInfo.TrackIndex()];
    TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine();
    RVL_MAIN_CHECK(TimeLine != nullptr, "Form_ObjectsTimeLine != NULL");
    if (SelectionInfo.SelectedKeyCount() >= 1) {
      PSequence *MySequence = MyTrack->Sequence();
      RVL_MAIN_CHECK(MySequence != nullptr, "MyTrack->Sequence() != NULL");
      if (SelectionInfo.SelectedKeyCount() == 1) {
        const int Frame = SelectionInfo.SelectedKey(0);
        if (Cut) {
          PKey *MyKey = MySequence->GetKey(Frame);
          RVL_MAIN_CHECK(MyKey != nullptr, "MyKey != NULL");
          // The clone is taken while the key is still in the sequence, because RemoveKey follows.
          Clipboard.AddKey(0, MyKey->Clone(), false);
        }
        TimeLine->RemoveKey(MySequence, Object, TRVLFrame(Frame), Cut);
        SelectionInfo.UnselectKey(Frame);
      } else {
        RVL_MAIN_CHECK(SelectionInfo.SelectedKeyCount() > 1, "SelectionInfo.SelectedKeyCount > 1");
        std::set<int> Frames;
        SelectionInfo.GetSelectedKeys(Frames);
        if (Cut) {
          Clipboard.Clear();
          // A std::set iterates in ascending order, so its first element is the earliest frame.
          // Keys at 12, 15 and 20 enter the clipboard at offsets 0, 3 and 8, which keeps their
          // spacing without tying them to a frame.
          const int First = *Frames.begin();
          for (int Frame : Frames) {
            PKey *MyKey = MySequence->GetKey(Frame);
            RVL_MAIN_CHECK(MyKey != nullptr, "MyKey != NULL");
            Clipboard.AddKey(Frame - First, MyKey->Clone(), true);
          }
          TimeLine->RemoveKeys(MySequence, Object, Frames, TRVLFrame(FrameOnEdition()), true);
          SelectionInfo.ClearSelectedKeys();
        } else {
          // Frames is a separate set filled from the selection, so clearing the selection here
          // does not empty the list that RemoveKeys receives.
          SelectionInfo.ClearSelectedKeys();
          TimeLine->RemoveKeys(MySequence, Object, Frames, TRVLFrame(FrameOnEdition()), false);
        }
      }
    } else if (SelectionInfo.SequenceIndex() < 0) {
      if (Cut) {
        Clipboard.SetTrack(MyTrack->Clone());
        RVL_MAIN_CHECK(MyTrack->Interface().Parent() != nullptr,
                       "MyTrack->Interface().Parent() != NULL");
        // The track's parent caption is stored beside the clone, because Paste uses that caption
        // to find a parameter that accepts the track.
        Clipboard.TrackCaption = MyTrack->Interface().Parent()->Interface().Caption();
        TimeLine->RemoveTrack(MyTrack, Object, TRVLFrame(Scene()->Frame()), true);
        SelectionInfo.SetTrackIndex(-1);
      } else {
        // MyTrack was fetched through the index earlier, so resetting the index does not lose the
        // track to remove.
        SelectionInfo.SetTrackIndex(-1);
        TimeLine->RemoveTrack(MyTrack, Object, TRVLFrame(Scene()->Frame()), false);
      }
    } else {
      PSequence *MySequence = MyTrack->Sequence();
      RVL_MAIN_CHECK(MySequence != nullptr, "MySequence != NULL");
      if (Cut) {
        Clipboard.SetSequence(MySequence->Clone());
        TimeLine->RemoveSequence(MySequence, Object, TRVLFrame(Scene()->Frame()), true);
        SelectionInfo.SetSequenceIndex(-1);
      } else {
        SelectionInfo.SetSequenceIndex(-1);
        TimeLine->RemoveSequence(MySequence, Object, TRVLFrame(Scene()->Frame()), false);
      }
    }
    NotifyTracksChanged(Object);
    return;
  }
  if (SelectionInfo.PropertyIndex() < 0) {
    if (Cut)
      CutSelectedItem(VirtualDrawTree_Main);
    else
      DeleteSelectedItem(VirtualDrawTree_Main);
    return;
  }
  // The tree node is found before the property is detached, since the selection and node refreshes
  // below both need it.
  const TNode Node = FindItemNode(VirtualDrawTree_Main, Object);
  std::vector<PObjectProperty *> Properties;
  Object->Interface().GetProperties(Properties);
  RVL_MAIN_CHECK(SelectionInfo.PropertyIndex() < static_cast<int>(Properties.size()),
                 "SelectionInfo.PropertyIndex < Properties.size()");
  PObjectProperty *MyProperty = Properties[SelectionInfo.PropertyIndex()];
  // The property leaves its object first; the command pushed further down records a removal that
  // has already taken place.
  MyProperty->Interface().DetachFromParent();
  if (!Cut)
    AdjustPropertySelection(Node, MyProperty, false);
  RefreshPropertyNode(Node);
  RefreshSelectionActions();
  PushDeleteObjectPropertyCommand(MyProperty, Object, Cut);
  // The detached original was handed to the delete command, so the clipboard gets a clone and the
  // two do not share one property.
  if (Cut)
    Clipboard.SetProperty(MyProperty->Clone());
}

void TForm_Main::Action_DeleteExecute(QObject *) { RemoveSelection(false); }

void TForm_Main::Action_CutExecute(QObject *) {
  RemoveSelection(true);
  RefreshSelectionActionsEverywhere();
}

void TForm_Main::Action_FreeDependenciesAndDeleteExecute(QObject *) {
  TavrelViewer->SetCustomToolEditionMode(false);
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "false");
  std::set<PItem *> Observers;
  // The observers are gathered into a local set first, so the loop does not walk a record that
  // detaching may change.
  Object->Interface().LoadObserversRecord(Observers);
  TRVLUndoGroupGuard Group(UndoRedoManager,
                           "Clear Dependencies and Delete Object " + Object->Interface().Caption());
  for (PItem *Observer : Observers) {
    const PInterfaceInfo &Info = Observer->Interface().Info();
    if (TRVLCustomPopupDialog *Popup = Info.PopupDialog())
      Popup->Detach(Object, Observer);
    for (int I = 0; I < Info.DialogCount(); ++I)
      if (TRVLCustomDialog *Dialog = Info.Dialogs(I))
        Dialog->Detach(Object, Observer);
  }
  // This runs before Group.Finish, so the commands it pushes belong to the same undo step as the
  // detachments.
  Action_DeleteExecute(nullptr);
  Group.Finish();
}

} // namespace RVL
