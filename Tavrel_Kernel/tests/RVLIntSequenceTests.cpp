/*
 * Exercises a sequence of integer keys both directly and through a parameter that reads it. Keys
 * are placed by frame, the sequence interpolates between them as a double, and the parameter cuts
 * that result down to an int. The remaining cases cover the extremes, the listing of key frames,
 * keys inserted on the curve, the refusal of foreign keys, and the saved form. Several checks
 * depend on whether the key storage exists yet, which it does not before the first key is set.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

TEST(IntSequenceTest, ValueRunsLinearlyAndTheParameterTruncates) {
  struct Case {
    // Each pair is frame then value, the reverse of the order SetKey takes.
    std::vector<std::pair<int, int>> Keys;
    int Frame;
    double Curve;
    int Parameter;
  };
  // Outside the keys the end value holds: frame 12 gives 10 and frame -1 gives 0. Truncation goes
  // toward zero, so 2.9 becomes 2 and -0.5 becomes 0, not -1.
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 10}}, 3, 3.0, 3},     {{{0, 0}, {10, 10}}, 7, 7.0, 7},
      {{{0, 0}, {10, 10}}, 10, 10.0, 10},  {{{0, 0}, {10, 10}}, -1, 0.0, 0},
      {{{0, 0}, {10, 10}}, 12, 10.0, 10},  {{{0, 0}, {3, 1}}, 1, 1.0 / 3.0, 0},
      {{{0, 0}, {3, 1}}, 2, 2.0 / 3.0, 0}, {{{0, 0}, {3, 1}}, 3, 1.0, 1},
      {{{0, 5}, {10, -5}}, 3, 2.0, 2},     {{{0, 5}, {10, -5}}, 7, -2.0, -2},
      {{{0, 0}, {4, -2}}, 1, -0.5, 0},     {{{0, 0}, {10, 29}}, 1, 2.9, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << c.Frame);
    PIntParameter parameter("count", 77, PParameter::PInterface::pkShape);
    auto *track = new PIntTrack(TrackInfo());
    parameter.SetTrack(track);
    track->SetSequence(new PIntSequence());
    for (const auto &key : c.Keys)
      track->Sequence()->SetKey(key.second, key.first);
    EXPECT_NEAR(track->Sequence()->GetValue(c.Frame), c.Curve, 1e-12);
    // For a negative frame the parameter answers with its constant 77, not the curve, so the
    // comparison is left out there.
    if (c.Frame >= 0) {
      EXPECT_EQ(parameter.Value(c.Frame), c.Parameter);
    }
    EXPECT_EQ(parameter.Value(-1), 77);
  }
}

TEST(IntSequenceTest, ExtremesAreTheKeyValues) {
  PIntSequence sequence;
  // The bounds start the wrong way round, so a call that leaves them alone can be told from one
  // that writes. They are replaced, not widened: the later call brings the maximum down from 100
  // to 9.
  double maximum = 100, minimum = -100;
  EXPECT_FALSE(sequence.GetMaxAndMinValues(maximum, minimum));
  EXPECT_EQ(maximum, 100);
  sequence.SetKey(4, 0);
  sequence.SetKey(-2, 5);
  sequence.SetKey(9, 9);
  EXPECT_TRUE(sequence.GetMaxAndMinValues(maximum, minimum));
  EXPECT_EQ(maximum, 9);
  EXPECT_EQ(minimum, -2);

  // GetKeys appends to what the vector already holds. A range running from 9 down to 0 adds
  // nothing, and both ends of 5 to 9 count as inside.
  std::vector<int> frames = {1};
  sequence.GetKeys(frames, 9, 0);
  EXPECT_EQ(frames, std::vector<int>{1});
  sequence.GetKeys(frames, 5, 9);
  EXPECT_EQ(frames, (std::vector<int>{1, 5, 9}));
}

TEST(IntSequenceTest, InterpolatedKeyAndRefusals) {
  PIntSequence sequence;
  PSequence::PInterface &face = *sequence.Interface();
  EXPECT_EQ(FailureText([&] { face.InsertInterpolatedKey(3); }),
            ExceptionText("unitialized sequence", "RVLIntSequence", 384));
  EXPECT_EQ(FailureText([&] { sequence.GetValue(3); }),
            CheckText("FKeys != NULL", "RVLIntSequence", 138));
  sequence.SetKey(0, 0);
  sequence.SetKey(10, 10);
  // The line from 0 to 10 passes through 3 at frame 3, so the new key stores 3. A second insertion
  // at that frame is refused, as it would overwrite the key.
  face.InsertInterpolatedKey(3);
  EXPECT_EQ(static_cast<PIntKey *>(sequence.GetKey(3))->Value(), 3);
  EXPECT_EQ(FailureText([&] { face.InsertInterpolatedKey(3); }),
            ExceptionText("key overwrite", "RVLIntSequence", 380));

  // Narrowed to float, the largest int rounds up beyond the int range; the key saturates.
  PIntSequence extreme;
  extreme.SetKey(std::numeric_limits<int>::max(), 0);
  extreme.SetKey(std::numeric_limits<int>::max(), 10);
  extreme.Interface()->InsertInterpolatedKey(5);
  EXPECT_EQ(static_cast<PIntKey *>(extreme.GetKey(5))->Value(), std::numeric_limits<int>::max());

  PFloatKey floatKey;
  EXPECT_EQ(floatKey.Interface()->CanInsertTo(4, face).Result, irNotAccepted);
  EXPECT_EQ(FailureText([&] { floatKey.Interface()->InsertTo(4, face); }),
            ExceptionText("unknown key", "RVLSequence", 107));
  PBooleanKey booleanKey;
  EXPECT_EQ(booleanKey.Interface()->CanInsertTo(4, face).Result, irNotAccepted);
  PIntKey intKey;
  EXPECT_EQ(intKey.Interface()->CanInsertTo(3, face).Result, irOccupied);
  EXPECT_EQ(intKey.Interface()->CanInsertTo(4, face).Index, 4);
}

TEST(IntSequenceTest, ChunkBytes) {
  PIntSequence sequence;
  EXPECT_EQ(SaveBody(sequence), Le<std::uint32_t>(0));
  // The keys are set out of order, yet the body lists them by rising frame, each as frame then
  // value in eight bytes.
  sequence.SetKey(-7, 12);
  sequence.SetKey(3, -4);
  const std::string body = Le<std::uint32_t>(2) + Le<std::int32_t>(-4) + Le<std::int32_t>(3) +
                           Le<std::int32_t>(12) + Le<std::int32_t>(-7);
  EXPECT_EQ(SaveBody(sequence), body);
  EXPECT_EQ(SaveBody(sequence).size(), 4u + 8u * 2u);
  const std::string chunk = SaveChunk(sequence);
  EXPECT_EQ(chunk.substr(0, 4), Le<std::uint32_t>(0xB0040000));
  PIntSequence loaded;
  LoadChunk(chunk, loaded, 10080);
  EXPECT_EQ(SaveBody(loaded), body);
  // Loading needs a sequence without key storage, so a second load into the same object fails its
  // check.
  EXPECT_EQ(FailureText([&] { LoadChunk(chunk, loaded, 10080); }),
            CheckText("FKeys == NULL", "RVLIntSequence", 332));
}

} // namespace
} // namespace RVL
