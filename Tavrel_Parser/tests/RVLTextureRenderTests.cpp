// Objects with layered, patterned, tiled and material-mapped textures, materials with glass and
// media, and image-mapped pigments: the renders of the script and of the kernel's export agree.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// Every finish here names its ambient and diffuse: in the original the others come from the
// default texture that both files begin with, which the import does not read.

// A small colour picture for the image and material maps, written once per test run.
std::string PictureFile() {
  const std::filesystem::path File =
      std::filesystem::temp_directory_path() /
      ("tavrel_texture_render_" + std::to_string(::getpid()) + ".ppm");
  std::ofstream Out(File, std::ios::binary);
  Out << "P6\n4 4\n255\n";
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool Odd = ((x + y) & 1) != 0;
      const unsigned char Pixel[3] = {static_cast<unsigned char>(Odd ? 255 : 0),
                                      static_cast<unsigned char>(x * 60),
                                      static_cast<unsigned char>(Odd ? 0 : 255)};
      Out.write(reinterpret_cast<const char *>(Pixel), 3);
    }
  return File.string();
}

TEST(Render, LayeredPatternedAndTiledTexturesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(
      "#declare Red = texture { pigment { rgb <1, 0, 0> } finish { ambient 0.15 diffuse 0.85 phong "
      "0.5 } }\n"
      "#declare Stripes = texture { pigment { gradient x color_map { [0 rgbt <0, 0, 1, 0>] "
      "[0.5 rgbt <0, 0, 1, 1>] } scale 0.5 } }\n"
      "#declare Layered = texture { Red } texture { Stripes }\n"
      "sphere { 0, 1 translate <-4, 1, 0> texture { Layered } }\n"
      "sphere { 0, 1 scale 1.2 translate <-1.5, 1, 0> texture { Red } texture { Stripes "
      "rotate 45*z } }\n"
      "box { -1, 1 translate <1.5, 1, 0> texture { checker texture { Red } "
      "texture { pigment { rgb 1 } } scale 0.5 } }\n"
      "box { -1, 1 rotate 30*y translate <4, 1, 0> texture { tiles { texture { Red } "
      "tile2 texture { pigment { rgb <1, 1, 0> } } texture { Stripes } } scale 0.7 } }\n"
      "box { <-6, -0.5, -3>, <6, 0, 3> texture { hexagon texture { Red } texture { pigment "
      "{ rgb <0, 0.5, 1> } } texture { pigment { rgb 0.8 } } } }\n"));
}

// The renderer moves the pigment a texture holds by the texture's transformations, and a pigment
// statement goes on from the pigment the texture holds: a pigment after transformations is moved
// by them before its own, a second pigment keeps what it does not change; a pigment that names a
// declared one starts afresh from it.
TEST(Render, PigmentsAfterTransformationsAndSecondPigmentsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Checker = "#declare Chk = pigment { checker rgb <1, 0.4, 0> rgb 0.1 }\n";
  const std::vector<std::string> Cases = {
      "box { -2, 2 texture { scale 1.5 pigment { checker rgb 1 rgb <0, 0, 1> } } }",
      "box { -2, 2 texture { translate 0.5*x scale 1.5 pigment { checker rgb 1 rgb <0, 0, 1> "
      "scale 0.6 translate 0.3*y } } }",
      "box { -2, 2 rotate 20*y texture { rotate 30*z pigment { gradient x color_map { [0 rgb 1] "
      "[1 rgb <1, 0, 0>] } } translate 0.2*x } }",
      "box { -2, 2 texture { pigment { checker rgb 1 rgb <0, 0, 1> scale 1.5 } "
      "pigment { checker rgb <1, 0, 0> rgb 0 } } }",
      "box { -2, 2 texture { pigment { checker rgb 1 rgb <0, 0, 1> } pigment { scale 1.7 } } }",
      "box { -2, 2 texture { pigment { checker rgb 1 rgb 0 } scale 1.3 "
      "pigment { rgb <1, 0, 0> } } }",
      "box { -2, 2 texture { translate x pigment { checker rgb 1 rgb 0 } scale 1.4 "
      "pigment { gradient y color_map { [0 rgb 1] [1 rgb <0, 0.5, 1>] } } } }",
      Checker + "box { -2, 2 texture { scale 2 pigment { Chk } } }",
      Checker + "box { -2, 2 texture { scale 2 pigment { Chk rotate 45*y } } }",
      "sphere { 0, 2 texture { pigment { bozo color_map { [0 rgb 1] [1 rgb <0, 0, 1>] } } "
      "finish { ambient 0.15 diffuse 0.85 } scale 0.5 pigment { scale 2 } } }",
  };
  RenderComparison::ExpectAgreeWithPovRay(Cases);
}

// A pigment statement after a declared texture goes on from the pigment that texture brought
// along (moved by its transformations), not from the default pigment.
TEST(Render, PigmentsAfterADeclaredTextureAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Declared =
      "#declare T = texture { pigment { gradient x color_map { [0 rgb <1, 0.3, 0>] "
      "[1 rgb <0, 0.2, 1>] } } finish { ambient 0.15 diffuse 0.85 } }\n"
      "#declare Moved = texture { pigment { checker rgb <1, 0.8, 0> rgb <0.1, 0, 0.4> } "
      "finish { ambient 0.15 diffuse 0.85 } scale 0.7 }\n"
      "#declare L = texture { T } texture { pigment { rgbt <1, 1, 1, 0.6> } }\n";
  const std::vector<std::string> Cases = {
      Declared + "box { -2, 2 texture { T pigment { checker } } }",
      Declared + "box { -2, 2 texture { T pigment { scale 0.4 } } }",
      Declared + "box { -2, 2 texture { T pigment { bozo scale 0.5 } } }",
      Declared + "box { -2, 2 texture { Moved pigment { rotate 30*z } } }",
      Declared + "box { -2, 2 texture { Moved pigment { checker rgb <1, 0.2, 0.6> } } }",
      Declared + "box { -2, 2 texture { Moved translate 0.3*x pigment { scale 1.5 } } }",
      Declared + "box { -2, 2 texture { L pigment { scale 0.5 } } }",
  };
  RenderComparison::ExpectAgreeWithPovRay(Cases);
}

// A second pigment, normal or finish statement on an object, or in one texture, changes the one
// the texture holds, as the renderer has it: the second goes on from the first (its pattern, its
// map, its transformations, and the object's transformations read in between), whether the first
// came from a statement of its own, a texture or a material.
TEST(Render, SecondOpticalStatementsGoOnFromTheFirst) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Ball = "sphere { <0, 0.5, 0>, 2.5 ";
  const std::string Checker = "checker rgb 1 rgb <1, 0, 0>";
  const std::string Gradient = "gradient x color_map { [0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] }";
  // Every finish names its ambient and diffuse: the import does not read the default texture
  // both files begin with.
  const std::string Matte = "finish { ambient 0.15 diffuse 0.85 phong 1 }";
  const std::vector<std::string> Cases = {
      // Object statements: a second that only transforms, one that only changes the colours,
      // one that changes the pattern, one that gives a colour alone.
      Ball + "pigment { " + Checker + " } pigment { scale 0.3 } }",
      Ball + "pigment { " + Gradient +
          " scale 2 } pigment { color_map { [0 rgb <0, 1, 0>] "
          "[1 rgb 1] } } }",
      Ball + "pigment { " + Gradient + " scale 0.7 } pigment { gradient y } }",
      Ball + "pigment { " + Checker + " scale 0.5 } pigment { rgbt <0, 0, 1, 0.5> } }",
      Ball + "pigment { " + Checker + " scale 0.5 } pigment { checker rgb <0, 1, 0> } }",
      // The object's transformations between the two.
      Ball + "pigment { " + Checker + " } translate 0.5*x rotate 20*z pigment { scale 0.3 } }",
      Ball + "normal { bumps 1 scale 0.3 } normal { scale 2 } }",
      Ball + "normal { bumps 1 scale 0.3 } normal { 0.2 } }",
      Ball + "normal { bumps 1 scale 0.3 } translate 0.5*x normal { scale 2 } }",
      // A pigment after transformations into a texture that holds the default's pigment, a normal
      // into one that holds the default's normal.
      Ball + "normal { bumps 1 scale 0.3 } translate 0.5*x rotate 20*z pigment { " + Checker +
          " scale 0.4 } }",
      "#default { normal { bumps 1 scale 0.3 } }\n" + Ball + "pigment { " + Checker +
          " } translate 0.5*x rotate 20*z normal { scale 2 } }\n"
          "#default { normal { bumps 0 } }\n",
      Ball + Matte + " finish { ambient 0.5 } }",
      // Inside one texture.
      Ball + "texture { pigment { " + Checker + " } pigment { scale 0.3 } } }",
      Ball + "texture { normal { bumps 1 scale 0.3 } normal { scale 2 } } }",
      Ball + "texture { normal { bumps 1 scale 0.3 } scale 2 normal { 0.2 } } }",
      Ball + "texture { " + Matte + " finish { ambient 0.5 } } }",
      // A texture, then statements on the object: they change the texture's top layer.
      Ball + "texture { pigment { " + Checker +
          " } normal { bumps 1 scale 0.2 } scale 0.5 } "
          "pigment { scale 0.6 } normal { bumps 0.2 } }",
      Ball + "texture { pigment { rgb <0, 0, 1> } } texture { pigment { checker rgb 1 "
             "rgbt <1, 0, 0, 1> } } pigment { scale 0.3 } }",
      "#declare T = texture { pigment { " + Gradient + " } " + Matte + " }\n" + Ball +
          "texture { T } pigment { color_map { [0 rgb 1] [1 rgb <0, 1, 0>] } } "
          "finish { ambient 0.4 } }",
      Ball + "material { texture { pigment { " + Checker + " } " + Matte +
          " } scale 0.8 } "
          "translate 0.5*x pigment { scale 0.3 } finish { ambient 0.4 } }",
      // A material without a texture: the statement makes a texture afresh.
      Ball + "material { interior { ior 1.2 } scale 1.5 } translate 0.5*x pigment { " + Checker +
          " scale 0.4 } }",
      // A texture declared before a later #default: what it leaves to the default is what the
      // default held where it was declared, not the later one.
      "#declare T = texture { normal { bumps 1 scale 0.3 } }\n"
      "#default { pigment { " +
          Checker + " scale 0.5 } }\n" + Ball + "texture { T } pigment { checker } }",
      "#declare T = texture { pigment { " + Checker +
          " } }\n"
          "#default { normal { bumps 1 scale 0.3 } }\n" +
          Ball + "texture { T } translate x normal { scale 3 } }",
      "#declare T = texture { pigment { " + Checker +
          " } }\n"
          "#default { finish { brilliance 4 } }\n" +
          Ball + "texture { T } finish { ambient 0.15 diffuse 0.85 phong 1 } }",
      // A blob component's statements.
      "blob { threshold 0.5 sphere { <0, 0.5, 0>, 3.5, 1 pigment { " + Checker +
          " } pigment { scale 0.3 } normal { bumps 1 scale 0.3 } normal { 0.2 } } }",
  };
  RenderComparison::ExpectAgreeWithPovRay(Cases);
}

// The checker, hexagon and brick keywords start from the renderer's own colours, whatever the
// pigment held; the colours given replace them in order.
TEST(Render, ColourListPatternsStartFromTheRenderersColours) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Declared = "#declare C = pigment { checker rgb 1 rgb <1, 0, 0> }\n";
  const std::vector<std::string> Cases = {
      "box { -2, 2 pigment { checker } }",
      "box { -2, 2 pigment { hexagon scale 0.5 } }",
      "box { -2, 2 pigment { brick scale 0.1 } }",
      "box { -2, 2 pigment { brick rgb <0, 0, 1> scale 0.1 } }",
      Declared + "box { -2, 2 pigment { C checker } }",
      Declared + "box { -2, 2 pigment { C checker rgb <1, 1, 0> } }",
  };
  RenderComparison::ExpectAgreeWithPovRay(Cases);
}

TEST(Render, TheRenderersTextureFilesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // The renderer reads the files through its library path; the export holds their textures.
  // Textures of the files that give no finish take the renderer's default, which a #default in
  // front of the script would change for the original alone: the files' scene has none.
  RenderComparison::POptions Options;
  Options.SearchPaths = {"/usr/share/povray-3.7/include"};
  const std::string Before = Options.Before;
  Options.Before = Before.substr(0, Before.find("#default"));
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(
      "#include \"colors.inc\"\n#include \"textures.inc\"\n#include \"metals.inc\"\n"
      "#include \"woods.inc\"\n"
      "sphere { 0, 1 translate <-4, 1, 0> texture { T_Wood1 } }\n"
      "sphere { 0, 1 translate <-1.5, 1, 0> texture { T_Brass_3C } }\n"
      "box { -1, 1 rotate 30*y translate <1.5, 1, 0> texture { Jade } }\n"
      "sphere { 0, 1 translate <4, 1, 0> texture { pigment { Orange } finish { Shiny } } }\n"
      "box { <-6, -0.5, -3>, <6, 0, 3> texture { Cork } }\n",
      Options));
}

TEST(Render, ObjectOpticalsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(
      "#declare Shared = texture { pigment { checker rgb <1, 0.5, 0> rgb 0.2 scale 0.4 } }\n"
      // The finish comes first: the checker still keeps to the box's corners.
      "box { <0, 0, 0>, <2, 2, 2> translate <-5, 0, 0> finish { ambient 0.15 diffuse 0.85 phong 1 "
      "} "
      "pigment { checker rgb 1 rgb <0, 0, 1> } }\n"
      "sphere { 0, 1 translate <-1.5, 1, 0> texture { Shared } }\n"
      "sphere { 0, 1 scale 0.8 translate <0.5, 1, 0> texture { Shared } "
      "finish { ambient 0.15 diffuse 0.85 phong 1 } }\n"
      "cylinder { 0, y, 1 translate <3, 0, 0> material { texture { Shared } } "
      "material { texture { pigment { rgbt <1, 0, 0, 0.5> } } scale 0.5 } }\n"
      "box { <-6, -0.5, -3>, <6, 0, 3> pigment { rgb 0.6 } finish { ambient 0.3 diffuse 0.85 } "
      "finish { diffuse 0.4 } }\n"));
}

TEST(Render, GlassMediaAndImageMapsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Picture = PictureFile();
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(
      "#declare Glow = media { emission rgb <0.8, 0.4, 0> method 3 intervals 2 }\n"
      "box { <-6, -0.5, -3>, <6, 0, 3> pigment { checker rgb 1 rgb 0.3 } }\n"
      "sphere { 0, 1 translate <-4, 1, -1> pigment { rgbf <1, 1, 1, 0.9> } "
      "interior { ior 1.5 } }\n"
      "sphere { 0, 1.2 translate <-1, 1.2, 0> pigment { rgbt 1 } hollow "
      "interior { media { Glow } } }\n"
      "box { -1, 1 translate <2, 1, 0> pigment { image_map { ppm \"" +
      Picture +
      "\" interpolate 2 } translate <-0.5, -0.5, 0> scale 2 } }\n"
      "box { -1, 1 translate <4.5, 1, 0> texture { material_map { ppm \"" +
      Picture +
      "\" texture { pigment { rgb <1, 0, 0> } } texture { pigment { rgb <0, 1, 0> } } "
      "texture { pigment { rgb <0, 0, 1> } } } translate <-0.5, -0.5, 0> scale 2 } }\n"));
  std::filesystem::remove(Picture);
}

// A file named without its extension: povray adds the one of the type the script names, and the
// export must name that type, not guess one from the name.
TEST(Render, ImageMapsNamedWithoutTheirExtensionAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Picture = PictureFile();
  const std::string Bare = Picture.substr(0, Picture.size() - 4);
  EXPECT_TRUE(RenderComparison::AgreesWithPovRay(
      "box { -1, 1 translate <-2, 1, 0> pigment { image_map { ppm \"" + Bare +
      "\" } translate <-0.5, -0.5, 0> scale 2 } }\n"
      "box { -1, 1 translate <0.5, 1, 0> normal { bump_map { ppm \"" +
      Bare +
      "\" bump_size 3 } translate <-0.5, -0.5, 0> scale 2 } }\n"
      "box { -1, 1 translate <3, 1, 0> texture { material_map { ppm \"" +
      Bare +
      "\" texture { pigment { rgb <1, 0, 0> } } texture { pigment { rgb <0, 1, 0> } } "
      "texture { pigment { rgb <0, 0, 1> } } } translate <-0.5, -0.5, 0> scale 2 } }\n"
      "box { -1, 1 translate <0, -1.5, -1> pigment { image_pattern { ppm \"" +
      Bare +
      "\" } color_map { [0 rgb <1, 1, 0>] [1 rgb <0, 0.3, 1>] } translate <-0.5, -0.5, 0> "
      "scale 2 } }\n"));
  std::filesystem::remove(Picture);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
