// Pigments, colour maps, pigment maps and finishes, declared in a script and rendered from the
// script and from the kernel's export of the import: the same objects use them in both files,
// and the pictures must agree.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

namespace RVL {
namespace ParserTest {
namespace {

// The declarations of the scene's attribute collections, as the kernel writes them. The scene's
// own export writes only what its objects use, and the objects here stand outside the import.
std::string ExportedDeclarations(const PScene &Scene) {
  PPovStream Export;
  Export.Declaring = true;
  Scene.Attributes.ExportPov(Export);
  return Export.Text();
}

TEST(Render, MaterialsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Declarations =
      "#declare CM = color_map { [0 rgb <1, 0, 0>] [0.5 rgb <0, 1, 0>] [1 rgb <0, 0, 1>] }\n"
      "#declare Old = color_map { [0 0.5 color rgb <1, 1, 0> color rgb <0, 1, 1>] "
      "[0.5 1 color rgb 1 color rgb 0] }\n"
      "#declare P1 = pigment { gradient x color_map { CM } scale 2 translate <-1, 0, 0> }\n"
      "#declare P2 = pigment { checker rgb 1 rgb <0, 0, 1> scale 0.5 rotate 30*y }\n"
      "#declare P3 = pigment { bozo pigment_map { [0 P2] [1 rgb <1, 1, 0>] } scale 0.7 }\n"
      "#declare P4 = pigment { brick rgb 1 rgb <0.5, 0, 0> brick_size 0.5 mortar 0.05 }\n"
      "#declare P5 = pigment { hexagon rgb 1 rgb 0.5 rgb 0 scale 0.4 }\n"
      "#declare P6 = pigment { crackle form <1, 0, 0> metric 1 color_map { Old } }\n"
      "#declare P7 = pigment { mandel 30 exponent 3 interior 1, 0.5 color_map { CM } }\n"
      "#declare P8 = pigment { pigment_pattern { checker rgb 0 rgb 1 } "
      "pigment_map { [0 P1] [1 P2] } }\n"
      "#declare P9 = pigment { average pigment_map { [1 P1] [1 P2] } }\n"
      "#declare P10 = pigment { P4 checker pigment { P5 } pigment { rgb <0.2, 0.4, 0.6> } }\n"
      "#declare P11 = pigment { spiral1 3 color_map { [0 rgb 0] [1 rgb <1, 0.5, 0>] } }\n"
      "#declare F1 = finish { ambient 0.1 diffuse 0.6 phong 1 phong_size 20 specular 0.3 "
      "roughness 0.05 metallic brilliance 2 }\n"
      // Each finish names its ambient and diffuse: in the original the others start from the
      // default texture that both files begin with, which the import does not read.
      "#declare F2 = finish { ambient 0.15 diffuse 0.85 irid { 0.3 thickness 0.2 "
      "turbulence 0.1 } conserve_energy }\n"
      "#declare F3 = finish { F2 phong 0.5 }\n";
  RenderComparison::POptions Options;
  Options.After = "box { <-5, -1, -1>, <-3, 1, 1> pigment { P1 } finish { F1 } }\n"
                  "box { <-2.5, -1, -1>, <-0.5, 1, 1> pigment { P2 } finish { F2 } }\n"
                  "box { <0, -1, -1>, <2, 1, 1> pigment { P3 } finish { F3 } }\n"
                  "box { <2.5, -1, -1>, <4.5, 1, 1> pigment { P4 } }\n"
                  "box { <-5, -1, 2>, <-3, 1, 4> pigment { P5 } }\n"
                  "box { <-2.5, -1, 2>, <-0.5, 1, 4> pigment { P6 } }\n"
                  "box { <0, -1, 2>, <2, 1, 4> pigment { P7 } }\n"
                  "box { <2.5, -1, 2>, <4.5, 1, 4> pigment { P8 } }\n"
                  "sphere { <-2, 2.5, 0>, 1 pigment { P9 } }\n"
                  "sphere { <0.5, 2.5, 0>, 1 pigment { P10 } }\n"
                  "sphere { <3, 2.5, 0>, 1 pigment { P11 } }\n";
  Support::RegisterKernelFactories();
  TRVLImporterOptions ImporterOptions;
  ImporterOptions.DeclarationsOptions()->SetImportNonUsedTextures(true);
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  PPovParser Parser(&ImporterOptions);
  std::string Error;
  Parser.OnError = [&](int, const char *Text, const char *) { Error = Text; };
  FakeEditorFiles Editor;
  Editor.Set("/scenes/materials.pov", Declarations);
  SaveSeed(Declarations);
  Parser.Parse(Scene.get(), "/scenes/materials.pov", &Editor);
  ASSERT_EQ(Error, "");
  EXPECT_TRUE(RenderComparison::PicturesAgree(Declarations, ExportedDeclarations(*Scene), Options));
}

// ior, caustics and refraction in a finish, which povray 3.7 reads with a warning each: ior and
// caustics as if they stood in the interior of the object that wears the finish (over its own),
// refraction 1 as nothing. Glass spheres over a checkered floor, whose refraction and whose fake
// caustics in the shadows show. Each finish names its ambient and diffuse: in the original the
// others start from the default texture that both files begin with, which the import does not
// read.
TEST(Render, OldFinishWordsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Floor =
      "plane { y, -1 pigment { checker rgb 1 rgb <0.8, 0.1, 0.1> scale 0.7 } }\n";
  RenderComparison::ExpectAgreeWithPovRay({
      Floor + "sphere { <-2, 0.5, 0>, 1.5 pigment { rgbf <1, 1, 1, 0.9> } "
              "finish { ambient 0.15 diffuse 0.85 ior 1.5 reflection 0.1 } }\n"
              "sphere { <2, 0.5, 0>, 1.5 pigment { rgbf <1, 1, 1, 0.9> } "
              "finish { ambient 0.15 diffuse 0.85 ior 1.5 } interior { ior 1.1 } }\n",
      Floor + "sphere { <-2, 0.5, 0>, 1.5 pigment { rgbf <1, 1, 1, 0.9> } "
              "finish { ambient 0.15 diffuse 0.85 caustics 0.9 } }\n"
              "sphere { <2, 0.5, 0>, 1.5 texture { pigment { rgbf <0.5, 1, 1, 0.9> } "
              "finish { ambient 0.15 diffuse 0.85 ior 1.3 caustics 1 } } "
              "interior { caustics 0.2 } }\n",
      Floor + "sphere { <-2, 0.5, 0>, 1.5 pigment { rgbf <1, 1, 1, 0.9> } "
              "finish { ambient 0.15 diffuse 0.85 ior 1.5 refraction 1 } }\n"
              "sphere { <2, 0.5, 0>, 1.5 pigment { rgbf <1, 1, 0.5, 0.9> } "
              "finish { ambient 0.15 diffuse 0.85 refraction 1 phong 1 } }\n",
  });
}

} // namespace
} // namespace ParserTest
} // namespace RVL
