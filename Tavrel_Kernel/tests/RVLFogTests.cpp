/*
 * Fog is checked here through its script text, its parameter list, its stored bytes and its
 * membership in a scene. Most tests start from a fog with a fixed name, change a few values and
 * compare the exported text or the saved body as a whole. The stream's frame selects which
 * animated values are written, and its declaring flag switches between a definition and ordinary
 * output.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestModel;
using TestDoubles::TestScene;

// The static local is built once and lives until the program ends, so fogs can refer to it. The
// lambda fills the init struct field by field within that single initialisation.
const PObjectInterfaceInfo &FogInfo() {
  static const PObjectInterfaceInfo Info([] {
    PObjectInterfaceInfoInitStruct Init;
    Init.ImageIndex = 99;
    Init.DefaultName = "Fog";
    Init.Caption = "Fog";
    return Init;
  }());
  return Info;
}

std::string FogScript(const PFog &fog, int frame = 0) {
  PPovStream stream;
  stream.Frame = frame;
  fog.ExportPov(stream);
  return stream.Text();
}

// The closing line is left off so that a test can append what it expects after the shared lines.
const char *const FogDefaultBody = "fog {  // Fog1\n"
                                   "  fog_type 1\n"
                                   "  distance 10.000\n"
                                   "  color < 1.000, 1.000, 1.000, 0.000, 0.000 >\n"
                                   "  turb_depth 0.500\n";

// The name is set at once because the script repeats it in the opening and closing comments.
struct NamedFog {
  NamedFog() : Fog(FogInfo()) { Fog.SetName("Fog1"); }
  PFog Fog;
};

TEST(FogTest, NewFogAndScript) {
  NamedFog f;
  EXPECT_EQ(f.Fog.Identifier(), 0x30310000u);
  EXPECT_EQ(f.Fog.FogType(), PFog::ftConstant);
  EXPECT_EQ(f.Fog.Octaves(), 6);
  EXPECT_TRUE(f.Fog.VisibleInRender());
  EXPECT_FALSE(f.Fog.Interface().IsCamera());
  EXPECT_EQ(f.Fog.Interface().Transform(), &f.Fog.Transform());
  EXPECT_EQ(FogScript(f.Fog), std::string(FogDefaultBody) + "}  // end Fog1\n");

  std::vector<PParameter *> parameters;
  f.Fog.Interface().GetParameters(parameters);
  // The list is flat and its order is fixed. The transform's parameters come first, with
  // translate.x at index 9 and the distance at 12, and the colour's transmit closes the list at
  // 28.
  ASSERT_EQ(parameters.size(), 29u);
  EXPECT_EQ(parameters[12], &f.Fog.Distance());
  EXPECT_EQ(parameters[17], &f.Fog.Lambda());
  EXPECT_EQ(parameters[21], &f.Fog.Up().X());
  EXPECT_EQ(parameters[28], &f.Fog.Color().Transmit());
  EXPECT_EQ(parameters[0]->Interface().Caption(), "rotate_scale_axis.x");
  EXPECT_EQ(parameters[9]->Interface().Caption(), "translate.x");
}

// Ground fog adds the up, fog_offset and fog_alt lines, while a turbulence that is not zero adds
// its own line plus omega, lambda and octaves. Octaves of -1 are written as they stand, without
// clamping.
TEST(FogTest, GroundFogAndTransform) {
  NamedFog f;
  f.Fog.SetFogType(PFog::ftGround);
  f.Fog.FogOffset().SetValue(1.5, -1);
  f.Fog.FogAlt().SetValue(0.25, -1);
  f.Fog.SetOctaves(-1);
  f.Fog.Turbulence().Y().SetValue(0.25, -1);
  f.Fog.Transform().Translation().Y()->SetValue(2.0, -1);
  EXPECT_EQ(FogScript(f.Fog), "fog {  // Fog1\n"
                              "  fog_type 2\n"
                              "  distance 10.000\n"
                              "  color < 1.000, 1.000, 1.000, 0.000, 0.000 >\n"
                              "  up < 0.000, 1.000, 0.000 >\n"
                              "  fog_offset 1.500\n"
                              "  fog_alt 0.250\n"
                              "  turbulence < 0.000, 0.250, 0.000 >\n"
                              "  turb_depth 0.500\n"
                              "  omega 0.500\n"
                              "  lambda 2.000\n"
                              "  octaves -1\n"
                              "  translate <0.000,2.000,0.000>\n"
                              "}  // end Fog1\n");
}

TEST(FogTest, FormsAndAnimation) {
  NamedFog f;
  RegisterTrackFactories();
  PFloatTrack *track = new PFloatTrack(TrackInfo());
  f.Fog.Turbulence().X().SetTrack(track);
  // The sequence has to be there before the values are set, so that frames 0 and 10 become keys.
  // Halfway between 0.0 and 1.0, frame 5 then reads 0.500.
  track->SetSequence(new PFloatSequence());
  f.Fog.Turbulence().X().SetValue(0.0, 0);
  f.Fog.Turbulence().X().SetValue(1.0, 10);
  EXPECT_NE(FogScript(f.Fog, 5).find("  turbulence < 0.500, 0.000, 0.000 >\n"), std::string::npos);
  EXPECT_NE(FogScript(f.Fog, 5).find("  octaves 6\n"), std::string::npos);
  // Where the turbulence is zero the fog names none of it: any of those words makes povray's
  // fog turbulent.
  EXPECT_EQ(FogScript(f.Fog, 0).find("turbulence"), std::string::npos);
  EXPECT_EQ(FogScript(f.Fog, 0).find("octaves"), std::string::npos);

  PPovStream declared;
  declared.Declaring = true;
  f.Fog.ExportPov(declared);
  // The 25 characters are 16 for the declare line, 6 for the opening line and 3 of the next. They
  // show that the declared form has no name comment after the brace.
  EXPECT_EQ(declared.Text().substr(0, 25), "#declare Fog1 =\nfog {\n  f");
  f.Fog.SetForceDeclaration(true);
  // With declaration forced, ordinary output shrinks to a reference to the declared name.
  EXPECT_EQ(FogScript(f.Fog), "fog{ Fog1 }\n");
}

TEST(FogTest, TypeChecks) {
  NamedFog f;
  // The stored types are 0 for constant and 1 for ground, one less than the number in the script,
  // so 2 is the first value out of range. The refused call must leave the type as it was.
  EXPECT_EQ(FailureText([&] { f.Fog.SetFogType(PFog::Fog_Type(2)); }),
            CheckText("rhs >= ftConstant && rhs <= ftGround", "RVLFog", 278));
  EXPECT_EQ(f.Fog.FogType(), PFog::ftConstant);

  // Only a file can bring another type; such a fog fails when it is written.
  std::string body = SaveBody(f.Fog);
  // The type is the integer directly before the transform's chunk. Searching for the zero together
  // with that chunk's identifier avoids stopping at some other zero in the model's part.
  const std::string modelPart =
      body.substr(0, body.find(Le<int>(0) + Le<std::uint32_t>(0x30190000)));
  // Exactly four bytes are exchanged, so everything after the type keeps its place.
  body = modelPart + Le<int>(5) + body.substr(modelPart.size() + 4);
  PFog loaded(FogInfo());
  // The chunk is assembled by hand as identifier, length, body and end marker. The length is four
  // more than the body, which is the size of the marker.
  LoadChunk(Le<std::uint32_t>(0x30310000) + Le<std::uint32_t>(std::uint32_t(body.size() + 4)) +
                body + Le<std::uint32_t>(0xFFFFFFFF),
            loaded, 10400);
  EXPECT_EQ(int(loaded.FogType()), 5);
  EXPECT_EQ(FailureText([&] { FogScript(loaded); }), CheckText("false", "RVLFog", 228));
}

TEST(FogTest, ChunkBytesAndRoundTrip) {
  NamedFog f;
  f.Fog.SetFogType(PFog::ftGround);
  f.Fog.SetOctaves(3);
  f.Fog.Distance().SetValue(42.0, -1);
  f.Fog.Color().Filter().SetValue(0.5, -1);
  f.Fog.Up().Z().SetValue(2.0, -1);
  const std::string own =
      Le<int>(1) + SaveChunk(f.Fog.Transform()) + Le<int>(3) + SaveChunk(f.Fog.Turbulence()) +
      SaveChunk(f.Fog.Up()) + SaveChunk(f.Fog.Color()) + SaveChunk(f.Fog.Distance()) +
      SaveChunk(f.Fog.TurbDepth()) + SaveChunk(f.Fog.FogOffset()) + SaveChunk(f.Fog.FogAlt()) +
      SaveChunk(f.Fog.Omega()) + SaveChunk(f.Fog.Lambda());
  const std::string body = SaveBody(f.Fog);
  // This must stop the test on failure: with a shorter body the unsigned subtraction below would
  // wrap and substr would throw.
  ASSERT_GT(body.size(), own.size());
  // The fog's own fields follow those of the model it is built on, so they are compared as the
  // tail of the body.
  EXPECT_EQ(body.substr(body.size() - own.size()), own);

  PFog loaded(FogInfo());
  LoadChunk(SaveChunk(f.Fog), loaded, 10400);
  EXPECT_EQ(loaded.Name(), "Fog1");
  EXPECT_EQ(loaded.FogType(), PFog::ftGround);
  EXPECT_EQ(loaded.Octaves(), 3);
  EXPECT_DOUBLE_EQ(loaded.Distance().Value(-1), 42.0);
  EXPECT_DOUBLE_EQ(loaded.Up().Z().Value(-1), 2.0);
  EXPECT_EQ(SaveBody(loaded), body);
  std::unique_ptr<PModel> copy(loaded.Clone());
  EXPECT_EQ(SaveBody(*copy), body);
}

TEST(FogTest, SceneMembershipAndNameConflict) {
  TestScene scene;
  NamedFog f;
  // The other model holds the name first, so the fog's entry is refused, and neither the fog nor
  // the scene's list may show a trace of the attempt.
  TestModel taken("Fog1");
  taken.SetScene(&scene);
  EXPECT_EQ(ExceptionMessage([&] { f.Fog.SetScene(&scene); }), "identifier conflict: Fog1");
  EXPECT_EQ(f.Fog.Scene(), nullptr);
  EXPECT_EQ(scene.Fogs().Count(), 0);
  taken.SetScene(nullptr);
  f.Fog.SetScene(&scene);
  EXPECT_EQ(scene.Fogs()["Fog1"], &f.Fog);
  // Removal through the collection must also clear the fog's own pointer to the scene.
  scene.Fogs().Remove(&f.Fog);
  EXPECT_EQ(f.Fog.Scene(), nullptr);
  EXPECT_EQ(scene.Fogs().Count(), 0);
}

} // namespace
} // namespace RVL
