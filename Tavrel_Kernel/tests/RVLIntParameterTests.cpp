/*
 * Checks an integer parameter as a constant, as an animated value and as saved bytes. The
 * parameter starts with a plain value, then takes a track whose sequence of keys decides what it
 * returns for frames from zero up. Other cases offer it tracks it must refuse, and save and reload
 * it through the chunk helpers.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;
constexpr auto IntParameterKind = PParameter::PInterface::pkRenderControl;

TEST(IntParameterTest, PlainAndAnimatedValues) {
  PIntParameter parameter("count", -4, IntParameterKind);
  EXPECT_EQ(parameter.Value(-1), -4);
  // Without a track the frame argument has no effect: 12 set at frame 3 is also read at frame 9.
  parameter.SetValue(12, 3);
  EXPECT_EQ(parameter.Value(9), 12);
  auto *track = new PIntTrack(TrackInfo());
  parameter.SetTrack(track);
  track->SetSequence(new PIntSequence());
  // InitSequence turns the constant 12 into a key at frame 0. With 22 at frame 10, frame 5 gives
  // 12 + 10 * 5 / 10 = 17, while frame -1 still reads the constant.
  track->Interface().InitSequence(0);
  parameter.SetValue(22, 10);
  EXPECT_EQ(parameter.Value(5), 17);
  EXPECT_EQ(parameter.Value(-1), 12);
  EXPECT_EQ(parameter.Interface().TrackId(), 0xB0010000u);

  // The copy has keys of its own, so changing its key at frame 10 leaves the source's 22 alone.
  PIntParameter copy(parameter);
  copy.SetValue(0, 10);
  EXPECT_EQ(parameter.Value(10), 22);
  EXPECT_EQ(copy.Value(10), 0);
}

TEST(IntParameterTest, TrackInsertionRefusals) {
  PIntParameter parameter("count", IntParameterKind);
  PIntTrack track(TrackInfo());
  // Captions are compared with case, so "Count" does not match "count".
  EXPECT_EQ(track.Interface().CanInsertTo("Count", parameter.Interface()), irCaptionMismatch);
  EXPECT_EQ(ExceptionMessage([&] { track.Interface().InsertTo("Count", parameter.Interface()); }),
            "bad track - Caption mismatched");
  PFloatParameter floats("count", PParameter::PInterface::pkShape);
  EXPECT_EQ(track.Interface().CanInsertTo("count", floats.Interface()), irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { track.Interface().InsertTo("count", floats.Interface()); }),
            "mismatched parameter track");
  PBooleanTrack booleanTrack(TrackInfo());
  EXPECT_EQ(booleanTrack.Interface().CanInsertTo("count", parameter.Interface()), irNotAccepted);

  auto *owned = new PIntTrack(TrackInfo());
  owned->Interface().InsertTo("count", parameter.Interface());
  EXPECT_EQ(track.Interface().CanInsertTo("count", parameter.Interface()), irOccupied);
  EXPECT_EQ(ExceptionMessage([&] { track.Interface().InsertTo("count", parameter.Interface()); }),
            "track overwrite");
  EXPECT_EQ(parameter.Track(), owned);
}

TEST(IntParameterTest, ChunkBytes) {
  PIntParameter parameter("count", -3, IntParameterKind);
  // The length 8 covers the four value bytes and the four bytes of the end mark.
  EXPECT_EQ(SaveChunk(parameter), Le<std::uint32_t>(0xE0170000) + Le<std::uint32_t>(8) +
                                      Le<std::int32_t>(-3) + Le<std::uint32_t>(0xFFFFFFFF));
  auto *track = new PIntTrack(TrackInfo());
  parameter.SetTrack(track);
  track->SetSequence(new PIntSequence());
  parameter.SetValue(5, 2);
  // With a track, SetValue writes a key, so the body still opens with the constant -3 and the 5
  // appears inside the track's chunk.
  EXPECT_EQ(SaveBody(parameter), Le<std::int32_t>(-3) + SaveChunk(*track));
  PIntParameter loaded("count", IntParameterKind);
  LoadChunk(SaveChunk(parameter), loaded, 10080);
  EXPECT_EQ(loaded.Value(2), 5);
  EXPECT_EQ(SaveChunk(loaded), SaveChunk(parameter));
}

} // namespace
} // namespace RVL
