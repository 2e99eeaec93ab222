/*
 * Checks that one command can undo and redo an edit of a float parameter by running the same
 * Restore() again and again. Edit() makes the change and notes the old value, which a restore
 * swaps with the current one, or also the key the edit created, which restores take out of the
 * sequence and put back. OwnsKey tells whether the command or the sequence must free that key.
 * Animate() has to run before values are set at frames, since keys need a track with a sequence.
 */
#include "RVLDialogsTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace DialogsTest;
using DialogsTest::Shape;

const PTrackInterfaceInfo &TrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// The returned pointer is only borrowed; it is null when the track is left without a sequence, a
// state that two of the tests need.
PFloatSequence *Animate(PFloatParameter &Parameter, bool WithSequence = true) {
  auto *Track = new PFloatTrack(TrackInfo());
  Parameter.SetTrack(Track);
  if (!WithSequence)
    return nullptr;
  auto *Sequence = new PFloatSequence();
  Track->SetSequence(Sequence);
  return Sequence;
}

// The command a form builds for an edit of one parameter, notifying through its dialog.
class TRadiusCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
public:
  TRadiusCommand(PFloatParameter &Parameter, TLog &Log)
      : TRVLFloatParameterCommand("Edit radius"), FParameter(Parameter), FLog(Log) {}
  // Restores first and notifies after, so that a listener finds the parameter already changed.
  // Edit() sets no Dialog, hence the null test.
  void Restore() override {
    DoRestore(FParameter);
    FLog.push_back("restore");
    if (Dialog != nullptr)
      Dialog->NotifyChange(nullptr, {}, true);
  }

private:
  PFloatParameter &FParameter;
  TLog &FLog;
};

// Fills the command as a form does: notes the frame, the old value and a key it creates.
std::unique_ptr<TRadiusCommand> Edit(PFloatParameter &Parameter, int Frame, double Value,
                                     TLog &Log) {
  auto Command = std::make_unique<TRadiusCommand>(Parameter, Log);
  Command->Frame = Frame;
  PTrack *Track = Parameter.Track();
  // Must be worked out before SetValue(), which adds the missing key itself; afterwards HasKey()
  // would be true either way. A frame of -1 stops at the first test, so the constant value is
  // edited without a key.
  const bool CreatesKey = Frame >= 0 && Track != nullptr && Track->Sequence() != nullptr &&
                          !Track->Sequence()->HasKey(Frame);
  Command->Value = Parameter.Value(Frame);
  Parameter.SetValue(Value, Frame);
  if (CreatesKey)
    Command->Key = Track->Sequence()->GetKey(Frame);
  return Command;
}

TEST(FloatParameterCommandTest, AValueCommandSwapsAndComesBackAfterTwoRestores) {
  TLog Log;
  for (const int Frame : {-1, 5}) {
    SCOPED_TRACE(Frame);
    PFloatParameter Radius("radius", 1, Shape);
    if (Frame >= 0) {
      Animate(Radius);
      Radius.SetValue(1, Frame); // a key that the edit then changes
    }
    auto Command = Edit(Radius, Frame, 5, Log);
    EXPECT_EQ(Command->Key, nullptr);
    EXPECT_EQ(Radius.Value(Frame), 5);
    // The parameter goes from 5 back to 1 while the command takes the 5, so the next restore can
    // bring it back.
    Command->Restore();
    EXPECT_EQ(Radius.Value(Frame), 1);
    EXPECT_EQ(Command->Value, 5);
    Command->Restore();
    EXPECT_EQ(Radius.Value(Frame), 5);
    EXPECT_EQ(Command->Value, 1);
  }
}

TEST(FloatParameterCommandTest, AKeyCommandTakesTheSameKeyOutAndBackInEitherStateOfDestruction) {
  // An odd count leaves the command undone and owning the key, an even one leaves the key in the
  // sequence, so destruction is tried in both states.
  for (const int Restores : {0, 1, 2, 3}) {
    SCOPED_TRACE(Restores);
    TLog Log;
    PFloatParameter Radius("radius", 1, Shape);
    PFloatSequence *Sequence = Animate(Radius);
    Radius.SetValue(0, 0);
    Radius.SetValue(20, 20);
    auto Command = Edit(Radius, 10, 99, Log);
    PKey *Key = Command->Key;
    ASSERT_NE(Key, nullptr);
    EXPECT_FALSE(Command->OwnsKey);
    for (int i = 1; i <= Restores; ++i) {
      Command->Restore();
      const bool Undone = i % 2 == 1;
      EXPECT_EQ(Command->OwnsKey, Undone);
      EXPECT_EQ(Sequence->HasKey(10), !Undone);
      // With 0 at frame 0 and 20 at frame 20, frame 10 gives 10 without its key and 99 with it.
      EXPECT_EQ(Radius.Value(10), Undone ? 10 : 99); // interpolated once the key is out
      if (!Undone) {
        EXPECT_EQ(Sequence->GetKey(10), Key); // the very same key object
      }
      EXPECT_EQ(Key->Parent(), Undone ? nullptr : Sequence);
    }
    // Destroyed here: an undone command frees its key, a done one leaves it to the sequence;
    // the sanitizer sees a leak or a second free.
  }
}

TEST(FloatParameterCommandTest, AKeyCommandChecksItsParameter) {
  struct Case {
    const char *Name;
    std::function<void(PFloatParameter &, PFloatParameter &)> Break;
    const char *Text;
  };
  // Each case gets past the check of the one before: no track, then a track without a sequence,
  // then a sequence whose key at frame 10 is another object than the command's.
  const std::vector<Case> Cases = {
      {"no track", [](PFloatParameter &, PFloatParameter &) {}, "P.Track()!= NULL"},
      {"no sequence", [](PFloatParameter &P, PFloatParameter &) { Animate(P, false); },
       "P.Track()->Sequence() != NULL"},
      {"another key",
       [](PFloatParameter &P, PFloatParameter &) {
         Animate(P);
         P.SetValue(3, 10);
       },
       "MyKey == Key"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TLog Log;
    PFloatParameter Source("radius", 1, Shape), Other("radius", 1, Shape);
    Animate(Source);
    auto Command = Edit(Source, 10, 4, Log);
    Command->Restore(); // undone: the command owns the key
    C.Break(Other, Source);
    TRadiusCommand Wrong(Other, Log);
    Wrong.Frame = 10;
    Wrong.Key = Command->Key; // not owned by Wrong
    try {
      Wrong.Restore();
      ADD_FAILURE() << "no check failed";
    } catch (const EAssertionFailed &Failure) {
      EXPECT_EQ(std::string(Failure.what())
                    .rfind(std::string("Debug Assertion Failed: '") + C.Text + "'", 0),
                0u)
          << Failure.what();
    }
    // Drops the borrowed pointer before Wrong is destroyed, as Command owns the key and frees it.
    Wrong.Key = nullptr;
  }
}

TEST(ParameterStateTest, LabelStatesFollowTrackSequenceAndKey) {
  PFloatParameter Plain("a", Shape), TrackOnly("b", Shape), Animated("c", Shape);
  Animate(TrackOnly, false);
  Animate(Animated);
  // The only key is at frame 7, so frame 7 gives tsKey and frame 8 tsSequence; a track without a
  // sequence still counts as tsClear.
  Animated.SetValue(2, 7);
  EXPECT_EQ(TRVLCustomDialogForm::GetParameterState(Plain, 7), tsClear);
  EXPECT_EQ(TRVLCustomDialogForm::GetParameterState(TrackOnly, 7), tsClear);
  EXPECT_EQ(TRVLCustomDialogForm::GetParameterState(Animated, 7), tsKey);
  EXPECT_EQ(TRVLCustomDialogForm::GetParameterState(Animated, 8), tsSequence);
}

} // namespace
} // namespace RVL
