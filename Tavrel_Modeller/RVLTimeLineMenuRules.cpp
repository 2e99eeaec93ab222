/*
 * Works out which entries of the time-line menus are shown and enabled, and which edit operations
 * are possible, and returns the answers as records. The three functions ending in PopupStates look
 * only at their input record, while the others ask the kernel's objects and the clipboard. For a
 * parameter, ParameterPopupInput gathers the facts first and ParameterPopupStates turns them into
 * entries. The paste rules follow one nesting: a parameter takes a track, a track takes a sequence
 * and a sequence takes keys.
 */
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <vector>

namespace RVL {

namespace {

TRVLMenuItemState MenuRuleItem(bool Visible, bool Enabled) {
  TRVLMenuItemState State;
  State.Visible = Visible;
  State.Enabled = Enabled;
  return State;
}

} // namespace

// Goes from the outside in: no object, then no sequence, then the keys. Each early return leaves
// the entries it did not write at their records' defaults.
TRVLTimeLinePopupStates TimeLinePopupStates(const TRVLTimeLinePopupInput &Input) {
  TRVLTimeLinePopupStates States;
  if (!Input.ObjectSelected)
    return States;
  States.Popup = true;
  States.EditSeparator = MenuRuleItem(true, true);
  if (!Input.SequenceSelected) {
    // The object row or a track row: tracks and sequences are made here, keys are not.
    States.NewTrack = MenuRuleItem(true, false);
    States.BuildNewTrackMenu = true;
    if (Input.TrackSelected)
      States.NewSequence = MenuRuleItem(true, !Input.TrackHasSequence && !Input.Locked);
    return States;
  }
  States.NewKey.Visible = true;
  States.EditKey.Visible = true;
  States.EditKey.Enabled = true;
  States.EditKeys.Enabled = true;
  States.ViewAsText.Enabled = true;
  // With no key selected, EditKey is shown but disabled and ViewAsText appears; with one, EditKey
  // follows the lock; with more, EditKeys takes the place of EditKey.
  if (Input.SelectedKeyCount == 0) {
    States.ViewAsText.Visible = true;
    States.EditKey.Enabled = false;
  } else if (Input.SelectedKeyCount == 1) {
    States.EditKey.Enabled = !Input.Locked;
  } else {
    States.EditKey.Visible = false;
    States.EditKeys = MenuRuleItem(true, !Input.Locked);
  }
  // A negative FocusedKey means no key has the focus. Frames count from 0, so with a FrameCount of
  // 100 frame 99 can take a new key and frame 100 cannot.
  States.NewKey.Enabled = Input.FocusedKey < 0 && Input.TrackSelected && Input.SelectedFrame >= 0 &&
                          Input.SelectedFrame < Input.FrameCount && !Input.Locked &&
                          !Input.KeyAtSelectedFrame;
  States.LoadVerbs = true;
  return States;
}

// Offers to create the first level that is missing, and cut, copy and delete for each level that
// exists. A parameter with a track but no sequence thus gets the track entries, NewSequence and
// Paste.
TRVLParameterPopupStates ParameterPopupStates(const TRVLParameterPopupInput &Input) {
  TRVLParameterPopupStates States;
  if (!Input.HasTrack) {
    States.NewTrack = MenuRuleItem(true, true);
    States.Paste = MenuRuleItem(true, Input.PasteAccepted);
    return States;
  }
  States.CutTrack = States.CopyTrack = States.DeleteTrack = MenuRuleItem(true, true);
  if (!Input.HasSequence) {
    States.NewSequence = MenuRuleItem(true, true);
    States.Paste = MenuRuleItem(true, Input.PasteAccepted);
    return States;
  }
  States.CutSequence = States.CopySequence = States.DeleteSequence = MenuRuleItem(true, true);
  // The frame holds at most one key: an occupied one offers that key's entries and a disabled
  // Paste, whatever PasteAccepted says, and a free one offers NewKey.
  if (Input.KeyAtSceneFrame) {
    States.CutKey = States.CopyKey = States.DeleteKey = MenuRuleItem(true, true);
    States.Paste = MenuRuleItem(true, false);
  } else {
    States.NewKey = MenuRuleItem(true, true);
    States.Paste = MenuRuleItem(true, Input.PasteAccepted);
  }
  // With frame 10 on edition, a lowest key at 4 enables the entry and one at 10 does not, since
  // the search looks strictly before the frame. A negative LowestFrame disables it as well.
  States.PreviousKeyframe =
      MenuRuleItem(true, Input.LowestFrame >= 0 && Input.LowestFrame < Input.FrameOnEdition);
  States.NextKeyframe =
      MenuRuleItem(true, Input.HighestFrame >= 0 && Input.HighestFrame > Input.FrameOnEdition);
  return States;
}

// What the parameter lacks picks the one kind of clipboard content that is tested. Each level
// returns its own answer, so a sequence on the clipboard is refused by a parameter that has no
// track yet.
bool ParameterPasteAccepted(PParameter &Parameter, const PObjectClipboard &Clipboard,
                            int SceneFrame) {
  PTrack *Track = Parameter.Track();
  if (Track == nullptr)
    return Clipboard.Track != nullptr && Clipboard.Track->Interface().CanInsertTo(
                                             Clipboard.TrackCaption, Parameter.Interface()) == irOk;
  PSequence *Sequence = Track->Sequence();
  if (Sequence == nullptr)
    return Clipboard.Sequence != nullptr &&
           Clipboard.Sequence->Interface()->CanInsertTo(Track->Interface()) == irOk;
  // Just one key can be pasted here, and only on a frame without a key. The count test also
  // ensures that KeyPairs(0) exists.
  if (Sequence->HasKey(SceneFrame) || Clipboard.KeyCount() != 1)
    return false;
  return Clipboard.KeyPairs(0)
             .second->Interface()
             ->CanInsertTo(SceneFrame, *Sequence->Interface())
             .Result == irOk;
}

// The key and paste tests are made at SceneFrame; FrameOnEdition is only passed along for the
// previous and next keyframe entries.
TRVLParameterPopupInput ParameterPopupInput(PParameter &Parameter,
                                            const PObjectClipboard &Clipboard, int SceneFrame,
                                            int FrameOnEdition) {
  TRVLParameterPopupInput Input;
  Input.FrameOnEdition = FrameOnEdition;
  PTrack *Track = Parameter.Track();
  Input.HasTrack = Track != nullptr;
  PSequence *Sequence = Track != nullptr ? Track->Sequence() : nullptr;
  Input.HasSequence = Sequence != nullptr;
  // An emptied sequence has no lowest or highest frame to ask for.
  if (Sequence != nullptr && !Sequence->IsEmpty()) {
    Input.KeyAtSceneFrame = Sequence->HasKey(SceneFrame);
    Input.LowestFrame = Sequence->LowestFrame();
    Input.HighestFrame = Sequence->HighestFrame();
  }
  // Stands outside the emptiness test, so an emptied sequence can still accept a key.
  Input.PasteAccepted = ParameterPasteAccepted(Parameter, Clipboard, SceneFrame);
  return Input;
}

// Steps frame by frame and never returns the starting frame itself. With keys at 0, 5 and 12,
// going forward from 5 tries 6 to 12 and returns 12, going back returns 0, and going forward from
// 12 gives -1. The lowest and highest frames bound the loops, so the cost grows with the gap to
// the next key.
int ParameterKeyframeAfter(PParameter &Parameter, int FrameOnEdition, bool Forward) {
  PTrack *Track = Parameter.Track();
  PSequence *Sequence = Track != nullptr ? Track->Sequence() : nullptr;
  if (Sequence == nullptr || Sequence->IsEmpty())
    return -1;
  if (Forward) {
    const int Highest = Sequence->HighestFrame();
    for (int Frame = FrameOnEdition + 1; Frame <= Highest; ++Frame)
      if (Sequence->HasKey(Frame))
        return Frame;
  } else {
    const int Lowest = Sequence->LowestFrame();
    for (int Frame = FrameOnEdition - 1; Frame >= Lowest && Frame >= 0; --Frame)
      if (Sequence->HasKey(Frame))
        return Frame;
  }
  return -1;
}

PParameter *ObjectsTimeLineTrackPasteTarget(PObject &Object, const PObjectClipboard &Clipboard,
                                            int FrameCount, bool FitsOnly) {
  if (Clipboard.Track == nullptr)
    return nullptr;
  std::vector<PParameter *> Parameters;
  Object.Interface().GetParameters(Parameters);
  const PSequence *Sequence = Clipboard.Track->Sequence();
  // A parameter that takes the track but whose frames it passes does not end the search.
  const bool Fits =
      Sequence == nullptr || Sequence->IsEmpty() || Sequence->HighestFrame() < FrameCount;
  // Fits depends on the track alone. If its last key is at 100 and FrameCount is 100, FitsOnly
  // passes over every parameter and gives null; without FitsOnly the first parameter that accepts
  // the track is returned although the track is too long.
  for (PParameter *Parameter : Parameters)
    if (Clipboard.Track->Interface().CanInsertTo(Clipboard.TrackCaption, Parameter->Interface()) ==
            irOk &&
        (Fits || !FitsOnly))
      return Parameter;
  return nullptr;
}

namespace {

// The focused object's index among its parent's children, where an object paste inserts.
int ObjectsTimeLinePastePosition(PObject &Object, PObject &Parent) {
  // An object without a parent is passed as its own parent, and the paste is then tried as its
  // first child.
  if (&Parent == &Object)
    return 0;
  for (int I = 0; I < Parent.Interface().ChildCount(); ++I)
    if (Parent.Interface().Children(I) == &Object)
      return I;
  return 0;
}

} // namespace

// Referencing is cleared and handed to CanDelete only when the target is an object; for other
// targets it keeps what the caller left in it.
TRVLObjectsTimeLineOperations ObjectsTimeLineOperations(const TRVLObjectsTimeLineEditInput &Input,
                                                        const PObjectClipboard &Clipboard,
                                                        std::set<PItem *> &Referencing) {
  TRVLObjectsTimeLineOperations Result;
  PObject *Object = Input.Object;
  if (Object == nullptr || Input.Target == otNone)
    return Result;
  PObject::PInterface &Interface = Object->Interface();
  const bool Locked = Interface.Locked();
  switch (Input.Target) {
  case otObject: {
    // Cut is provisional here, since it also needs the deletion to be possible. An object that can
    // be cloned but is referenced ends with Copy and FreeDependenciesAndDelete, without Cut or
    // Delete.
    if (Interface.CanClone())
      Result.Copy = Result.Cut = true;
    Referencing.clear();
    const Delete_Result Deletion = Interface.CanDelete(Referencing, Object);
    if (Deletion == drOk) {
      Result.Delete = true;
    } else if (Deletion == drReferenced) {
      Result.FreeDependenciesAndDelete = true;
      Result.Cut = false;
    } else {
      Result.Cut = false;
    }
    // An object on the clipboard goes before a track: if it is refused, the track is not tried. It
    // is placed among the siblings at the focused object's index, and its highest frame must lie
    // below FrameCount.
    if (Clipboard.Object != nullptr) {
      PObject *Parent = Interface.Parent() != nullptr ? Interface.Parent() : Object;
      const InsertResult R = Clipboard.Object->Interface().CanInsertTo(
          ObjectsTimeLinePastePosition(*Object, *Parent), Parent->Interface());
      Result.Paste = R.Result == irOk && Input.ClipboardObjectHighestFrame < Input.FrameCount;
    } else if (!Locked && Clipboard.Track != nullptr) {
      Result.Paste =
          ObjectsTimeLineTrackPasteTarget(*Object, Clipboard, Input.FrameCount, true) != nullptr;
    }
    break;
  }
  case otTrack:
    Result.Copy = true;
    Result.Cut = Result.Delete = !Locked;
    // A locked object, or a missing track, leaves Paste at its default.
    if (Locked || Input.Track == nullptr)
      break;
    // A sequence is tested against this very track. A track on the clipboard is instead tested
    // against the object's parameters, just as on the object row.
    if (Clipboard.Sequence != nullptr) {
      const PSequence *Sequence = Clipboard.Sequence;
      Result.Paste =
          Clipboard.Sequence->Interface()->CanInsertTo(Input.Track->Interface()) == irOk &&
          (Sequence->IsEmpty() || Sequence->HighestFrame() < Input.FrameCount);
    } else if (Clipboard.Track != nullptr) {
      Result.Paste =
          ObjectsTimeLineTrackPasteTarget(*Object, Clipboard, Input.FrameCount, true) != nullptr;
    }
    break;
  case otSequence:
    Result.Copy = true;
    Result.Cut = Result.Delete = !Locked;
    // The selected frame is needed as the place to paste at. Whether the keys fit is not worked
    // out here but comes with the input.
    Result.Paste =
        Input.SelectedFrame >= 0 && !Locked && Clipboard.KeyCount() > 0 && Input.ClipboardKeysFit;
    break;
  case otKey:
    Result.Copy = true;
    Result.Cut = Result.Delete = !Locked;
    break;
  case otNone:
    break;
  }
  return Result;
}

namespace {

// Leaves SetsEnabled at its default, so the item carries visibility only; PopupSet is for items
// that also state whether they are enabled.
TRVLObjectsPopupItem PopupShown(bool Visible) {
  TRVLObjectsPopupItem Item;
  Item.Visible = Visible;
  return Item;
}

TRVLObjectsPopupItem PopupSet(bool Visible, bool Enabled) {
  TRVLObjectsPopupItem Item;
  Item.Visible = Visible;
  Item.SetsEnabled = true;
  Item.Enabled = Enabled;
  return Item;
}

} // namespace

TRVLObjectsPopupStates ObjectsTimeLinePopupStates(const TRVLObjectsPopupInput &Input) {
  TRVLObjectsPopupStates States;
  // An object row needs a node under the mouse; the other targets get their menu without one.
  if (Input.Target == otNone || (Input.Target == otObject && !Input.NodeUnderMouse))
    return States;
  States.Popup = true;
  const bool ObjectRow = Input.Target == otObject;
  States.Dependencies = States.Collapse = States.Expand = States.Rename =
      States.FreeDependenciesAndDelete = PopupShown(ObjectRow);
  switch (Input.Target) {
  case otObject:
  case otTrack:
    // NewTrack depends on the lock of the node under the mouse, while the other entries use
    // Locked. On a track row with no node under the mouse it is shown but disabled.
    States.FillNewTrack = Input.NodeUnderMouse && !Input.NodeLocked;
    States.NewTrack = PopupSet(true, States.FillNewTrack);
    States.NewSequence =
        ObjectRow ? PopupShown(false) : PopupSet(true, !Input.TrackHasSequence && !Input.Locked);
    States.NewKey = States.EditKey = States.EditKeys = States.ViewAsText = PopupShown(false);
    break;
  case otSequence:
    States.NewTrack = States.NewSequence = States.EditKeys = PopupShown(false);
    States.NewKey =
        PopupSet(true, Input.SelectedFrame >= 0 && Input.SelectedFrame < Input.FrameCount &&
                           !Input.Locked && !Input.KeyAtSelectedFrame);
    States.EditKey = PopupSet(true, false);
    States.ViewAsText = PopupShown(true);
    States.BuildVerbs = true;
    break;
  case otKey:
    States.NewTrack = States.NewSequence = States.ViewAsText = PopupShown(false);
    States.NewKey = PopupSet(true, false);
    // More than one key swaps EditKey for EditKeys. With a count of 0, EditKey stays visible but
    // disabled.
    if (Input.SelectedKeyCount > 1) {
      States.EditKey = PopupShown(false);
      States.EditKeys = PopupSet(true, !Input.Locked);
    } else {
      States.EditKey = PopupSet(true, Input.SelectedKeyCount == 1 && !Input.Locked);
      States.EditKeys = PopupShown(false);
    }
    States.BuildVerbs = true;
    break;
  case otNone:
    break;
  }
  return States;
}

} // namespace RVL
