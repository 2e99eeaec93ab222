#pragma once

#include <set>
#include <vector>

namespace RVL {

class PObject;
class PParameter;
class PTrack;

// What is selected in the objects time-line window: one object, at most one of its tracks, that
// track's sequence, and keys of the sequence with one focused key. It points into the scene and
// owns nothing. The setters keep the levels in order: choosing a coarser level clears everything
// finer. Tracks are addressed by their position among the object's animated parameters, a
// sequence by its track's index, keys by their frames.
class TRVLObjectsTimeLineSelectionInfo {
public:
  enum TRVLSelectionTarget { stNone = 0, stObject = 1, stTrack = 2, stSequence = 3, stKey = 4 };

  TRVLObjectsTimeLineSelectionInfo();
  TRVLObjectsTimeLineSelectionInfo(const TRVLObjectsTimeLineSelectionInfo &) = delete;
  TRVLObjectsTimeLineSelectionInfo &operator=(const TRVLObjectsTimeLineSelectionInfo &) = delete;
  ~TRVLObjectsTimeLineSelectionInfo();

  // The enumerator's name ("stNone" ... "stKey"), as the debug panel shows it.
  static const char *SelectionTargetName(TRVLSelectionTarget Target);

  PObject *Object() const { return FObject; }
  // Another object (null allowed) clears the track, sequence and keys; the same one keeps them.
  void SetObject(PObject *rhs);

  int TrackIndex() const { return FTrackIndex; }
  // For 0 or more refills TracksVector from the object's animated parameters first; any change
  // drops the sequence and the keys.
  void SetTrackIndex(int rhs);
  // The selected track, or null.
  PTrack *Track() const;

  int SequenceIndex() const { return FSequenceIndex; }
  // Selects the sequence of the track at rhs (callers pass TrackIndex()), or deselects it with
  // -1 keeping the track; either way drops the keys. Checked before anything changes.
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
  void GetSelectedKeys(std::set<int> &Keys) const { Keys = FSelectedKeys; }
  bool IsKeySelected(int Frame) const { return FSelectedKeys.count(Frame) != 0; }
  // The smallest and largest selected frame; PException "index out of bounds" without keys.
  int FirstSelectedKey() const;
  int LastSelectedKey() const;

  // The selected object's tracks in the order of its parameters; refilled by SetTrackIndex.
  std::vector<PTrack *> TracksVector;
  // Scratch list of the object's parameters while TracksVector is refilled.
  std::vector<PParameter *> ParametersVector;
  // Set by the window's press handler when the press hit the object's caption; no setter
  // touches it.
  bool ObjectCaptionHit = false;

private:
  std::set<int> FSelectedKeys;
  PObject *FObject = nullptr;
  bool FDialogSelectedKey = false;
  int FTrackIndex = -1;
  int FSequenceIndex = -1;
  int FFocusedKey = -1;
};

} // namespace RVL
