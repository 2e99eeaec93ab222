// The small modifiers of pigments, normals, densities and textures: their script for a table of
// settings, their chunks byte for byte, the writers' clamps and their copies.

#include "Tavrel_Kernel/tests/RVLMatrixWhenAskedCases.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;

// One row of the table: the class to make by its identifier, the settings to apply and the exact
// script they must give.
struct ScriptCase {
  const char *Name;
  std::uint32_t Id;
  // Left null by the default cases, which then check the values the constructor sets.
  std::function<void(PCustomOpticalAttribute &)> Set;
  const char *Expected;
};

class ModifierScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ModifierScriptTest, WritesExactly) {
  const ScriptCase &Case = GetParam();
  std::unique_ptr<PCustomOpticalAttribute> Item(Make<PCustomOpticalAttribute>(Case.Id));
  if (Case.Set)
    Case.Set(*Item);
  EXPECT_EQ(Script(*Item), Case.Expected);
  // Inside a block every line takes the block's indentation.
  PPovStream S;
  // One level is two spaces, so "frequency 1.000" must come out as "  frequency 1.000", and lines
  // that are already indented within a warp block move by two more.
  S.IndentLevel = 1;
  Item->ExportPov(S);
  const std::string Lines(Case.Expected);
  std::string Indented;
  for (std::size_t Start = 0; Start < Lines.size();) {
    // Expected must end each line, the last one too, with a newline. Without it find returns npos,
    // End + 1 wraps to 0 and the loop begins again without end.
    const std::size_t End = Lines.find('\n', Start);
    Indented += "  " + Lines.substr(Start, End + 1 - Start);
    Start = End + 1;
  }
  EXPECT_EQ(S.Text(), Indented);
}

// Turns a setter for one modifier class into one for the base class, so that rows for different
// classes fit in one table. T has to be named by the caller, since it cannot be deduced from a
// lambda.
template <class T> std::function<void(PCustomOpticalAttribute &)> As(std::function<void(T &)> F) {
  // The cast to a reference throws std::bad_cast when a row's identifier makes another class than
  // its setter expects, so such a row fails instead of changing the wrong object.
  return [F](PCustomOpticalAttribute &O) { F(dynamic_cast<T &>(O)); };
}

// Each class has a default row where it can be compared with rows that change it, which shows the
// lines that are written only on demand. Numbers are written with three decimals, so a setting
// needs a difference of at least 0.001 to show here.
const ScriptCase ScriptCases[] = {
    {"TurbulenceDefault", idTurbulence, nullptr,
     "turbulence <0.000,0.000,0.000>\noctaves 6\nlambda 2.000\nomega 0.500\n"},
    {"TurbulenceSet", idTurbulence, As<PTurbulence>([](PTurbulence &T) {
       T.Turbulence = Vector3D(0.5, 0, 0);
       T.SetOctaves(3);
       T.SetLambda(1.5f);
       T.SetOmega(0.25f);
     }),
     "turbulence <0.500,0.000,0.000>\noctaves 3\nlambda 1.500\nomega 0.250\n"},
    {"WaveDefault", idWaveModifier, nullptr,
     "frequency 1.000\nphase 0.000\ntriangle_wave\nnoise_generator 1\n"},
    {"WavePoly", idWaveModifier, As<PWaveModifier>([](PWaveModifier &W) {
       W.SetWaveForm(PWaveModifier::wfPolyWave);
       // The exponent is written only behind poly_wave; the other wave forms in the table stand
       // alone on their line.
       W.SetWaveExponent(2);
       W.SetFrequency(3);
       W.SetPhase(0.25f);
       // The script's number is one above the stored one: ngPerlin is 2 in a chunk and 3 here.
       W.SetNoiseGenerator(PWaveModifier::ngPerlin);
     }),
     "frequency 3.000\nphase 0.250\npoly_wave 2.000\nnoise_generator 3\n"},
    {"WaveRamp", idWaveModifier,
     As<PWaveModifier>([](PWaveModifier &W) { W.SetWaveForm(PWaveModifier::wfRampWave); }),
     "frequency 1.000\nphase 0.000\nramp_wave\nnoise_generator 1\n"},
    {"WaveSine", idWaveModifier, As<PWaveModifier>([](PWaveModifier &W) {
       W.SetWaveForm(PWaveModifier::wfSineWave);
       W.SetNoiseGenerator(PWaveModifier::ngPov31Squeezed);
     }),
     "frequency 1.000\nphase 0.000\nsine_wave\nnoise_generator 2\n"},
    {"WaveScallop", idWaveModifier,
     As<PWaveModifier>([](PWaveModifier &W) { W.SetWaveForm(PWaveModifier::wfScallopWave); }),
     "frequency 1.000\nphase 0.000\nscallop_wave\nnoise_generator 1\n"},
    {"WaveCubic", idWaveModifier,
     As<PWaveModifier>([](PWaveModifier &W) { W.SetWaveForm(PWaveModifier::wfCubicWave); }),
     "frequency 1.000\nphase 0.000\ncubic_wave\nnoise_generator 1\n"},
    {"TransformIdentity", idPatternTransform, nullptr, ""},
    {"BlackHoleDefault", idWarpBlackHole, nullptr,
     "warp {\n  black_hole  <0.000,0.000,0.000> ,1.000\n  strength    1.000\n"
     "  falloff     1.000\n}\n"},
    {"BlackHoleInverse", idWarpBlackHole,
     As<PWarpBlackHole>([](PWarpBlackHole &W) { W.SetInverseFlag(true); }),
     "warp {\n  black_hole  <0.000,0.000,0.000> ,1.000\n  strength    1.000\n"
     "  falloff     1.000\n  inverse\n}\n"},
    {"BlackHoleRepeated", idWarpBlackHole, As<PWarpBlackHole>([](PWarpBlackHole &W) {
       W.SetInverseFlag(true);
       // The repeat line belongs to this flag. The rows above leave the flag and both vectors at
       // their defaults and get neither a repeat nor a turbulence line.
       W.SetRepeatFlag(true);
       W.Location = Vector3D(1, 2, 3);
       W.Repeat = Vector3D(4, 0, 0);
       W.Turbulence = Vector3D(0.5, 0.5, 0);
       W.SetRadius(2);
       W.SetStrength(0.5f);
       W.SetFallOff(3);
     }),
     "warp {\n  black_hole  <1.000,2.000,3.000> ,2.000\n  strength    0.500\n"
     "  falloff     3.000\n  inverse\n  repeat      <4.000,0.000,0.000>\n"
     "  turbulence  <0.500,0.500,0.000>\n}\n"},
    {"RepeatDefault", idWarpRepeat, nullptr, "warp {\n  repeat  1.000*x\n}\n"},
    {"RepeatOffsetAtLimit", idWarpRepeat,
     As<PWarpRepeat>([](PWarpRepeat &W) { W.Offset = Vector3D(0.001, 0, 0); }),
     "warp {\n  repeat  1.000*x\n}\n"},
    {"RepeatOffsetAndFlip", idWarpRepeat, As<PWarpRepeat>([](PWarpRepeat &W) {
       W.SetAxis(PWarpRepeat::caZ);
       W.SetWidth(2);
       // An offset of 0.5 is written, while the 0.001 of the row above is still treated as none.
       W.Offset = Vector3D(0, 0.5, 0);
       // One flip is enough for the whole flip vector to be written, with 0 for the axes that are
       // not flipped.
       W.SetFlipY(true);
     }),
     "warp {\n  repeat  2.000*z\n  offset  <0.000,0.500,0.000>\n  flip    <0,1,0>\n}\n"},
    {"RepeatY", idWarpRepeat, As<PWarpRepeat>([](PWarpRepeat &W) {
       W.SetAxis(PWarpRepeat::caY);
       W.SetFlipX(true);
       W.SetFlipZ(true);
     }),
     "warp {\n  repeat  1.000*y\n  flip    <1,0,1>\n}\n"},
    {"WarpTurbulence", idWarpTurbulence, As<PWarpTurbulence>([](PWarpTurbulence &W) {
       // Gives the same four lines as PTurbulence, but inside a warp block.
       W.Turbulence = Vector3D(0.1, 0.2, 0.3);
       W.SetOctaves(4);
     }),
     "warp {\n  turbulence <0.100,0.200,0.300>\n  octaves 4\n  lambda 2.000\n"
     "  omega 0.500\n}\n"},
    {"MappingDefault", idWarpMapping, nullptr,
     "warp {\n  cylindrical\n  orientation <0.000,0.000,1.000>\n  dist_exp 0.000\n}\n"},
    {"MappingPlanar", idWarpMapping, As<PWarpMapping>([](PWarpMapping &W) {
       // The planar form is the odd one out: orientation and distance exponent share a line
       // without keywords, where the other forms name each on its own line.
       W.SetMapping(PWarpMapping::wmPlanar);
       W.SetDistExp(0.5f);
     }),
     "warp {\n  planar\n  <0.000,0.000,1.000>,0.500\n}\n"},
    {"MappingSpherical", idWarpMapping,
     As<PWarpMapping>([](PWarpMapping &W) { W.SetMapping(PWarpMapping::wmSpherical); }),
     "warp {\n  spherical\n  orientation <0.000,0.000,1.000>\n  dist_exp 0.000\n}\n"},
    {"MappingToroidal", idWarpMapping, As<PWarpMapping>([](PWarpMapping &W) {
       // The major radius appears for this form only; the cylindrical and spherical rows have no
       // such line.
       W.SetMapping(PWarpMapping::wmToroidal);
       W.SetMajorRadius(2);
       W.Orientation = Vector3D(0, 1, 0);
     }),
     "warp {\n  toroidal\n  orientation <0.000,1.000,0.000>\n  dist_exp 0.000\n"
     "  major_radius 2.000\n}\n"},
    {"NormalModifierDefault", idNormalModifier, nullptr, "bump_size 0.500\naccuracy 0.020\n"},
    {"NormalModifierNoScale", idNormalModifier, As<PNormalModifier>([](PNormalModifier &N) {
       // Adds a line at the end and does not suppress bump_size, which is still written with its
       // value.
       N.SetNoBumpScale(true);
       N.SetBumpSize(2);
       N.SetAccuracy(0.5f);
     }),
     "bump_size 2.000\naccuracy 0.500\nno_bump_scale\n"},
    {"QuickColorDefault", idQuickColor, nullptr,
     "quick_color rgbft <0.000,0.000,0.000,0.000,0.000>\n"},
    {"QuickColorSet", idQuickColor,
     As<PQuickColor>([](PQuickColor &Q) { Q.Color = PColor(1, 0.5f, 0.25f, 0.1f, 0.2f); }),
     "quick_color rgbft <1.000,0.500,0.250,0.100,0.200>\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, ModifierScriptTest, ::testing::ValuesIn(ScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase> &Info) {
                           // GoogleTest builds the test's name from this, so a row's Name must be
                           // unique and hold only letters, digits or underscores.
                           return std::string(Info.param.Name);
                         });

TEST(PatternTransformTest, WritesWhatItsTransformWrites) {
  std::unique_ptr<PPatternTransform> Transform(Make<PPatternTransform>(idPatternTransform));
  Transform->Transform().Translation().X()->SetValue(1, -1);
  Transform->Transform().Translation().Z()->SetValue(-2, -1);
  PPovStream Own;
  // The transform's own output is the reference, so the test holds whatever format the transform
  // writes in.
  Transform->Transform().ExportPov(Own);
  EXPECT_NE(Own.Text(), "");
  EXPECT_EQ(Script(*Transform), Own.Text());
  EXPECT_NE(Script(*Transform).find("translate"), std::string::npos);

  // The copy has its own transform.
  std::unique_ptr<PPatternTransform> Copy(Transform->Clone());
  // Clearing the original after the copy was made shows that the copy does not refer to the
  // original's transform.
  Transform->Transform().Translation().X()->SetValue(0, -1);
  Transform->Transform().Translation().Z()->SetValue(0, -1);
  EXPECT_EQ(Script(*Transform), "");
  EXPECT_EQ(Script(*Copy), Own.Text());

  // Saved as the base fields and the transform's own chunk, and read back.
  EXPECT_EQ(Chunk(*Copy),
            Framed(idPatternTransform, Text(Copy->Name()) + Chunk(Copy->Transform())));
  std::unique_ptr<PPatternTransform> Loaded(Make<PPatternTransform>(idPatternTransform));
  // Loading into a fresh object makes sure that the script below can come only from the chunk.
  Load(*Loaded, Chunk(*Copy));
  EXPECT_EQ(Script(*Loaded), Own.Text());
}

// A matrix kept to be decomposed later, a translation as its three values, gives the chunk,
// script, copies and parameters of the transform set from it at once, before and after its
// parameters are asked for; one set over another is decomposed from the first one's parameters,
// as the transform's own SetMatrix does.
TEST(PatternTransformTest, AMatrixKeptForLaterGivesWhatItsDecompositionGives) {
  // Each case is a sequence of matrices, set one over another on the same transform, so a case
  // with several also checks what a later matrix takes from an earlier one.
  const std::vector<std::vector<Matrix4D>> Cases = MatrixWhenAskedTest::Cases();
  for (std::size_t i = 0; i < Cases.size(); ++i) {
    SCOPED_TRACE(i);
    std::unique_ptr<PPatternTransform> Eager(Make<PPatternTransform>(idPatternTransform));
    std::unique_ptr<PPatternTransform> Kept(Make<PPatternTransform>(idPatternTransform));
    for (const Matrix4D &M : Cases[i]) {
      // Eager decomposes each matrix as it is set and serves as the reference; Kept only stores
      // it.
      Eager->Transform().SetMatrix(M, -1);
      Kept->SetMatrixWhenAsked(M);
    }
    const std::string Bytes = Chunk(*Eager);
    const std::string Lines = Script(*Eager);
    EXPECT_EQ(Chunk(*Kept), Bytes);
    EXPECT_EQ(Script(*Kept), Lines);
    // Copied before Kept is asked for its parameters, so the copy has to carry over the matrix
    // that is still waiting. Its script is checked further down, after Kept itself has been asked.
    std::unique_ptr<PPatternTransform> Copy(Kept->Clone());
    EXPECT_EQ(Chunk(*Copy), Bytes);
    // Transform() is what asks Kept for its parameters. The checks above must stay above this line
    // to see the state before it, and the one below sees the state after.
    EXPECT_EQ(Chunk(Kept->Transform()), Chunk(Eager->Transform()));
    EXPECT_EQ(Chunk(*Kept), Bytes);
    EXPECT_EQ(Script(*Copy), Lines);
    // A transform loaded from a file holds what the file holds, not a matrix kept before.
    std::unique_ptr<PPatternTransform> Loaded(Make<PPatternTransform>(idPatternTransform));
    // Gives the object a waiting matrix first; if Load did not drop it, the chunk below would come
    // from the mirrored matrix and not from Bytes.
    Loaded->SetMatrixWhenAsked(MatrixWhenAskedTest::Mirrored());
    Load(*Loaded, Bytes);
    EXPECT_EQ(Chunk(*Loaded), Bytes);
  }
}

TEST(PatternModifierTest, WritersClampAndKeepTheWidthFromZero) {
  std::unique_ptr<PTurbulence> Turbulence(Make<PTurbulence>(idTurbulence));
  std::unique_ptr<PWarpTurbulence> Warp(Make<PWarpTurbulence>(idWarpTurbulence));
  // Octaves are held within 1 to 10: 0 and -1 become 1, 12 becomes 10, and 7 is kept. Both
  // turbulence classes must agree.
  for (auto [Given, Stored] : std::vector<std::pair<int, int>>{{0, 1}, {12, 10}, {-1, 1}, {7, 7}}) {
    SCOPED_TRACE(Given);
    Turbulence->SetOctaves(Given);
    Warp->SetOctaves(Given);
    EXPECT_EQ(Turbulence->Octaves(), Stored);
    EXPECT_EQ(Warp->Octaves(), Stored);
  }

  std::unique_ptr<PWarpRepeat> Repeat(Make<PWarpRepeat>(idWarpRepeat));
  // The order of these calls matters, because a width of 0 takes its sign from the width before
  // it. The default is 1, so 0 becomes 0.001 here.
  Repeat->SetWidth(0);
  EXPECT_FLOAT_EQ(Repeat->Width(), 0.001f);
  Repeat->SetWidth(-2);
  EXPECT_FLOAT_EQ(Repeat->Width(), -2.0f);
  // The width is -2 at this point, so the same 0 now becomes -0.001.
  Repeat->SetWidth(0);
  EXPECT_FLOAT_EQ(Repeat->Width(), -0.001f);
  // A small width that is not 0 keeps its own sign: the width before is -0.001, yet 0.0001 becomes
  // 0.001.
  Repeat->SetWidth(0.0001f);
  EXPECT_FLOAT_EQ(Repeat->Width(), 0.001f);
  Repeat->SetWidth(-0.0001f);
  EXPECT_FLOAT_EQ(Repeat->Width(), -0.001f);
  Repeat->SetWidth(3.5f);
  EXPECT_FLOAT_EQ(Repeat->Width(), 3.5f);
}

// Each modifier's chunk after the base fields (here the name "M").
TEST(PatternModifierTest, ChunksByteForByte) {
  const std::string Base = Text("M");
  {
    std::unique_ptr<PTurbulence> T(Make<PTurbulence>(idTurbulence, "M"));
    // Fields left alone show their defaults: 6 octaves, lambda 2, omega 0.5. The frames'
    // identifiers are given as numbers in these blocks, so a changed identifier constant fails the
    // test too.
    T->Turbulence = Vector3D(0.5, 0, -1);
    EXPECT_EQ(Chunk(*T),
              Framed(0x70080000, Base + Int(6) + Float(2) + Float(0.5f) + Vector(0.5, 0, -1)));
  }
  {
    std::unique_ptr<PWaveModifier> W(Make<PWaveModifier>(idWaveModifier, "M"));
    // Stored in the order generator, form, phase, frequency, exponent, and last the flag that a
    // generator was given. The script has the frequency before the phase.
    W->SetNoiseGenerator(PWaveModifier::ngPerlin);
    W->SetWaveForm(PWaveModifier::wfScallopWave);
    W->SetPhase(0.25f);
    EXPECT_EQ(Chunk(*W), Framed(0x70280000, Base + Int(2) + Int(3) + Float(0.25f) + Float(1) +
                                                Float(1) + Bool(true)));
  }
  {
    std::unique_ptr<PWarpBlackHole> W(Make<PWarpBlackHole>(idWarpBlackHole, "M"));
    // Only one of the two flags is set, which tells them apart: repeat is stored first, inverse
    // second. The location comes last in the chunk, though it opens the script.
    W->SetInverseFlag(true);
    W->Location = Vector3D(1, 2, 3);
    EXPECT_EQ(Chunk(*W),
              Framed(0x70050000, Base + Bool(false) + Bool(true) + Float(1) + Float(1) + Float(1) +
                                     Vector(0, 0, 0) + Vector(0, 0, 0) + Vector(1, 2, 3)));
  }
  {
    std::unique_ptr<PWarpRepeat> W(Make<PWarpRepeat>(idWarpRepeat, "M"));
    // The axis is stored as a number, 1 for caY, followed by the flips for x, y and z, the width
    // and the offset.
    W->SetAxis(PWarpRepeat::caY);
    W->SetFlipZ(true);
    W->Offset = Vector3D(0, 0, 4);
    EXPECT_EQ(Chunk(*W), Framed(0x70040000, Base + Int(1) + Bool(false) + Bool(false) + Bool(true) +
                                                Float(1) + Vector(0, 0, 4)));
  }
  {
    std::unique_ptr<PWarpTurbulence> W(Make<PWarpTurbulence>(idWarpTurbulence, "M"));
    // Same fields in the same order as PTurbulence; only the identifier of the frame differs.
    W->SetOmega(0.75f);
    EXPECT_EQ(Chunk(*W),
              Framed(0x70060000, Base + Int(6) + Float(2) + Float(0.75f) + Vector(0, 0, 0)));
  }
  {
    std::unique_ptr<PWarpMapping> W(Make<PWarpMapping>(idWarpMapping, "M"));
    // The major radius is stored between the distance exponent and the orientation.
    W->SetMapping(PWarpMapping::wmToroidal);
    EXPECT_EQ(Chunk(*W), Framed(0x70070000, Base + Int(3) + Float(0) + Float(1) + Vector(0, 0, 1)));
  }
  {
    std::unique_ptr<PNormalModifier> N(Make<PNormalModifier>(idNormalModifier, "M"));
    // The accuracy is stored before the bump size, the reverse of their order in the script.
    N->SetNoBumpScale(true);
    EXPECT_EQ(Chunk(*N), Framed(0x70470000, Base + Bool(true) + Float(0.02f) + Float(0.5f)));
  }
  {
    std::unique_ptr<PQuickColor> Q(Make<PQuickColor>(idQuickColor, "M"));
    Q->Color = PColor(1, 0, 0.5f, 0, 0);
    EXPECT_EQ(Chunk(*Q), Framed(0x70150000, Base + ColorChunk(1, 0, 0.5f, 0, 0)));
  }
  // The UV mapping holds nothing but its frame.
  TestSupport::RegisterOpticalFactories();
  // Made through the factories registered just above. Made owns the object, and UV is only a typed
  // view of it.
  std::unique_ptr<PPersistent> Made(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
  auto *UV = dynamic_cast<PUVMapping *>(Made.get());
  ASSERT_NE(UV, nullptr);
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one.
  EXPECT_EQ(Chunk(*UV), std::string("\x00\x00\x45\x70\x04\x00\x00\x00\xFF\xFF\xFF\xFF", 12));
  EXPECT_EQ(Script(*UV), "uv_mapping\n");
}

// A load stores what the file holds, without the writers' rules, and restores every field.
TEST(PatternModifierTest, LoadKeepsStoredValues) {
  const std::string Base = Text("Stored");
  std::unique_ptr<PTurbulence> T(Make<PTurbulence>(idTurbulence));
  // 40 octaves are beyond the 10 that SetOctaves allows, and must still come back as 40.
  Load(*T, Framed(idTurbulence, Base + Int(40) + Float(3) + Float(0.1f) + Vector(1, 2, 3)));
  EXPECT_EQ(T->Name(), "Stored");
  EXPECT_EQ(T->Octaves(), 40);
  EXPECT_FLOAT_EQ(T->Lambda(), 3);
  EXPECT_FLOAT_EQ(T->Omega(), 0.1f);
  EXPECT_DOUBLE_EQ(T->Turbulence[2], 3);

  std::unique_ptr<PWarpRepeat> R(Make<PWarpRepeat>(idWarpRepeat));
  // A width of 0, which SetWidth would replace, is kept as well.
  Load(*R, Framed(idWarpRepeat, Base + Int(2) + Bool(true) + Bool(false) + Bool(true) + Float(0) +
                                    Vector(0, 1, 0)));
  EXPECT_EQ(R->Axis(), PWarpRepeat::caZ);
  EXPECT_TRUE(R->FlipX());
  EXPECT_FALSE(R->FlipY());
  EXPECT_FLOAT_EQ(R->Width(), 0);

  std::unique_ptr<PWaveModifier> W(Make<PWaveModifier>(idWaveModifier));
  // This chunk ends after the exponent, without the flag for the generator.
  Load(*W, Framed(idWaveModifier, Base + Int(1) + Int(5) + Float(0.5f) + Float(2) + Float(3)));
  EXPECT_EQ(W->NoiseGenerator(), PWaveModifier::ngPov31Squeezed);
  EXPECT_EQ(W->WaveForm(), PWaveModifier::wfPolyWave);
  EXPECT_EQ(Script(*W), "frequency 2.000\nphase 0.500\npoly_wave 3.000\nnoise_generator 2\n");
  // A generator the script did not name is not written (the pattern takes the global one); a
  // chunk without the flag, as older files hold, names its generator.
  Load(*W, Framed(idWaveModifier,
                  Base + Int(1) + Int(5) + Float(0.5f) + Float(2) + Float(3) + Bool(false)));
  EXPECT_FALSE(W->NoiseGeneratorGiven());
  EXPECT_EQ(Script(*W), "frequency 2.000\nphase 0.500\npoly_wave 3.000\n");
  // The copy must carry the flag too, or its script would name a generator that the original
  // leaves out.
  std::unique_ptr<PWaveModifier> Copy(W->Clone());
  EXPECT_FALSE(Copy->NoiseGeneratorGiven());
  // The same object still has the flag at false from the load before, so a chunk without it must
  // set it back to true.
  Load(*W, Framed(idWaveModifier, Base + Int(1) + Int(5) + Float(0.5f) + Float(2) + Float(3)));
  EXPECT_TRUE(W->NoiseGeneratorGiven());
  W->SetNoiseGeneratorGiven(false);
  // Choosing a generator counts as giving one, so the writer raises the flag that was cleared on
  // the line above.
  W->SetNoiseGenerator(PWaveModifier::ngPerlin);
  EXPECT_TRUE(W->NoiseGeneratorGiven());

  // A damaged form or axis fails the check once the lines before it are written.
  Load(*W, Framed(idWaveModifier, Base + Int(0) + Int(9) + Float(0) + Float(1) + Float(1)));
  PPovStream S;
  EXPECT_TRUE(Mentions(ThrownText([&] { W->ExportPov(S); }), "false && \"not here\""));
  EXPECT_EQ(S.Text(), "frequency 1.000\nphase 0.000\n");
  Load(*R, Framed(idWarpRepeat, Base + Int(7) + Bool(false) + Bool(false) + Bool(false) + Float(1) +
                                    Vector(0, 0, 0)));
  PPovStream Repeated;
  EXPECT_TRUE(Mentions(ThrownText([&] { R->ExportPov(Repeated); }), "false && \"not here\""));
  // The width is written before the axis letter, so the text stops after the star and the block
  // stays open.
  EXPECT_EQ(Repeated.Text(), "warp {\n  repeat  1.000*");
  std::unique_ptr<PWarpMapping> M(Make<PWarpMapping>(idWarpMapping));
  // The toroidal form is 3, so 4 is the first number past the known forms.
  Load(*M, Framed(idWarpMapping, Base + Int(4) + Float(0) + Float(1) + Vector(0, 0, 1)));
  PPovStream Mapped;
  EXPECT_TRUE(Mentions(ThrownText([&] { M->ExportPov(Mapped); }), "'false'"));
  // The form's name is the first line inside the block, so nothing but the opening is written.
  EXPECT_EQ(Mapped.Text(), "warp {\n");
}

TEST(PatternModifierTest, ClonesCopyEveryFieldAndShareNothing) {
  std::unique_ptr<PQuickColor> Quick(Make<PQuickColor>(idQuickColor, "Q"));
  Quick->Color = PColor(0.5f);
  std::unique_ptr<PQuickColor> QuickCopy(Quick->Clone());
  QuickCopy->Color.SetRed(1);
  EXPECT_FLOAT_EQ(Quick->Color.Red(), 0.5f);
  EXPECT_EQ(QuickCopy->Name(), "Q");
  // The interface's Info is one object for both, compared by address, whereas each interface must
  // name its own object as owner.
  EXPECT_EQ(&QuickCopy->Interface().Info(), &Quick->Interface().Info());
  EXPECT_EQ(QuickCopy->Interface().Owner(), QuickCopy.get());

  std::unique_ptr<PWarpBlackHole> Hole(Make<PWarpBlackHole>(idWarpBlackHole));
  // Set away from the defaults so that a field missed by Clone would show in the script or the
  // chunk.
  Hole->SetRepeatFlag(true);
  Hole->Repeat = Vector3D(1, 1, 1);
  Hole->SetFallOff(4);
  std::unique_ptr<PWarpBlackHole> HoleCopy(Hole->Clone());
  EXPECT_EQ(Script(*HoleCopy), Script(*Hole));
  EXPECT_EQ(Chunk(*HoleCopy), Chunk(*Hole));

  for (std::uint32_t Id : {idTurbulence, idWaveModifier, idWarpRepeat, idWarpTurbulence,
                           idWarpMapping, idNormalModifier}) {
    SCOPED_TRACE(Id);
    std::unique_ptr<PCustomOpticalAttribute> Item(Make<PCustomOpticalAttribute>(Id));
    // Cloned through the base class, so the identifier and chunk show that the full class was
    // copied and not just its base part.
    std::unique_ptr<PCustomOpticalAttribute> Copy(Item->Clone());
    EXPECT_EQ(Copy->Identifier(), Id);
    EXPECT_EQ(Chunk(*Copy), Chunk(*Item));
    EXPECT_EQ(Copy->Parent(), nullptr);
  }
}

// A modifier goes in through its kind's pair of the target; a target that takes no such child
// refuses it.
TEST(PatternModifierTest, InsertionGoesThroughTheKindsPair) {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal));
  // Held by a plain pointer because a successful InsertTo hands a modifier to its target. The two
  // that are refused stay with the test, which deletes them at the end.
  auto *Wave = Make<PWaveModifier>(idWaveModifier);
  EXPECT_EQ(Wave->Interface().CanInsertTo(0, Pigment->Interface()).Result, irNotAccepted);
  EXPECT_TRUE(Mentions(ThrownText([&] { Wave->Interface().InsertTo(0, Pigment->Interface()); }),
                       "unknown rhs attribute"));
  auto *NormalModifier = Make<PNormalModifier>(idNormalModifier);
  // Despite its name this modifier is not accepted by a normal through this pair.
  EXPECT_EQ(NormalModifier->Interface().CanInsertTo(0, Normal->Interface()).Result, irNotAccepted);
  auto *Quick = Make<PQuickColor>(idQuickColor);
  EXPECT_EQ(Quick->Interface().CanInsertTo(0, Normal->Interface()).Result, irNotAccepted);
  Quick->Interface().InsertTo(0, Pigment->Interface());
  EXPECT_EQ(Pigment->QuickColor(), Quick);

  std::vector<PCustomOpticalAttribute *> Modifiers{
      Make<PPatternTransform>(idPatternTransform), Make<PWarpBlackHole>(idWarpBlackHole),
      Make<PWarpRepeat>(idWarpRepeat), Make<PWarpTurbulence>(idWarpTurbulence),
      Make<PWarpMapping>(idWarpMapping)};
  for (std::size_t i = 0; i < Modifiers.size(); ++i) {
    // 99 lies past the end and is brought back to the number of modifiers already there, so the
    // answers run from 0 to 4.
    EXPECT_EQ(Modifiers[i]->Interface().CanInsertTo(99, Normal->Interface()).Index,
              static_cast<int>(i));
    Modifiers[i]->Interface().InsertTo(99, Normal->Interface());
  }
  // Stops the test on a wrong count, before the loop asks for modifiers by index.
  ASSERT_EQ(Normal->PatternModifierCount(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Normal->PatternModifier(i), Modifiers[static_cast<std::size_t>(i)]);
  auto *Turbulence = Make<PTurbulence>(idTurbulence);
  // Unlike the five above, turbulence is read back through an accessor of its own and not by
  // index.
  Turbulence->Interface().InsertTo(0, Normal->Interface());
  EXPECT_EQ(Normal->Turbulence(), Turbulence);
  delete Wave;
  delete NormalModifier;
}

} // namespace
} // namespace RVL
