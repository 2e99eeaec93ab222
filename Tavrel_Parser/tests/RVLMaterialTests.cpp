// Patterns, pigments, colour and pigment maps and finishes, read through declarations and
// #default into kernel items.

#include "RVLParserTestSupport.h"

#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace RVL {
namespace ParserTest {
namespace {

// Feeds short scene scripts to the parser and checks the kernel items they produce, or the exact
// error and warning texts. A test usually imports a script of declarations with Good and then
// fetches the declared items by name out of the fixture's scene, while Bad returns the first error
// of a script meant to fail. Scene, Errors and Warnings are shared by the imports of one test, so
// tests that loop over cases reset them where a leftover item or message would count. Fetched
// pointers belong to the scene and die with it, so they must be fetched again after a Scene.reset.
// A few tests bypass Import and drive Parser directly.
class Materials : public ParserFixture {
protected:
  // Imports Text; every error fails the test.
  void Good(const std::string &Text) {
    // Errors is not cleared here, unlike in Bad. The ASSERT below leaves only this helper, so
    // after a failed import the calling test still runs on to its next line.
    Import(Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text << " in: " << Text;
  }

  // The error message of importing Text.
  std::string Bad(const std::string &Text) {
    Errors.clear();
    Import(Text);
    return Errors.empty() ? "<none>" : Errors.front().Text;
  }

  // Finds an item by walking the children of the collection and taking the first that has both the
  // type T and the name. A collection can hold two items of one name, as when a superseded
  // declaration is still in use, and then the earlier one is returned. ADD_FAILURE records the
  // miss without leaving, so null still reaches the caller.
  template <class T> T *Named(POptical &Collection, const std::string &Name) {
    POptical::PInterface &I = Collection.Interface();
    for (int i = 0; i < I.ChildCount(); ++i)
      if (auto *Item = dynamic_cast<T *>(I.Children(i)))
        if (Item->Name() == Name)
          return Item;
    ADD_FAILURE() << "no item named " << Name;
    return nullptr;
  }

  PPigment *Pigment(const std::string &Name) {
    return Named<PPigment>(Scene->Attributes.Pigments, Name);
  }
  PFinish *Finish(const std::string &Name) {
    return Named<PFinish>(Scene->Attributes.Finishes, Name);
  }
  PColorMap *ColorMap(const std::string &Name) {
    return Named<PColorMap>(Scene->Attributes.ColorMaps, Name);
  }
  // Returns the body of a named pigment if it has the class B. The class itself is part of what is
  // tested: a colour list, a pigment list, a blend map and a solid colour are separate body
  // classes. A name that is not found is reported twice, by Named and by the expectation here.
  template <class B> B *Body(const std::string &Name) {
    PPigment *P = Pigment(Name);
    B *Result = P != nullptr ? dynamic_cast<B *>(P->PigmentBody()) : nullptr;
    EXPECT_NE(Result, nullptr) << Name;
    return Result;
  }
  // Goes through the blend map body, the body class these tests expect for patterned pigments. The
  // pointer leads into that body inside the scene, so it must not be deleted or kept past a
  // Scene.reset.
  PPigmentPattern *Pattern(const std::string &Name) {
    auto *B = Body<PBlendMapPigmentBody>(Name);
    return B != nullptr ? &B->Pattern() : nullptr;
  }
};

// The defaults for F and T are checked too: a call with three components also demands zero filter
// and transmit. That matters where a script writes one number for a colour, which can fill all
// five components, as ambient 0.2 does.
void ExpectColour(const PColor &C, float R, float G, float B, float F = 0, float T = 0) {
  EXPECT_FLOAT_EQ(C.Red(), R);
  EXPECT_FLOAT_EQ(C.Green(), G);
  EXPECT_FLOAT_EQ(C.Blue(), B);
  EXPECT_FLOAT_EQ(C.Filter(), F);
  EXPECT_FLOAT_EQ(C.Transmit(), T);
}

// ---- Patterns

TEST_F(Materials, PatternKeywordsGiveTheStoredTypesOfEveryAttributeKind) {
  // The numbers scene files store: normals put facets at 10 and shift every later type.
  const struct {
    // Kept as an int and cast back to Pov_Token when it is put into the tokenizer, so that
    // SCOPED_TRACE can print it.
    int Token;
    int Type;
    // Equal to Type up to 9 and one higher from 10 on: dents is 9 in both, julia 10 becomes 11,
    // wrinkles 29 becomes 30.
    int NormalType;
    PPovParser::Custom_Pattern_Type Kind;
  } Cases[] = {
      {tkAgate, 0, 0, PPovParser::cpAgate},          {tkDents, 9, 9, PPovParser::cpDents},
      {tkJulia, 10, 11, PPovParser::cpFractal},      {tkMagnet, 10, 11, PPovParser::cpFractal},
      {tkMandel, 10, 11, PPovParser::cpFractal},     {tkGradient, 11, 12, PPovParser::cpGradient},
      {tkImagePattern, 13, 14, PPovParser::cpImage}, {tkOnion, 16, 17, PPovParser::cpOnion},
      {tkPlanar, 18, 19, PPovParser::cpPlanar},      {tkWrinkles, 29, 30, PPovParser::cpWrinkles}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Token);
    // The current token is set by hand, so no text is read: the lookups below depend on this token
    // alone.
    Parser->FTokenizer.FToken = static_cast<Pov_Token>(C.Token);
    EXPECT_EQ(Parser->PigmentPatternKind(), C.Type);
    EXPECT_EQ(Parser->TexturePatternKind(), C.Type);
    EXPECT_EQ(Parser->DensityPatternKind(), C.Type);
    EXPECT_EQ(Parser->NormalPatternKind(), C.NormalType);
    // The way back from stored number to pattern kind. Julia, magnet and mandel share the number
    // 10 and therefore one kind, cpFractal; which fractal it is has to be stored apart from the
    // type.
    EXPECT_EQ(PPovParser::ToPigmentPatternType(static_cast<PPigmentPattern::Pattern_Type>(C.Type)),
              C.Kind);
    EXPECT_EQ(
        PPovParser::ToNormalPatternType(static_cast<PNormalPattern::Pattern_Type>(C.NormalType)),
        C.Kind);
  }
  Parser->FTokenizer.FToken = tkPigmentPattern;
  EXPECT_EQ(Parser->PigmentPatternKind(), PPigmentPattern::ptPigmentPattern);
  // In the numbering of normals, 18 lies between onion at 17 and planar at 19.
  EXPECT_EQ(Parser->NormalPatternKind(), 18);
  Parser->FTokenizer.FToken = tkFacets;
  EXPECT_EQ(Parser->NormalPatternKind(), PNormalPattern::ptFacets);
  // Facets exists for normals only, so asking for its pigment number must throw instead of giving
  // a neighbouring type. The line after it covers the other direction: the pigment pattern has a
  // stored number but no custom pattern kind.
  EXPECT_ANY_THROW(Parser->PigmentPatternKind());
  EXPECT_ANY_THROW(PPovParser::ToPigmentPatternType(PPigmentPattern::ptPigmentPattern));
}

TEST_F(Materials, GradientSlopeAndFormVectorsAreStoredAsGiven) {
  Good("#declare G1 = pigment { gradient 2 }\n"
       "#declare G2 = pigment { gradient 0 }\n"
       "#declare G3 = pigment { gradient y }\n"
       "#declare Z = pigment { gradient z }\n"
       // Over a pattern holding z: the largest component goes first, so x stays exact; a
       // vector near zero as a whole keeps the kernel's rule.
       "#declare G4 = pigment { Z gradient x }\n"
       "#declare G5 = pigment { Z gradient <0.0005, 0, -0.0002> }\n"
       "#declare C = pigment { crackle form <0, 0, 1> metric 3 offset 0.5 solid }\n"
       "#declare S = pigment { slope { <0, 0, 0> } }\n");
  // One number fills all three components, so gradient 2 is <2, 2, 2>. The zero vector of gradient
  // 0 comes back with x at 0.001, which keeps the direction from having no length. In G5 x stays
  // 0.0005, while y goes from 0 to 0.001 and z from -0.0002 to -0.001.
  const struct {
    const char *Name;
    float X, Y, Z;
  } Gradients[] = {{"G1", 2, 2, 2},
                   {"G2", 0.001f, 0, 0},
                   {"G3", 0, 1, 0},
                   {"G4", 1, 0, 0},
                   {"G5", 0.0005f, 0.001f, -0.001f}};
  for (const auto &G : Gradients) {
    SCOPED_TRACE(G.Name);
    PPigmentPattern *P = Pattern(G.Name);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Pattern(), PPigmentPattern::ptGradient);
    EXPECT_FLOAT_EQ(P->GradientX(), G.X);
    EXPECT_FLOAT_EQ(P->GradientY(), G.Y);
    EXPECT_FLOAT_EQ(P->GradientZ(), G.Z);
  }
  PPigmentPattern *C = Pattern("C");
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Pattern(), PPigmentPattern::ptCrackle);
  EXPECT_FLOAT_EQ(C->FormX(), 0);
  EXPECT_FLOAT_EQ(C->FormY(), 0);
  EXPECT_FLOAT_EQ(C->FormZ(), 1);
  EXPECT_FLOAT_EQ(C->Metric(), 3);
  EXPECT_FLOAT_EQ(C->Offset(), 0.5f);
  EXPECT_TRUE(C->Solid());
  PPigmentPattern *S = Pattern("S");
  ASSERT_NE(S, nullptr);
  // The direction of a slope follows the same rule as a gradient: <0, 0, 0> is stored as <0.001,
  // 0, 0>.
  EXPECT_FLOAT_EQ(S->DirectionX(), 0.001f);
  EXPECT_FLOAT_EQ(S->DirectionY(), 0);
  EXPECT_FLOAT_EQ(S->DirectionZ(), 0);
}

TEST_F(Materials, FractalForms) {
  // The scripts mix commas and blanks between arguments on purpose, as both are accepted:
  // "interior 2.9, 0.5" and "exterior 9 1" read alike.
  Good("#declare J = pigment { julia <0.3, -0.2> 20 interior 2.9, 0.5 exterior 9 1 }\n"
       "#declare K = pigment { julia 0.4, 30 }\n"
       "#declare M = pigment { mandel 50 exponent 40 }\n"
       "#declare M3 = pigment { magnet 3 mandel 10 }\n"
       "#declare M0 = pigment { magnet 0 julia <1, 2> 10 }\n"
       "#declare E = pigment { mandel 5 exponent 3 interior 1 0.25 }\n");
  PPigmentPattern *J = Pattern("J");
  ASSERT_NE(J, nullptr);
  EXPECT_EQ(J->Pattern(), PPigmentPattern::ptFractal);
  EXPECT_EQ(J->FractalType(), PCustomPattern::ftJulia);
  EXPECT_FLOAT_EQ(J->JuliaRe(), 0.3f);
  EXPECT_FLOAT_EQ(J->JuliaImg(), -0.2f);
  EXPECT_EQ(J->Iterations(), 20);
  // The type is cut to a whole number, not rounded: 2.9 gives 2.
  EXPECT_EQ(J->Interior(), 2);
  EXPECT_FLOAT_EQ(J->InteriorFactor(), 0.5f);
  // The exterior type 9 is held at 6 without an error, and its factor is still read as written.
  EXPECT_EQ(J->Exterior(), 6);
  EXPECT_FLOAT_EQ(J->ExteriorFactor(), 1);
  EXPECT_FALSE(J->Magnet());
  PPigmentPattern *K = Pattern("K");
  ASSERT_NE(K, nullptr);
  EXPECT_FLOAT_EQ(K->JuliaRe(), 0.4f);
  // The single number in "julia 0.4, 30" fills both parts of the constant; the 30 after it is the
  // iteration count.
  EXPECT_FLOAT_EQ(K->JuliaImg(), 0.4f);
  EXPECT_EQ(K->Iterations(), 30);
  PPigmentPattern *M = Pattern("M");
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(M->FractalType(), PCustomPattern::ftMandel);
  EXPECT_EQ(M->Iterations(), 50);
  // An exponent of 40 is held at 33, while the 3 of pigment E below passes unchanged.
  EXPECT_EQ(M->Exponent(), 33);
  PPigmentPattern *M3 = Pattern("M3");
  ASSERT_NE(M3, nullptr);
  EXPECT_TRUE(M3->Magnet());
  // Magnet types are held between 1 and 2: magnet 3 becomes 2 here, and magnet 0 becomes 1 below.
  EXPECT_EQ(M3->MagnetType(), 2);
  PPigmentPattern *M0 = Pattern("M0");
  ASSERT_NE(M0, nullptr);
  EXPECT_EQ(M0->MagnetType(), 1);
  EXPECT_EQ(M0->FractalType(), PCustomPattern::ftJulia);
  PPigmentPattern *E = Pattern("E");
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Exponent(), 3);
  EXPECT_EQ(E->Interior(), 1);
  EXPECT_FLOAT_EQ(E->InteriorFactor(), 0.25f);
}

// What the script leaves out is the renderer's: an agate's agate_turb 1, a reflection's falloff
// 1, and the triangle wave of marble and wood under a wave modifier that names no wave form.
TEST_F(Materials, UnnamedValuesAreTheRenderers) {
  Good("#declare A = pigment { agate }\n"
       "#declare A2 = pigment { agate agate_turb 0.7 }\n"
       "#declare A3 = pigment { A2 agate }\n"
       "#declare F = finish { reflection { 0.1, 0.5 } }\n"
       "#declare F2 = finish { reflection 0.3 }\n"
       "#declare F3 = finish { reflection { 0.1, 0.5 falloff 2 } }\n"
       "#declare F4 = finish { F3 reflection { 0.2 } }\n"
       "#declare M = pigment { marble frequency 2 }\n"
       "#declare W = pigment { wood color_map { [0 rgb 1] [1 rgb 0] } }\n"
       "#declare W2 = pigment { W phase 0.5 }\n"
       "#declare W3 = pigment { wood ramp_wave frequency 2 }\n"
       "#declare G = pigment { gradient x frequency 2 }\n");
  EXPECT_FLOAT_EQ(Pattern("A")->AgateTurb(), 1);
  EXPECT_FLOAT_EQ(Pattern("A2")->AgateTurb(), 0.7f);
  // The keyword itself starts the agate over.
  EXPECT_FLOAT_EQ(Pattern("A3")->AgateTurb(), 1);
  // F4 differs from the agate case above: its reflection statement names no falloff, yet it keeps
  // the 2 inherited from F3, because the inherited reflection is continued and not started over.
  const std::pair<const char *, float> FallOffs[] = {{"F", 1}, {"F2", 1}, {"F3", 2}, {"F4", 2}};
  for (const auto &[Name, FallOff] : FallOffs) {
    SCOPED_TRACE(Name);
    ASSERT_NE(Finish(Name)->Reflection(), nullptr);
    EXPECT_FLOAT_EQ(Finish(Name)->Reflection()->FallOff(), FallOff);
  }
  // M and W2 give only a frequency or a phase, so the pattern decides the wave form: triangle for
  // marble and wood, ramp for gradient. W3 shows that a wave form named in the script wins over
  // the one of wood.
  const std::pair<const char *, PWaveModifier::Wave_Form> Waves[] = {
      {"M", PWaveModifier::wfTriangleWave},
      {"W2", PWaveModifier::wfTriangleWave},
      {"W3", PWaveModifier::wfRampWave},
      {"G", PWaveModifier::wfRampWave}};
  for (const auto &[Name, Form] : Waves) {
    SCOPED_TRACE(Name);
    const PWaveModifier *Wave = Body<PBlendMapPigmentBody>(Name)->WaveModifier();
    ASSERT_NE(Wave, nullptr);
    EXPECT_EQ(Wave->WaveForm(), Form);
  }
  EXPECT_FLOAT_EQ(Body<PBlendMapPigmentBody>("M")->WaveModifier()->Frequency(), 2);
  EXPECT_FLOAT_EQ(Body<PBlendMapPigmentBody>("W2")->WaveModifier()->Phase(), 0.5f);
}

// Entries written out of order become the ascending entries that give each value the colour the
// renderer gives it: it takes the first entry at or beyond the value and the entry before that,
// so here blue is reached only beyond 0.9, on the way from 0.7 to green.
TEST_F(Materials, ColourMapsWrittenOutOfOrderKeepTheRenderersColours) {
  Good("#declare C = color_map { [0 rgb 0] [0.5 rgb <1, 0, 0>] [0.9 rgb 1] [0.7 rgb <0, 0, 1>] "
       "[1 rgb <0, 1, 0>] }\n"
       "#declare D = color_map { [0.2 rgb 1] [0.4 rgb 0] [0.4 rgb <1, 0, 0>] }\n");
  PColorMap *C = ColorMap("C");
  ASSERT_NE(C, nullptr);
  // Between 0.5 and 0.9 the renderer blends red to white and passes over the 0.7 entry, so 700 is
  // the halfway colour <1, 0.5, 0.5>. Beyond 0.9 it blends from blue at 0.7 to green at 1. At 0.9
  // that blend is 0.2 / 0.3 = 2/3 of the way, which gives <0, 2/3, 1/3>. The colour therefore
  // jumps at 0.9, and the position needs two entries.
  const struct {
    int Thousandths;
    float R, G, B;
  } Expected[] = {{0, 0, 0, 0},
                  {500, 1, 0, 0},
                  {700, 1, 0.5f, 0.5f},
                  {900, 1, 1, 1},
                  {900, 0, 2.0f / 3, 1.0f / 3},
                  {1000, 0, 1, 0}};
  ASSERT_EQ(C->Entries.Count(), static_cast<int>(std::size(Expected)));
  // The order is the point of the rewrite: five entries out of order become six ascending ones.
  EXPECT_TRUE(C->Entries.Sorted());
  for (int i = 0; i < C->Entries.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(C->Entries.Entry(i).Thousandths(), Expected[i].Thousandths);
    ExpectColour(C->Entries.Entry(i).Color, Expected[i].R, Expected[i].G, Expected[i].B);
  }
  // Ascending already (a repeated position included): the entries stay as written.
  PColorMap *D = ColorMap("D");
  ASSERT_NE(D, nullptr);
  ASSERT_EQ(D->Entries.Count(), 3);
  // Both entries at 0.4 survive in their written order, black first and red second. Exchanging
  // them would turn the step at 0.4 around.
  ExpectColour(D->Entries.Entry(1).Color, 0, 0, 0);
  ExpectColour(D->Entries.Entry(2).Color, 1, 0, 0);
}

// Entries beyond 0 and 1: within the range, the map keeps the colours povray gives there, with
// the colour it interpolates at the boundary the map reaches over (a glow that fades out far
// beyond 1 stays dim).
TEST_F(Materials, ColourMapsBeyondZeroAndOneKeepTheRenderersColoursAtTheBoundary) {
  // The boundary greys are linear blends. From 0.5 to 60, the value at 1 is 0.5 / 59.5, about
  // 0.008. From -1 to 0.5, the value at 0 is 2/3 of 0.5, or 1/3. From 0.5 to 3, the value at 1 is
  // 0.5 + 0.2 * 0.5 = 0.6. Where entries already stand at 0 and 1, the outer ones simply go. A map
  // wholly beyond 1 shrinks to its first colour, put at 1.
  const struct {
    const char *Map;
    std::vector<std::pair<int, float>> Entries; // thousandths, grey
  } Cases[] = {
      {"[0.5 rgb 0] [60 rgb 1]", {{500, 0}, {1000, 0.5f / 59.5f}}},
      {"[-1 rgb 0] [0.5 rgb 0.5] [3 rgb 1]", {{0, 1.0f / 3}, {500, 0.5f}, {1000, 0.6f}}},
      {"[-2 rgb 1] [0 rgb 0] [1 rgb 1] [4 rgb 0]", {{0, 0}, {1000, 1}}},
      {"[2 rgb 0.25] [3 rgb 1]", {{1000, 0.25f}}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Map);
    // A new scene for each case, so that the map found under the name M can only be the one just
    // declared.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Good(std::string("#declare M = color_map { ") + Case.Map + " }\n");
    PColorMap *M = ColorMap("M");
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->Entries.Count(), static_cast<int>(Case.Entries.size()));
    for (int i = 0; i < M->Entries.Count(); ++i) {
      EXPECT_EQ(M->Entries.Entry(i).Thousandths(), Case.Entries[i].first);
      const float Grey = Case.Entries[i].second;
      ExpectColour(M->Entries.Entry(i).Color, Grey, Grey, Grey);
    }
  }
}

TEST_F(Materials, PatternArgumentsAndSpecificKeywords) {
  // The numbers in these scripts select enumerators: the expectations below pair interpolate and
  // map_type numbers with the names the kernel gives them.
  Good("#declare A = pigment { agate agate_turb 0.7 }\n"
       "#declare Q = pigment { quilted control0 0.2 control1 0.8 }\n"
       "#declare Sp = pigment { spiral2 5 }\n"
       "#declare D = pigment { density_file df3 \"cloud.df3\" interpolate 1 map_type 2 }\n"
       "#declare D5 = pigment { density_file df3 \"cloud.df3\" interpolate 5 }\n"
       "#declare I = pigment { image_pattern { \"marks\" use_alpha interpolate 4 map_type 5 } }\n"
       "#declare I2 = pigment { image_pattern { gif \"marks.png\" once } }\n"
       "#declare Sl = pigment { slope { <0, 1, 0>, 0.2, 0.8 altitude <0, 1, 0> } }\n"
       "#declare Sl2 = pigment { slope { y altitude y, 1, 3 } }\n");
  EXPECT_FLOAT_EQ(Pattern("A")->AgateTurb(), 0.7f);
  EXPECT_FLOAT_EQ(Pattern("Q")->Control0(), 0.2f);
  EXPECT_FLOAT_EQ(Pattern("Q")->Control1(), 0.8f);
  EXPECT_EQ(Pattern("Sp")->NumberOfArms(), 5);
  EXPECT_EQ(Pattern("Sp")->Pattern(), PPigmentPattern::ptSpiral2);
  PPigmentPattern *D = Pattern("D");
  EXPECT_EQ(D->DensityFileName(), "cloud.df3");
  EXPECT_EQ(D->DensityInterpolation(), PCustomPattern::diTriLinear);
  EXPECT_EQ(D->MapType(), PCustomPattern::mtCylindrical);
  // 5 is out of range for a density file. It is not an error: the parser warns and falls back to
  // 2, tri-cubic.
  EXPECT_EQ(Pattern("D5")->DensityInterpolation(), PCustomPattern::diTriCubic);
  // The files are made up: the warnings that name them are tested apart.
  Warnings.erase(std::remove_if(Warnings.begin(), Warnings.end(),
                                [](const Message &W) {
                                  // With a start position of 0, rfind compares only the beginning
                                  // of the text, so this is a prefix test and a message that
                                  // merely contains the phrase stays in the list.
                                  return W.Text.rfind("unable to locate file: ", 0) == 0;
                                }),
                 Warnings.end());
  // After the missing file messages are removed, the interpolate 5 of D5 is the only thing left to
  // warn about.
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "interpolate value can only be '0' (no interpolation), '1' "
                              "(tri-linear) of '2' (tri-cubic) - Using '2'");
  PPigmentPattern *I = Pattern("I");
  // The name "marks" has no extension and the script names no type, so the bitmap falls to the
  // system type.
  EXPECT_EQ(I->BitmapType(), PCustomPattern::btSys);
  EXPECT_EQ(I->ImageFileName(), "marks");
  EXPECT_TRUE(I->UseAlpha());
  EXPECT_FALSE(I->Once());
  EXPECT_EQ(I->InterpolateType(), PCustomPattern::itNormalized);
  EXPECT_EQ(I->MapType(), PCustomPattern::mtToroidal);
  // The file's extension decides its type.
  EXPECT_EQ(Pattern("I2")->BitmapType(), PCustomPattern::btPng);
  EXPECT_TRUE(Pattern("I2")->Once());
  PPigmentPattern *Sl = Pattern("Sl");
  // Two numbers directly after the slope vector are the slope range. The altitude vector that
  // follows has no numbers, so its range stays off.
  EXPECT_TRUE(Sl->UseHiLoSlope());
  EXPECT_TRUE(Sl->UseAltitude());
  EXPECT_FALSE(Sl->UseHiLoAltitude());
  EXPECT_FLOAT_EQ(Sl->LoSlope(), 0.2f);
  EXPECT_FLOAT_EQ(Sl->HiSlope(), 0.8f);
  EXPECT_FLOAT_EQ(Sl->AltitudeY(), 1);
  // The same two numbers placed after the altitude vector belong to the altitude, and the slope
  // range stays off.
  PPigmentPattern *Sl2 = Pattern("Sl2");
  EXPECT_FALSE(Sl2->UseHiLoSlope());
  EXPECT_TRUE(Sl2->UseHiLoAltitude());
  EXPECT_FLOAT_EQ(Sl2->LoAltitude(), 1);
  EXPECT_FLOAT_EQ(Sl2->HiAltitude(), 3);
}

TEST_F(Materials, PatternErrors) {
  // Accepted numbers have gaps: an image pattern takes interpolate 4 and map_type 5 but refuses 3
  // for both. An exponent is fine for a plain mandel and refused under magnet. Interior and
  // exterior types are whole numbers, so 3e10 and -3e10, which no 32-bit int can hold, are
  // reported and not converted.
  const struct {
    const char *Text;
    const char *Error;
  } Cases[] = {
      {"pigment { density_file \"a.df3\" }",
       "df3 expected, but string function 'string literal' found instead"},
      {"pigment { image_pattern { \"a.png\" interpolate 3 } }", "invalid interpolate type"},
      {"pigment { image_pattern { \"a.png\" map_type 3 } }", "invalid map type"},
      {"pigment { image_pattern { \"a.png\" rgb 1 } }",
       "no closing brace in image_pattern, color keyword 'rgb' found instead"},
      {"pigment { density_file df3 \"a\" interpolate 1 map_type 4 }", "invalid map type"},
      // map_type starts no run of pattern keywords: the pigment's modifiers end at it.
      {"pigment { density_file df3 \"a\" map_type 1 }",
       "no closing brace in pigment, keyword 'map_type' found instead"},
      {"pigment { julia <1, 2, 3> 10 }",
       "2D Vector expected but higher dimension vector found instead"},
      {"pigment { magnet 1 bozo }",
       "Invalid magnet pattern found. Valid types are 'mandel' and 'julia'"},
      {"pigment { magnet 1 mandel 10 exponent 3 }",
       "keyword 'exponent' cannot be used with this pattern"},
      {"pigment { bozo agate_turb 1 }", "keyword 'agate_turb' cannot be used with this pattern"},
      {"pigment { bozo solid }", "keyword 'solid' cannot be used with this pattern"},
      {"pigment { crackle control0 1 }", "keyword 'control0' cannot be used with this pattern"},
      {"pigment { mandel 10 interior 3e10, 1 }", "float overflow"},
      {"pigment { mandel 10 exterior -3e10 1 }", "float overflow"},
      {"pigment { gradient <1, 2, 3, 4> }", "3D vector expected but 4D vector found"},
      {"pigment { slope { y", "no closing brace in slope, end of file '' found instead"},
  };
  for (const auto &C : Cases) {
    // The trace names the failing script, since the expectation line is the same for the whole
    // table.
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Bad(std::string("#declare P = ") + C.Text), C.Error);
  }
}

// ---- Pigments

TEST_F(Materials, PigmentBodiesAndColours) {
  Good("#declare Red = pigment { rgb <1, 0, 0> }\n"
       "#declare Ch = pigment { checker rgb 1, rgb <0, 0, 1> }\n"
       "#declare Hx = pigment { hexagon rgb 1 rgb 0.5 rgb 0 }\n"
       "#declare One = pigment { checker rgb <0, 1, 0> }\n"
       "#declare Br = pigment { brick rgb 1 rgb 0 brick_size 2 mortar 0.1 }\n"
       "#declare Pl = pigment { checker pigment { Red } pigment { rgb 0.5 } }\n"
       "#declare Bm = pigment { bozo color_map { [0.7 rgb 1] [0.2 rgb <0, 0, 1>] } }\n");
  ExpectColour(Body<PSolidColorPigmentBody>("Red")->Color, 1, 0, 0);
  // Colours may be separated by a comma, as in Ch, or just follow each other, as in Hx; both fill
  // Color1, Color2 and so on in written order.
  auto *Ch = Body<PColorListPigmentBody>("Ch");
  EXPECT_EQ(Ch->PatternType(), PColorListPigmentBody::ptChecker);
  ExpectColour(Ch->Color1, 1, 1, 1);
  ExpectColour(Ch->Color2, 0, 0, 1);
  auto *Hx = Body<PColorListPigmentBody>("Hx");
  EXPECT_EQ(Hx->PatternType(), PColorListPigmentBody::ptHexagon);
  EXPECT_FLOAT_EQ(Hx->Color3.Red(), 0);
  EXPECT_FLOAT_EQ(Hx->Color2.Red(), 0.5f);
  // One colour: the second keeps the new body's.
  auto *NewBody = dynamic_cast<PColorListPigmentBody *>(
      PFactories::Factories().OpticalFactories().Create(0x70370000));
  ASSERT_NE(NewBody, nullptr);
  // The body was made only for comparison and is in no scene, so the test has to free it.
  std::unique_ptr<PColorListPigmentBody> Owned(NewBody);
  ExpectColour(Body<PColorListPigmentBody>("One")->Color1, 0, 1, 0);
  const PColor &Kept = Body<PColorListPigmentBody>("One")->Color2;
  // Comparing with a freshly made body, and not with literal numbers, lets this test hold whatever
  // second colour the kernel gives a new colour list.
  ExpectColour(Kept, NewBody->Color2.Red(), NewBody->Color2.Green(), NewBody->Color2.Blue(),
               NewBody->Color2.Filter(), NewBody->Color2.Transmit());
  auto *Br = Body<PColorListPigmentBody>("Br");
  // One number fills the brick size in all directions, as the checks of X and Z show.
  EXPECT_FLOAT_EQ(Br->BrickSizeX(), 2);
  EXPECT_FLOAT_EQ(Br->BrickSizeZ(), 2);
  EXPECT_FLOAT_EQ(Br->Mortar(), 0.1f);
  // Checker with pigments in place of colours is stored in a different body class, which holds a
  // list of pigments.
  auto *Pl = Body<PPigmentListPigmentBody>("Pl");
  ASSERT_EQ(Pl->PigmentCount(), 2);
  // A copy of the declared pigment, not the pigment itself.
  EXPECT_NE(Pl->Pigment(0), Pigment("Red"));
  ExpectColour(dynamic_cast<PSolidColorPigmentBody *>(Pl->Pigment(0)->PigmentBody())->Color, 1, 0,
               0);
  auto *Bm = Body<PBlendMapPigmentBody>("Bm");
  EXPECT_EQ(Bm->Pattern().Pattern(), PPigmentPattern::ptBozo);
  ASSERT_NE(Bm->ColorMap(), nullptr);
  // Written out of order: the renderer gives white below 0.2 and blue from there on.
  ASSERT_EQ(Bm->ColorMap()->Entries.Count(), 3);
  // A value beyond the last written entry, at 0.2, takes that entry's blue. Up to 0.2 the first
  // written entry, at 0.7, is the first one at or beyond the value and gives white. The step at
  // 0.2 needs two entries at 200, and the one at 700 carries the blue on.
  EXPECT_EQ(Bm->ColorMap()->Entries.Entry(0).Thousandths(), 200);
  EXPECT_EQ(Bm->ColorMap()->Entries.Entry(1).Thousandths(), 200);
  EXPECT_EQ(Bm->ColorMap()->Entries.Entry(2).Thousandths(), 700);
  ExpectColour(Bm->ColorMap()->Entries.Entry(0).Color, 1, 1, 1);
  ExpectColour(Bm->ColorMap()->Entries.Entry(1).Color, 0, 0, 1);
  ExpectColour(Bm->ColorMap()->Entries.Entry(2).Color, 0, 0, 1);
}

TEST_F(Materials, BodyReplacementAndDeclaredPigments) {
  // In these scripts a pigment starts as a copy of the named one, and what follows either replaces
  // the body or continues it. A colour or a new list replaces it, while a colour map after Bz
  // continues the blend map that is already there.
  Good("#declare Ch = pigment { checker rgb 1 rgb 0 }\n"
       "#declare Red = pigment { Ch rgb <1, 0, 0> }\n"
       "#declare Same = pigment { Ch }\n"
       "#declare Pl = pigment { checker pigment { rgb 1 } pigment { rgb 0 } }\n"
       "#declare Pl2 = pigment { Pl checker pigment { rgb 0.5 } }\n"
       "#declare Cl = pigment { Pl checker }\n"
       "#declare Cm = pigment { color_map { [0 rgb 0] [1 rgb 1] } }\n"
       "#declare Bz = pigment { bozo }\n"
       "#declare Kept = pigment { Bz color_map { [0 rgb 0] [1 rgb 1] } }\n"
       "#declare Uv = pigment { uv_mapping Ch }\n");
  ExpectColour(Body<PSolidColorPigmentBody>("Red")->Color, 1, 0, 0);
  EXPECT_NE(Body<PColorListPigmentBody>("Ch"), nullptr);
  // Naming a pigment inside a new declaration copies it, so Same and Ch can later change or go
  // without touching each other.
  EXPECT_NE(Pigment("Same"), Pigment("Ch"));
  // A new list replaces the old one whole; the pigment it lacks is the default one (black).
  ASSERT_EQ(Body<PPigmentListPigmentBody>("Pl2")->PigmentCount(), 2);
  const auto *Missing = dynamic_cast<const PSolidColorPigmentBody *>(
      Body<PPigmentListPigmentBody>("Pl2")->Pigment(1)->PigmentBody());
  ASSERT_NE(Missing, nullptr);
  ExpectColour(Missing->Color, 0, 0, 0);
  // The source of the copy still has its own two pigments after Pl2 and Cl were built from it.
  EXPECT_EQ(Body<PPigmentListPigmentBody>("Pl")->PigmentCount(), 2);
  // Checker with nothing after it gives the colour list body, even though the inherited body was a
  // list of pigments.
  EXPECT_NE(Body<PColorListPigmentBody>("Cl"), nullptr);
  // A colour map needs a pattern to run over; when the script names none, the new body's boxed
  // pattern is used. Kept, on the next line, shows that an inherited pattern is left alone.
  EXPECT_EQ(Body<PBlendMapPigmentBody>("Cm")->Pattern().Pattern(), PPigmentPattern::ptBoxed);
  EXPECT_EQ(Body<PBlendMapPigmentBody>("Kept")->Pattern().Pattern(), PPigmentPattern::ptBozo);
  EXPECT_NE(Pigment("Uv")->UVMapping(), nullptr);
  // uv_mapping was written in front of Ch inside Uv and marks only the copy.
  EXPECT_EQ(Pigment("Ch")->UVMapping(), nullptr);
}

TEST_F(Materials, AverageAndPigmentPattern) {
  Good("#declare Av = pigment { average pigment_map { [1 rgb 1] [0.5 rgb 0] } }\n"
       "#declare Cm = pigment { bozo color_map { [0 rgb 0] [1 rgb 1] } }\n"
       // The inherited colour map goes before the pattern becomes average.
       "#declare Av2 = pigment { Cm average pigment_map { [0 Cm] } }\n"
       "#declare Pp = pigment { pigment_pattern { checker rgb 1 rgb 0 } }\n"
       "#declare Pd = pigment { pigment_pattern { Cm } }\n");
  auto *Av = Body<PBlendMapPigmentBody>("Av");
  EXPECT_EQ(Av->Pattern().Pattern(), PPigmentPattern::ptAverage);
  ASSERT_NE(Av->PigmentMap(), nullptr);
  ASSERT_EQ(Av->PigmentMap()->PigmentCount(), 2);
  // Written as 1 and then 0.5: the entries of a pigment map are put in ascending order, so the
  // first one is now at 0.5.
  EXPECT_FLOAT_EQ(Av->PigmentMap()->GetPositionOfEntry(0), 0.5f);
  auto *Av2 = Body<PBlendMapPigmentBody>("Av2");
  EXPECT_EQ(Av2->Pattern().Pattern(), PPigmentPattern::ptAverage);
  // A body left with both a colour map and an average pattern would be the very combination that
  // is refused as an error when a script writes it.
  EXPECT_EQ(Av2->ColorMap(), nullptr);
  ASSERT_EQ(Av2->PigmentMap()->PigmentCount(), 1);
  EXPECT_NE(Av2->PigmentMap()->Pigment(0), Pigment("Cm"));
  auto *Pp = Body<PBlendMapPigmentBody>("Pp");
  EXPECT_EQ(Pp->Pattern().Pattern(), PPigmentPattern::ptPigmentPattern);
  // A pigment pattern refers to a pigment item in the scene and does not hold its own. An inline
  // pigment therefore becomes a new item in the Pigments collection, under a fixed name.
  ASSERT_NE(Pp->Pigment(), nullptr);
  EXPECT_EQ(Pp->Pigment()->Name(), "PigmentForPattern");
  EXPECT_EQ(Pp->Pigment()->Parent(), &Scene->Attributes.Pigments);
  // A declared pigment that stands alone in pigment_pattern is referred to directly, so the
  // pointers are equal. The map entry of Av2 above, in contrast, is a copy of Cm.
  EXPECT_EQ(Body<PBlendMapPigmentBody>("Pd")->Pigment(), Pigment("Cm"));
}

TEST_F(Materials, PigmentErrors) {
  // Messages are compared character for character, including the space in "brick _size". Several
  // cases are valid up to the last word: a third colour in a checker, an image map_type 3, or a
  // number missing after quick_color.
  const struct {
    const char *Text;
    const char *Error;
  } Cases[] = {
      {"pigment { function { x } }", "function pattern is not currently supported by Tavrel3D"},
      {"pigment { facets }", "facets pattern cannot be used with pigments"},
      {"pigment { object { A } }", "object pattern is not currently supported by Tavrel3D"},
      {"pigment { average }", "average must have a pigment_map"},
      {"pigment { average pigment_map { [0 rgb 1] } color_map { [0 rgb 1] } }",
       "cannot use color_map with this pattern"},
      {"pigment { checker rgb 1 rgb 0 rgb 1 }",
       "no closing brace in pigment, color keyword 'rgb' found instead"},
      {"pigment { checker rgb 1 brick_size 2 }", "brick _size can only be used with brick"},
      {"pigment { hexagon rgb 1 mortar 2 }", "mortar can only be used with brick"},
      {"pigment { bozo turbulence <1, 2, 3, 4> }", "3D vector expected but 4D vector found"},
      {"pigment { bozo warp { bumps } }",
       "warp type expected, but pattern keyword 'bumps' found instead"},
      {"pigment { rgb 1 sine_wave noise_generator 0 }", "noise_generator choices are 1, 2 and 3"},
      {"pigment { rgb 1 quick_color }", "numeric expression expected"},
      {"pigment { image_map { png \"a.png\" map_type 3 } }", "invalid map type"},
      {"pigment { pigment_pattern { rgb 1 } solid }",
       "keyword 'solid' cannot be used with this pattern"},
      {"pigment { bozo color_map { [0 rgb 1] rgb 1 } }",
       "no closing brace in color_map, color keyword 'rgb' found instead"},
      {"pigment { bozo pigment_map { rgb 1 } }",
       "no closing brace in pigment_map, color keyword 'rgb' found instead"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Bad(std::string("#declare P = ") + C.Text), C.Error);
  }
  // An inherited average pattern refuses a colour map before the statement reads it.
  EXPECT_EQ(Bad("#declare A = pigment { average pigment_map { [0 rgb 1] } }\n"
                "#declare P = pigment { A color_map { [0 rgb 1] } }"),
            "cannot use color_map with this pattern");
}

TEST_F(Materials, MapsCountAndNestAgainstTheirLimits) {
  // The map is left open so that the same text can be closed at exactly 256 entries or take one
  // more. The positions i / 256 run from 0 to just under 1 in ascending order, so no entry is
  // added, moved or dropped on import.
  std::string Map = "#declare P = pigment { bozo pigment_map { ";
  for (int i = 0; i < 256; ++i)
    Map += "[" + std::to_string(i / 256.0) + " rgb 1]";
  Good(Map + "} }");
  EXPECT_EQ(Body<PBlendMapPigmentBody>("P")->PigmentMap()->PigmentCount(), 256);
  // The 257th entry is refused.
  EXPECT_EQ(Bad(Map + "[1 rgb 1] } }"), "too many entries in pigment_map (maximum is 256)");
  // None of the 1200 statements is closed. The depth error must come before the end of the text is
  // reached, or the message would be about a missing brace.
  std::string Deep = "#declare D = pigment { ";
  for (int i = 0; i < 1200; ++i)
    Deep += "pigment_pattern { ";
  EXPECT_EQ(Bad(Deep), "Too deeply nested statements (maximum is 256)");
}

// A declaration that takes a copy of the one before nests another map each time: the importer
// refuses a tree deeper than the kernel reads from a file, where the declaration makes it,
// whatever kind of map nests (pigment maps, texture maps). A pigment of N passes holds 3 N + 2
// levels.
TEST_F(Materials, DeclarationsThatCopyEachOtherNestAgainstTheKernelsLimit) {
  // Builds a script that declares P once and then redeclares it Passes times in a #while loop,
  // each time with the previous P inside the new one.
  auto Script = [](const std::string &First, const std::string &Next, int Passes) {
    return "#declare P = " + First + "\n#declare I = 0;\n#while (I < " + std::to_string(Passes) +
           ")\n  #declare P = " + Next + "\n  #declare I = I + 1;\n#end\n";
  };
  const std::string Pigment = "pigment { gradient x pigment_map { [0 P] [1 rgb <0,0,1>] } }";
  // The largest N for which 3 N + 2 stays within the limit. With the 1000 levels named in the
  // message below, that is 998 / 3 = 332 passes, which make 998 levels; one more pass would make
  // 1001.
  const int AtLimit = (POptical::MaxNestingDepth - 2) / 3;
  Good(Script("pigment { rgb <1,0,0> }", Pigment, AtLimit) + "sphere { 0, 1 pigment { P } }");
  int Deepest = 0;
  // The deepest pigment is searched for over the whole collection, so the check does not depend on
  // where in the collection the last P stands.
  for (int i = 0; i < Scene->Attributes.Pigments.Count(); ++i)
    Deepest = std::max(Deepest, Scene->Attributes.Pigments[i]->NestingDepth());
  EXPECT_EQ(Deepest, 3 * AtLimit + 2);

  // The first case is one pass too many. The second would go on far beyond the limit, so it also
  // shows that the import stops at the first refusal. The third reaches the same limit through
  // texture maps.
  const struct {
    std::string First, Next;
    int Passes;
  } Cases[] = {{"pigment { rgb <1,0,0> }", Pigment, AtLimit + 1},
               {"pigment { rgb <1,0,0> }", Pigment, 3000},
               {"texture { pigment { rgb 1 } }",
                "texture { gradient x texture_map { [0 P] [1 pigment { rgb <0,0,1> }] } }",
                AtLimit + 1}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Next + " " + std::to_string(Case.Passes));
    EXPECT_EQ(Bad(Script(Case.First, Case.Next, Case.Passes)),
              "too deeply nested maps (more than 1000 levels of pigments, normals, textures and "
              "their parts)");
    // One message for the whole loop, not one for each pass after the limit.
    ASSERT_EQ(Errors.size(), 1u);
    // At the declaration inside the loop (lines count from 0).
    EXPECT_EQ(Errors[0].Line, 3);
  }
}

// A declaration superseded by a later one of its name, and that nothing in the scene refers to,
// leaves the scene: the script can no longer name it, and what used it holds copies of it.
TEST_F(Materials, SupersededDeclarationsThatNothingRefersToLeaveTheScene) {
  Good("#declare P = pigment { rgb <1,0,0> }\n#declare I = 0;\n#while (I < 5)\n"
       "  #declare P = pigment { gradient x pigment_map { [0 P] [1 rgb <0,0,1>] } }\n"
       "  #declare I = I + 1;\n#end\nsphere { 0, 1 pigment { P } }\n");
  // The five earlier versions of P are gone; only the last is left. It went through five passes,
  // so its depth is 3 * 5 + 2 = 17.
  ASSERT_EQ(Scene->Attributes.Pigments.Count(), 1);
  EXPECT_EQ(Scene->Attributes.Pigments[0]->NestingDepth(), 17);
  // The first T, which the sphere wears, stays, as does what is never declared again.
  const int Textures = Scene->Attributes.Textures.Count();
  Good(
      "#declare T = texture { pigment { rgb 1 } }\nsphere { 0, 1 texture { T } }\n"
      "#declare T = texture { pigment { rgb 0 } }\n#declare U = texture { pigment { rgb 0.5 } }\n");
  // Three more: the first T, the second T and U.
  EXPECT_EQ(Scene->Attributes.Textures.Count(), Textures + 3);
}

TEST_F(Materials, ColourMapsAndTheOldForm) {
  // In the old form one bracket holds two positions and two colours, so the two brackets of O
  // become four entries.
  Good("#declare C = color_map { [0.4 rgb 1] [1.5 rgb <1, 0, 0>] [0 rgb 0] }\n"
       "#declare O = colour_map { [0.2 0.4 color red 1 color blue 1] [0.6, 0.8 rgb 1, rgb 0] }\n"
       "#declare Cp = color_map { C }\n");
  PColorMap *C = ColorMap("C");
  ASSERT_EQ(C->Entries.Count(), 3);
  EXPECT_EQ(C->Entries.Entry(0).Thousandths(), 0);
  EXPECT_EQ(C->Entries.Entry(1).Thousandths(), 400);
  // 1.5 is brought back to the end of the range, 1000 thousandths.
  EXPECT_EQ(C->Entries.Entry(2).Thousandths(), 1000);
  // Out of order: the renderer's last entry, at 0, gives every value its black.
  for (int i = 0; i < 3; ++i) {
    ExpectColour(C->Entries.Entry(i).Color, 0, 0, 0);
  }
  PColorMap *O = ColorMap("O");
  ASSERT_EQ(O->Entries.Count(), 4);
  EXPECT_EQ(O->Entries.Entry(0).Thousandths(), 200);
  // "color red 1" sets one component and leaves the others at 0.
  ExpectColour(O->Entries.Entry(0).Color, 1, 0, 0);
  EXPECT_EQ(O->Entries.Entry(1).Thousandths(), 400);
  ExpectColour(O->Entries.Entry(1).Color, 0, 0, 1);
  // O has two entries in the old form, but the warning appears once for the map.
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text,
            "old syntax - use color_map{ [ position1 color1 ] [ position2 color2 ] ... }");
  // A map that names another one gets a copy of its entries.
  EXPECT_NE(ColorMap("Cp"), C);
  EXPECT_EQ(ColorMap("Cp")->Entries.Count(), 3);
  // A named map has to stand alone: no entries may follow it.
  EXPECT_EQ(Bad("#declare C = color_map { [0 rgb 1] }\n#declare D = color_map { C [1 rgb 0] }"),
            "no closing brace in color_map, '[' found instead");
}

TEST_F(Materials, PigmentMapsAndDeclaredPigmentMaps) {
  // The entries are out of order and partly out of range: 1.7, -0.5 and 0.5. Each entry is a full
  // pigment statement without its braces, so it can name a declared pigment, transform it or start
  // with uv_mapping.
  Good("#declare R = pigment { rgb <1, 0, 0> }\n"
       "#declare M = pigment_map { [1.7 R] [-0.5 uv_mapping rgb 0] [0.5 R scale 2] }\n"
       "#declare P = pigment { gradient x pigment_map { M } }\n");
  auto *M = Named<PPigmentMap>(Scene->Attributes.PigmentMaps, "M");
  ASSERT_NE(M, nullptr);
  ASSERT_EQ(M->PigmentCount(), 3);
  // The entry written at -0.5 comes first, at 0, which its uv_mapping confirms on the next line.
  // The one written at 1.7 ends up last, at 1.
  EXPECT_FLOAT_EQ(M->GetPositionOfEntry(0), 0);
  EXPECT_NE(M->Pigment(0)->UVMapping(), nullptr);
  EXPECT_FLOAT_EQ(M->GetPositionOfEntry(2), 1);
  EXPECT_NE(M->Pigment(2), Pigment("R"));
  auto *P = Body<PBlendMapPigmentBody>("P");
  ASSERT_NE(P->PigmentMap(), nullptr);
  // The pigment holds its own copy of the declared map, so the two can change independently.
  EXPECT_NE(P->PigmentMap(), M);
  EXPECT_EQ(P->PigmentMap()->PigmentCount(), 3);
}

// Entries beyond 0 and 1: within the range, the map keeps its entries there, and at the boundary
// it reaches over the blend povray makes there, an average of the two entries around it weighted
// by where the boundary falls between them.
TEST_F(Materials, PigmentMapsBeyondZeroAndOneKeepTheRenderersBlendAtTheBoundary) {
  // Weights are listed in ascending order, not in the order of the two source entries, since the
  // average keeps them as the positions of a sorted map. At 1, between 0.5 and 3, the entry at 0.5
  // weighs 0.8 and the one at 3 weighs 0.2, listed as {200, 800}. At 0, between -1 and 0.5, the
  // weights are 1/3 and 2/3. An empty list means a plain entry.
  const struct {
    const char *Map;
    // Thousandths of each entry, and the weights in thousandths of an averaged one.
    std::vector<std::pair<int, std::vector<int>>> Entries;
  } Cases[] = {
      {"[0.5 rgb 0] [60 rgb 1]", {{500, {}}, {1000, {8, 992}}}},
      {"[-1 rgb 0] [0.5 rgb 0.5] [3 rgb 1]", {{0, {333, 667}}, {500, {}}, {1000, {200, 800}}}},
      {"[-2 rgb 1] [0 rgb 0] [1 rgb 1] [4 rgb 0]", {{0, {}}, {1000, {}}}},
      {"[2 rgb 0.25] [3 rgb 1]", {{1000, {}}}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Map);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Good(std::string("#declare P = pigment { gradient x pigment_map { ") + Case.Map + " } }\n");
    auto *P = Body<PBlendMapPigmentBody>("P");
    ASSERT_NE(P, nullptr);
    const PPigmentMap *M = P->PigmentMap();
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->PigmentCount(), static_cast<int>(Case.Entries.size()));
    for (int i = 0; i < M->PigmentCount(); ++i) {
      EXPECT_EQ(std::lround(M->GetPositionOfEntry(i) * 1000), Case.Entries[i].first);
      const auto *Body = dynamic_cast<PBlendMapPigmentBody *>(M->Pigment(i)->PigmentBody());
      // An averaged boundary entry is recognised by its pattern: it is a pigment whose blend map
      // body uses average over the two source pigments.
      const bool Averaged =
          Body != nullptr && Body->Pattern().Pattern() == PPigmentPattern::ptAverage;
      // Checks both directions: an entry with expected weights must be an average, and one without
      // must not be. Past this line Body is not null for an averaged entry.
      ASSERT_EQ(Averaged, !Case.Entries[i].second.empty()) << "entry " << i;
      if (!Averaged)
        continue;
      std::vector<int> Weights;
      const PPigmentMap *Parts = Body->PigmentMap();
      for (int j = 0; j < Parts->PigmentCount(); ++j)
        Weights.push_back(static_cast<int>(std::lround(Parts->GetPositionOfEntry(j) * 1000)));
      EXPECT_EQ(Weights, Case.Entries[i].second) << "entry " << i;
    }
  }
}

// The normal, density and texture maps do the same, also where the pattern names a declared map
// (which keeps the values written for an average that names it).
TEST_F(Materials, OpticalMapsBeyondZeroAndOneKeepTheRenderersBlendAtTheBoundary) {
  // The map of an entry that averages others, or null.
  const auto AverageOf = [](POpticalAttribute *Entry) -> const POpticalMap * {
    // The kinds of optical attribute have unrelated body and pattern classes, so each is tried in
    // turn. An entry of the right kind that does not average gives null, as a plain entry should.
    if (auto *N = dynamic_cast<PNormal *>(Entry))
      if (auto *B = dynamic_cast<PBlendMapNormalBody *>(N->NormalBody()))
        return B->Pattern().Pattern() == PNormalPattern::ptAverage ? B->NormalMap() : nullptr;
    if (auto *D = dynamic_cast<PDensity *>(Entry))
      if (auto *B = dynamic_cast<PBlendMapDensityBody *>(D->DensityBody()))
        return B->Pattern().Pattern() == PDensityPattern::ptAverage ? B->DensityMap() : nullptr;
    if (auto *T = dynamic_cast<PPatternedTexture *>(Entry))
      if (auto *B = dynamic_cast<PBlendMapTextureBody *>(T->TextureBody()))
        return B->Pattern().Pattern() == PTexturePattern::ptAverage ? B->TextureMap() : nullptr;
    return nullptr;
  };
  // One row for each kind of map: the map keyword, two entry texts, the keyword of the item that
  // uses the map, and a way to reach the map. The lambdas capture nothing, which lets them be
  // stored as plain function pointers.
  const struct {
    const char *Kind;
    const char *First;
    const char *Second;
    const char *Item;
    // The map of the item named N.
    const POpticalMap *(*MapOf)(PScene &);
  } Kinds[] = {
      {"normal_map", "bumps 0.5", "dents 1", "normal",
       [](PScene &S) -> const POpticalMap * {
         // Looked up by name through the attributes as a whole, since the item is in a different
         // collection for each kind. A missing item or another body class ends in null, which the
         // ASSERT in the loop catches.
         auto *N = dynamic_cast<PNormal *>(S.Attributes["N"]);
         auto *B = N != nullptr ? dynamic_cast<PBlendMapNormalBody *>(N->NormalBody()) : nullptr;
         return B != nullptr ? B->NormalMap() : nullptr;
       }},
      {"density_map", "rgb 0", "rgb 1", "density",
       [](PScene &S) -> const POpticalMap * {
         auto *D = dynamic_cast<PDensity *>(S.Attributes["N"]);
         auto *B = D != nullptr ? dynamic_cast<PBlendMapDensityBody *>(D->DensityBody()) : nullptr;
         return B != nullptr ? B->DensityMap() : nullptr;
       }},
      {"texture_map", "pigment { rgb 0 }", "pigment { rgb 1 }", "texture",
       [](PScene &S) -> const POpticalMap * {
         auto *T = dynamic_cast<PPatternedTexture *>(S.Attributes["N"]);
         auto *B = T != nullptr ? dynamic_cast<PBlendMapTextureBody *>(T->TextureBody()) : nullptr;
         return B != nullptr ? B->TextureMap() : nullptr;
       }},
  };
  for (const auto &Kind : Kinds) {
    SCOPED_TRACE(Kind.Kind);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    // The map is declared first and then only named by N, so this also covers the range rule for a
    // map taken over from a declaration.
    Good(std::string("#declare M = ") + Kind.Kind + " { [-1 " + Kind.First + "] [0.5 " +
         Kind.Second + "] [3 " + Kind.First + "] }\n#declare N = " + Kind.Item + " { gradient x " +
         Kind.Kind + " { M } }\n");
    const POpticalMap *M = Kind.MapOf(*Scene);
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->EntryCount(), 3);
    // The positions -1, 0.5 and 3 are those of the second pigment map case above, so the same
    // weights come out: 1/3 and 2/3 at 0, and 0.2 and 0.8 at 1.
    const std::vector<std::pair<int, std::vector<int>>> Expected = {
        {0, {333, 667}}, {500, {}}, {1000, {200, 800}}};
    for (int i = 0; i < M->EntryCount(); ++i) {
      EXPECT_EQ(std::lround(M->GetPositionOfEntry(i) * 1000), Expected[i].first);
      const POpticalMap *Parts = AverageOf(M->EntryOptical(i));
      ASSERT_EQ(Parts != nullptr, !Expected[i].second.empty()) << "entry " << i;
      if (Parts == nullptr)
        continue;
      std::vector<int> Weights;
      for (int j = 0; j < Parts->EntryCount(); ++j)
        Weights.push_back(static_cast<int>(std::lround(Parts->GetPositionOfEntry(j) * 1000)));
      EXPECT_EQ(Weights, Expected[i].second) << "entry " << i;
    }
  }
}

// Slope maps too keep, within the range, the curve povray draws through their entries: a cubic
// whose slopes are per span, so the part of a span cut at 0 or 1 carries the curve's height and
// slope there scaled to the share of the span it covers, and an entry inside the range comes
// again for it where the span beside it keeps its own slope.
TEST_F(Materials, SlopeMapsBeyondZeroAndOneKeepTheRenderersCurve) {
  // In the first case the span from 0.5 to 3 is cut at 1, which is 0.2 of its length. The cubic
  // has the height 0.712 and the slope 1.08 there, and 1.08 * 0.2 = 0.216 is stored. The slope 1
  // at the start of the span becomes 0.2 in the same way. The span before it is whole and ends
  // with slope 1, so 0.5 appears twice. In "[60 1]" the single number fills both height and slope,
  // giving <1, 1>.
  const struct {
    const char *Map;
    std::vector<std::array<float, 3>> Entries; // position, height, slope
  } Cases[] = {
      {"[0 <0, 1>] [0.5 <0.5, 1>] [3 <1, -1>]",
       {{0, 0, 1}, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.2f}, {1, 0.712f, 0.216f}}},
      {"[-1 <0, 2>] [2 <1, -1>]", {{0, 0.62962963f, 0.55555556f}, {1, 1.03703704f, 0.22222222f}}},
      {"[-0.5 <1, 0>] [0.25 <0, 1>] [0.7 <0.3, 0.5>] [1.8 <0.9, -2>]",
       {{0, 0.11111111f, -0.44444444f},
        {0.25f, 0, 0.33333333f},
        {0.25f, 0, 1},
        {0.7f, 0.3f, 0.5f},
        {0.7f, 0.3f, 0.13636364f},
        {1, 0.58985725f, 0.38858002f}}},
      {"[0.5 0] [60 1]", {{0.5f, 0, 0}, {1, 0.00014063955f, 0.00028068568f}}},
      {"[2 <0.25, 1>] [3 <1, 0>]", {{1, 0.25f, 1}}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Map);
    // Without a new scene, Named could return the S of an earlier case.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Good(std::string("#declare S = slope_map { ") + Case.Map + " }\n");
    auto *S = Named<PSlopeMap>(Scene->Attributes.SlopeMaps, "S");
    ASSERT_NE(S, nullptr);
    ASSERT_EQ(S->Entries.Count(), static_cast<int>(Case.Entries.size()));
    for (int i = 0; i < S->Entries.Count(); ++i) {
      SCOPED_TRACE(i);
      const PSlopeMap::PSlopeMapEntry Entry = S->Entries.Entry(i);
      EXPECT_FLOAT_EQ(Entry.Position(), Case.Entries[i][0]);
      // Heights and slopes at a cut are calculated, so they get a fixed tolerance; positions are
      // compared as floats.
      EXPECT_NEAR(Entry.Height(), Case.Entries[i][1], 1e-6);
      EXPECT_NEAR(Entry.Slope(), Case.Entries[i][2], 1e-6);
    }
  }
}

TEST_F(Materials, DefaultPigmentIsTheStartOfLaterPigments) {
  Good("#default { pigment { checker rgb <1, 0, 0> rgb <0, 1, 0> } }\n"
       "#declare A = pigment { hexagon rgb 1 }\n"
       "#declare B = pigment { bozo }\n");
  // Hexagon and checker share one body class. The default's body is therefore kept and changed,
  // which is why the colours it already has can remain.
  auto *A = Body<PColorListPigmentBody>("A");
  ExpectColour(A->Color1, 1, 1, 1);
  // The colours not given come from the default's checker body.
  ExpectColour(A->Color2, 0, 1, 0);
  // Bozo needs a blend map body, so here the default's checker body is replaced and none of its
  // colours are left.
  EXPECT_EQ(Body<PBlendMapPigmentBody>("B")->Pattern().Pattern(), PPigmentPattern::ptBozo);
}

// ---- Finishes

TEST_F(Materials, FinishItems) {
  Good("#declare F = finish { ambient 0.2 diffuse 0.7 brilliance 2 phong 1 phong_size 30 "
       "specular 0.4 roughness 0 metallic crand 0.1 conserve_energy }\n"
       "#declare G = finish { F metallic 0.5 roughness 2 reflection_exponent 2 }\n"
       "#declare H = finish { irid { 0.3 } irid { 0.4 thickness 0.2 turbulence <0.5, 1, 1> } }\n"
       "#declare I = finish { F }\n");
  PFinish *F = Finish("F");
  // The single number of ambient fills all five components, filter and transmit included.
  ExpectColour(F->Ambient, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f);
  EXPECT_FLOAT_EQ(F->Diffuse(), 0.7f);
  EXPECT_FLOAT_EQ(F->Brilliance(), 2);
  EXPECT_FLOAT_EQ(F->Phong(), 1);
  EXPECT_FLOAT_EQ(F->PhongSize(), 30);
  EXPECT_FLOAT_EQ(F->Specular(), 0.4f);
  // Any roughness stands, as the renderer takes it.
  EXPECT_FLOAT_EQ(F->Roughness(), 0);
  // Metallic without a number counts as 1; G below gives it a number.
  EXPECT_FLOAT_EQ(F->Metallic(), 1);
  EXPECT_FLOAT_EQ(F->Crand(), 0.1f);
  EXPECT_TRUE(F->ConserveEnergyFlag());
  // A finish has no reflection object until a script asks for one, so readers have to test for
  // null.
  EXPECT_EQ(F->Reflection(), nullptr);
  PFinish *G = Finish("G");
  EXPECT_FLOAT_EQ(G->Metallic(), 0.5f);
  EXPECT_FLOAT_EQ(G->Roughness(), 2);
  // What G does not mention comes from F, as with this flag.
  EXPECT_TRUE(G->ConserveEnergyFlag());
  // The old reflection_exponent keyword creates the reflection object by itself, along with a
  // warning that points to the newer statement.
  ASSERT_NE(G->Reflection(), nullptr);
  EXPECT_FLOAT_EQ(G->Reflection()->Exponent(), 2);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "old syntax - use reflection{}");
  PFinish *H = Finish("H");
  ASSERT_NE(H->Iridescence(), nullptr);
  // The second irid continues or replaces the first within the same finish; the later amount is
  // the one that counts.
  EXPECT_FLOAT_EQ(H->Iridescence()->Amount(), 0.4f);
  EXPECT_FLOAT_EQ(H->Iridescence()->Thickness(), 0.2f);
  // Turbulence is a single number here: the vector <0.5, 1, 1> gives its first component.
  EXPECT_FLOAT_EQ(H->Iridescence()->Turbulence(), 0.5f);
  PFinish *I = Finish("I");
  EXPECT_NE(I, F);
  EXPECT_FLOAT_EQ(I->PhongSize(), 30);
}

TEST_F(Materials, DefaultFinishAndFinishErrors) {
  Good("#default { finish { phong 1 } }\n#declare F = finish { diffuse 0.3 }\n");
  // The default finish is where F starts, so its phong remains although F names only diffuse.
  EXPECT_FLOAT_EQ(Finish("F")->Phong(), 1);
  EXPECT_FLOAT_EQ(Finish("F")->Diffuse(), 0.3f);
  // Directly in a finish, ior is still an accepted old word, so the first case fails only for its
  // missing number. Inside irid and reflection the same keyword is not accepted and ends the
  // statement.
  const struct {
    const char *Text;
    const char *Error;
  } Cases[] = {
      {"finish { ior }", "numeric expression expected, but '}' found instead"},
      {"finish { irid { 0.3 ior 1 } }",
       "no closing brace in irid, interior keyword 'ior' found instead"},
      {"finish { irid 0.3 }", "'{' expected after irid"},
      {"finish { reflection { 0.5 ior 1 } }",
       "no closing brace in reflection, interior keyword 'ior' found instead"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(Bad(std::string("#declare F = ") + C.Text), C.Error);
  }
}

// The interior of the first top-level model, or null.
const PInterior *FirstModelInterior(const PScene &Scene) {
  // Each step may end in null: an empty scene, a first child that is not a shape, or a shape whose
  // material is not a PMaterial. The caller cannot tell these from a material without an interior.
  const auto *Shape =
      Scene.ChildCount() > 0 ? dynamic_cast<const PShape *>(Scene.Children(0)) : nullptr;
  const auto *Worn =
      Shape != nullptr ? dynamic_cast<const PMaterial *>(Shape->Material()) : nullptr;
  return Worn != nullptr ? Worn->Interior() : nullptr;
}

// Adjacent literals join into one string, so the blank at the end of each piece is part of the
// message. The test compares the texts whole.
const char *const IorInFinishWarning =
    "Index of refraction value should be specified in 'interior{...}' statement. Use of this "
    "syntax may not be backwards compatible with earlier versions of POV-Ray. The #version "
    "directive or +MV switch will not help.";
const char *const CausticsInFinishWarning =
    "Caustics value should be specified in 'interior{...}' statement. Use of this syntax may not "
    "be backwards compatible with earlier versions of POV-Ray. The #version directive or +MV "
    "switch will not help.";
const char *const RefractionInFinishWarning =
    "Refraction value unnecessary to turn on refraction. To attenuate, the fade_power and "
    "fade_distance keywords should be specified in 'interior{...}' statement. Use of this syntax "
    "may not be backwards compatible with earlier versions of POV-Ray. The #version directive or "
    "+MV switch will not help.";

// povray 3.7 still reads ior, caustics and refraction in a finish, each with a warning, and gives
// the object that wears the finish an interior with that index of refraction and those caustics
// (a finish's caustics count as an interior's divided by 45), over the object's own interior
// values; only the texture's top layer counts.
TEST_F(Materials, OldFinishWordsGoToTheWearersInterior) {
  // A finish's caustics are divided by 45: 0.9 gives 0.02 and 0.45 gives 0.01, whereas the 0.3
  // written in an interior stays 0.3. In that case the finish's ior 1.5 wins over the interior's
  // 1.2. With caustics alone the index is 1. Where HasInterior is false, the last two numbers are
  // never read.
  const struct {
    const char *Text;
    std::vector<std::string> Warnings;
    bool HasInterior;
    float Ior;
    float Caustics;
  } Cases[] = {
      {"sphere { 0, 1 pigment { rgbf <1, 1, 1, 0.9> } finish { ior 1.5 phong 0.5 } }",
       {IorInFinishWarning},
       true,
       1.5f,
       0.0f},
      {"sphere { 0, 1 texture { pigment { rgb 1 } finish { caustics 0.9 } } }",
       {CausticsInFinishWarning},
       true,
       1.0f,
       0.02f},
      {"sphere { 0, 1 pigment { rgb 1 } finish { refraction 1 } }",
       {RefractionInFinishWarning},
       false,
       0,
       0},
      {"sphere { 0, 1 pigment { rgb 1 } finish { refraction 0.5 } }",
       {RefractionInFinishWarning,
        "currently Tavrel3D does not support 'refraction' other than 1 in 'finish{...}' - "
        "ignoring"},
       false,
       0,
       0},
      {"sphere { 0, 1 pigment { rgb 1 } finish { ior 1.5 } interior { ior 1.2 caustics 0.3 } }",
       {IorInFinishWarning},
       true,
       1.5f,
       0.3f},
      {"#declare F = finish { ior 1.33 caustics 0.45 }\n"
       "#declare T = texture { pigment { rgb 1 } finish { F } }\n"
       "sphere { 0, 1 texture { T } }",
       {IorInFinishWarning, CausticsInFinishWarning},
       true,
       1.33f,
       0.01f},
      {"sphere { 0, 1 texture { pigment { rgb 1 } finish { ior 1.5 } } "
       "texture { pigment { rgbt 1 } } }",
       {IorInFinishWarning},
       false,
       0,
       0},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    // The whole warning list is compared, so messages of the previous case must be gone, and
    // FirstModelInterior needs a scene in which this case's sphere is the first child.
    Errors.clear();
    Warnings.clear();
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Good(C.Text);
    std::vector<std::string> Seen;
    for (const auto &W : Warnings)
      Seen.push_back(W.Text);
    // Comparing the vectors checks the number and the order of the warnings as well as their
    // texts.
    EXPECT_EQ(Seen, C.Warnings);
    const PInterior *Interior = FirstModelInterior(*Scene);
    ASSERT_EQ(Interior != nullptr, C.HasInterior);
    if (Interior == nullptr)
      continue;
    EXPECT_FLOAT_EQ(Interior->Ior(), C.Ior);
    EXPECT_FLOAT_EQ(Interior->Caustics(), C.Caustics);
  }
}

// Emission is kept apart from the ambient colour, which the scene's ambient light alone scales
// (wherever the global settings stand, even at 0); an ambient given in a copy of a finish with an
// emission replaces the ambient colour and leaves the emission.
TEST_F(Materials, EmissionIsKeptApartFromTheAmbientColour) {
  // ambient_light 0 stands between E and G, so one ambient is read before it and one after; both
  // must keep the number written. The vector emission of E leaves filter and transmit at 0, while
  // the single 2.5 of H fills all five components and is not held at 1.
  Good("#declare E = finish { emission <0.2, 0.4, 0.6> ambient 0.1 }\n"
       "global_settings { ambient_light 0 }\n"
       "#declare G = finish { E ambient 0.3 }\n"
       "#declare H = finish { ambient 0.2 emission 2.5 }\n");
  ExpectColour(Finish("E")->Ambient, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f);
  ExpectColour(Finish("E")->Emission, 0.2f, 0.4f, 0.6f, 0.0f, 0.0f);
  ExpectColour(Finish("G")->Ambient, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f);
  ExpectColour(Finish("G")->Emission, 0.2f, 0.4f, 0.6f, 0.0f, 0.0f);
  ExpectColour(Finish("H")->Ambient, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f);
  ExpectColour(Finish("H")->Emission, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f);
}

} // namespace
} // namespace ParserTest
} // namespace RVL

namespace RVL {
namespace ParserTest {
namespace {

// The statements that may stand for a declared item itself (a sky sphere's pigment).
TEST_F(Materials, ALoneIdentifierYieldsTheDeclaredItemWithoutClone) {
  // The statements after the declarations are read by the Parse calls below one by one, so the
  // order of those calls has to match the order in this text.
  Open("#declare P = pigment { rgb 1 }\n"
       "#declare U = pigment { uv_mapping rgb 1 }\n"
       "#declare F = finish { phong 1 }\n"
       "#declare C = color_map { [0 rgb 1] }\n"
       "pigment { P } pigment { uv_mapping P } pigment { uv_mapping U } pigment { P } "
       "finish { F } color_map { C }");
  // Import is not used here, so the scene has to be handed to the parser before it meets the
  // declarations, which need one to put their items in.
  Parser->Scene = Scene.get();
  PPigment *Same = Parser->ParsePigment(false, false);
  EXPECT_EQ(Same, Pigment("P"));
  // uv_mapping changes the pigment, so a new one is made and P stays as it was. The new pigment is
  // in no scene, so the test owns it. The plain pointers around it belong to the scene and must
  // not be deleted.
  std::unique_ptr<PPigment> Mapped(Parser->ParsePigment(false, false));
  EXPECT_NE(Mapped.get(), Pigment("P"));
  EXPECT_NE(Mapped->UVMapping(), nullptr);
  // U is already mapped, so uv_mapping in front of it changes nothing and the declared item itself
  // can be returned.
  EXPECT_EQ(Parser->ParsePigment(false, false), Pigment("U"));
  // The same statement as the first one, now with the first argument true: the caller asks for a
  // copy and owns it.
  std::unique_ptr<PPigment> Copy(Parser->ParsePigment(true, false));
  EXPECT_NE(Copy.get(), Pigment("P"));
  EXPECT_EQ(Parser->ParseFinish(false), Finish("F"));
  EXPECT_EQ(Parser->ParseColorMap(false), ColorMap("C"));
  Parser->Reset();
}

} // namespace
} // namespace ParserTest
} // namespace RVL

namespace RVL {
namespace ParserTest {
namespace {

// A text evaluated on its own has no scene for the items a declaration would make.
TEST_F(Materials, NoSceneItemsOutsideAnImport) {
  // Each text ends in a number, so it would evaluate if the declaration before it were allowed.
  // The #default case fails through its pigment_pattern, whose inline pigment would have to become
  // an item of a scene.
  for (const char *Text :
       {"#declare P = pigment { rgb 1 } 1", "#default { pigment { pigment_pattern { rgb 1 } } } 1",
        "#declare F = finish { phong 1 } 1"}) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(ErrorOf([&] { Parser->EvaluateText(Text, false); }),
              "scene items cannot be made outside an import");
  }
  // A default finish creates no scene item, so it is allowed here, and the expression after it
  // gives 2.
  EXPECT_EQ(Parser->EvaluateText("#default { finish { phong 1 } } 2", false)[0], 2);
}

} // namespace
} // namespace ParserTest
} // namespace RVL

namespace RVL {
namespace ParserTest {
namespace {

TEST_F(Materials, PatternTransformsInScriptOrder) {
  // Neighbouring transforms join into one modifier, so A has one. The colour map between scale and
  // translate keeps those of B apart, which makes two. The scale of C is added as a third and is
  // not merged with the inherited translate.
  Good("#declare A = pigment { bozo scale 2 translate <1, 0, 0> }\n"
       "#declare B = pigment { gradient x scale 2 color_map { [0 rgb 0] [1 rgb 1] } "
       "translate <0, 3, 0> }\n"
       "#declare C = pigment { B scale 3 }\n");
  // Loads the matrix of one modifier. If the modifier is not a transform, the failure is recorded
  // and the identity is returned, so the comparison can still run.
  auto Matrix = [](PPigment *P, int i) {
    auto *T = dynamic_cast<PPatternTransform *>(P->PatternModifier(i));
    EXPECT_NE(T, nullptr);
    Matrix4D M(1.0);
    if (T != nullptr)
      T->Transform().LoadMatrix(M, -1);
    return M;
  };
  auto Expect = [](const Matrix4D &M, const Matrix4D &E) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(M[i][j], E[i][j], 1e-9) << i << "," << j;
  };
  ASSERT_EQ(Pigment("A")->PatternModifierCount(), 1);
  Matrix4D E(1.0);
  // Built in script order, scale first: the origin ends at x = 1. With the two steps exchanged the
  // shift would be scaled as well and the origin would end at 2.
  E.PreMultiplyScale(2, 2, 2);
  E.PreMultiplyTranslate(1, 0, 0);
  Expect(Matrix(Pigment("A"), 0), E);
  ASSERT_EQ(Pigment("B")->PatternModifierCount(), 2);
  ASSERT_EQ(Pigment("C")->PatternModifierCount(), 3);
  Matrix4D S3(1.0);
  S3.PreMultiplyScale(3, 3, 3);
  Expect(Matrix(Pigment("C"), 2), S3);
  Matrix4D T(1.0);
  T.PreMultiplyTranslate(0, 3, 0);
  Expect(Matrix(Pigment("B"), 1), T);
  // Each scale fits a double by itself, but their product, 1e400, is beyond its largest value of
  // about 1.8e308. The joined matrix can then no longer be taken apart, and this is reported as an
  // error.
  EXPECT_EQ(Bad("#declare P = pigment { rgb 1 scale 1e200 scale 1e200 }"),
            "could not decode the transform - nearly singular matrix?");
}

} // namespace
} // namespace ParserTest
} // namespace RVL
