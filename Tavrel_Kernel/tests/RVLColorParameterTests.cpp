/*
 * Pins the script text, chunk bytes and copying of two animatable colour parameters: a five-member
 * one and a three-member one for lights. The members are parameters themselves, so a test writes
 * to one member and then reads the whole colour back as text at a chosen frame. Frame -1 reads the
 * value held outside the animation. Chunks are compared with the members' own chunks joined
 * together, then loaded into a second object.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;

// The frame reaches the colour only through the stream, so one colour can be read at several
// frames without being changed.
template <class T> std::string Exported(const T &color, int frame) {
  PPovStream stream;
  stream.Frame = frame;
  color.ExportPov(stream);
  return stream.Text();
}

TEST(ColorParameterTest, MembersAndScriptText) {
  PColorParameter color("color", 1.2f, 0.5f, 0.5f, 0.0f, 0.0f);
  EXPECT_EQ(color.Red().Interface().Caption(), "color.red");
  EXPECT_EQ(color.Transmit().Interface().Caption(), "color.transmit");
  EXPECT_EQ(color.Filter().Interface().ParameterKind(), PParameter::PInterface::pkColor);
  // Colours are unbounded: over-bright and negative components are kept.
  EXPECT_EQ(color.Red().Value(-1), 1.2f);
  color.Green().SetValue(-3, -1);
  EXPECT_EQ(color.Green().Value(-1), -3.0);

  PColorParameter grey("fog", 0.5f, 0.5f, 0.5f, 0.0f, 0.0f);
  EXPECT_EQ(Exported(grey, 0), "< 0.500, 0.500, 0.500, 0.000, 0.000 >");

  // A member animated on its own, read at the stream's frame.
  auto *track = new PFloatTrack(TrackInfo());
  // The track is attached to the member before it gets its sequence; the write at frame 3 then
  // goes to the sequence, and frame -1 still reads 0.500.
  grey.Blue().SetTrack(track);
  track->SetSequence(new PFloatSequence());
  grey.Blue().SetValue(0.25, 3);
  EXPECT_EQ(Exported(grey, 3), "< 0.500, 0.500, 0.250, 0.000, 0.000 >");
  EXPECT_EQ(Exported(grey, -1), "< 0.500, 0.500, 0.500, 0.000, 0.000 >");

  // Writing 0.75 at frame 3 of the copy must not reach the original, so a copied member cannot
  // share its track's sequence.
  PColorParameter copy(grey);
  copy.Blue().SetValue(0.75, 3);
  EXPECT_EQ(grey.Blue().Value(3), 0.25);
}

TEST(ColorParameterTest, Chunks) {
  PColorParameter color("color", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  EXPECT_EQ(SaveChunk(color).substr(0, 4), Le<std::uint32_t>(0xE0080000));
  EXPECT_EQ(SaveBody(color), SaveChunk(color.Red()) + SaveChunk(color.Green()) +
                                 SaveChunk(color.Blue()) + SaveChunk(color.Filter()) +
                                 SaveChunk(color.Transmit()));
  PColorParameter loaded("color", 0, 0, 0, 0, 0);
  LoadChunk(SaveChunk(color), loaded, 10331);
  EXPECT_EQ(SaveChunk(loaded), SaveChunk(color));

  PLightColorParameter light("color", 1.0f);
  EXPECT_EQ(SaveChunk(light).substr(0, 4), Le<std::uint32_t>(0xE0050000));
  EXPECT_EQ(SaveBody(light),
            SaveChunk(light.Red()) + SaveChunk(light.Green()) + SaveChunk(light.Blue()));
  // Starting from 0 shows that the 1.0 read below came from the chunk.
  PLightColorParameter loadedLight("color", 0.0f);
  LoadChunk(SaveChunk(light), loadedLight, 10331);
  EXPECT_EQ(loadedLight.Green().Value(-1), 1.0);
}

TEST(LightColorParameterTest, ScriptTextAndClone) {
  PLightColorParameter black("background", 0.0f);
  EXPECT_EQ(black.Red().Interface().Caption(), "background.red");
  EXPECT_EQ(Exported(black, 0), "rgb <0.000,0.000,0.000>");
  EXPECT_EQ(Exported(black, 17), "rgb <0.000,0.000,0.000>");

  PLightColorParameter light("color", 1.0f, 0.5f, 2.0f);
  EXPECT_EQ(Exported(light, -1), "rgb <1.000,0.500,2.000>");
  std::unique_ptr<PLightColorParameter> clone(light.Clone());
  clone->Green().SetValue(-0.25, -1);
  EXPECT_EQ(Exported(*clone, 0), "rgb <1.000,-0.250,2.000>");
  EXPECT_EQ(light.Green().Value(-1), 0.5);
}

} // namespace
} // namespace RVL
