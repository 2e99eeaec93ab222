// Which items of the time-line popup and of the parameter popup show and are enabled, the paste
// test of the parameter popup against the kernel, and the keyframe search.
#include "RVLModellerTestSupport.h"

#include "Tavrel_Modeller/RVLObjectClipboard.h"
#include "Tavrel_Modeller/RVLTimeLineMenuRules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ModellerTest;

// "+" shown and enabled, "-" shown and disabled, "." hidden.
char MenuRuleMark(const TRVLMenuItemState &State) {
  // Visible is tested first, so a hidden item gives '.' whatever its Enabled flag says.
  return !State.Visible ? '.' : State.Enabled ? '+' : '-';
}

// New Track, New Sequence, New Key, Edit Keys, Edit Key, View as Text, with the New Track
// submenu ("T") and the verbs ("V") asked for.
std::string TimeLineMarks(const TRVLTimeLinePopupStates &S) {
  // The item states are not read when no popup opens, so such a case needs only this one text.
  if (!S.Popup)
    return "no popup";
  // The braces build the string from six characters, one per item, so the position of a mark names
  // its item. "-+...." means New Track disabled, New Sequence enabled and the other four hidden.
  std::string Marks = {MenuRuleMark(S.NewTrack), MenuRuleMark(S.NewSequence),
                       MenuRuleMark(S.NewKey),   MenuRuleMark(S.EditKeys),
                       MenuRuleMark(S.EditKey),  MenuRuleMark(S.ViewAsText)};
  Marks += S.BuildNewTrackMenu ? " T" : "";
  Marks += S.LoadVerbs ? " V" : "";
  // The separator is checked here instead of getting a mark, which covers each case that opens a
  // popup. It has to be an EXPECT, because a failing ASSERT returns nothing and this function
  // returns a string.
  EXPECT_EQ(MenuRuleMark(S.EditSeparator), '+');
  return Marks;
}

TEST(TimeLineMenuRules, TimeLinePopupItemsFollowSelectionLockAndFrames) {
  struct TCase {
    const char *Name;
    TRVLTimeLinePopupInput Input;
    const char *Marks;
  };
  // KeyAtFrame is set by hand and not derived from Focused. The "one key" row has key 5 focused at
  // frame 5 and the flag still false, so its disabled New Key comes from the selected key alone.
  const auto In = [](bool Track, bool HasSequence, bool Sequence, int Keys, int Focused, int Frame,
                     bool Locked = false, bool KeyAtFrame = false) {
    TRVLTimeLinePopupInput Input;
    Input.ObjectSelected = true;
    Input.Locked = Locked;
    Input.TrackSelected = Track;
    Input.TrackHasSequence = HasSequence;
    Input.SequenceSelected = Sequence;
    Input.SelectedKeyCount = Keys;
    Input.FocusedKey = Focused;
    Input.SelectedFrame = Frame;
    // With 100 frames the last valid one is 99. The rows use 0 as a frame that takes a new key,
    // and 100 and -1 as values just outside the range, where New Key stays visible but disabled.
    Input.FrameCount = 100;
    Input.KeyAtSelectedFrame = KeyAtFrame;
    return Input;
  };
  // With a sequence selected, two selected keys show Edit Keys, while none or one shows Edit Key,
  // disabled for none. The lock disables New Key and the edit items but leaves View as Text
  // enabled: "..+.-+" becomes "..-.-+".
  const TCase Cases[] = {
      {"no object", TRVLTimeLinePopupInput(), "no popup"},
      {"object row", In(false, false, false, 0, -1, 3), "-..... T"},
      {"track without sequence", In(true, false, false, 0, -1, 3), "-+.... T"},
      {"track without sequence, locked", In(true, false, false, 0, -1, 3, true), "--.... T"},
      {"track row of a track with sequence", In(true, true, false, 0, -1, 3), "--.... T"},
      {"sequence, no key selected", In(true, true, true, 0, -1, 0), "..+.-+ V"},
      {"sequence, frame beyond the last", In(true, true, true, 0, -1, 100), "..-.-+ V"},
      {"sequence, no selected frame", In(true, true, true, 0, -1, -1), "..-.-+ V"},
      {"one key", In(true, true, true, 1, 5, 5), "..-.+. V"},
      {"one key, locked", In(true, true, true, 1, 5, 5, true), "..-.-. V"},
      {"two keys", In(true, true, true, 2, 5, 5), "..-+.. V"},
      {"two keys, locked", In(true, true, true, 2, 5, 5, true), "..--.. V"},
      {"sequence, locked", In(true, true, true, 0, -1, 4, true), "..-.-+ V"},
      // A key at the selected frame that is not focused (a Ctrl+click let go, an undone delete):
      // a new key there would overwrite it.
      {"key at the frame, none selected", In(true, true, true, 0, -1, 7, false, true), "..-.-+ V"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TimeLineMarks(TimeLinePopupStates(Case.Input)), Case.Marks);
  }
}

// New Track, New Sequence, New Key | Cut, Copy, Delete Track | Cut, Copy, Delete Sequence |
// Cut, Copy, Delete Key | Paste | Next, Previous Keyframe.
std::string ParameterMarks(const TRVLParameterPopupStates &S) {
  // The spaces are characters of the result and split the marks into the groups listed above, so
  // an expected string must have them at the same places.
  return {MenuRuleMark(S.NewTrack),       MenuRuleMark(S.NewSequence),
          MenuRuleMark(S.NewKey),         ' ',
          MenuRuleMark(S.CutTrack),       MenuRuleMark(S.CopyTrack),
          MenuRuleMark(S.DeleteTrack),    ' ',
          MenuRuleMark(S.CutSequence),    MenuRuleMark(S.CopySequence),
          MenuRuleMark(S.DeleteSequence), ' ',
          MenuRuleMark(S.CutKey),         MenuRuleMark(S.CopyKey),
          MenuRuleMark(S.DeleteKey),      ' ',
          MenuRuleMark(S.Paste),          ' ',
          MenuRuleMark(S.NextKeyframe),   MenuRuleMark(S.PreviousKeyframe)};
}

TEST(TimeLineMenuRules, ParameterPopupItemsFollowTheParametersAnimation) {
  struct TCase {
    const char *Name;
    TRVLParameterPopupInput Input;
    const char *Marks;
  };
  // Lowest and Highest at -1 stand for a sequence without keys. No row passes FrameOnEdition, so
  // Next and Previous are judged from frame 5 throughout: keys 2 to 12 enable both, 2 to 5 only
  // Previous, 6 to 9 only Next, and 5 to 5 neither.
  const auto In = [](bool Track, bool Sequence, bool KeyAtFrame, bool Paste, int Lowest = -1,
                     int Highest = -1, int FrameOnEdition = 5) {
    TRVLParameterPopupInput Input;
    Input.HasTrack = Track;
    Input.HasSequence = Sequence;
    Input.KeyAtSceneFrame = KeyAtFrame;
    Input.PasteAccepted = Paste;
    Input.LowestFrame = Lowest;
    Input.HighestFrame = Highest;
    Input.FrameOnEdition = FrameOnEdition;
    return Input;
  };
  // At most one of the three New items shows in a row, the one for the next missing level: track,
  // then sequence, then key. A key at the scene frame hides New Key, shows the key group and
  // disables Paste even when PasteAccepted is true.
  const TCase Cases[] = {
      {"no track, a track to paste", In(false, false, false, true), "+.. ... ... ... + .."},
      {"no track, nothing to paste", In(false, false, false, false), "+.. ... ... ... - .."},
      {"track without sequence", In(true, false, false, true), ".+. +++ ... ... + .."},
      {"keys on both sides", In(true, true, false, true, 2, 12), "..+ +++ +++ ... + ++"},
      {"key at the frame never pastes", In(true, true, true, true, 2, 12), "... +++ +++ +++ - ++"},
      {"keys only up to the frame", In(true, true, true, false, 2, 5), "... +++ +++ +++ - -+"},
      {"one key at the frame", In(true, true, true, false, 5, 5), "... +++ +++ +++ - --"},
      {"keys only after the frame", In(true, true, false, false, 6, 9), "..+ +++ +++ ... - +-"},
      {"empty sequence", In(true, true, false, false), "..+ +++ +++ ... - --"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ParameterMarks(ParameterPopupStates(Case.Input)), Case.Marks);
  }
}

// Parameters of one object's kind, animated through the kernel as the program animates them.
class TimeLineMenuKernelRules : public testing::Test {
protected:
  PFloatParameter &Parameter(const std::string &Caption) {
    // The vector holds pointers, so a reference returned earlier stays valid when a later call
    // makes the vector grow. The tests keep several at once.
    Parameters.push_back(
        std::make_unique<PFloatParameter>(PCaption(Caption), 1.0, PParameter::PInterface::pkShape));
    return *Parameters.back();
  }
  // The map allows one key per frame, so no frame is filled twice. An empty map still animates the
  // parameter and leaves a sequence without keys.
  static PFloatSequence *Keys(PFloatParameter &Target, const std::map<int, double> &Values) {
    PFloatTrack *Track = Animate(Target);
    for (const auto &[Frame, Value] : Values) {
      auto *Key = new PFloatKey();
      Key->SetValue(Value);
      Track->Sequence()->InsertKey(Key, Frame);
    }
    return Track->Sequence();
  }
  ~TimeLineMenuKernelRules() override {
    for (auto &Each : Parameters)
      if (PTrack *Track = Each->Track()) {
        // The track is taken off its parameter before it is deleted. Both still exist here, since
        // the members are destroyed only after this body has run.
        Track->Interface().DetachFromParent();
        delete Track;
      }
  }
  std::vector<std::unique_ptr<PFloatParameter>> Parameters;
  PObjectClipboard Clipboard;
};

TEST_F(TimeLineMenuKernelRules, PasteIsOfferedOnlyForWhatTheParameterTakes) {
  PFloatParameter &Radius = Parameter("radius");
  PFloatParameter &OtherRadius = Parameter("radius");
  PFloatParameter &Angle = Parameter("angle");
  Keys(Radius, {{0, 1.0}, {10, 2.0}});
  EXPECT_FALSE(ParameterPasteAccepted(OtherRadius, Clipboard, 4)) << "empty clipboard";
  // The clipboard gets a clone, because the original stays attached to Radius and is deleted by
  // the fixture.
  Clipboard.SetTrack(Radius.Track()->Clone());
  Clipboard.TrackCaption = "radius";
  EXPECT_TRUE(ParameterPasteAccepted(OtherRadius, Clipboard, 4));
  EXPECT_FALSE(ParameterPasteAccepted(Angle, Clipboard, 4)) << "another caption";
  EXPECT_FALSE(ParameterPasteAccepted(Radius, Clipboard, 4)) << "a track is no key";

  // A sequence goes onto a track that has none.
  Animate(Angle, false);
  // Angle now has a track but no sequence, and the clipboard still holds a track, which does not
  // fit there.
  EXPECT_FALSE(ParameterPasteAccepted(Angle, Clipboard, 4));
  Clipboard.SetSequence(Radius.Track()->Sequence()->Clone());
  // The caption rule does not carry over to sequences: this one comes from "radius" and "angle"
  // takes it.
  EXPECT_TRUE(ParameterPasteAccepted(Angle, Clipboard, 4));

  // Exactly one key, and only at a free frame.
  Clipboard.AddKey(3, Radius.Track()->Sequence()->GetKey(10)->Clone(), false);
  // Radius has keys at 0 and 10, so frame 4 is free. The target frame decides, not the frame 3
  // stored with the copied key.
  EXPECT_TRUE(ParameterPasteAccepted(Radius, Clipboard, 4));
  EXPECT_FALSE(ParameterPasteAccepted(Radius, Clipboard, 10)) << "a key is there";
  // Passing true adds to the key already held, where false above started afresh.
  Clipboard.AddKey(5, Radius.Track()->Sequence()->GetKey(0)->Clone(), true);
  EXPECT_FALSE(ParameterPasteAccepted(Radius, Clipboard, 4)) << "two keys";

  // The two frames differ so that a mix-up shows: there is a key at 10 but none at 7, so swapping
  // them would clear KeyAtSceneFrame.
  const TRVLParameterPopupInput Input = ParameterPopupInput(Radius, Clipboard, 10, 7);
  EXPECT_TRUE(Input.HasTrack && Input.HasSequence && Input.KeyAtSceneFrame);
  EXPECT_EQ(Input.LowestFrame, 0);
  EXPECT_EQ(Input.HighestFrame, 10);
  EXPECT_EQ(Input.FrameOnEdition, 7);
}

TEST_F(TimeLineMenuKernelRules, KeyframeSearchWalksOnlyTheParametersOwnSequence) {
  PFloatParameter &Radius = Parameter("radius");
  PFloatParameter &Angle = Parameter("angle");
  Keys(Radius, {{2, 1.0}, {8, 2.0}, {12, 3.0}});
  // These keys lie between 2 and 8 of Radius. A search that mixed the sequences would stop at 6
  // going forward from 5, and at 7 going back from 8.
  Keys(Angle, {{6, 1.0}, {7, 1.0}});
  struct TCase {
    int From;
    bool Forward;
    int To;
  };
  // The search is strict, so starting on key 8 moves on to 12 or back to 2. The start need not be
  // a key or lie within the keys: back from 20 gives 12. With nothing further in that direction
  // the result is -1.
  const TCase Cases[] = {{5, true, 8},   {8, false, 2}, {8, true, 12},  {12, true, -1},
                         {2, false, -1}, {0, true, 2},  {20, false, 12}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.From << (Case.Forward ? " forward" : " back"));
    EXPECT_EQ(ParameterKeyframeAfter(Radius, Case.From, Case.Forward), Case.To);
  }
  PFloatParameter &Plain = Parameter("plain");
  // Plain has no track yet, and this gives the same -1 as the empty sequence made next.
  EXPECT_EQ(ParameterKeyframeAfter(Plain, 0, true), -1);
  Keys(Plain, {});
  EXPECT_EQ(ParameterKeyframeAfter(Plain, 0, true), -1) << "an empty sequence";
  EXPECT_FALSE(ParameterPopupInput(Plain, Clipboard, 0, 0).KeyAtSceneFrame);
}

} // namespace
} // namespace RVL
