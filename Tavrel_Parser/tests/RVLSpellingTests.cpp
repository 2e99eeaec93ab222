// Spellings that povray 3.7 reads: each script is imported, and its export renders as povray
// renders the script itself (label render).
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <functional>

namespace RVL {
namespace ParserTest {
namespace {

struct PSpelling {
  const char *Name;
  std::string Text;
  // What the import must have made of it, beside reading it without an error.
  std::function<void(PScene &)> Check;
  // povray's own warnings on it, in its words, that the import gives too.
  std::vector<std::string> Warnings = {};
};

PMeshTwo *SpellingMesh(PScene &Scene) {
  for (int i = 0; i < Scene.ChildCount(); ++i)
    if (auto *Mesh = dynamic_cast<PMeshTwo *>(Scene.Children(i)))
      return Mesh;
  return nullptr;
}

void ExpectSpellingShapes(PScene &Scene, int Count) {
  int Shapes = 0;
  for (int i = 0; i < Scene.ChildCount(); ++i)
    Shapes += dynamic_cast<PShape *>(Scene.Children(i)) != nullptr ? 1 : 0;
  EXPECT_EQ(Shapes, Count);
}

const std::vector<PSpelling> &SpellingTable() {
  static const std::vector<PSpelling> Table = {
      {"CommaAfterTheLastVectorOfAMeshList",
       "mesh2 { vertex_vectors { 4, <-3, 0, -3>, <3, 0, -3>, <3, 0, 3>, <-3, 0, 3>, }\n"
       "  normal_vectors { 4, y, y, <0.3, 1, 0>, y, }\n"
       "  uv_vectors { 4, <0, 0>, <1, 0>, <1, 1>, <0, 1>, }\n"
       "  face_indices { 2, <0, 1, 2>, <0, 2, 3> } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 1); }},
      {"CommaAfterTheLastComponentOfAVector",
       "sphere { <-1.5, 0.5, 0,>, 2 pigment { rgb <0.2, 0.6, 1,> } }\n"
       "box { <1, -1, -1,>, <3, 1, 1> pigment { rgbf <1, 0.3, 0, 0.5,> } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      {"FormFeedBetweenTokens", "sphere { 0, 2 }\f\nbox {\f<2, -1, -1>, <4, 1, 1> }\f",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      {"LoneHashBeforeANewline", "sphere { 0, 2 }\n#\nbox { <2, -1, -1>, <4, 1, 1> }\n#  \n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      {"VectorsWithoutCommasInAnArray",
       "#declare P = array[3] { <-3, 0, 0> <0, 1, 0> <3, 0, 0> }\n"
       "#declare I = 0;\n"
       "#while (I < 3) sphere { P[I], 1 } #declare I = I + 1; #end\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 3); }},
      {"DefaultWithSeveralItems",
       "#default { pigment { rgb <0.2, 0.8, 0.3> } finish { ambient 0.4 phong 1 } "
       "normal { bumps 0.5 scale 0.3 } }\n"
       "sphere { 0, 2.5 }\n",
       [](PScene &Scene) { ASSERT_NE(Scene.DefaultTexture(), nullptr); }},
      {"DefaultWithoutHash",
       "default { pigment { rgb <0.2, 0.4, 1> } }\n"
       "sphere { 0, 2.5 }\n",
       [](PScene &Scene) { ASSERT_NE(Scene.DefaultTexture(), nullptr); }},
      {"HfGray16WithoutAValue",
       "global_settings { hf_gray_16 }\n"
       "sphere { 0, 2.5 }\n",
       [](PScene &Scene) {
         ASSERT_NE(Scene.GlobalSettings(), nullptr);
         EXPECT_TRUE(Scene.GlobalSettings()->HfGray16());
       }},
      {"BreakInsideWhile",
       "#declare I = 0;\n"
       "#while (I < 5)\n"
       "  #if (I = 3) #break #end\n"
       "  sphere { <I * 2 - 3, 0, 0>, 0.8 }\n"
       "  #declare I = I + 1;\n"
       "#end\n"
       "sphere { <0, 2, 0>, 0.5 * I }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 4); }},
      {"StringEndingInAnEscapedBackslash",
       "#declare Folder = \"C:\\\\scenes\\\\\";\n"
       "#declare Other = \"\\\\\";\n"
       "#if (strlen(Folder) = 10 & strlen(Other) = 1) sphere { 0, 2.5 }\n"
       "#else box { -2, 2 } #end\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 1); }},
      {"InlineTexturesInATextureList",
       "#declare Blue = texture { pigment { rgb <0.1, 0.3, 1> } }\n"
       "mesh2 { vertex_vectors { 4, <-3, -2, 0>, <3, -2, 0>, <3, 2, 0>, <-3, 2, 0> }\n"
       "  texture_list { 3, texture { pigment { rgb <1, 0.2, 0.1> } finish { ambient 0.3 } },\n"
       "    texture { Blue }, texture { Blue finish { phong 1 } } }\n"
       "  face_indices { 2, <0, 1, 2>, 0, 1, 2, <0, 2, 3>, 2, 0, 1 } }\n",
       [](PScene &Scene) {
         PMeshTwo *Mesh = SpellingMesh(Scene);
         ASSERT_NE(Mesh, nullptr);
         EXPECT_EQ(Mesh->TextureCount(), 3);
       }},
      // Colours given in sRGB: povray renders their linear values.
      {"SrgbColours",
       "sphere { <-2, 0, 0>, 1.5 pigment { srgb <1, 0.5, 0.2> } }\n"
       "box { <1, -1, -1>, <3, 1, 1> pigment { srgbt <0.3, 0.6, 0.9, 0.4> } }\n"
       "sphere { <0, 0, -2.5>, 0.8 pigment { srgbf <0.8, 0.2, 0.6, 0.5> } }\n"
       "sphere { <0, 2, 0>, 0.8 pigment { color srgbft <0.2, 0.9, 0.4, 0.3, 0.2> } }\n"
       "plane { y, -1 pigment { srgb 0.3 } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 5); }},
      {"VersionWithoutItsSemicolon",
       "#version 3.7\nsphere { 0, 2.5 }\n#version 3.6\n#declare R = 1;\nbox { -R, R }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); },
       {"All #version and #declares of float, vector, and color require semi-colon ';' at end.",
        "All #version and #declares of float, vector, and color require semi-colon ';' at end."}},
      {"DeclareWithoutHash",
       "declare R = 2.5;\nsphere { 0, R }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 1); },
       {"Should have '#' before 'declare'.",
        "'declare' should be changed to '#declare'. Future versions may not support 'declare' "
        "and may require '#declare'."}},
      // A light's colour without its keyword: a vector, or one float for its three channels.
      {"LightColoursWithoutAKeyword",
       "light_source { <0, 20, -10> <1, 0.3, 0.2> }\n"
       "light_source { <10, 5, -20>, 0.6 }\n"
       "sphere { 0, 2.5 }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 1); }},
      // A glow fading out far beyond 1, and a gradient reaching below 0 and above 1.
      {"ColourMapEntriesBeyondZeroAndOne",
       "sphere { 0, 2.5 pigment { spherical color_map { [0.5 rgb 0] [60 rgb <1, 0.5, 0>] }\n"
       "  scale 2.5 } finish { ambient 1 diffuse 0 } }\n"
       "plane { y, -2.5 pigment { gradient x color_map { [-1 rgb <0, 0, 1>] [0.5 rgb 1]\n"
       "  [3 rgb <1, 0, 0>] } scale 4 } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      // The same with pigments: a patterned glow fading out far beyond 1, and pigments of a
      // gradient reaching below 0 and above 1.
      {"PigmentMapEntriesBeyondZeroAndOne",
       "plane { y, 0 pigment { spherical pigment_map { [0.5 rgb 0] [60 gradient x\n"
       "  color_map { [0 rgb <1, 0.5, 0>] [1 rgb <0, 0.5, 1>] } scale 0.5 ] } scale 9 }\n"
       "  finish { ambient 1 diffuse 0 } }\n"
       "sphere { <0, 2, 0>, 2 pigment { gradient x pigment_map { [-1 rgb <0, 0, 1>]\n"
       "  [0.5 checker rgb 1 rgb 0.3 scale 0.2] [3 rgb <1, 0, 0>] } scale 4 translate -2 * x } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      // Normals, textures and media densities fading out far beyond 1, and a texture gradient
      // reaching below 0 and above 1.
      {"NormalMapEntriesBeyondZeroAndOne",
       "plane { y, 0 pigment { rgb 0.8 } normal { spherical normal_map { [0.5 bumps 0]\n"
       "  [60 bumps 3 scale 0.3] } scale 9 } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 1); }},
      {"TextureMapEntriesBeyondZeroAndOne",
       "sphere { <0, 2, 0>, 2 texture { gradient x texture_map { [-1 pigment { rgb <0, 0, 1> } ]\n"
       "  [0.5 pigment { checker rgb 1 rgb 0.3 scale 0.2 } ]\n"
       "  [3 pigment { rgb <1, 0, 0> } finish { ambient 1 } ] } scale 4 translate -2 * x } }\n"
       "plane { y, 0 texture { spherical texture_map { [0.5 pigment { rgb 0 } ]\n"
       "  [60 pigment { rgb <1, 0.5, 0> } finish { ambient 1 } ] } scale 9 } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      {"DensityMapEntriesBeyondZeroAndOne",
       "plane { y, -3 pigment { rgb 0.5 } }\n"
       "sphere { 0, 3 hollow pigment { rgbt 1 } interior { media { emission 1\n"
       "  density { spherical density_map { [0.5 rgb 0] [60 rgb <1, 0.5, 0>] } scale 3 } } } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      // A bump profile fading out far beyond 1, and one reaching below 0 and above 1 whose
      // spans cut at the boundaries keep their curve.
      {"SlopeMapEntriesBeyondZeroAndOne",
       "plane { y, -1 pigment { rgb 0.8 } normal { gradient x 3 slope_map { [-1 <0, 2>]\n"
       "  [0.5 <0.5, 1>] [3 <1, -1>] } scale 3 } }\n"
       "sphere { <0, 1.5, 0>, 2.5 pigment { rgb 0.8 } normal { spherical 3 slope_map {\n"
       "  [0.5 <0, 0>] [60 <1, 1>] } scale 2.5 } }\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
      // Points a hair apart on a polygon made small and scaled up, and a small triangle.
      {"PolygonWithNearlyCoincidentPoints",
       "polygon { 6, <-0.05, 0, -0.05>, <0.05, 0, -0.05>, <0.05, 0, 0.05>, <0.05, 0, 0.0500001>,\n"
       "  <-0.05, 0, 0.05>, <-0.05, 0, -0.05> scale 60 translate <-2, 0, 0> }\n"
       "polygon { 4, <0, 0, 0>, <0.1, 0, 0>, <0, 0.1, 0>, <0, 0, 0> scale 30 translate <2, 0, 0> "
       "}\n",
       [](PScene &Scene) { ExpectSpellingShapes(Scene, 2); }},
  };
  return Table;
}

// Each script starts with the comparisons' default texture, written in it, so that what a later
// #default or texture starts from is in the text the importer reads.
std::string SpellingScript(const PSpelling &Spelling) {
  return "#default { texture { pigment { rgb <1, 0.75, 0.5> } "
         "finish { ambient 0.15 diffuse 0.85 } } }\n" +
         Spelling.Text;
}

class Spellings : public ParserFixture {};

TEST_F(Spellings, EveryOnePovRayReadsIsImported) {
  for (const PSpelling &Spelling : SpellingTable()) {
    SCOPED_TRACE(Spelling.Name);
    Errors.clear();
    Warnings.clear();
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Import(SpellingScript(Spelling));
    EXPECT_TRUE(Errors.empty()) << Errors.front().Line << ": " << Errors.front().Text;
    if (Errors.empty() && Spelling.Check)
      Spelling.Check(*Scene);
    std::vector<std::string> Given;
    for (const auto &Warning : Warnings)
      Given.push_back(Warning.Text);
    EXPECT_EQ(Given, Spelling.Warnings);
  }
}

} // namespace

TEST(Render, SpellingsPovRayReadsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  std::vector<std::string> Texts;
  for (const PSpelling &Spelling : SpellingTable())
    Texts.push_back(SpellingScript(Spelling));
  RenderComparison::POptions Options;
  Options.Before = RenderComparison::CameraAndLightsBefore();
  RenderComparison::ExpectAgreeWithPovRay(Texts, Options);
}

} // namespace ParserTest
} // namespace RVL
