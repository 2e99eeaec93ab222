// Normals, densities, warps, turbulence and the modifiers of materials, and three textures of the
// renderer's own textures.inc: the renders of the script and of the kernel's export agree.
//
// Where the importer reads a script on purpose otherwise than the renderer, nothing here renders
// it: a repeat vector along two axes is taken with a warning, components up to 0.00001 count as
// zero in repeat and flip vectors, noise_generator 0 is refused, and an empty normal block is a
// copy of the default normal. A list normal with one entry and an average normal without a
// normal map crash the renderer, so neither stands in these scenes.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// A small grey picture for the bump map: a diagonal ramp, written once per test run.
std::string BumpPictureFile() {
  const std::filesystem::path File = std::filesystem::temp_directory_path() /
                                     ("tavrel_bump_render_" + std::to_string(::getpid()) + ".pgm");
  std::ofstream Out(File, std::ios::binary);
  Out << "P5\n8 8\n255\n";
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      Out.put(static_cast<char>(((x + y) % 4) * 80));
  return File.string();
}

TEST(Render, NormalsDensitiesAndWarpsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Text =
      "#declare Lit = finish { ambient 0.15 diffuse 0.85 phong 0.6 }\n"
      "#declare Bumped = normal { bumps 0.8 scale 0.3 warp { repeat x*0.5 flip y offset 0.1 }\n"
      "  turbulence 0.3 octaves 3.7 omega 0.6 }\n"
      "#declare Checked = normal { checker normal { bumps 0.5 scale 0.2 }, normal { dents 0.8 }, "
      "0.6 scale 0.5 }\n"
      "sphere { <-4, 0, 0>, 1 pigment { rgb 1 } finish { Lit } normal { Bumped } }\n"
      "box { <-2.6, -1, -1>, <-0.6, 1, 1> pigment { rgb <0.6, 0.8, 1> } finish { Lit }\n"
      "  normal { Checked rotate 20*y } }\n"
      "sphere { <0.5, 0, 0>, 1 pigment { rgb 1 } finish { Lit }\n"
      "  normal { bump_map { pgm \"" +
      BumpPictureFile() +
      "\" interpolate 2 } bump_size 2 "
      "scale 0.7 translate -0.35 } }\n"
      "sphere { <2.8, 0, 0>, 1 pigment { rgb <1, 0.9, 0.6> } finish { Lit }\n"
      "  normal { average normal_map { [1 bumps 0.6 scale 0.2] [1 wrinkles 0.8 scale 0.3] } } }\n"
      "sphere { <-3, 0, 3>, 1 pigment { rgb 1 } finish { Lit }\n"
      "  normal { marble 0.7 sine_wave frequency 2 warp { black_hole <-3, 0, 3>, 1 strength 1.5 }\n"
      "    slope_map { [0 <0, 1>] [0.5 <1, 0>] [1 <0, -1>] } } }\n"
      "sphere { <-0.5, 0, 3>, 1 pigment { rgb <0.8, 1, 0.8> } finish { Lit }\n"
      "  normal { hexagon normal { ripples 0.6 scale 0.2 } normal { facets size 0.3 } "
      "normal { waves 0.5 scale 0.1 } scale 0.4 } }\n"
      "box { <1.5, -1, 2>, <3.5, 1, 4> pigment { rgbt 1 } hollow\n"
      "  interior { media { emission 0.6 intervals 10 samples 10, 10\n"
      "    density { spherical density_map { [0 rgb 0] [1 rgb <1, 0.5, 0>] } scale 1.2\n"
      "      warp { turbulence 0.3 octaves 2 } translate <2.5, 0, 3> }\n"
      "    density { checker density { rgb 1 }, density { rgb 0.3 } scale 0.5 } } } }\n"
      "sphere { <4.8, 0, 3>, 1 pigment { gradient x color_map { [0 rgb <1, 0, 0>] [1 rgb 1] }\n"
      "    triangle_wave frequency 3 warp { cylindrical orientation y dist_exp 0.5 } "
      "quick_color rgb 1 }\n"
      "  finish { ambient 0.15 diffuse 0.7 reflection { 0.1, 0.5 falloff 2 } } }\n";
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(Text));
}

// Each pass blends the pigment of the pass before with blue; the scene keeps only the last one,
// which holds copies of all before it.
TEST(Render, PigmentsDeclaredFromTheOneBeforeAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Text =
      "#declare P = pigment { rgb <1,0,0> }\n"
      "#declare I = 0;\n"
      "#while (I < 4)\n"
      "  #declare P = pigment { gradient x pigment_map { [0 P] [1 rgb <0,0,1>] } scale 1.7 }\n"
      "  #declare I = I + 1;\n"
      "#end\n"
      "sphere { 0, 4 pigment { P } finish { ambient 0.2 diffuse 0.8 } }\n";
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(Text));
}

TEST(Render, TexturesOfTheRenderersIncludeFileAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *Folder = "/usr/share/povray-3.7/include";
  if (!std::filesystem::exists(std::filesystem::path(Folder) / "textures.inc"))
    GTEST_SKIP() << "textures.inc is not installed (Debian package povray-includes)";
  const std::string Text = "#include \"textures.inc\"\n"
                           "sphere { <-3, 0, 0>, 1.5 texture { Spun_Brass scale 20 } }\n"
                           "sphere { <0, 0, 0>, 1.5 texture { Brushed_Aluminum scale 200 } }\n"
                           "box { <1.6, -1.5, -1.5>, <4.6, 1.5, 1.5> texture { Water } }\n";
  SaveSeed(Text);
  Support::RegisterKernelFactories();
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  TRVLImporterOptions ImporterOptions;
  ImporterOptions.SearchPathsOptions()->AssignSearchPaths({Folder});
  PPovParser Parser(&ImporterOptions);
  std::string Error;
  Parser.OnError = [&Error](int Line, const char *Message, const char *File) {
    Error = std::string(File != nullptr ? File : "") + ":" + std::to_string(Line) + ": " + Message;
  };
  FakeEditorFiles Editor;
  Editor.Set("/render/scene.pov", Text);
  Parser.Parse(Scene.get(), "/render/scene.pov", &Editor);
  ASSERT_EQ(Error, "");
  // Water leaves its finish's ambient and diffuse to the defaults: both files keep the
  // renderer's own, not the default texture the other scenes begin with.
  RenderComparison::POptions Options;
  Options.Before = Options.Before.substr(0, Options.Before.find("#default"));
  EXPECT_TRUE(
      RenderComparison::PicturesAgree(Text, RenderComparison::ExportedScript(*Scene), Options));
}

} // namespace
} // namespace ParserTest
} // namespace RVL
