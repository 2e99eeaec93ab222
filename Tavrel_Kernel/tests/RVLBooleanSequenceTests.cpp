/*
 * Checks how keyed booleans are evaluated, extended, refused and saved. Values are read through a
 * parameter whose track holds the sequence, while keys, extremes and chunks are tested on the
 * sequence directly. Frames between two keys follow a rule of their own, on which inserted keys
 * also depend.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanSequence.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

// On a key its own value counts; strictly between two keys the result is true if either is. With
// false at 0 and true at 10, frame 1 is already true. After the last key its value holds.
TEST(BooleanSequenceTest, TrueBetweenKeysUnlessBothAreFalse) {
  struct Case {
    bool First, Second;
    std::vector<std::pair<int, bool>> Expected;
  };
  const std::vector<Case> cases = {
      {false, true, {{0, false}, {1, true}, {5, true}, {10, true}, {30, true}}},
      {true, false, {{0, true}, {9, true}, {10, false}, {11, false}}},
      {false, false, {{0, false}, {5, false}, {10, false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.First << " -> " << c.Second);
    PBooleanParameter parameter("visible", true, PParameter::PInterface::pkRenderControl);
    auto *track = new PBooleanTrack(TrackInfo());
    parameter.SetTrack(track);
    track->SetSequence(new PBooleanSequence());
    track->Sequence()->SetKey(c.First, 0);
    track->Sequence()->SetKey(c.Second, 10);
    for (const auto &frame : c.Expected) {
      SCOPED_TRACE(frame.first);
      EXPECT_EQ(parameter.Value(frame.first), frame.second);
    }
    EXPECT_TRUE(parameter.Value(-1));
  }
}

TEST(BooleanSequenceTest, ExtremesInterpolatedKeyAndRefusals) {
  PBooleanSequence sequence;
  double maximum = 5, minimum = 5;
  // Without keys the call returns false and leaves the minimum at 5.
  EXPECT_FALSE(sequence.GetMaxAndMinValues(maximum, minimum));
  EXPECT_EQ(minimum, 5);
  PSequence::PInterface &face = *sequence.Interface();
  EXPECT_EQ(FailureText([&] { face.InsertInterpolatedKey(3); }),
            ExceptionText("unitialized sequence", "RVLBooleanSequence", 359));
  sequence.SetKey(false, 0);
  sequence.SetKey(false, 10);
  // Both keys are false, yet the extremes are 1 and 0: they give the range of a boolean, not of
  // the keys.
  EXPECT_TRUE(sequence.GetMaxAndMinValues(maximum, minimum));
  EXPECT_EQ(maximum, 1);
  EXPECT_EQ(minimum, 0);
  // SetKey replaces the key at 10, whereas inserting an interpolated key on an occupied frame
  // throws. Frame 3 now lies between false and true, so its new key is true.
  sequence.SetKey(true, 10);
  face.InsertInterpolatedKey(3);
  EXPECT_TRUE(static_cast<PBooleanKey *>(sequence.GetKey(3))->Value());
  EXPECT_EQ(FailureText([&] { face.InsertInterpolatedKey(3); }),
            ExceptionText("key overwrite", "RVLBooleanSequence", 355));

  PIntKey intKey;
  EXPECT_EQ(intKey.Interface()->CanInsertTo(4, face).Result, irNotAccepted);
  EXPECT_EQ(FailureText([&] { intKey.Interface()->InsertTo(4, face); }),
            ExceptionText("unknown key", "RVLSequence", 117));
}

TEST(BooleanSequenceTest, ChunkBytes) {
  PBooleanSequence sequence;
  // The keys are set in reverse, but the body lists frame 1 before frame 2.
  sequence.SetKey(true, 2);
  sequence.SetKey(false, 1);
  const std::string body = Le<std::uint32_t>(2) + Le<std::int32_t>(1) + LeBool(false) +
                           Le<std::int32_t>(2) + LeBool(true);
  EXPECT_EQ(SaveBody(sequence), body);
  EXPECT_EQ(body.size(), 4u + 6u * 2u);
  const std::string chunk = SaveChunk(sequence);
  EXPECT_EQ(chunk.substr(0, 4), Le<std::uint32_t>(0xB0050000));
  PBooleanSequence loaded;
  LoadChunk(chunk, loaded, 10331);
  EXPECT_EQ(SaveBody(loaded), body);
  // Loading needs an empty sequence; this one still holds the keys of the first load.
  EXPECT_EQ(FailureText([&] { LoadChunk(chunk, loaded, 10331); }),
            CheckText("FKeys == NULL", "RVLBooleanSequence", 309));
}

} // namespace
} // namespace RVL
