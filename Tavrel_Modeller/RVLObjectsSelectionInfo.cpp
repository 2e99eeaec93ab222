/*
 * Holds a selection as one object plus indices into it, with -1 for nothing selected. The object
 * has to be set first, then a track, a sequence and its keys; a change of track or sequence clears
 * the levels below it, while the property index stands beside that chain. Track and Property read
 * vectors that the index setters fill, and SelectionTarget sums up the state in one value. The
 * object and its parts are not owned here.
 */
#include "Tavrel_Modeller/RVLObjectsSelectionInfo.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iterator>

namespace RVL {

namespace {

const char *const KUnit = "RVLObjectsSelectionInfo";

[[noreturn]] void OutOfBounds(int Line) { throw PException(KUnit, Line, "index out of bounds"); }

} // namespace

TRVLObjectsSelectionInfo::TRVLObjectsSelectionInfo() = default;

TRVLObjectsSelectionInfo::~TRVLObjectsSelectionInfo() { Reset(); }

const char *TRVLObjectsSelectionInfo::SelectionTargetName(TRVLSelectionTarget Target) {
  switch (Target) {
  case stNone:
    return "stNone";
  case stObject:
    return "stObject";
  case stProperty:
    return "stProperty";
  case stObjectOrTrack:
    return "stObjectOrTrack";
  case stObjectOrSequence:
    return "stObjectOrSequence";
  case stObjectOrKey:
    return "stObjectOrKey";
  case stPropertyOrTrack:
    return "stPropertyOrTrack";
  case stPropertyOrSequence:
    return "stPropertyOrSequence";
  case stPropertyOrKey:
    return "stPropertyOrKey";
  }
  RVL_ALL_CASES_HANDLED();
}

// The vectors keep their old pointers; with the indices at -1, Track and Property return null and
// do not look into them.
void TRVLObjectsSelectionInfo::Reset() {
  FObject = nullptr;
  FDialogSelectedKey = false;
  FPathKeyFrame = -1;
  FPickedPointIndex = -1;
  FTrackIndex = -1;
  FSequenceIndex = -1;
  FFocusedKey = -1;
  FPropertyIndex = -1;
  FSelectedKeys.clear();
}

void TRVLObjectsSelectionInfo::SetObject(PObject *rhs) {
  // Choosing the held object again keeps its track, keys and property; another object, or null,
  // starts from an empty selection.
  if (rhs == FObject)
    return;
  Reset();
  FObject = rhs;
}

void TRVLObjectsSelectionInfo::SetPathKeyFrame(int rhs) {
  // This return comes before the check, so setting -1 with no object selected passes.
  if (rhs == FPathKeyFrame)
    return;
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  FPathKeyFrame = rhs;
}

void TRVLObjectsSelectionInfo::SetPickedPointIndex(int rhs) {
  if (rhs == FPickedPointIndex)
    return;
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  FPickedPointIndex = rhs;
}

void TRVLObjectsSelectionInfo::SetTrackIndex(int rhs) {
  if (rhs == FTrackIndex)
    return;
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  if (rhs >= 0) {
    ParametersVector.clear();
    TracksVector.clear();
    FObject->Interface().GetParameters(ParametersVector);
    // The index counts just the parameters that have a track: if the first and third of three have
    // one, index 1 means the third parameter's track.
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

PTrack *TRVLObjectsSelectionInfo::Track() const {
  return FTrackIndex < 0 ? nullptr : TracksVector[static_cast<std::size_t>(FTrackIndex)];
}

// Track, sequence and keys stay as they are, so a property can be selected together with any of
// them.
void TRVLObjectsSelectionInfo::SetPropertyIndex(int rhs) {
  if (rhs == FPropertyIndex)
    return;
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  if (rhs >= 0) {
    PropertiesVector.clear();
    FObject->Interface().GetProperties(PropertiesVector);
    RVL_CHECK_TEXT(rhs < static_cast<int>(PropertiesVector.size()),
                   "rhs < (int) PropertiesVector.size()");
  }
  FPropertyIndex = rhs;
}

PObjectProperty *TRVLObjectsSelectionInfo::Property() const {
  return FPropertyIndex < 0 ? nullptr : PropertiesVector[static_cast<std::size_t>(FPropertyIndex)];
}

void TRVLObjectsSelectionInfo::SetSequenceIndex(int rhs) {
  if (rhs == FSequenceIndex)
    return;
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  if (rhs >= 0) {
    // Everything is checked before the selection changes, so a refused call leaves it whole.
    // TracksVector belongs to the object only while a track of it is selected.
    RVL_CHECK_TEXT(FTrackIndex >= 0, "FTrackIndex >= 0");
    RVL_CHECK_TEXT(rhs < static_cast<int>(TracksVector.size()), "rhs < (int) TracksVector.size()");
    RVL_CHECK_TEXT(TracksVector[static_cast<std::size_t>(rhs)]->Sequence() != nullptr,
                   "Track->Sequence() != NULL");
    // A sequence shares the index of its track: with track 2 selected, a call with 3 moves both
    // indices to 3. A call with -1 skips this and leaves the track selected.
    FTrackIndex = rhs;
  }
  FSequenceIndex = rhs;
  FDialogSelectedKey = false;
  FFocusedKey = -1;
  FSelectedKeys.clear();
}

void TRVLObjectsSelectionInfo::SetDialogSelectedKey(bool rhs) {
  if (rhs == FDialogSelectedKey)
    return;
  RVL_CHECK_TEXT(FFocusedKey >= 0 || rhs == false, "FFocusedKey >=0 || rhs == false");
  FDialogSelectedKey = rhs;
}

// The deepest level wins: with property 0, track 2 and sequence 2 but no focused key, the result
// is stPropertyOrSequence.
TRVLObjectsSelectionInfo::TRVLSelectionTarget TRVLObjectsSelectionInfo::SelectionTarget() const {
  const bool OnProperty = FPropertyIndex >= 0;
  if (FFocusedKey >= 0)
    return OnProperty ? stPropertyOrKey : stObjectOrKey;
  if (FSequenceIndex >= 0)
    return OnProperty ? stPropertyOrSequence : stObjectOrSequence;
  if (FTrackIndex >= 0)
    return OnProperty ? stPropertyOrTrack : stObjectOrTrack;
  if (OnProperty)
    return stProperty;
  return FObject != nullptr ? stObject : stNone;
}

int TRVLObjectsSelectionInfo::SelectedKey(int Index) const {
  if (Index < 0 || Index >= SelectedKeyCount())
    OutOfBounds(__LINE__);
  return *std::next(FSelectedKeys.begin(), Index);
}

void TRVLObjectsSelectionInfo::SelectKey(int Frame, bool Add) {
  RVL_CHECK_TEXT(FObject != nullptr, "FObject != NULL");
  RVL_CHECK_TEXT(FSequenceIndex != -1, "FSequenceIndex != -1");
  if (!Add)
    FSelectedKeys.clear();
  FSelectedKeys.insert(Frame);
  // Adding a frame that is already selected leaves the set as it was and just moves the focus to
  // it.
  FFocusedKey = Frame;
  FDialogSelectedKey = false;
}

void TRVLObjectsSelectionInfo::UnselectKey(int Frame) {
  const auto It = FSelectedKeys.find(Frame);
  RVL_CHECK_TEXT(It != FSelectedKeys.end(), "It != FSelectedKeys.end()");
  FSelectedKeys.erase(It);
  // The focus does not pass to another key: with 5 and 9 selected and 9 focused, unselecting 9
  // leaves 5 selected without focus, and SelectionTarget falls back to the sequence.
  if (FFocusedKey == Frame)
    FFocusedKey = -1;
}

void TRVLObjectsSelectionInfo::ClearSelectedKeys() {
  FSelectedKeys.clear();
  FFocusedKey = -1;
}

// Replaces what the caller's set held with a copy, so the caller can go through it while the
// selection changes.
std::set<int> &TRVLObjectsSelectionInfo::GetSelectedKeys(std::set<int> &Keys) const {
  Keys = FSelectedKeys;
  return Keys;
}

int TRVLObjectsSelectionInfo::FirstSelectedKey() const {
  if (FSelectedKeys.empty())
    OutOfBounds(__LINE__);
  return *FSelectedKeys.begin();
}

int TRVLObjectsSelectionInfo::LastSelectedKey() const {
  if (FSelectedKeys.empty())
    OutOfBounds(__LINE__);
  return *FSelectedKeys.rbegin();
}

} // namespace RVL
