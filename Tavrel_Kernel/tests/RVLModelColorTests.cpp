/*
 * Checks the colour stored with a model: channels limited to the range 0 to 1 and a transparency
 * level with an upper limit of 9. The cases go through the constructors and setters, assignment
 * from a full colour, and the saved chunk in its current and older layouts.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace AnimationTest;

TEST(ModelColorTest, ClampingAndLevels) {
  PModelColor color(0.2f, 0.3f, 0.4f, 10);
  EXPECT_EQ(color.TransparencyLevel(), 9);
  // 200 is lowered to the limit of 9, just as the constructor lowered 10.
  color.SetTransparencyLevel(200);
  EXPECT_EQ(color.TransparencyLevel(), 9);
  color.SetTransparencyLevel(1);
  EXPECT_EQ(color.TransparencyLevel(), 1);
  PModelColor grey(1.5f);
  EXPECT_EQ(grey.Red(), 1.0f);
  EXPECT_EQ(grey.Blue(), 1.0f);
  EXPECT_EQ(grey.TransparencyLevel(), 0);
  grey.SetComponent(1, -2.0f);
  EXPECT_EQ(grey.Component(1), 0.0f);

  for (int index : {-1, 3}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(FailureText([&] { grey.SetComponent(index, 0.5f); }),
              CheckText("index >= 0 && index < 3", "RVLModelColor", 74));
    EXPECT_EQ(FailureText([&] { grey.Component(index); }),
              CheckText("index >= 0 && index < 3", "RVLModelColor", 80));
  }
}

TEST(ModelColorTest, AssignedFromAColour) {
  struct Case {
    float Transmit;
    unsigned char Level;
  };
  // The level becomes 1 only above a transmit of 0.5, so 0.5 itself gives 0 and 0.51 gives 1. The
  // earlier level of 5 is overwritten either way.
  for (const Case &c : {Case{0.5f, 0}, Case{0.51f, 1}, Case{0.0f, 0}, Case{1.0f, 1}}) {
    SCOPED_TRACE(c.Transmit);
    PModelColor color(0.0f, 0.0f, 0.0f, 5);
    color = PColor(0.25f, 0.5f, 0.75f, 0.9f, c.Transmit);
    EXPECT_EQ(color.Red(), 0.25f);
    EXPECT_EQ(color.Green(), 0.5f);
    EXPECT_EQ(color.Blue(), 0.75f);
    EXPECT_EQ(color.TransparencyLevel(), c.Level);
  }
}

TEST(ModelColorTest, ChunkAndVersions) {
  PModelColor color(0.25f, 0.5f, 1.0f, 1);
  const std::string body = Le<float>(0.25f) + Le<float>(0.5f) + Le<float>(1.0f) + LeByte(1);
  EXPECT_EQ(SaveBody(color), body);
  EXPECT_EQ(SaveChunk(color).substr(0, 4), Le<std::uint32_t>(0xE0045000));

  PModelColor current(0.0f, 0.0f, 0.0f, 4);
  LoadChunk(SaveChunk(color), current, 10141);
  EXPECT_EQ(SaveBody(current), body);

  // At 10140 the body is five floats with no level byte. The last two leave the transparency level
  // at the 4 it had before loading.
  PModelColor old(0.0f, 0.0f, 0.0f, 4);
  LoadChunk(MakeChunk(0xE0045000, [](PFiler &f) { f << 0.25f << 0.5f << 1.0f << 0.3f << 0.7f; }),
            old, 10140);
  EXPECT_EQ(old.Red(), 0.25f);
  EXPECT_EQ(old.Blue(), 1.0f);
  EXPECT_EQ(old.TransparencyLevel(), 4);
}

} // namespace
} // namespace RVL
