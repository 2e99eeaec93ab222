// What the importer fills in for a pattern that the script leaves to the renderer: the bump
// depth of a normal, the parameters a pattern's keyword sets again, and the weights of an
// average's map, written as the kernel exports them.

#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

#include <string>

namespace RVL {
namespace ParserTest {
namespace {

class PatternDefaults : public ObjectFixture {
protected:
  // The scene as the program writes it for the renderer.
  std::string RenderText() const {
    PPovStream S;
    Scene->ExportPov(S);
    return S.Text();
  }
  // Imports Text into a new scene and returns what the last shape's plain texture writes of its
  // normal (Normal) or its pigment; every error fails the test.
  std::string Written(const std::string &Text, bool Normal) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Errors.clear();
    Import(Text);
    if (!Errors.empty())
      return "error: " + Errors.front().Text;
    auto *Shape = Scene->ChildCount() > 0
                      ? dynamic_cast<PShape *>(Scene->Children(Scene->ChildCount() - 1))
                      : nullptr;
    auto *Plain =
        Shape != nullptr ? dynamic_cast<PNonPatternedTexture *>(Shape->Texture()) : nullptr;
    auto *Body =
        Plain != nullptr ? dynamic_cast<PPlainTextureBody *>(Plain->TextureBody()) : nullptr;
    if (Body == nullptr)
      return "no plain texture";
    PPovStream S;
    if (Normal && Body->Normal() != nullptr)
      Body->Normal()->ExportPov(S);
    else if (!Normal && Body->Pigment() != nullptr)
      Body->Pigment()->ExportPov(S);
    return S.Text();
  }
};

// A normal whose script names no depth has the renderer's 0.5; a pattern read in place of
// another keeps the depth the normal had.
TEST_F(PatternDefaults, ANormalsDepthIsTheRenderersUnlessNamed) {
  EXPECT_EQ(Written("sphere { 0, 1 normal { bumps scale 0.5 } }", true),
            "normal {\n"
            "  bumps, 0.500\n"
            "  scale     <0.500,0.500,0.500>\n"
            "}\n\n");
  EXPECT_EQ(Written("#declare N = normal { bumps 2 }\n"
                    "sphere { 0, 1 normal { N gradient y } }",
                    true),
            "normal {\n"
            "  gradient < 0.000, 1.000, 0.000 >, 2.000\n"
            "}\n\n");
  EXPECT_EQ(Written("#declare N = normal { checker 1.5 }\n"
                    "sphere { 0, 1 normal { N wrinkles } }",
                    true),
            "normal {\n"
            "  wrinkles, 1.500\n"
            "}\n\n");
}

// The kernel writes a normal modifier's bump size after the depth: it is the depth the normal
// ends with, whichever of the two the script named last.
TEST_F(PatternDefaults, TheModifiersBumpSizeIsTheNormalsDepth) {
  const struct {
    const char *Script;
    const char *Depth;
  } Cases[] = {
      {"sphere { 0, 1 normal { granite 0.8 accuracy 0.05 } }", "granite, 0.800\n  bump_size 0.800"},
      {"sphere { 0, 1 normal { bumps no_bump_scale } }", "bumps, 0.500\n  bump_size 0.500"},
      {"sphere { 0, 1 normal { bumps 0.2 bump_size 1.5 } }", "bumps, 0.200\n  bump_size 1.500"},
      {"#declare N = normal { bumps 0.3 bump_size 1.5 }\nsphere { 0, 1 normal { N bumps 0.7 } }",
       "bumps, 0.700\n  bump_size 0.700"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Script);
    const std::string Text = Written(Case.Script, true);
    EXPECT_NE(Text.find(Case.Depth), std::string::npos) << Text;
  }
}

// A reflection the script makes falls off as the renderer's: with a falloff of 1.
TEST_F(PatternDefaults, AReflectionFallsOffAsTheRenderers) {
  for (const char *Finish : {"reflection { 0.2, 0.8 }", "reflection 0.3 reflection_exponent 2"}) {
    SCOPED_TRACE(Finish);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Errors.clear();
    Import(std::string("sphere { 0, 1 finish { ") + Finish + " } }");
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    const std::string Text = RenderText();
    EXPECT_NE(Text.find("falloff   1.000\n"), std::string::npos) << Text;
  }
}

// The agate's turbulence is 1 unless the script names it, also where agate is read in place of
// an agate with another; crackle's parameters go back to the renderer's defaults.
TEST_F(PatternDefaults, APatternsKeywordSetsItsParametersAgain) {
  EXPECT_EQ(Written("sphere { 0, 1 pigment { agate } }", false), "pigment {\n"
                                                                 "  agate\n"
                                                                 "  agate_turb 1.000\n"
                                                                 "}\n\n");
  EXPECT_EQ(Written("#declare P = pigment { agate agate_turb 0.2 }\n"
                    "sphere { 0, 1 pigment { P agate } }",
                    false),
            "pigment {\n"
            "  agate\n"
            "  agate_turb 1.000\n"
            "}\n\n");
  EXPECT_EQ(Written("#declare P = pigment { crackle metric 1 offset 0.5 solid form <1, 0, 0> }\n"
                    "sphere { 0, 1 pigment { P crackle } }",
                    false),
            Written("sphere { 0, 1 pigment { crackle } }", false));
}

// The entries of an average's map are weights: the largest becomes 1, the others keep their
// share of it.
TEST_F(PatternDefaults, AnAveragesWeightsKeepTheirShares) {
  EXPECT_EQ(Written("sphere { 0, 1 pigment { average pigment_map { [1 rgb x] [4 rgb y] "
                    "[2 rgb z] } } }",
                    false),
            "pigment {\n"
            "  average\n"
            "  pigment_map {\n"
            "    [0.250,\n"
            "      color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
            "    ]\n"
            "    [0.500,\n"
            "      color rgbft <0.000,0.000,1.000,0.000,0.000>\n"
            "    ]\n"
            "    [1.000,\n"
            "      color rgbft <0.000,1.000,0.000,0.000,0.000>\n"
            "    ]\n"
            "  }\n\n"
            "}\n\n");
  // A declared map keeps the weights it was written with for an average that names it.
  EXPECT_EQ(Written("#declare PM = pigment_map { [1 rgb x] [4 rgb y] [2 rgb z] }\n"
                    "sphere { 0, 1 pigment { average pigment_map { PM } } }",
                    false),
            Written("sphere { 0, 1 pigment { average pigment_map { [1 rgb x] [4 rgb y] "
                    "[2 rgb z] } } }",
                    false));
  // A map of another pattern keeps its entries within 0..1, and at 1 the blend povray makes there.
  EXPECT_EQ(
      Written("sphere { 0, 1 pigment { gradient x pigment_map { [0 rgb x] [4 rgb y] } } }", false),
      "pigment {\n"
      "  gradient < 1.000, 0.000, 0.000 >\n"
      "  pigment_map {\n"
      "    [0.000,\n"
      "      color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
      "    ]\n"
      "    [1.000,\n"
      "      average\n"
      "      pigment_map {\n"
      "        [0.250,\n"
      "          color rgbft <0.000,1.000,0.000,0.000,0.000>\n"
      "        ]\n"
      "        [0.750,\n"
      "          color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
      "        ]\n"
      "      }\n\n"
      "    ]\n"
      "  }\n\n"
      "}\n\n");
}

} // namespace
} // namespace ParserTest
} // namespace RVL
