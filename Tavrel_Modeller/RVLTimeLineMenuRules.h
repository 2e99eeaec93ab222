#pragma once

namespace RVL {

class PObjectClipboard;
class PParameter;

// Whether a menu item shows and whether it can be clicked.
struct TRVLMenuItemState {
  bool Visible = false;
  bool Enabled = false;
  bool operator==(const TRVLMenuItemState &rhs) const {
    return Visible == rhs.Visible && Enabled == rhs.Enabled;
  }
};

// What the main window's time-line popup is prepared from: the selection of the time line, the
// object's lock and the frames.
struct TRVLTimeLinePopupInput {
  bool ObjectSelected = false;
  bool Locked = false;
  // A track row is selected (the selection's track index is not negative).
  bool TrackSelected = false;
  bool TrackHasSequence = false;
  // The selected track's sequence is selected.
  bool SequenceSelected = false;
  int SelectedKeyCount = 0;
  int FocusedKey = -1;
  int SelectedFrame = -1;
  int FrameCount = 0;
  // The selected sequence holds a key at SelectedFrame.
  bool KeyAtSelectedFrame = false;
};

// The time-line popup's items as the input leaves them. Without a selected object there is no
// popup at all. "New Track" is only made visible here: it is enabled once its submenu of
// parameters was built (BuildNewTrackMenu), and the verbs are asked for only with a sequence.
struct TRVLTimeLinePopupStates {
  bool Popup = false;
  bool BuildNewTrackMenu = false;
  bool LoadVerbs = false;
  TRVLMenuItemState NewTrack;
  TRVLMenuItemState NewSequence;
  TRVLMenuItemState NewKey;
  TRVLMenuItemState EditKeys;
  TRVLMenuItemState EditKey;
  TRVLMenuItemState ViewAsText;
  TRVLMenuItemState EditSeparator;
};

// "New Key" is enabled only where the key it makes would not overwrite one: no key focused, a
// track selected, the selected frame inside the scene's frames, the object unlocked and no key of
// the selected sequence at the selected frame.
TRVLTimeLinePopupStates TimeLinePopupStates(const TRVLTimeLinePopupInput &Input);

// What the parameter popup is prepared from: the requested parameter's animation at the scene
// frame and the frame on edition, and whether the clipboard's content can be pasted there.
struct TRVLParameterPopupInput {
  bool HasTrack = false;
  bool HasSequence = false;
  bool KeyAtSceneFrame = false;
  bool PasteAccepted = false;
  // The sequence's lowest and highest key frames, -1 without keys.
  int LowestFrame = -1;
  int HighestFrame = -1;
  int FrameOnEdition = 0;
};

struct TRVLParameterPopupStates {
  TRVLMenuItemState NewTrack;
  TRVLMenuItemState NewSequence;
  TRVLMenuItemState NewKey;
  TRVLMenuItemState CutTrack, CopyTrack, DeleteTrack;
  TRVLMenuItemState CutSequence, CopySequence, DeleteSequence;
  TRVLMenuItemState CutKey, CopyKey, DeleteKey;
  TRVLMenuItemState Paste;
  TRVLMenuItemState NextKeyframe;
  TRVLMenuItemState PreviousKeyframe;
};

TRVLParameterPopupStates ParameterPopupStates(const TRVLParameterPopupInput &Input);

// Whether the clipboard holds what a paste onto the parameter takes, and the kernel accepts it
// there: without a track a track (under the caption it was copied with), on a track without
// sequence a sequence, on a sequence exactly one key at SceneFrame.
bool ParameterPasteAccepted(PParameter &Parameter, const PObjectClipboard &Clipboard,
                            int SceneFrame);

// The parameter popup's input for a parameter at the scene frame and the frame on edition.
TRVLParameterPopupInput ParameterPopupInput(PParameter &Parameter,
                                            const PObjectClipboard &Clipboard, int SceneFrame,
                                            int FrameOnEdition);

// The frame of the nearest key after (Forward) or before FrameOnEdition in the parameter's
// sequence, or -1 when there is none; only that sequence is searched.
int ParameterKeyframeAfter(PParameter &Parameter, int FrameOnEdition, bool Forward);

} // namespace RVL
