/*
 * Takes a boolean parameter from a constant to an animated value and through its saved form. The
 * constant is read at frame -1 and stays separate from the keys of the track.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace AnimationTest;
constexpr auto BooleanParameterKind = PParameter::PInterface::pkRenderControl;

TEST(BooleanParameterTest, ValuesInsertionAndChunks) {
  PBooleanParameter parameter("hollow", true, BooleanParameterKind);
  EXPECT_TRUE(parameter.Value(-1));
  // The length 6 counts the two bytes of the boolean and the four of the closing 0xFFFFFFFF.
  EXPECT_EQ(SaveChunk(parameter), Le<std::uint32_t>(0xE0160000) + Le<std::uint32_t>(6) +
                                      LeBool(true) + Le<std::uint32_t>(0xFFFFFFFF));
  PBooleanTrack track(TrackInfo());
  // Captions are compared with case, so "Hollow" does not match "hollow".
  EXPECT_EQ(ExceptionMessage([&] { track.Interface().InsertTo("Hollow", parameter.Interface()); }),
            "bad track - mismatched caption");
  EXPECT_EQ(parameter.Interface().TrackId(), 0xB0020000u);

  auto *owned = new PBooleanTrack(TrackInfo());
  owned->Interface().InsertTo("hollow", parameter.Interface());
  owned->SetSequence(new PBooleanSequence());
  parameter.SetValue(false, 0);
  parameter.SetValue(false, 8);
  EXPECT_FALSE(parameter.Value(4));
  EXPECT_TRUE(parameter.Value(-1));
  // Has no initial value, so what it returns comes from the chunk.
  PBooleanParameter loaded("hollow", BooleanParameterKind);
  LoadChunk(SaveChunk(parameter), loaded, 10331);
  EXPECT_TRUE(loaded.Value(-1));
  EXPECT_FALSE(loaded.Value(4));
  EXPECT_EQ(SaveChunk(loaded), SaveChunk(parameter));
}

} // namespace
} // namespace RVL
