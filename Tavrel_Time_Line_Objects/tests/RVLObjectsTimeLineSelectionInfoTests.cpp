/*
 * Exercises the selection state of an object time line, which narrows from object to track,
 * sequence and keys, with a focused key and a dialog flag on top. The fixture selects a camera
 * that has two tracks, of which only the second has a sequence, so key selection goes through
 * track index 1 and refusals are provoked through index 0. The tests must call the setters from
 * coarse to fine, because a finer level is refused while the one it needs is unset. Index -1
 * stands for no selection at a level.
 */
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineSelectionInfo.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace RVL {
namespace {

using TSelection = TRVLObjectsTimeLineSelectionInfo;

// True only if Action throws EAssertionFailed and its text holds Condition in single quotes.
// Condition must therefore match the asserted expression character by character, spacing included,
// as in "FFocusedKey >=0". Other exception types pass through and fail the calling test.
bool SelectionFailsCheck(const std::function<void()> &Action, const std::string &Condition) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return std::string(Error.what()).find("'" + Condition + "'") != std::string::npos;
  }
  return false;
}

const PTrackInterfaceInfo &SelectionTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{0, nullptr, nullptr, nullptr});
  return Info;
}

const PObjectInterfaceInfo &SelectionCameraInfo() {
  // The lambda lets the caption be set before the info is constructed, and the static runs it
  // once, on first use.
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.Caption = "Camera";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// A camera whose first and third parameters are animated and whose second is not: the track
// list skips the second, so index 1 is the third parameter's track.
class ObjectsTimeLineSelection : public testing::Test {
protected:
  void SetUp() override {
    Camera->Interface().GetParameters(Parameters);
    for (std::size_t Index : {std::size_t(0), std::size_t(2)}) {
      auto *Track = new PFloatTrack(SelectionTrackInfo());
      // The cast is unchecked, so parameters 0 and 2 of the camera must be float parameters.
      static_cast<PFloatParameter *>(Parameters[Index])->SetTrack(Track);
      Tracks.push_back(Track);
    }
    Tracks[1]->SetSequence(new PFloatSequence());
    // Selected only after both tracks are attached, so that the selection's track list can include
    // them.
    Selection.SetObject(Camera.get());
  }
  std::unique_ptr<PCamera> Camera = std::make_unique<PCamera>(SelectionCameraInfo());
  std::vector<PParameter *> Parameters;
  std::vector<PFloatTrack *> Tracks;
  // Declared after Camera and so destroyed before it, which keeps the selected object alive for
  // the selection's whole life.
  TSelection Selection;
};

TEST_F(ObjectsTimeLineSelection, TracksSkipParametersWithoutTrack) {
  Selection.SetTrackIndex(1);
  EXPECT_EQ(2u, Selection.TracksVector.size());
  EXPECT_EQ(static_cast<PTrack *>(Tracks[1]), Selection.Track());
  EXPECT_TRUE(
      SelectionFailsCheck([&] { Selection.SetTrackIndex(2); }, "rhs < (int) TracksVector.size()"));
  Selection.SetTrackIndex(-1);
  EXPECT_EQ(nullptr, Selection.Track());
}

// Each setter clears what lies below it and keeps what lies above; the same value changes
// nothing.
TEST_F(ObjectsTimeLineSelection, SettersClearFinerLevels) {
  // Leaves track 1, sequence 1, keys 5 and 9, focus on 9 and the dialog flag set. With true,
  // SelectKey adds to the keys; with false, it replaces them.
  const auto SelectKeys = [&] {
    Selection.SetTrackIndex(1);
    Selection.SetSequenceIndex(1);
    Selection.SelectKey(5, false);
    Selection.SelectKey(9, true);
    Selection.SetDialogSelectedKey(true);
  };
  struct TRow {
    const char *Name;
    std::function<void()> Change;
    int Track, Sequence, Keys, Focused;
    bool Dialog;
  };
  PCamera Other(SelectionCameraInfo());
  // Unselecting the focused key 9 leaves key 5 selected, but the focus drops to -1 instead of
  // moving to 5, and the dialog flag stays. Replacing the keys with 7 moves the focus to 7 and
  // clears the flag.
  const TRow Rows[] = {
      {"same object", [&] { Selection.SetObject(Camera.get()); }, 1, 1, 2, 9, true},
      {"other object", [&] { Selection.SetObject(&Other); }, -1, -1, 0, -1, false},
      {"same track", [&] { Selection.SetTrackIndex(1); }, 1, 1, 2, 9, true},
      {"other track", [&] { Selection.SetTrackIndex(0); }, 0, -1, 0, -1, false},
      {"no sequence", [&] { Selection.SetSequenceIndex(-1); }, 1, -1, 0, -1, false},
      {"select replaces", [&] { Selection.SelectKey(7, false); }, 1, 1, 1, 7, false},
      {"unselect focused", [&] { Selection.UnselectKey(9); }, 1, 1, 1, -1, true},
      {"clear keys", [&] { Selection.ClearSelectedKeys(); }, 1, 1, 0, -1, true},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Name);
    Selection.SetObject(Camera.get());
    SelectKeys();
    Row.Change();
    EXPECT_EQ(Row.Track, Selection.TrackIndex());
    EXPECT_EQ(Row.Sequence, Selection.SequenceIndex());
    EXPECT_EQ(Row.Keys, Selection.SelectedKeyCount());
    EXPECT_EQ(Row.Focused, Selection.FocusedKey());
    EXPECT_EQ(Row.Dialog, Selection.DialogSelectedKey());
    // Makes the next row's SetObject a real change, since setting the same object would keep the
    // old selection. It also drops the pointer to Other before that local is destroyed.
    Selection.SetObject(nullptr);
  }
}

TEST_F(ObjectsTimeLineSelection, KeysAndTargets) {
  EXPECT_EQ(TSelection::stObject, Selection.SelectionTarget());
  Selection.SetTrackIndex(1);
  EXPECT_EQ(TSelection::stTrack, Selection.SelectionTarget());
  Selection.SetSequenceIndex(1);
  Selection.SelectKey(5, false);
  Selection.SelectKey(9, true);
  // Adding a key that is already selected does not count it twice.
  Selection.SelectKey(9, true);
  EXPECT_EQ(2, Selection.SelectedKeyCount());
  EXPECT_EQ(9, Selection.FocusedKey());
  EXPECT_EQ(5, Selection.SelectedKey(0));
  EXPECT_EQ(5, Selection.FirstSelectedKey());
  EXPECT_EQ(9, Selection.LastSelectedKey());
  EXPECT_EQ(TSelection::stKey, Selection.SelectionTarget());
  Selection.UnselectKey(9);
  // The preset values show that GetSelectedKeys replaces the set's contents rather than adding to
  // them.
  std::set<int> Keys{1, 2, 3};
  Selection.GetSelectedKeys(Keys);
  EXPECT_EQ(std::set<int>{5}, Keys);
  // Keys selected without a focused key leave the target at the sequence.
  EXPECT_EQ(TSelection::stSequence, Selection.SelectionTarget());
  EXPECT_STREQ("stSequence", TSelection::SelectionTargetName(Selection.SelectionTarget()));
  Selection.SetObject(nullptr);
  EXPECT_EQ(TSelection::stNone, Selection.SelectionTarget());
}

TEST_F(ObjectsTimeLineSelection, RefusedCallsChangeNothing) {
  for (const std::function<void()> &Bad :
       {std::function<void()>([&] { (void)Selection.SelectedKey(0); }),
        std::function<void()>([&] { (void)Selection.FirstSelectedKey(); }),
        std::function<void()>([&] { (void)Selection.LastSelectedKey(); })}) {
    try {
      Bad();
      // Without this, a call that returned normally would go unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const PException &Error) {
      EXPECT_EQ("index out of bounds", Error.Message);
    }
  }
  Selection.SetTrackIndex(0);
  // Track 0 has no sequence: the refusal leaves the track selected.
  EXPECT_TRUE(
      SelectionFailsCheck([&] { Selection.SetSequenceIndex(0); }, "Track->Sequence() != NULL"));
  EXPECT_EQ(0, Selection.TrackIndex());
  EXPECT_EQ(-1, Selection.SequenceIndex());
  EXPECT_TRUE(SelectionFailsCheck([&] { Selection.SelectKey(3, false); }, "FSequenceIndex != -1"));
  EXPECT_TRUE(SelectionFailsCheck([&] { Selection.SetDialogSelectedKey(true); },
                                  "FFocusedKey >=0 || rhs == false"));
  // Clearing the flag is allowed without a focused key; only setting it needs one.
  Selection.SetDialogSelectedKey(false);
  EXPECT_TRUE(SelectionFailsCheck([&] { Selection.UnselectKey(3); }, "It != FSelectedKeys.end()"));
  // Without an object only a change of the track index fails.
  TSelection Empty;
  // The index is already -1, so nothing changes and the object check is not triggered.
  Empty.SetTrackIndex(-1);
  EXPECT_TRUE(SelectionFailsCheck([&] { Empty.SetTrackIndex(0); }, "FObject != NULL"));
  // The caption flag is the press handler's own: no setter touches it.
  Selection.ObjectCaptionHit = true;
  Selection.SetObject(nullptr);
  EXPECT_TRUE(Selection.ObjectCaptionHit);
}

} // namespace
} // namespace RVL
