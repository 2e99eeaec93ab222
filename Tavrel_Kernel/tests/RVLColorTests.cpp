/*
 * Checks the plain colour value: its constructors, setters, two script forms, chunk layout and the
 * conversion from hue, saturation and lightness. The components are compared in the order red,
 * green, blue, filter, transmit, which is also the order of the script text and of the chunk body.
 * Values outside 0 to 1 must survive, while non-finite ones turn into 0 on the way in.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
// NaN is unequal even to itself, so the tests expect the 0 that replaces it and never compare with
// it.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// The position in the result equals the component index: index 2 is blue and index 4 is transmit.
std::vector<float> Components(const PColor &color) {
  return {color.Red(), color.Green(), color.Blue(), color.Filter(), color.Transmit()};
}

TEST(ColorTest, EverySetterKeepsFiniteComponents) {
  // The renderer's colours are unbounded; only NaN and infinities become 0.
  const float Inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Components(PColor(1.5f)), (std::vector<float>{1.5f, 1.5f, 1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(Components(PColor(NaN)), (std::vector<float>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Components(PColor(-0.2f, 2.0f, 0.5f, NaN, Inf)),
            (std::vector<float>{-0.2f, 2.0f, 0.5f, 0, 0}));
  PColor color(0.5f);
  color.SetRed(-1);
  color.SetGreen(3);
  color.SetBlue(0.25f);
  color.SetFilter(NaN);
  color.SetComponent(4, 100);
  EXPECT_EQ(Components(color), (std::vector<float>{-1, 3, 0.25f, 0, 100}));
  EXPECT_EQ(color.Component(2), 0.25f);
  PColor copy(color);
  PColor assigned(0.0f);
  assigned = copy;
  // Going through the reference makes source and target the same object, and the components must
  // outlast that assignment.
  const PColor &self = assigned;
  assigned = self;
  EXPECT_EQ(Components(assigned), Components(color));
}

TEST(ColorTest, ScriptTextIsRgbOrRgbft) {
  PColor color(1.0f, 0.5f, 0.0f, 0.3f, 0.2f);
  PPovStream rgb;
  color.ExportPov(rgb, true);
  EXPECT_EQ(rgb.Text(), "rgb <1.000,0.500,0.000>");
  PPovStream rgbft;
  color.ExportPov(rgbft, false);
  EXPECT_EQ(rgbft.Text(), "rgbft <1.000,0.500,0.000,0.300,0.200>");
  PPovStream precise;
  // Precision counts the decimals written: with 1, the filter value 0.3 appears as 0.3 and not as
  // 0.300.
  precise.Precision(1);
  color.ExportPov(precise, false);
  EXPECT_EQ(precise.Text(), "rgbft <1.0,0.5,0.0,0.3,0.2>");
}

TEST(ColorTest, ChunkStoresWhatTheFileHolds) {
  PColor color(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  const std::string body =
      Le<float>(0.1f) + Le<float>(0.2f) + Le<float>(0.3f) + Le<float>(0.4f) + Le<float>(0.5f);
  EXPECT_EQ(SaveBody(color), body);
  EXPECT_EQ(SaveChunk(color).substr(0, 4), Le<std::uint32_t>(0xE0040000));
  PColor loaded(0.0f);
  LoadChunk(MakeChunk(0xE0040000, [](PFiler &f) { f << 2.0f << -1.0f << 0.5f << 0.0f << 3.0f; }),
            loaded, 10331);
  EXPECT_EQ(Components(loaded), (std::vector<float>{2, -1, 0.5f, 0, 3}));
}

TEST(ColorTest, HSLToRgb) {
  struct Case {
    float Hue, Saturation, Lightness;
    std::vector<float> Expected;
  };
  // Hue is a fraction of a full turn, so 1/3 is green and 2/3 is blue. With saturation 0 the hue
  // has no effect: 0.5, 0, 0.25 gives 0.25 in the three outputs.
  const std::vector<Case> cases = {
      {0.0f, 1.0f, 0.5f, {1, 0, 0}},
      {1.0f / 3.0f, 1.0f, 0.5f, {0, 1, 0}},
      {2.0f / 3.0f, 1.0f, 0.5f, {0, 0, 1}},
      {0.5f, 0.0f, 0.25f, {0.25f, 0.25f, 0.25f}},
      {0.1f, 0.5f, 0.0f, {0, 0, 0}},
      {0.9f, 1.0f, 1.0f, {1, 1, 1}},
      // Out-of-range hues leave the outputs as they were.
      {1.0f, 1.0f, 0.5f, {7, 8, 9}},
      {-0.5f, 1.0f, 0.5f, {7, 8, 9}},
      {1e30f, 1.0f, 0.5f, {7, 8, 9}},
      {NaN, 1.0f, 0.5f, {7, 8, 9}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Hue << " " << c.Saturation << " " << c.Lightness);
    // 7, 8 and 9 lie outside the results of the valid cases, so an output that was left alone can
    // be told from one that was computed.
    float red = 7, green = 8, blue = 9;
    HSLToRgb(c.Hue, c.Saturation, c.Lightness, red, green, blue);
    EXPECT_NEAR(red, c.Expected[0], 1e-6);
    EXPECT_NEAR(green, c.Expected[1], 1e-6);
    EXPECT_NEAR(blue, c.Expected[2], 1e-6);
  }
}

} // namespace
} // namespace RVL
