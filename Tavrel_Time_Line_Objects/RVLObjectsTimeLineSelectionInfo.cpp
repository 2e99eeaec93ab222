/*
 * Holds the time line's selection as a chain of object, track index, sequence index and key
 * frames, in which -1 stands for nothing chosen, and derives the selection target from the finest
 * level set. A setter given the value it already holds returns at once and leaves the finer levels
 * alone. Calls run from coarse to fine: SetObject, then SetTrackIndex, which fills the
 * TracksVector that Track and SetSequenceIndex read, then SetSequenceIndex, and SelectKey last.
 */
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineSelectionInfo.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iterator>

namespace RVL {

namespace {

// The caller passes its own __LINE__, so the exception names the accessor that was misused and not
// this helper. It does not return, so callers can read the set right after their test.
[[noreturn]] void TimeLineSelectionOutOfBounds(int Line) {
  throw PException("RVLObjectsTimeLineSelectionInfo", Line, "index out of bounds");
}

} // namespace

TRVLObjectsTimeLineSelectionInfo::TRVLObjectsTimeLineSelectionInfo() = default;

TRVLObjectsTimeLineSelectionInfo::~TRVLObjectsTimeLineSelectionInfo() {
  FObject = nullptr;
  FTrackIndex = -1;
  FSequenceIndex = -1;
  FFocusedKey = -1;
  FSelectedKeys.clear();
}

const char *TRVLObjectsTimeLineSelectionInfo::SelectionTargetName(TRVLSelectionTarget Target) {
  switch (Target) {
  case stNone:
    return "stNone";
  case stObject:
    return "stObject";
  case stTrack:
    return "stTrack";
  case stSequence:
    return "stSequence";
  case stKey:
    return "stKey";
  }
  RVL_ALL_CASES_HANDLED();
}

void TRVLObjectsTimeLineSelectionInfo::SetObject(PObject *rhs) {
  if (rhs == FObject)
    return;
  FObject = rhs;
  FTrackIndex = -1;
  FSequenceIndex = -1;
  FFocusedKey = -1;
  FDialogSelectedKey = false;
  FSelectedKeys.clear();
}

void TRVLObjectsTimeLineSelectionInfo::SetTrackIndex(int rhs) {
  if (rhs == FTrackIndex)
    return;
  // An object is needed even to deselect, once the index really changes.
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  if (rhs >= 0) {
    ParametersVector.clear();
    FObject->Interface().GetParameters(ParametersVector);
    TracksVector.clear();
    // Parameters without a track are skipped, so an index counts tracks and not parameters. If the
    // first and third of three parameters have tracks, those tracks get the indexes 0 and 1.
    for (PParameter *Parameter : ParametersVector)
      if (Parameter->Track() != nullptr)
        TracksVector.push_back(Parameter->Track());
    RVL_CHECK_TEXT(rhs < static_cast<int>(TracksVector.size()), "rhs < (int) TracksVector.size()");
  }
  FTrackIndex = rhs;
  FSequenceIndex = -1;
  FFocusedKey = -1;
  FSelectedKeys.clear();
  FDialogSelectedKey = false;
}

PTrack *TRVLObjectsTimeLineSelectionInfo::Track() const {
  // Read from the list of the last refill; the object itself is not asked again.
  return FTrackIndex < 0 ? nullptr : TracksVector[static_cast<std::size_t>(FTrackIndex)];
}

void TRVLObjectsTimeLineSelectionInfo::SetSequenceIndex(int rhs) {
  if (rhs == FSequenceIndex)
    return;
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  if (rhs >= 0) {
    // Checked before the selection changes, so a refused call leaves it whole.
    RVL_CHECK_TEXT(rhs < static_cast<int>(TracksVector.size()) &&
                       TracksVector[static_cast<std::size_t>(rhs)]->Sequence() != nullptr,
                   "Track->Sequence() != NULL");
    // The track follows the sequence, so both indexes agree while a sequence is selected. The list
    // is not refilled here, which is why SetTrackIndex has to come first.
    FTrackIndex = rhs;
  }
  FSequenceIndex = rhs;
  FDialogSelectedKey = false;
  FFocusedKey = -1;
  FSelectedKeys.clear();
}

void TRVLObjectsTimeLineSelectionInfo::SetDialogSelectedKey(bool rhs) {
  if (rhs == FDialogSelectedKey)
    return;
  // Clearing the flag is allowed at any time; setting it needs a focused key.
  RVL_CHECK_TEXT(FFocusedKey >= 0 || rhs == false, "FFocusedKey >=0 || rhs == false");
  FDialogSelectedKey = rhs;
}

TRVLObjectsTimeLineSelectionInfo::TRVLSelectionTarget
TRVLObjectsTimeLineSelectionInfo::SelectionTarget() const {
  // The finest level is tested first because a set finer level implies the coarser ones. Keys can
  // stay selected without a focus, after UnselectKey on the focused one, and the target is then
  // stSequence.
  if (FFocusedKey >= 0)
    return stKey;
  if (FSequenceIndex >= 0)
    return stSequence;
  if (FTrackIndex >= 0)
    return stTrack;
  return FObject != nullptr ? stObject : stNone;
}

int TRVLObjectsTimeLineSelectionInfo::SelectedKey(int Index) const {
  if (Index < 0 || Index >= SelectedKeyCount())
    TimeLineSelectionOutOfBounds(__LINE__);
  // A set has no access by position, so the iterator walks there: with frames 5, 12 and 30, Index
  // 1 gives 12.
  return *std::next(FSelectedKeys.begin(), Index);
}

void TRVLObjectsTimeLineSelectionInfo::SelectKey(int Frame, bool Add) {
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  RVL_CHECK_TEXT(FSequenceIndex != -1, "FSequenceIndex != -1");
  if (!Add)
    FSelectedKeys.clear();
  // A set keeps one entry per frame, so selecting a frame again with Add merely moves the focus.
  // Adding 4 to a selection of 10 gives 4 and 10, with the focus on 4.
  FSelectedKeys.insert(Frame);
  FFocusedKey = Frame;
  FDialogSelectedKey = false;
}

void TRVLObjectsTimeLineSelectionInfo::UnselectKey(int Frame) {
  const auto It = FSelectedKeys.find(Frame);
  RVL_CHECK_TEXT(It != FSelectedKeys.end(), "It != FSelectedKeys.end()");
  FSelectedKeys.erase(It);
  // The focus does not pass to another selected key.
  if (FFocusedKey == Frame)
    FFocusedKey = -1;
}

void TRVLObjectsTimeLineSelectionInfo::ClearSelectedKeys() {
  FSelectedKeys.clear();
  FFocusedKey = -1;
}

int TRVLObjectsTimeLineSelectionInfo::FirstSelectedKey() const {
  if (FSelectedKeys.empty())
    TimeLineSelectionOutOfBounds(__LINE__);
  return *FSelectedKeys.begin();
}

int TRVLObjectsTimeLineSelectionInfo::LastSelectedKey() const {
  if (FSelectedKeys.empty())
    TimeLineSelectionOutOfBounds(__LINE__);
  return *FSelectedKeys.rbegin();
}

} // namespace RVL
