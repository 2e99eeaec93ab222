// Copy, Copy Special and Paste of the main window: deep copies of the selection into the object
// clipboard, and fresh copies of the clipboard's content put back at the selected place as done
// commands, with references that lead out of every scene dropped.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QTreeView>

#include <set>
#include <vector>

namespace RVL {

// Moves scene content to and from the clipboard by cloning in both directions, so an edit of the
// original does not reach the held copy and the held copy can be pasted again. Copy picks keys,
// track, sequence, property or object from the edit focus and SelectionInfo, in the same way as
// the removal handlers. Paste looks at what the clipboard holds, inserts a clone, then tells the
// time line or pushes a command. Pasted objects and properties first lose references to items that
// belong to no scene, apart from references inside the pasted tree itself.
void TForm_Main::Action_CopyExecute(QObject *) {
  TavrelViewer->SetCustomToolEditionMode(false);
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  if (EditFocus() == efTimeLine) {
    RVL_MAIN_CHECK(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >= 0");
    // Refilled before the range check, because the stored index has meaning only against the
    // object's present list of tracks.
    GetObjectTracks(Object->Interface(), SelectionInfo.TracksVector);
    RVL_MAIN_CHECK(SelectionInfo.TrackIndex() < static_cast<int>(SelectionInfo.TracksVector.size()),
                   "SelectionInfo.TrackIndex < TracksVector.size()");
    PTrack *MyTrack = SelectionInfo.TracksVector[SelectionInfo.TrackIndex()];
    if (SelectionInfo.SelectedKeyCount() >= 1) {
      PSequence *MySequence = MyTrack->Sequence();
      RVL_MAIN_CHECK(MySequence != nullptr, "MyTrack->Sequence() != NULL");
      if (SelectionInfo.SelectedKeyCount() == 1) {
        PKey *MyKey = MySequence->GetKey(SelectionInfo.SelectedKey(0));
        RVL_MAIN_CHECK(MyKey != nullptr, "MyKey != NULL");
        Clipboard.AddKey(0, MyKey->Clone(), false);
      } else {
        RVL_MAIN_CHECK(SelectionInfo.SelectedKeyCount() > 1, "SelectionInfo.SelectedKeyCount > 1");
        // Emptied first, because the loop adds the keys one by one and earlier content would
        // otherwise remain among them.
        Clipboard.Clear();
        // Offsets are counted from selected key 0. Selected frames 10, 14 and 25 are held as 0, 4
        // and 15, so Paste can start them at another frame.
        const int First = SelectionInfo.SelectedKey(0);
        for (int I = 0; I < SelectionInfo.SelectedKeyCount(); ++I) {
          const int Frame = SelectionInfo.SelectedKey(I);
          PKey *MyKey = MySequence->GetKey(Frame);
          RVL_MAIN_CHECK(MyKey != nullptr, "MyKey != NULL");
          Clipboard.AddKey(Frame - First, MyKey->Clone(), true);
        }
      }
    } else if (SelectionInfo.SequenceIndex() < 0) {
      RVL_MAIN_CHECK(MyTrack->Interface().Parent() != nullptr,
                     "MyTrack->Interface().Parent() != NULL");
      Clipboard.SetTrack(MyTrack->Clone());
      Clipboard.TrackCaption = MyTrack->Interface().Parent()->Interface().Caption();
    } else {
      PSequence *MySequence = MyTrack->Sequence();
      RVL_MAIN_CHECK(MySequence != nullptr, "MySequence != NULL");
      Clipboard.SetSequence(MySequence->Clone());
    }
  } else if (SelectionInfo.PropertyIndex() < 0) {
    // The scene itself may be selected in the tree, but it is not an object that can be copied, so
    // this path refuses it.
    RVL_MAIN_CHECK(Object != Scene(), "SelectionInfo.Object != Scene");
    CopyObjectToClipboard(*Object, false);
  } else {
    std::vector<PObjectProperty *> Properties;
    Object->Interface().GetProperties(Properties);
    RVL_MAIN_CHECK(SelectionInfo.PropertyIndex() < static_cast<int>(Properties.size()),
                   "SelectionInfo.PropertyIndex < Properties.size()");
    Clipboard.SetProperty(Properties[SelectionInfo.PropertyIndex()]->Clone());
  }
  RefreshClipboardActionsEverywhere();
}

// Works on a whole object whatever has the edit focus, so it checks that no property is selected
// and that the object is not the scene. The work is shared with Copy; only the Special argument
// differs.
void TForm_Main::Action_CopySpecialExecute(QObject *) {
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  RVL_MAIN_CHECK(SelectionInfo.PropertyIndex() < 0, "SelectionInfo.PropertyIndex < 0");
  RVL_MAIN_CHECK(Object != Scene(), "SelectionInfo.Object != Scene");
  CopyObjectToClipboard(*Object, true);
  RefreshClipboardActionsEverywhere();
}

// Replaces the clipboard's object with a clone and then runs Then, if given, within the same
// operation. The edit counts as large if either the new object or the one already held is large,
// because setting the new one also replaces the old. Passing Then changes the kind of view
// suspension, since the callback may alter the scene.
void TForm_Main::CopyObjectToClipboard(PObject &Object, bool Special,
                                       const std::function<void()> &Then) {
  // The lambda captures by reference, including the Object and Then parameters, so it must have
  // run before this method returns.
  const auto Copy = [&] {
    Clipboard.SetObject(Special ? Object.Interface().CloneSpecial() : Object.Interface().Clone());
    if (Then)
      Then();
  };
  // A copy alone only reads the scene: the views keep their pictures.
  if (IsLargeEdit(Object) || (Clipboard.Object != nullptr && IsLargeEdit(*Clipboard.Object)))
    RunLargeEdit(*this, Copy, nullptr,
                 Then ? TViewsSuspensionKind::ChangesScene : TViewsSuspensionKind::ReadsScene);
  else
    Copy();
  // Remembered with the object so that CloneObjectForPaste makes the pasted copy by the same kind
  // of cloning as the copy held here.
  Clipboard.Special = Special;
  // The scene's keys all lie below its frame count, the copy's with them: the edit actions need
  // not walk the copy to know that they fit.
  Clipboard.SetObjectKeysBelow(Scene()->FrameCount());
}

// Makes the property that Paste inserts and hands it to the caller not yet attached to an object.
// Subjects without a scene are removed, so the pasted property does not refer to something that
// has left the scene.
PObjectProperty *TForm_Main::ClonePropertyForPaste() {
  RVL_MAIN_CHECK(Clipboard.Property != nullptr, "Clipboard.Property != NULL");
  PObjectProperty *MyProperty = Clipboard.Property->Clone();
  // Subjects are collected into a local set, so RemoveSubject can change the property's own record
  // while the loop goes on.
  std::set<PItem *> Subjects;
  MyProperty->LoadSubjectsRecord(Subjects);
  for (PItem *Subject : Subjects)
    if (Subject->Interface().Scene() == nullptr)
      MyProperty->RemoveSubject(Subject);
  return MyProperty;
}

PObject *TForm_Main::CloneObjectForPaste() {
  RVL_MAIN_CHECK(Clipboard.Object != nullptr, "Clipboard.Object != NULL");
  PObject *MyObject = Clipboard.Special ? Clipboard.Object->Interface().CloneSpecial()
                                        : Clipboard.Object->Interface().Clone();
  RVL_MAIN_CHECK(MyObject != nullptr, "MyObject != NULL");
  // The new copy is passed both as the object to prune and as the top of the tree, so references
  // between its own parts are recognised and kept.
  PrunePastedSubjects(MyObject, MyObject);
  return MyObject;
}

// Walks the copied tree, children before parent, and removes unusable subjects from each object.
// TopParent stays the same through the recursion while AObject moves down. If a copied group holds
// A and B and A refers to B, that reference stays although the copy has no scene yet; a reference
// from A to an object outside the group that has no scene is dropped.
void TForm_Main::PrunePastedSubjects(PObject *AObject, PObject *TopParent) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  RVL_MAIN_CHECK(TopParent != nullptr, "TopParent != NULL");
  PObject::PInterface &Interface = AObject->Interface();
  for (int I = 0; I < Interface.ChildCount(); ++I)
    PrunePastedSubjects(Interface.Children(I), TopParent);
  std::set<PItem *> Subjects;
  AObject->LoadSubjectsRecord(Subjects);
  for (PItem *Subject : Subjects) {
    if (Subject->Interface().Scene() != nullptr)
      continue;
    // A subject need not belong to an object; one with neither a scene nor an object falls through
    // to the removal below.
    PObject *SubjectObject = Subject->Interface().Object();
    if (SubjectObject != nullptr && SubjectObject->HasAsParent(TopParent))
      continue;
    AObject->RemoveSubject(Subject);
  }
}

void TForm_Main::Action_PasteExecute(QObject *) {
  TavrelViewer->SetCustomToolEditionMode(false);
  PObject *Object = SelectionInfo.Object();
  RVL_MAIN_CHECK(Object != nullptr, "SelectionInfo.Object != NULL");
  if (EditFocus() != efTimeLine) {
    if (Clipboard.Property != nullptr) {
      // A property that does not fit the selected object ends the paste quietly, before anything
      // is cloned. The time line branches below treat a misfit as a failed check instead.
      if (Clipboard.Property->Interface().CanInsertTo(Object->Interface()) != irOk)
        return;
      PObjectProperty *MyProperty = ClonePropertyForPaste();
      // Inserted before the command is pushed, because the command records a creation that is
      // already done.
      MyProperty->Interface().InsertTo(Object->Interface());
      PushCreateObjectPropertyCommand(MyProperty, true);
      AdjustPropertySelection(VirtualDrawTree_Main->currentIndex(), MyProperty, true);
      RefreshSelectionActions();
    } else if (Clipboard.Object != nullptr && VirtualDrawTree_Main->currentIndex().isValid()) {
      PasteObject(VirtualDrawTree_Main);
    }
    return;
  }
  TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine();
  RVL_MAIN_CHECK(TimeLine != nullptr, "Form_ObjectsTimeLine != NULL");
  if (Clipboard.KeyCount() > 0) {
    RVL_MAIN_CHECK(SelectionInfo.SequenceIndex() >= 0, "SelectionInfo.SequenceIndex >=0");
    GetObjectTracks(Object->Interface(), SelectionInfo.TracksVector);
    // The at call throws std::out_of_range for a bad index; a negative one converts to a huge
    // unsigned value and throws as well.
    PTrack *MyTrack = SelectionInfo.TracksVector.at(SelectionInfo.TrackIndex());
    PSequence *MySequence = MyTrack->Sequence();
    RVL_MAIN_CHECK(MySequence != nullptr, "MySequence != NULL");
    if (Clipboard.KeyCount() == 1) {
      PKey *Held = Clipboard.KeyPairs(0).second;
      // The answer holds both a verdict and the index to insert at. That index, not
      // FSelectedFrame, is then used for the insertion and the selection, so the two agree.
      const InsertResult R =
          Held->Interface()->CanInsertTo(FSelectedFrame, *MySequence->Interface());
      RVL_MAIN_CHECK(R.Result == irOk, "R.Result == RVL::irOk");
      PKey *MyKey = Held->Clone();
      MyKey->Interface()->InsertTo(R.Index, *MySequence->Interface());
      // Selected before the time line is told, because the frame passed on the next line is read
      // from the focused key.
      SelectionInfo.SelectKey(R.Index, false);
      TimeLine->InsertKey(MyKey, Object, TRVLFrame(SelectionInfo.FocusedKey()), true);
      ObjectTrackChanged(Object, MyTrack);
    } else {
      RVL_MAIN_CHECK(Clipboard.KeyCount() > 1, "Clipboard.KeyCount > 1");
      TimeLine->PasteKeys(MySequence, Object, TRVLFrame(FSelectedFrame));
    }
  } else if (Clipboard.Sequence != nullptr) {
    RVL_MAIN_CHECK(SelectionInfo.TrackIndex() >= 0, "SelectionInfo.TrackIndex >=0");
    GetObjectTracks(Object->Interface(), SelectionInfo.TracksVector);
    PTrack *MyTrack = SelectionInfo.TracksVector.at(SelectionInfo.TrackIndex());
    RVL_MAIN_CHECK(
        Clipboard.Sequence->Interface()->CanInsertTo(MyTrack->Interface()) == irOk,
        "Clipboard.Sequence->Interface().CanInsertTo( MyTrack->Interface() )==RVL::irOk");
    PSequence *MySequence = Clipboard.Sequence->Clone();
    MySequence->Interface()->InsertTo(MyTrack->Interface());
    TimeLine->InsertSequence(MySequence, Object, true);
    ObjectTrackChanged(Object, MyTrack);
  } else {
    RVL_MAIN_CHECK(Clipboard.Track != nullptr, "false");
    std::vector<PParameter *> Parameters;
    Object->Interface().GetParameters(Parameters);
    PParameter *MyParameter = nullptr;
    // The first parameter that accepts the track under its stored caption wins. If the second and
    // fourth both would, the second gets it and the search stops.
    for (PParameter *Parameter : Parameters)
      if (Clipboard.Track->Interface().CanInsertTo(Clipboard.TrackCaption,
                                                   Parameter->Interface()) == irOk) {
        MyParameter = Parameter;
        break;
      }
    RVL_MAIN_CHECK(MyParameter != nullptr, "MyParameter != NULL");
    PTrack *MyTrack = Clipboard.Track->Clone();
    MyTrack->Interface().InsertTo(Clipboard.TrackCaption, MyParameter->Interface());
    TimeLine->InsertTrack(MyTrack, Object, true);
    ObjectTrackChanged(Object, MyTrack);
  }
  // Reached only by time line pastes, since the property and object branch returned earlier.
  NotifyTracksChanged(Object);
  ReloadObjectDialogs();
}

} // namespace RVL
