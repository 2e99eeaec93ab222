#pragma once

#include <set>

namespace RVL {

class PItem;
class PObject;
class PObjectClipboard;
class PParameter;
class PTrack;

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

// ---- The objects time-line window.

// What a row of the objects time-line window stands for; the values are those of the window's
// selection targets.
enum TRVLObjectsTimeLineTarget { otNone = 0, otObject = 1, otTrack = 2, otSequence = 3, otKey = 4 };

// The window's edit operations that the selection, the lock, the clipboard and the frames allow.
struct TRVLObjectsTimeLineOperations {
  bool Copy = false;
  bool Paste = false;
  bool Cut = false;
  bool Delete = false;
  bool FreeDependenciesAndDelete = false;
};

struct TRVLObjectsTimeLineEditInput {
  TRVLObjectsTimeLineTarget Target = otNone;
  PObject *Object = nullptr;
  // The selected track on track, sequence and key rows.
  PTrack *Track = nullptr;
  int FrameCount = 0;
  int SelectedFrame = -1;
  // Whether the clipboard's keys can be pasted into the selected sequence from SelectedFrame.
  bool ClipboardKeysFit = false;
  // The highest key frame of the clipboard's object and its children (0 without keys).
  int ClipboardObjectHighestFrame = 0;
};

// The window's allowed operations. Referencing receives what CanDelete names on object rows. An
// object row's Paste asks the focused object's parent about the place the paste takes, the
// focused object's own index among its siblings (the scene, which is its own parent, is asked
// for its first place); a track is pasted onto the object's first parameter that accepts it and
// whose frames it fits.
TRVLObjectsTimeLineOperations ObjectsTimeLineOperations(const TRVLObjectsTimeLineEditInput &Input,
                                                        const PObjectClipboard &Clipboard,
                                                        std::set<PItem *> &Referencing);

// The parameter of Object that takes the clipboard's track under its caption and whose frames
// it fits (null for none); FitsOnly false skips the frame test.
PParameter *ObjectsTimeLineTrackPasteTarget(PObject &Object, const PObjectClipboard &Clipboard,
                                            int FrameCount, bool FitsOnly);

// An item of the objects window's popup: whether it shows, and its enabled state when the target
// decides it (an item whose state the target leaves alone keeps the last one).
struct TRVLObjectsPopupItem {
  bool Visible = false;
  bool SetsEnabled = false;
  bool Enabled = false;
  bool operator==(const TRVLObjectsPopupItem &rhs) const {
    return Visible == rhs.Visible && SetsEnabled == rhs.SetsEnabled &&
           (!SetsEnabled || Enabled == rhs.Enabled);
  }
};

struct TRVLObjectsPopupInput {
  TRVLObjectsTimeLineTarget Target = otNone;
  // A node stands under the mouse.
  bool NodeUnderMouse = false;
  // The selected object is locked; NodeLocked: the object of the node under the mouse.
  bool Locked = false;
  bool NodeLocked = false;
  bool TrackHasSequence = false;
  int SelectedKeyCount = 0;
  int SelectedFrame = -1;
  int FrameCount = 0;
  // The selected sequence holds a key at SelectedFrame.
  bool KeyAtSelectedFrame = false;
};

struct TRVLObjectsPopupStates {
  bool Popup = false;
  // The New Track submenu is refilled for the node's object; the track verbs are built.
  bool FillNewTrack = false;
  bool BuildVerbs = false;
  TRVLObjectsPopupItem NewTrack, NewSequence, NewKey, EditKey, EditKeys, ViewAsText;
  TRVLObjectsPopupItem Dependencies, Collapse, Expand, Rename, FreeDependenciesAndDelete;
};

// The objects window's popup for the target. No popup without a target, nor for an object row
// with no node under the mouse. A right click below the rows while a track is selected shows the
// track's items with New Track disabled and not refilled, there being no node to fill it for.
// New Key is enabled only on a free frame of the scene, so that it never overwrites a key.
TRVLObjectsPopupStates ObjectsTimeLinePopupStates(const TRVLObjectsPopupInput &Input);

} // namespace RVL
