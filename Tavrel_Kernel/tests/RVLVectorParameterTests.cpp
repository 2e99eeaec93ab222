/*
 * Checks a three-component parameter through its exported text, its copies and its saved chunks.
 * The components are reached one at a time and can each carry a track, while export, copying and
 * saving act on the whole. The export tests go through one helper that prepares a stream, because
 * frame and number format come from the stream.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace AnimationTest;
constexpr auto VectorParameterKind = PParameter::PInterface::pkRenderControl;

// Frame and precision must be set before ExportPov, which formats the components with them.
std::string Exported(const PVectorParameter &vector, int frame, unsigned int precision = 3) {
  PPovStream stream;
  stream.Frame = frame;
  stream.Precision(precision);
  vector.ExportPov(stream);
  return stream.Text();
}

TEST(VectorParameterTest, ComponentsAndScriptText) {
  PVectorParameter turbulence("turbulence", 0, 0, 0, VectorParameterKind);
  EXPECT_EQ(turbulence.X().Interface().Caption(), "turbulence.x");
  EXPECT_EQ(turbulence.Y().Interface().Caption(), "turbulence.y");
  EXPECT_EQ(turbulence.Z().Interface().Caption(), "turbulence.z");
  EXPECT_EQ(turbulence.Z().Interface().ParameterKind(), VectorParameterKind);
  EXPECT_EQ(Exported(turbulence, 0), "< 0.000, 0.000, 0.000 >");
  EXPECT_EQ(Exported(turbulence, 40), "< 0.000, 0.000, 0.000 >");

  PVectorParameter location("location", 1.5, -2e7, 0.25, PParameter::PInterface::pkShape);
  // The stored -2e7 comes out as -10000000.00, so the text holds a limited value; precision 2
  // gives the two decimals.
  EXPECT_EQ(Exported(location, -1, 2), "< 1.50, -10000000.00, 0.25 >");

  // Each component is animated on its own, and the export reads the stream's frame.
  auto *track = new PFloatTrack(TrackInfo());
  location.Y().SetTrack(track);
  track->SetSequence(new PFloatSequence());
  // Two keys, 0 at frame 0 and 10 at frame 10, joined linearly, give 10 * 4 / 10 = 4 at frame 4. X
  // and Z have no track and keep their constants.
  location.Y().SetValue(0.0, 0);
  location.Y().SetValue(10.0, 10);
  static_cast<PFloatKey *>(track->Sequence()->GetKey(0))->SetInterpolationKind(PFloatKey::ikLinear);
  EXPECT_EQ(Exported(location, 4), "< 1.500, 4.000, 0.250 >");
}

TEST(VectorParameterTest, CopiesAndChunks) {
  PVectorParameter source("position", 1, 2, 3, PParameter::PInterface::pkShape);
  auto *track = new PFloatTrack(TrackInfo());
  source.Z().SetTrack(track);
  track->SetSequence(new PFloatSequence());
  source.Z().SetValue(7.0, 5);

  PVectorParameter copy(source);
  ASSERT_NE(copy.Z().Track(), nullptr);
  // The copy must own a separate track; with a shared one, the 8.0 set below would also replace
  // the source's 7.0.
  EXPECT_NE(copy.Z().Track(), source.Z().Track());
  copy.Z().SetValue(8.0, 5);
  EXPECT_EQ(source.Z().Value(5), 7.0);

  // The body is the three component chunks in the order x, y, z, with nothing between them.
  const std::string body = SaveChunk(source.X()) + SaveChunk(source.Y()) + SaveChunk(source.Z());
  EXPECT_EQ(SaveBody(source), body);
  EXPECT_EQ(SaveChunk(source).substr(0, 4), Le<std::uint32_t>(0xE0070000));
  PVectorParameter loaded("position", 0, 0, 0, PParameter::PInterface::pkShape);
  LoadChunk(SaveChunk(source), loaded, 10331);
  EXPECT_EQ(loaded.X().Value(-1), 1.0);
  ASSERT_NE(loaded.Z().Track(), nullptr);
  EXPECT_EQ(loaded.Z().Value(5), 7.0);
  EXPECT_EQ(SaveBody(loaded), body);
}

} // namespace
} // namespace RVL
