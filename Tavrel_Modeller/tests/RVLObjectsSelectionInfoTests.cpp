/*
 * Drives a selection made of nested levels, and checks what each change does to the levels below
 * it. An object comes first, then a property and a track side by side, then the track's sequence,
 * then its keys. The fixture supplies real cameras with tracks and properties, and the tests call
 * the setters from the outermost level inwards, since an inner level is refused while the one
 * above it is missing. The reported kind, the indices and the failed checks' condition texts are
 * then compared with what that order implies.
 */
#include "RVLModellerTestSupport.h"

#include "Tavrel_Modeller/RVLObjectsSelectionInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace RVL {
namespace {

using namespace ModellerTest;
using TInfo = TRVLObjectsSelectionInfo;

// The unit name that a failed check must report, so that a check raised in another unit does not
// pass for this one.
const char *const KUnit = "RVLObjectsSelectionInfo";

// A camera with three animated parameters (the look-at X without a sequence) and the two test
// plug-in properties, and a second camera without either.
class SelectionInfoTest : public testing::Test {
protected:
  SelectionInfoTest()
      : CameraHolder(std::make_unique<PCamera>(CameraInfo())),
        OtherHolder(std::make_unique<PCamera>(CameraInfo())), Camera(*CameraHolder),
        Other(*OtherHolder) {
    TestDoubles::InstallTestFactories();
    // A position here is the track index the tests use: 0 is Fovx, 1 the look-at X, 2 the roll
    // angle. A test compares this vector whole with the selection's own, so its order has to be
    // the object's.
    Tracks = {Animate(Camera.Fovx()), Animate(Camera.LookAt().X(), false),
              Animate(Camera.RollAngle())};
    AttachPluginProperty(Camera, "A");
    AttachPluginProperty(Camera, "B");
    // Read only after both properties are attached; indices 0 and 1 are then valid and 2 is the
    // first one past the end.
    Camera.Interface().GetProperties(Properties);
  }

  // The selection with a property, the roll track, its sequence and keys 5 and 20.
  void SelectDeep() {
    // The order matters, because the track needs the object, the sequence needs the track and a
    // key needs the sequence. The last key selected takes the focus, so this ends with 20 focused.
    Info.SetObject(&Camera);
    Info.SetPropertyIndex(1);
    Info.SetTrackIndex(2);
    Info.SetSequenceIndex(2);
    Info.SelectKey(5, true);
    Info.SelectKey(20, true);
  }

  std::unique_ptr<PCamera> CameraHolder;
  std::unique_ptr<PCamera> OtherHolder;
  PCamera &Camera;
  PCamera &Other;
  // Plain pointers for comparison; the fixture deletes neither these nor the properties.
  std::vector<PTrack *> Tracks;
  std::vector<PObjectProperty *> Properties;
  // Declared last and therefore destroyed first, while the cameras it points to still exist.
  TInfo Info;
};

TEST_F(SelectionInfoTest, StartsEmpty) {
  EXPECT_EQ(Info.Object(), nullptr);
  EXPECT_EQ(Info.SelectionTarget(), TInfo::stNone);
  // Zero is a valid index and frame, so "none" is -1 throughout.
  for (int Value : {Info.PathKeyFrame(), Info.PickedPointIndex(), Info.TrackIndex(),
                    Info.SequenceIndex(), Info.FocusedKey(), Info.PropertyIndex()})
    EXPECT_EQ(Value, -1);
  EXPECT_FALSE(Info.DialogSelectedKey());
  EXPECT_FALSE(Info.ItemLabelHit);
  EXPECT_EQ(Info.Track(), nullptr);
  EXPECT_EQ(Info.Property(), nullptr);
}

// The kinds follow the indices, in the order of the table, as a selection is built and torn down.
TEST_F(SelectionInfoTest, KindsAlongTheSelection) {
  struct Step {
    std::function<void()> Change;
    TInfo::TRVLSelectionTarget Kind;
    const char *Name;
  };
  // Each row acts on the state left by the row before, so rows cannot be moved or dropped alone.
  // The first half of a kind says whether a property is selected, the second names the deepest
  // level: property 1 with key 3 gives stPropertyOrKey, and clearing the keys falls back to
  // stPropertyOrSequence.
  const std::vector<Step> Steps = {
      {[&] { Info.SetObject(&Camera); }, TInfo::stObject, "stObject"},
      {[&] { Info.SetTrackIndex(0); }, TInfo::stObjectOrTrack, "stObjectOrTrack"},
      {[&] { Info.SetSequenceIndex(0); }, TInfo::stObjectOrSequence, "stObjectOrSequence"},
      {[&] { Info.SelectKey(3, false); }, TInfo::stObjectOrKey, "stObjectOrKey"},
      {[&] { Info.SetPropertyIndex(1); }, TInfo::stPropertyOrKey, "stPropertyOrKey"},
      {[&] { Info.ClearSelectedKeys(); }, TInfo::stPropertyOrSequence, "stPropertyOrSequence"},
      {[&] { Info.SetSequenceIndex(-1); }, TInfo::stPropertyOrTrack, "stPropertyOrTrack"},
      {[&] { Info.SetTrackIndex(-1); }, TInfo::stProperty, "stProperty"},
      {[&] { Info.SetPropertyIndex(-1); }, TInfo::stObject, "stObject"},
      {[&] { Info.SetObject(nullptr); }, TInfo::stNone, "stNone"},
  };
  for (std::size_t I = 0; I < Steps.size(); ++I) {
    // Tells which row failed, as the expectations share the same two lines for the whole table.
    SCOPED_TRACE(I);
    Steps[I].Change();
    EXPECT_EQ(Info.SelectionTarget(), Steps[I].Kind);
    EXPECT_STREQ(TInfo::SelectionTargetName(Info.SelectionTarget()), Steps[I].Name);
  }
}

TEST_F(SelectionInfoTest, SameObjectKeepsTheSelectionAnotherClearsIt) {
  SelectDeep();
  Info.SetPathKeyFrame(4);
  Info.SetPickedPointIndex(2);
  // Setting the current object again is no change, so keys 5 and 20 and path key 4 must survive
  // it.
  Info.SetObject(&Camera);
  EXPECT_EQ(Info.SelectionTarget(), TInfo::stPropertyOrKey);
  EXPECT_EQ(Info.SelectedKeyCount(), 2);
  EXPECT_EQ(Info.PathKeyFrame(), 4);

  // The casts give both entries one type, without which the braced list would not compile. Null
  // has to clear as thoroughly as another object does.
  for (PObject *Next : {static_cast<PObject *>(&Other), static_cast<PObject *>(nullptr)}) {
    SelectDeep();
    // Accepted only while a key is focused, which SelectDeep has just provided with key 20.
    Info.SetDialogSelectedKey(true);
    Info.SetObject(Next);
    EXPECT_EQ(Info.Object(), Next);
    for (int Value : {Info.PathKeyFrame(), Info.PickedPointIndex(), Info.TrackIndex(),
                      Info.SequenceIndex(), Info.FocusedKey(), Info.PropertyIndex()})
      EXPECT_EQ(Value, -1);
    EXPECT_FALSE(Info.DialogSelectedKey());
    EXPECT_EQ(Info.SelectedKeyCount(), 0);
  }
}

TEST_F(SelectionInfoTest, TracksAndPropertiesFollowTheObjectsOrder) {
  Info.SetObject(&Camera);
  Info.SetTrackIndex(1);
  // Setting a track index fills the vector from the object, and a track without a sequence still
  // takes its place in it.
  EXPECT_EQ(Info.TracksVector, Tracks);
  EXPECT_EQ(Info.Track(), Tracks[1]);
  Info.SetPropertyIndex(0);
  EXPECT_EQ(Info.Property(), Properties[0]);
  Info.SetPropertyIndex(1);
  EXPECT_EQ(Info.Property(), Properties[1]);
  EXPECT_EQ(Info.TrackIndex(), 1) << "a property leaves the track alone";

  // -1 keeps the vector but no track is selected.
  Info.SetTrackIndex(-1);
  EXPECT_EQ(Info.TracksVector.size(), 3u);
  EXPECT_EQ(Info.Track(), nullptr);
  EXPECT_EQ(Info.PropertyIndex(), 1);
}

TEST_F(SelectionInfoTest, TrackChangeDropsSequenceFocusAndKeysOnly) {
  SelectDeep();
  Info.SetPathKeyFrame(7);
  Info.SetDialogSelectedKey(true);
  // Moves from track 2 to track 0. What hangs on the track goes, while the property and the path
  // key belong to the object and stay.
  Info.SetTrackIndex(0);
  EXPECT_EQ(Info.SequenceIndex(), -1);
  EXPECT_EQ(Info.FocusedKey(), -1);
  EXPECT_EQ(Info.SelectedKeyCount(), 0);
  EXPECT_FALSE(Info.DialogSelectedKey());
  EXPECT_EQ(Info.PropertyIndex(), 1);
  EXPECT_EQ(Info.PathKeyFrame(), 7);
}

TEST_F(SelectionInfoTest, KeySelectionAndFocus) {
  Info.SetObject(&Camera);
  Info.SetTrackIndex(0);
  Info.SetSequenceIndex(0);
  Info.SelectKey(5, false);
  Info.SelectKey(20, true);
  Info.SetDialogSelectedKey(true);
  // With false the key replaces the set, with true it joins it: {5}, then {5, 20}, and now {10}.
  Info.SelectKey(10, false);
  // Starts with a frame that is not selected, to show that GetSelectedKeys replaces the set's
  // content instead of adding to it.
  std::set<int> Keys = {99};
  EXPECT_EQ(Info.GetSelectedKeys(Keys), std::set<int>({10}));
  EXPECT_EQ(Info.FocusedKey(), 10);
  EXPECT_FALSE(Info.DialogSelectedKey()) << "selecting a key turns the dialog's key off";

  Info.SelectKey(30, true);
  EXPECT_EQ(Info.FocusedKey(), 30);
  // Selecting a frame twice keeps it once, so the count stays at 2 for {10, 30}.
  Info.SelectKey(30, true);
  EXPECT_EQ(Info.SelectedKeyCount(), 2);
  Info.SetDialogSelectedKey(true);
  Info.UnselectKey(30);
  EXPECT_EQ(Info.SelectedKeyCount(), 1);
  EXPECT_EQ(Info.FocusedKey(), -1);
  EXPECT_TRUE(Info.DialogSelectedKey()) << "unselecting leaves the flag alone";
  EXPECT_TRUE(Info.IsKeySelected(10));
  EXPECT_FALSE(Info.IsKeySelected(30));

  Info.SelectKey(2, true);
  Info.SelectKey(40, true);
  // Leaves {2, 40}. The positional reads go by frame and not by the order of selection.
  Info.UnselectKey(10);
  EXPECT_EQ(Info.FocusedKey(), 40) << "another frame keeps the focus";
  EXPECT_EQ(Info.FirstSelectedKey(), 2);
  EXPECT_EQ(Info.LastSelectedKey(), 40);
  EXPECT_EQ(Info.SelectedKey(0), 2);
  EXPECT_EQ(Info.SelectedKey(1), 40);

  Info.ClearSelectedKeys();
  EXPECT_EQ(Info.SelectedKeyCount(), 0);
  EXPECT_EQ(Info.FocusedKey(), -1);
}

TEST_F(SelectionInfoTest, PositionalReadsOutsideTheKeysThrow) {
  Info.SetObject(&Camera);
  Info.SetTrackIndex(0);
  Info.SetSequenceIndex(0);
  // These run with no key selected, so the count is 0 and even position 0 is out of bounds.
  const std::vector<std::function<void()>> Reads = {
      [&] { Info.FirstSelectedKey(); }, [&] { Info.LastSelectedKey(); },
      [&] { Info.SelectedKey(Info.SelectedKeyCount()); }, [&] { Info.SelectedKey(-1); }};
  for (const auto &Read : Reads)
    EXPECT_EQ(ExceptionMessage(Read), "index out of bounds");
  Info.SelectKey(4, false);
  EXPECT_EQ(ExceptionMessage([&] { Info.SelectedKey(1); }), "index out of bounds");
  EXPECT_EQ(Info.SelectedKey(0), 4);
}

// The setters refuse with the system's checks; nothing is changed by a value equal to the
// current one, even without an object.
TEST_F(SelectionInfoTest, SettersCheckTheOrderOfTheSelection) {
  // Prepare builds the state, Call must then fail, and Condition is the text of the check expected
  // to stop it.
  struct Case {
    const char *Name;
    std::function<void()> Prepare;
    std::function<void()> Call;
    const char *Condition;
  };
  // Without an object several conditions are broken at once, and the rows expect the object's
  // check to be the one that speaks. The bounds rows use the first invalid index: 3 for three
  // tracks, 2 for two properties.
  const std::vector<Case> Cases = {
      {"track without object", [] {}, [&] { Info.SetTrackIndex(0); }, "FObject != NULL"},
      {"property without object", [] {}, [&] { Info.SetPropertyIndex(0); }, "FObject != NULL"},
      {"sequence without object", [] {}, [&] { Info.SetSequenceIndex(0); }, "FObject != NULL"},
      {"path key without object", [] {}, [&] { Info.SetPathKeyFrame(3); }, "FObject != NULL"},
      {"point without object", [] {}, [&] { Info.SetPickedPointIndex(3); }, "FObject != NULL"},
      {"key without object", [] {}, [&] { Info.SelectKey(3, false); }, "FObject != NULL"},
      {"track past the end", [&] { Info.SetObject(&Camera); }, [&] { Info.SetTrackIndex(3); },
       "rhs < (int) TracksVector.size()"},
      {"property past the end", [&] { Info.SetObject(&Camera); }, [&] { Info.SetPropertyIndex(2); },
       "rhs < (int) PropertiesVector.size()"},
      {"key without sequence", [&] { Info.SetObject(&Camera); }, [&] { Info.SelectKey(3, false); },
       "FSequenceIndex != -1"},
      {"dialog key without focus", [&] { Info.SetObject(&Camera); },
       [&] { Info.SetDialogSelectedKey(true); }, "FFocusedKey >=0 || rhs == false"},
      {"unselect a free frame", [&] { SelectDeep(); }, [&] { Info.UnselectKey(6); },
       "It != FSelectedKeys.end()"},
      {"sequence without track", [&] { Info.SetObject(&Camera); },
       [&] { Info.SetSequenceIndex(0); }, "FTrackIndex >= 0"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Info.SetObject(nullptr);
    C.Prepare();
    // The streamed part is evaluated only when the expectation fails, so Call normally runs once
    // per case.
    EXPECT_TRUE(FailsCheck(C.Call, C.Condition, KUnit)) << FailedCheck(C.Call);
  }
  // From here each value equals the current one, and the setters must return before they look for
  // an object.
  Info.SetObject(nullptr);
  Info.SetTrackIndex(-1);
  Info.SetPropertyIndex(-1);
  Info.SetSequenceIndex(-1);
  Info.SetPathKeyFrame(-1);
  Info.SetDialogSelectedKey(false);
  EXPECT_EQ(Info.SelectionTarget(), TInfo::stNone);
}

TEST_F(SelectionInfoTest, RefusedBoundsKeepTheIndexButRebuildTheList) {
  Info.SetObject(&Camera);
  Info.SetTrackIndex(0);
  Info.SetPropertyIndex(0);
  // Emptied by hand, so that finding them full again proves the refused calls refilled them before
  // checking the bound.
  Info.TracksVector.clear();
  Info.PropertiesVector.clear();
  EXPECT_FALSE(FailedCheck([&] { Info.SetTrackIndex(5); }).empty());
  EXPECT_FALSE(FailedCheck([&] { Info.SetPropertyIndex(5); }).empty());
  EXPECT_EQ(Info.TracksVector, Tracks);
  EXPECT_EQ(Info.PropertiesVector, Properties);
  EXPECT_EQ(Info.TrackIndex(), 0);
  EXPECT_EQ(Info.PropertyIndex(), 0);
}

// A track without a sequence is refused before anything changes: the sequence, the focused key
// and the selected keys of the selection stay as they were.
TEST_F(SelectionInfoTest, SequenceOfATrackWithoutOneIsRefusedUntouched) {
  SelectDeep();
  Info.SetTrackIndex(1); // the look-at X, without sequence
  EXPECT_TRUE(FailsCheck([&] { Info.SetSequenceIndex(1); }, "Track->Sequence() != NULL", KUnit));
  // Already -1 before the refused call, because moving from track 2 to track 1 dropped the
  // sequence.
  EXPECT_EQ(Info.SequenceIndex(), -1);
  EXPECT_EQ(Info.SelectionTarget(), TInfo::stPropertyOrTrack);

  Info.SetTrackIndex(2);
  Info.SetSequenceIndex(2);
  Info.SelectKey(8, false);
  // Another track's sequence: refused, and the selected sequence and key stay.
  EXPECT_TRUE(FailsCheck([&] { Info.SetSequenceIndex(1); }, "Track->Sequence() != NULL", KUnit));
  EXPECT_EQ(Info.SequenceIndex(), 2);
  EXPECT_EQ(Info.TrackIndex(), 2);
  EXPECT_EQ(Info.FocusedKey(), 8);
  // A sequence of another track with one moves the track with it.
  Info.SetSequenceIndex(0);
  // Sequence 0 belongs to track 0, so selecting it while track 2 is current changes both indices
  // and drops the focus on key 8.
  EXPECT_EQ(Info.TrackIndex(), 0);
  EXPECT_EQ(Info.Track(), Tracks[0]);
  EXPECT_EQ(Info.FocusedKey(), -1);
}

} // namespace
} // namespace RVL
