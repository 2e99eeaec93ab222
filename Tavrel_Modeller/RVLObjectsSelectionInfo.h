#pragma once

#include <set>
#include <vector>

namespace RVL {

class PObject;
class PObjectProperty;
class PParameter;
class PTrack;

// The main window's one selection: an object of the scene tree, then one of its properties or
// one track of its animated parameters, that track's sequence, and keys of the sequence with one
// focused key. It owns nothing: it points into the scene. The setters keep the order in which a
// selection is built (object, then property or track, then sequence, then keys) and reset what
// lies below whatever changes. Nothing here follows the scene: the window that deletes or moves
// items resets the selection.
class TRVLObjectsSelectionInfo {
public:
  // The kind of selection, derived from the indices (the values are fixed).
  enum TRVLSelectionTarget {
    stNone = 0,
    stObject = 1,
    stProperty = 2,
    stObjectOrTrack = 3,
    stObjectOrSequence = 4,
    stObjectOrKey = 5,
    stPropertyOrTrack = 6,
    stPropertyOrSequence = 7,
    stPropertyOrKey = 8
  };

  TRVLObjectsSelectionInfo();
  TRVLObjectsSelectionInfo(const TRVLObjectsSelectionInfo &) = delete;
  TRVLObjectsSelectionInfo &operator=(const TRVLObjectsSelectionInfo &) = delete;
  ~TRVLObjectsSelectionInfo();

  // The enumerator's name ("stNone" ... "stPropertyOrKey"), as the debug panel shows it.
  static const char *SelectionTargetName(TRVLSelectionTarget Target);

  PObject *Object() const { return FObject; }
  // Another object (null allowed) resets the rest of the selection; the same one keeps it.
  void SetObject(PObject *rhs);

  int PathKeyFrame() const { return FPathKeyFrame; }
  void SetPathKeyFrame(int rhs);
  int PickedPointIndex() const { return FPickedPointIndex; }
  void SetPickedPointIndex(int rhs);

  int TrackIndex() const { return FTrackIndex; }
  // For 0 or more rebuilds TracksVector from the object's animated parameters first; any change
  // drops the sequence, the focus and the keys.
  void SetTrackIndex(int rhs);
  // The selected track, or null.
  PTrack *Track() const;

  int PropertyIndex() const { return FPropertyIndex; }
  // For 0 or more rebuilds PropertiesVector from the object first; changes nothing else.
  void SetPropertyIndex(int rhs);
  // The selected property, or null.
  PObjectProperty *Property() const;

  int SequenceIndex() const { return FSequenceIndex; }
  // Selects the sequence of the track at rhs (callers pass TrackIndex()), or deselects with -1;
  // either way drops the focus and the keys. Selecting needs a selected track whose sequence
  // exists, checked before anything changes.
  void SetSequenceIndex(int rhs);

  bool DialogSelectedKey() const { return FDialogSelectedKey; }
  // True only while a key has the focus.
  void SetDialogSelectedKey(bool rhs);

  int FocusedKey() const { return FFocusedKey; }

  TRVLSelectionTarget SelectionTarget() const;

  int SelectedKeyCount() const { return static_cast<int>(FSelectedKeys.size()); }
  // The frame at the position in ascending order; PException "index out of bounds" outside.
  int SelectedKey(int Index) const;
  // Adds the frame (after clearing the selected keys unless Add) and focuses it.
  void SelectKey(int Frame, bool Add);
  // Removes a selected frame; the focus goes when it was on that frame.
  void UnselectKey(int Frame);
  void ClearSelectedKeys();
  std::set<int> &GetSelectedKeys(std::set<int> &Keys) const;
  bool IsKeySelected(int Frame) const { return FSelectedKeys.count(Frame) != 0; }
  // The smallest and largest selected frame; PException "index out of bounds" without keys.
  int FirstSelectedKey() const;
  int LastSelectedKey() const;

  // The selected object's tracks, in the order of its parameters; rebuilt by SetTrackIndex.
  std::vector<PTrack *> TracksVector;
  // Scratch list of the object's parameters while TracksVector is rebuilt.
  std::vector<PParameter *> ParametersVector;
  // The selected object's properties in its order; rebuilt by SetPropertyIndex.
  std::vector<PObjectProperty *> PropertiesVector;
  // Whether the scene tree's last press landed on an item's label.
  bool ItemLabelHit = false;

private:
  void Reset();

  std::set<int> FSelectedKeys;
  PObject *FObject = nullptr;
  bool FDialogSelectedKey = false;
  int FPathKeyFrame = -1;
  int FPickedPointIndex = -1;
  int FTrackIndex = -1;
  int FSequenceIndex = -1;
  int FFocusedKey = -1;
  int FPropertyIndex = -1;
};

} // namespace RVL
