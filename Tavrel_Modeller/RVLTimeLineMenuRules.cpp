#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

namespace RVL {

namespace {

TRVLMenuItemState MenuRuleItem(bool Visible, bool Enabled) {
  TRVLMenuItemState State;
  State.Visible = Visible;
  State.Enabled = Enabled;
  return State;
}

} // namespace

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
  if (Input.SelectedKeyCount == 0) {
    States.ViewAsText.Visible = true;
    States.EditKey.Enabled = false;
  } else if (Input.SelectedKeyCount == 1) {
    States.EditKey.Enabled = !Input.Locked;
  } else {
    States.EditKey.Visible = false;
    States.EditKeys = MenuRuleItem(true, !Input.Locked);
  }
  States.NewKey.Enabled = Input.FocusedKey < 0 && Input.TrackSelected && Input.SelectedFrame >= 0 &&
                          Input.SelectedFrame < Input.FrameCount && !Input.Locked &&
                          !Input.KeyAtSelectedFrame;
  States.LoadVerbs = true;
  return States;
}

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
  if (Input.KeyAtSceneFrame) {
    States.CutKey = States.CopyKey = States.DeleteKey = MenuRuleItem(true, true);
    States.Paste = MenuRuleItem(true, false);
  } else {
    States.NewKey = MenuRuleItem(true, true);
    States.Paste = MenuRuleItem(true, Input.PasteAccepted);
  }
  States.PreviousKeyframe =
      MenuRuleItem(true, Input.LowestFrame >= 0 && Input.LowestFrame < Input.FrameOnEdition);
  States.NextKeyframe =
      MenuRuleItem(true, Input.HighestFrame >= 0 && Input.HighestFrame > Input.FrameOnEdition);
  return States;
}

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
  if (Sequence->HasKey(SceneFrame) || Clipboard.KeyCount() != 1)
    return false;
  return Clipboard.KeyPairs(0)
             .second->Interface()
             ->CanInsertTo(SceneFrame, *Sequence->Interface())
             .Result == irOk;
}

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
  Input.PasteAccepted = ParameterPasteAccepted(Parameter, Clipboard, SceneFrame);
  return Input;
}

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

} // namespace RVL
