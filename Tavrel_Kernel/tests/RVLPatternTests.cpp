/*
 * Checks the pigment, density, texture and normal patterns through their setters, exported scene
 * text and saved chunks. The tests build a blend-map body, attach a pattern to it, change the
 * pattern and compare the result with literal text or hand-built bytes. A pattern refers to its
 * body, so the body is declared first and outlives it. Setters clamp or refuse bad values, while
 * loading stores them as they are, and export is where a damaged value shows. The normal pattern
 * has its own cases, because it adds a depth and numbers its kinds differently from the fractal
 * on.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPattern.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLPatternOwnerStandIns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace RVL {

namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::FailsCheck;
using AnimationTest::Le;
using AnimationTest::LeBool;
using AnimationTest::LoadChunk;
using AnimationTest::MakeChunk;
using AnimationTest::SaveChunk;
using TestDoubles::OpticalInfo;

// Starts a new stream for each call, so the result holds one pattern's text and nothing left from
// an earlier export. Each level indents by two spaces: level 2 puts four in front of a line.
template <class Pattern> std::string PatternTestScript(const Pattern &P, int Level = 0) {
  PPovStream S;
  S.IndentLevel = Level;
  P.ExportPov(S);
  return S.Text();
}

// Three rules are covered: integer setters that pull a value into range, triples that may not
// become all zero, and enumeration setters that refuse a bad value and leave the old one in place.
TEST(PatternTest, WritersKeepTheirRules) {
  PBlendMapPigmentBody Body(OpticalInfo());
  PPigmentPattern P(Body);
  // Pairs a setter with its getter, so one loop can drive different properties. The lambdas hold P
  // by reference, so the rows act on the same pattern one after another.
  struct Clamp {
    std::function<void(int)> Set;
    std::function<int()> Get;
    int Given, Stored;
  };
  // The rows show the limits from both sides: magnet type 1 to 2, exponent 2 to 33, exterior and
  // interior 0 to 6. An exponent of 40 becomes 33, while 17 lies inside and stays. The number of
  // arms has no lower limit at zero, so -4 is kept.
  const Clamp Clamps[] = {
      {[&](int v) { P.SetMagnetType(v); }, [&] { return P.MagnetType(); }, -3, 1},
      {[&](int v) { P.SetMagnetType(v); }, [&] { return P.MagnetType(); }, 0, 1},
      {[&](int v) { P.SetMagnetType(v); }, [&] { return P.MagnetType(); }, 3, 2},
      {[&](int v) { P.SetExponent(v); }, [&] { return P.Exponent(); }, 1, 2},
      {[&](int v) { P.SetExponent(v); }, [&] { return P.Exponent(); }, 40, 33},
      {[&](int v) { P.SetExponent(v); }, [&] { return P.Exponent(); }, 17, 17},
      {[&](int v) { P.SetExterior(v); }, [&] { return P.Exterior(); }, 7, 6},
      {[&](int v) { P.SetExterior(v); }, [&] { return P.Exterior(); }, -1, 0},
      {[&](int v) { P.SetInterior(v); }, [&] { return P.Interior(); }, -1, 0},
      {[&](int v) { P.SetInterior(v); }, [&] { return P.Interior(); }, 9, 6},
      {[&](int v) { P.SetNumberOfArms(v); }, [&] { return P.NumberOfArms(); }, -4, -4},
  };
  for (const Clamp &C : Clamps) {
    SCOPED_TRACE(C.Given);
    C.Set(C.Given);
    EXPECT_EQ(C.Get(), C.Stored);
  }

  // The non-zero rule of the gradient, direction and form triples.
  EXPECT_EQ(P.GradientX(), 1.0f);
  // The gradient starts as 1, 0, 0, so a zero X would leave no direction at all. The setter stores
  // 0.001 instead.
  P.SetGradientX(0.0f);
  EXPECT_EQ(P.GradientX(), 0.001f);
  // The replacement keeps the sign: -0.0005 is too small while Y and Z are zero, and becomes
  // -0.001, not 0.001.
  P.SetGradientX(-0.0005f);
  EXPECT_EQ(P.GradientX(), -0.001f);
  // With Z at 2 the triple is no longer in danger of being zero, so the X set next may be exactly
  // 0. The rule looks at the whole triple, and the order of these two calls matters.
  P.SetGradientZ(2.0f);
  P.SetGradientX(0.0f);
  EXPECT_EQ(P.GradientX(), 0.0f);
  P.SetDirectionX(0.0f);
  EXPECT_EQ(P.DirectionX(), 0.001f);
  P.SetFormX(0.0f);
  EXPECT_EQ(P.FormX(), 0.0f); // FormY is 1
  // X was just set to 0 and Z is still 0, so Y alone carries the form and 0.0005 is raised to
  // 0.001.
  P.SetFormY(0.0005f);
  EXPECT_EQ(P.FormY(), 0.001f);
  P.SetFormZ(-0.5f);
  EXPECT_EQ(P.FormZ(), -0.5f);

  // The enumeration value is not the number written to the script: 5 is refused here, yet the
  // toroidal type, which is accepted, is exported as map_type 5.
  EXPECT_TRUE(FailsCheck([&] { P.SetMapType(static_cast<PCustomPattern::Map_Type>(5)); },
                         "rhs >= mtPlanar && rhs <= mtParametric", "RVLCustomPattern"));
  EXPECT_EQ(P.MapType(), PCustomPattern::mtPlanar);
  EXPECT_TRUE(FailsCheck([&] { P.SetBitmapType(static_cast<PCustomPattern::Bitmap_Type>(9)); },
                         "rhs >= btGif && rhs <= btSys", "RVLCustomPattern"));
  EXPECT_TRUE(FailsCheck([&] { P.SetBitmapType(static_cast<PCustomPattern::Bitmap_Type>(-1)); },
                         "rhs >= btGif && rhs <= btSys", "RVLCustomPattern"));
  // Both refused calls left the default type in place. It is the last value of the allowed range.
  EXPECT_EQ(P.BitmapType(), PCustomPattern::btSys);
  P.SetMapType(PCustomPattern::mtParametric);
  EXPECT_EQ(P.MapType(), PCustomPattern::mtParametric);
}

// Setting the file name also sets the bitmap type. The text after the last dot decides, in upper
// or lower case: "a.png.gif" gives GIF. An unknown, empty or absent extension gives the system
// type, and so does "my.folder/image", whose only dot is in the folder name.
TEST(PatternTest, TheImageTypeComesFromTheLastExtension) {
  PBlendMapPigmentBody Body(OpticalInfo());
  PPigmentPattern P(Body);
  const std::pair<const char *, PCustomPattern::Bitmap_Type> Cases[] = {
      {"a.png", PCustomPattern::btPng},
      {"a.GIF", PCustomPattern::btGif},
      {"a.pgm", PCustomPattern::btPgm},
      {"a.Ppm", PCustomPattern::btPpm},
      {"a.iff", PCustomPattern::btIff},
      {"a.tif", PCustomPattern::btTiff},
      {"a.TIFF", PCustomPattern::btTiff},
      {"a.tga", PCustomPattern::btTga},
      {"a.jpeg", PCustomPattern::btJpeg},
      {"a.jpe", PCustomPattern::btJpeg},
      {"photo.JPG", PCustomPattern::btJpeg},
      {"a.jfif", PCustomPattern::btJpeg},
      {"a.bmp", PCustomPattern::btSys},
      {"a.dib", PCustomPattern::btSys},
      {"a.xyz", PCustomPattern::btSys},
      {"noextension", PCustomPattern::btSys},
      {"my.folder/image", PCustomPattern::btSys},
      {"a.png.gif", PCustomPattern::btGif},
      {"", PCustomPattern::btSys},
      {"a.", PCustomPattern::btSys},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    // Puts a different type in place before each name, so a result left over from the previous row
    // cannot pass for a new one. This matters most for the rows that expect the system type.
    P.SetBitmapType(PCustomPattern::btTga);
    P.SetImageFileName(C.first);
    EXPECT_EQ(P.ImageFileName(), C.first);
    EXPECT_EQ(P.BitmapType(), C.second);
    // The type can also be asked for without setting it, and must agree with what the name setter
    // stored.
    EXPECT_EQ(P.ExtractBitmapTypeFromImageFileName(), C.second);
  }
}

// One pigment pattern of each kind, set up, and its lines.
struct KindCase {
  const char *Name;
  PPigmentPattern::Pattern_Type Kind;
  // Takes the common base class, so the same function can set up the pigment, density and texture
  // pattern. A null function leaves the defaults.
  std::function<void(PCustomPattern &)> Setup;
  const char *Lines;
};

// The expected text is exact, down to spaces and line ends, for a stream without indentation. Rows
// without a setup also fix the default parameters, such as 5 iterations and exponent 2 for the
// fractal. The last two rows use values outside the enumeration: the setter takes them and the
// export writes nothing.
const KindCase KindCases[] = {
    {"agate", PPigmentPattern::ptAgate, nullptr, "agate\nagate_turb 0.500\n"},
    {"average", PPigmentPattern::ptAverage, nullptr, "average\n"},
    {"boxed", PPigmentPattern::ptBoxed, nullptr, "boxed\n"},
    {"bozo", PPigmentPattern::ptBozo, nullptr, "bozo\n"},
    {"bumps", PPigmentPattern::ptBumps, nullptr, "bumps\n"},
    {"cells", PPigmentPattern::ptCells, nullptr, "cells\n"},
    {"crackle", PPigmentPattern::ptCrackle, nullptr,
     "crackle\nform < -1.000, 1.000, 0.000 >\nmetric 2.000\noffset 0.000\n"},
    {"solid crackle", PPigmentPattern::ptCrackle,
     [](PCustomPattern &P) {
       // The metric and the offset are written in any case, but the solid keyword appears only
       // when the flag is set, as the last line.
       P.SetSolid(true);
       P.SetMetric(3);
       P.SetOffset(0.25f);
     },
     "crackle\nform < -1.000, 1.000, 0.000 >\nmetric 3.000\noffset 0.250\nsolid\n"},
    {"cylindrical", PPigmentPattern::ptCylindrical, nullptr, "cylindrical\n"},
    {"density file", PPigmentPattern::ptDensityFile,
     [](PCustomPattern &P) {
       P.SetDensityFileName("fog.df3");
       P.SetDensityInterpolation(PCustomPattern::diTriCubic);
     },
     "density_file df3 \"fog.df3\"\ninterpolate 2\n"},
    {"dents", PPigmentPattern::ptDents, nullptr, "dents\n"},
    {"mandel", PPigmentPattern::ptFractal, nullptr,
     "mandel 5\nexponent 2\ninterior 0,1.000\nexterior 1,1.000\n"},
    {"julia", PPigmentPattern::ptFractal,
     [](PCustomPattern &P) {
       // The Julia form puts its two constants before the iteration count. The Mandelbrot form has
       // only the count.
       P.SetFractalType(PCustomPattern::ftJulia);
       P.SetJuliaRe(0.5f);
       P.SetJuliaImg(-0.25f);
       P.SetExponent(3);
       P.SetInteriorFactor(0.5f);
     },
     "julia <0.500,-0.250>, 5\nexponent 3\ninterior 0,0.500\nexterior 1,1.000\n"},
    {"magnet julia", PPigmentPattern::ptFractal,
     [](PCustomPattern &P) {
       P.SetFractalType(PCustomPattern::ftJulia);
       // Magnet fractals have no exponent line, although the pattern still holds an exponent.
       // Compare the plain Julia row above, where the line is present.
       P.SetMagnet(true);
       P.SetMagnetType(2);
     },
     "magnet 2 julia <1.000,1.000>, 5\ninterior 0,1.000\nexterior 1,1.000\n"},
    {"magnet mandel", PPigmentPattern::ptFractal,
     [](PCustomPattern &P) {
       P.SetMagnet(true);
       P.SetIterations(9);
     },
     "magnet 1 mandel 9\ninterior 0,1.000\nexterior 1,1.000\n"},
    {"gradient", PPigmentPattern::ptGradient, [](PCustomPattern &P) { P.SetGradientY(2); },
     "gradient < 1.000, 2.000, 0.000 >\n"},
    {"granite", PPigmentPattern::ptGranite, nullptr, "granite\n"},
    {"image", PPigmentPattern::ptImage, [](PCustomPattern &P) { P.SetImageFileName("wall.bmp"); },
     "image_pattern { bmp \"wall.bmp\"\nmap_type 0\n}\n"},
    {"image once", PPigmentPattern::ptImage,
     [](PCustomPattern &P) {
       P.SetImageFileName("a.png");
       P.SetMapType(PCustomPattern::mtSpherical);
       // The closing brace follows "once" on the same line. Without options it stands on a line of
       // its own, as in the row before.
       P.SetOnce(true);
     },
     "image_pattern { png \"a.png\"\nmap_type 1\nonce }\n"},
    {"image interpolated", PPigmentPattern::ptImage,
     [](PCustomPattern &P) {
       P.SetImageFileName("a.tga");
       P.SetMapType(PCustomPattern::mtCylindrical);
       // The interpolation writes a space and a line end after its number, so the expected text
       // has "4 " before the line break.
       P.SetInterpolateType(PCustomPattern::itNormalized);
     },
     "image_pattern { tga \"a.tga\"\nmap_type 2\ninterpolate 4 \n}\n"},
    {"leopard", PPigmentPattern::ptLeopard, nullptr, "leopard\n"},
    {"marble", PPigmentPattern::ptMarble, nullptr, "marble\n"},
    {"onion", PPigmentPattern::ptOnion, nullptr, "onion\n"},
    {"pigment pattern", PPigmentPattern::ptPigmentPattern, nullptr, ""},
    {"planar", PPigmentPattern::ptPlanar, nullptr, "planar\n"},
    {"quilted", PPigmentPattern::ptQuilted, [](PCustomPattern &P) { P.SetControl1(0.5f); },
     "quilted\ncontrol0 1.000\ncontrol1 0.500\n"},
    {"radial", PPigmentPattern::ptRadial, nullptr, "radial\n"},
    {"ripples", PPigmentPattern::ptRipples, nullptr, "ripples\n"},
    {"slope", PPigmentPattern::ptSlope, nullptr, "slope {\n  < 1.000, 0.000, 0.000 >\n}\n"},
    {"slope with altitude", PPigmentPattern::ptSlope,
     [](PCustomPattern &P) {
       // The low and high values are written only when their own switch is on, for the slope and
       // the altitude separately. The low slope is not set here and appears as its default 0.000.
       P.SetUseHiLoSlope(true);
       P.SetHiSlope(0.5f);
       P.SetUseAltitude(true);
       P.SetUseHiLoAltitude(true);
       P.SetLoAltitude(0.1f);
       P.SetHiAltitude(0.9f);
     },
     "slope {\n  < 1.000, 0.000, 0.000 >, 0.000, 0.500\n"
     "  altitude < 0.000, 0.000, 1.000 >, 0.100, 0.900\n}\n"},
    {"slope with plain altitude", PPigmentPattern::ptSlope,
     [](PCustomPattern &P) { P.SetUseAltitude(true); },
     "slope {\n  < 1.000, 0.000, 0.000 >\n  altitude < 0.000, 0.000, 1.000 >\n}\n"},
    {"spherical", PPigmentPattern::ptSpherical, nullptr, "spherical\n"},
    {"spiral1", PPigmentPattern::ptSpiral1, nullptr, "spiral1 5\n"},
    {"spiral2", PPigmentPattern::ptSpiral2, [](PCustomPattern &P) { P.SetNumberOfArms(3); },
     "spiral2 3\n"},
    {"spotted", PPigmentPattern::ptSpotted, nullptr, "spotted\n"},
    {"waves", PPigmentPattern::ptWaves, nullptr, "waves\n"},
    {"wood", PPigmentPattern::ptWood, nullptr, "wood\n"},
    {"wrinkles", PPigmentPattern::ptWrinkles, nullptr, "wrinkles\n"},
    {"beyond the kinds", static_cast<PPigmentPattern::Pattern_Type>(30), nullptr, ""},
    {"below the kinds", static_cast<PPigmentPattern::Pattern_Type>(-1), nullptr, ""},
};

// Runs each row through three classes that must write the same text, so a change to one of them
// alone shows up here.
TEST(PatternTest, EachKindWritesItsLines) {
  for (const KindCase &C : KindCases) {
    SCOPED_TRACE(C.Name);
    PBlendMapPigmentBody PigmentBody(OpticalInfo());
    // The holder converts itself to a body reference when the pattern is built. It must stay alive
    // as a named variable, since it owns the body that the pattern refers to.
    DensityBodyOwner DensityBody;
    TextureBodyOwner TextureBody;
    PPigmentPattern Pigment(PigmentBody);
    PDensityPattern Density(DensityBody);
    PTexturePattern Texture(TextureBody);
    Pigment.SetPattern(C.Kind);
    // The cast works because pigment, density and texture patterns give the same number to the
    // same kind. A kind inserted into only one of these enumerations would break it.
    Density.SetPattern(static_cast<PDensityPattern::Pattern_Type>(C.Kind));
    Texture.SetPattern(static_cast<PTexturePattern::Pattern_Type>(C.Kind));
    if (C.Setup) {
      C.Setup(Pigment);
      C.Setup(Density);
      C.Setup(Texture);
    }
    EXPECT_EQ(PatternTestScript(Pigment), C.Lines);
    EXPECT_EQ(PatternTestScript(Density), C.Lines);
    EXPECT_EQ(PatternTestScript(Texture), C.Lines);
  }
}

// The depth comes after the head of the pattern and before its further parameters: "agate, 1.000"
// and then the turbulence. Patterns in braces, such as image and slope, take it after the closing
// brace.
TEST(PatternTest, NormalPatternsAddTheirDepthAndHaveFacets) {
  struct Case {
    const char *Name;
    PNormalPattern::Pattern_Type Kind;
    std::function<void(PNormalPattern &)> Setup;
    const char *Lines;
  };
  const Case Cases[] = {
      {"agate", PNormalPattern::ptAgate, nullptr, "agate, 1.000\nagate_turb 0.500\n"},
      {"bumps", PNormalPattern::ptBumps, [](PNormalPattern &P) { P.SetBumpDepth(0.5f); },
       "bumps, 0.500\n"},
      {"crackle", PNormalPattern::ptCrackle, nullptr,
       "crackle, 1.000\nform < -1.000, 1.000, 0.000 >\nmetric 2.000\noffset 0.000\n"},
      {"density file", PNormalPattern::ptDensityFile,
       [](PNormalPattern &P) { P.SetDensityFileName("d.df3"); },
       "density_file df3 \"d.df3\", 1.000\ninterpolate 0\n"},
      {"facets", PNormalPattern::ptFacets, nullptr, "facets, 1.000\nsize 0.100\n"},
      {"facets with coords", PNormalPattern::ptFacets,
       [](PNormalPattern &P) {
         // With coords switched on, the coords line takes the place of the size line, as long as
         // the size is left alone.
         P.SetUseCoords(true);
         P.SetCoords(2);
       },
       "facets, 1.000\ncoords 2.000\n"},
      // The renderer uses the size also with coords.
      {"facets with coords and a size", PNormalPattern::ptFacets,
       [](PNormalPattern &P) {
         // Differs from the row before only in the size. Setting it to 0.3 instead of the default
         // 0.1 brings the size line back, after the coords.
         P.SetUseCoords(true);
         P.SetCoords(2);
         P.SetSize(0.3f);
       },
       "facets, 1.000\ncoords 2.000\nsize 0.300\n"},
      {"fractal", PNormalPattern::ptFractal, nullptr,
       "mandel 5, 1.000\nexponent 2\ninterior 0,1.000\nexterior 1,1.000\n"},
      {"gradient", PNormalPattern::ptGradient, nullptr,
       "gradient < 1.000, 0.000, 0.000 >, 1.000\n"},
      {"image", PNormalPattern::ptImage,
       [](PNormalPattern &P) {
         P.SetImageFileName("b.gif");
         // The alpha keyword shares its line with the closing brace, and the depth still comes
         // after the brace.
         P.SetUseAlpha(true);
       },
       "image_pattern { gif \"b.gif\"\nmap_type 0\nuse_alpha }, 1.000\n"},
      {"quilted", PNormalPattern::ptQuilted, nullptr,
       "quilted, 1.000\ncontrol0 1.000\ncontrol1 1.000\n"},
      {"slope", PNormalPattern::ptSlope, nullptr, "slope {\n  < 1.000, 0.000, 0.000 >\n}, 1.000\n"},
      {"spiral1", PNormalPattern::ptSpiral1, nullptr, "spiral1 5, 1.000\n"},
      {"wrinkles", PNormalPattern::ptWrinkles, nullptr, "wrinkles, 1.000\n"},
      {"pigment pattern", PNormalPattern::ptPigmentPattern, nullptr, ""},
      {"beyond the kinds", static_cast<PNormalPattern::Pattern_Type>(31), nullptr, ""},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    PBlendMapNormalBody Body(OpticalInfo());
    PNormalPattern P(Body);
    P.SetPattern(C.Kind);
    if (C.Setup)
      C.Setup(P);
    EXPECT_EQ(PatternTestScript(P), C.Lines);
  }

  // Value 10 is the fractal of the other patterns and the facets of the normal pattern, and
  // every later kind is one higher in the normal pattern.
  PBlendMapNormalBody NormalBody(OpticalInfo());
  PBlendMapPigmentBody PigmentBody(OpticalInfo());
  TextureBodyOwner TextureBody;
  PNormalPattern Normal(NormalBody);
  PPigmentPattern Pigment(PigmentBody);
  PTexturePattern Texture(TextureBody);
  Normal.SetPattern(static_cast<PNormalPattern::Pattern_Type>(10));
  Pigment.SetPattern(static_cast<PPigmentPattern::Pattern_Type>(10));
  EXPECT_EQ(PatternTestScript(Normal), "facets, 1.000\nsize 0.100\n");
  EXPECT_EQ(PatternTestScript(Pigment),
            "mandel 5\nexponent 2\ninterior 0,1.000\nexterior 1,1.000\n");
  // The same shift by one: 17 for the texture pattern and 18 for the normal pattern both mean the
  // pigment pattern kind, which writes no lines of its own.
  Texture.SetPattern(static_cast<PTexturePattern::Pattern_Type>(17));
  Normal.SetPattern(static_cast<PNormalPattern::Pattern_Type>(18));
  EXPECT_EQ(PatternTestScript(Texture), "");
  EXPECT_EQ(PatternTestScript(Normal), "");
  // The last kind fixes the size of both enumerations. It is why the rows beyond the kinds use 30
  // for the pigment table and 31 for the normal one.
  EXPECT_EQ(PNormalPattern::ptWrinkles, 30);
  EXPECT_EQ(PPigmentPattern::ptWrinkles, 29);
}

TEST(PatternTest, LinesFollowTheStreamsIndentation) {
  PBlendMapPigmentBody Body(OpticalInfo());
  PPigmentPattern P(Body);
  P.SetPattern(PPigmentPattern::ptImage);
  P.SetImageFileName("a.png");
  P.SetMapType(PCustomPattern::mtToroidal);
  P.SetOnce(true);
  P.SetInterpolateType(PCustomPattern::itBilinear);
  P.SetUseAlpha(true);
  // Once, interpolation and use_alpha share lines; the brace follows without indentation.
  EXPECT_EQ(PatternTestScript(P, 2), "    image_pattern { png \"a.png\"\n"
                                     "    map_type 5\n"
                                     "    once interpolate 2 \n"
                                     "    use_alpha }\n");
  // The image settings stay in the pattern but do not show, since each kind writes only its own
  // parameters. The inside of the slope braces is one level deeper: four spaces at level 1.
  P.SetPattern(PPigmentPattern::ptSlope);
  EXPECT_EQ(PatternTestScript(P, 1), "  slope {\n    < 1.000, 0.000, 0.000 >\n  }\n");
  P.SetPattern(PPigmentPattern::ptCrackle);
  // Crackle has no braces, so its parameters stand at the same depth as the keyword.
  EXPECT_EQ(PatternTestScript(P, 1),
            "  crackle\n  form < -1.000, 1.000, 0.000 >\n  metric 2.000\n  offset 0.000\n");
}

TEST(PatternTest, TheSysTypeIsWrittenAsTheFilesOwnType) {
  PBlendMapPigmentBody Body(OpticalInfo());
  PBlendMapNormalBody NormalBody(OpticalInfo());
  PPigmentPattern P(Body);
  PNormalPattern N(NormalBody);
  P.SetPattern(PPigmentPattern::ptImage);
  N.SetPattern(PNormalPattern::ptImage);
  // Files that cannot be read are taken for the system's format, BMP here.
  P.SetImageFileName("wall.bmp");
  N.SetImageFileName("noextension");
  EXPECT_EQ(PatternTestScript(P), "image_pattern { bmp \"wall.bmp\"\nmap_type 0\n}\n");
  EXPECT_EQ(PatternTestScript(N), "image_pattern { bmp \"noextension\"\nmap_type 0\n}, 1.000\n");
  // The model keeps the type.
  EXPECT_EQ(P.BitmapType(), PCustomPattern::btSys);
  // A known extension settles the type by itself, so the keyword is png although no such file can
  // be read.
  P.SetImageFileName("wall.png");
  EXPECT_EQ(PatternTestScript(P), "image_pattern { png \"wall.png\"\nmap_type 0\n}\n");

  // A readable file names the type its first bytes tell.
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_sys_type_" + std::to_string(::getpid()));
  // The process id in the folder name keeps test runs at the same time from overwriting each
  // other's file.
  std::filesystem::create_directories(Folder);
  // The TIFF head is given with its length, because a string made from a plain literal would end
  // at the zero byte and lose it. "MM" alone is too short for a TIFF signature and the last file
  // is empty, so both fall back to bmp.
  const struct {
    std::string Head;
    const char *Type;
  } Files[] = {
      {"BM\x36\x00", "bmp"},        {"\x89PNG\r\n\x1a\n", "png"},      {"GIF89a", "gif"},
      {"\xff\xd8\xff\xe0", "jpeg"}, {std::string("II*\0", 4), "tiff"}, {"MM", "bmp"},
      {"P6\n2 2\n255\n", "ppm"},    {"P5\n2 2\n255\n", "pgm"},         {"FORM", "iff"},
      {"#?RADIANCE\n", "hdr"},      {"\x76\x2f\x31\x01", "exr"},       {"", "bmp"},
  };
  for (const auto &File : Files) {
    SCOPED_TRACE(File.Type);
    // Every round writes the same name without an extension, so the name gives no hint and only
    // the content can decide.
    const std::string Name = (Folder / "image").string();
    // The unnamed stream is destroyed at the end of the statement, which closes the file. The
    // bytes are therefore on hand before the next line reads them, and opening it again replaces
    // the old content.
    std::ofstream(Name, std::ios::binary) << File.Head;
    EXPECT_STREQ(SystemImageTypeKeyword(Name), File.Type);
    N.SetImageFileName(Name);
    // A search from the end that may only match at position 0 asks whether the text starts this
    // way. The rest holds the temporary path, which changes from run to run.
    EXPECT_EQ(PatternTestScript(N).rfind(std::string("image_pattern { ") + File.Type + " \"", 0),
              0u)
        << PatternTestScript(N);
  }
  std::filesystem::remove_all(Folder);
}

// The parameter block of a pattern at its defaults, both names empty.
std::string DefaultBlock() {
  std::string Block;
  // The third number, 8, is the system bitmap type, and the first is the map type.
  for (int v : {0, 0, 8, 0, 0})
    Block += Le(v);
  // A flag takes two bytes in the file. The block adds up as 20 for the five numbers, 14 for the
  // flags, 24 for six numbers, 100 for 25 floats and 8 for the names: 166.
  for (int i = 0; i < 7; ++i)
    Block += LeBool(false);
  for (int v : {5, 1, 5, 2, 1, 0})
    Block += Le(v);
  for (float v : {0.5f, 2.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,  0.0f, 1.0f, 1.0f,
                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f})
    Block += Le(v);
  // An empty name is just its 32-bit length of zero, with no characters and no padding.
  Block += Le<std::uint32_t>(0) + Le<std::uint32_t>(0);
  return Block;
}

TEST(PatternTest, ChunksAreWrittenByteForByte) {
  // Stops the test at once on a wrong size, since the chunk lengths below are built on 166.
  ASSERT_EQ(DefaultBlock().size(), 166u);
  const std::string End(4, '\xFF');
  PBlendMapPigmentBody PigmentBody(OpticalInfo());
  PBlendMapNormalBody NormalBody(OpticalInfo());
  DensityBodyOwner DensityBody;
  TextureBodyOwner TextureBody;
  PPigmentPattern Pigment(PigmentBody);
  PDensityPattern Density(DensityBody);
  PTexturePattern Texture(TextureBody);
  PNormalPattern Normal(NormalBody);
  const std::string Kind = Le(0);
  // The length counts what follows the eight bytes of tag and length: 166 for the block, 4 for the
  // kind and 4 for the end mark make 174.
  EXPECT_EQ(SaveChunk(Pigment),
            Le<std::uint32_t>(0x70410000) + Le<std::uint32_t>(174) + DefaultBlock() + Kind + End);
  EXPECT_EQ(SaveChunk(Density),
            Le<std::uint32_t>(0x70430000) + Le<std::uint32_t>(174) + DefaultBlock() + Kind + End);
  EXPECT_EQ(SaveChunk(Texture),
            Le<std::uint32_t>(0x70330000) + Le<std::uint32_t>(174) + DefaultBlock() + Kind + End);
  // The normal pattern appends three floats and a flag after the kind: 174 + 12 + 2 = 188.
  EXPECT_EQ(SaveChunk(Normal), Le<std::uint32_t>(0x70420000) + Le<std::uint32_t>(188) +
                                   DefaultBlock() + Kind + Le(1.0f) + Le(0.1f) + Le(1.0f) +
                                   LeBool(false) + End);

  // Every field set away from its default survives a round trip; the names take their pad byte.
  Normal.SetPattern(PNormalPattern::ptFacets);
  // This also sets the bitmap type to PNG, which is checked after loading.
  Normal.SetImageFileName("odd.png");
  Normal.SetDensityFileName("ab");
  Normal.SetMapType(PCustomPattern::mtToroidal);
  Normal.SetInterpolateType(PCustomPattern::itNormalized);
  Normal.SetFractalType(PCustomPattern::ftJulia);
  Normal.SetDensityInterpolation(PCustomPattern::diTriLinear);
  Normal.SetUseHiLoAltitude(true);
  Normal.SetUseAlpha(true);
  Normal.SetNumberOfArms(7);
  Normal.SetExponent(9);
  Normal.SetJuliaRe(-0.5f);
  Normal.SetFormZ(0.75f);
  Normal.SetCoords(3.0f);
  Normal.SetSize(0.25f);
  Normal.SetBumpDepth(-2.0f);
  Normal.SetUseCoords(true);
  const std::string Saved = SaveChunk(Normal);
  // "odd.png" has 7 characters and is padded to 8, while "ab" is even and needs no padding. The 18
  // bytes are the kind, three floats and the flag, so the total is 206.
  EXPECT_EQ(Saved.size(), 8u + 166u + 8u + 2u + 18u + 4u);
  PBlendMapNormalBody OtherBody(OpticalInfo());
  PNormalPattern Loaded(OtherBody);
  LoadChunk(Saved, Loaded, 10200);
  // Saving again and comparing bytes covers all stored fields at once, including those not read
  // back one by one below.
  EXPECT_EQ(SaveChunk(Loaded), Saved);
  EXPECT_EQ(PatternTestScript(Loaded), PatternTestScript(Normal));
  EXPECT_EQ(Loaded.ImageFileName(), "odd.png");
  EXPECT_EQ(Loaded.BitmapType(), PCustomPattern::btPng);
  EXPECT_EQ(&Loaded.Owner(), &OtherBody);
}

// Loading goes past the clamping and the non-zero rule of the setters, so a file's values come
// back unchanged, even the bad ones.
TEST(PatternTest, LoadingStoresWhatTheFileHolds) {
  PBlendMapPigmentBody Body(OpticalInfo());
  // An exponent and a magnet type out of range, a zero gradient, a name whose extension does not
  // match the stored type, a map type out of range and a kind beyond the enumeration.
  const std::string Chunk = MakeChunk(0x70410000, [](PFiler &F) {
    // The first number, 9, is the map type out of range. The third, 5, is the PNG type that the
    // name "x.jpg" contradicts.
    F << 9 << 0 << 5 << 0 << 0;
    for (int i = 0; i < 7; ++i)
      F << false;
    // The second number is the magnet type 0 and the fourth the exponent 40. The setters would
    // have turned them into 1 and 33.
    F << 5 << 0 << 5 << 40 << 1 << 0;
    for (float v : {0.5f, 2.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,  0.0f, 1.0f, 1.0f,
                    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f})
      F << v;
    F << std::string() << std::string("x.jpg");
    F << 0x1E0D;
  });
  PPigmentPattern P(Body);
  LoadChunk(Chunk, P, 10200);
  EXPECT_EQ(P.Exponent(), 40);
  EXPECT_EQ(P.MagnetType(), 0);
  EXPECT_EQ(P.GradientX(), 0.0f);
  // The stored type wins. If loading went through the file name setter after reading the type, the
  // extension would turn it into JPEG.
  EXPECT_EQ(P.BitmapType(), PCustomPattern::btPng);
  EXPECT_EQ(P.MapType(), 9);
  // The low byte of the stored kind: 0x0D, the image pattern.
  EXPECT_EQ(P.Pattern(), PPigmentPattern::ptImage);

  // The damaged map type fails at export, after the first line.
  PPovStream S;
  EXPECT_TRUE(FailsCheck([&] { P.ExportPov(S); }, "false && \"not here\"", "RVLCustomPattern"));
  EXPECT_EQ(S.Text(), "image_pattern { png \"x.jpg\"\n");

  // Forty bytes are the header of eight and 32 of data: five numbers and six of the seven flags.
  // Reading runs out inside the block and must throw.
  const std::string Truncated = Chunk.substr(0, 40);
  PPigmentPattern Q(Body);
  EXPECT_THROW(LoadChunk(Truncated, Q, 10200), PFilerException);
}

// A clone stays with the owner of its source, while the copying constructor takes a new owner as
// its first argument. Both carry over the kind and the parameters.
TEST(PatternTest, CopiesKeepOrChangeTheOwner) {
  PBlendMapPigmentBody First(OpticalInfo()), Second(OpticalInfo());
  PPigmentPattern P(First);
  P.SetPattern(PPigmentPattern::ptQuilted);
  P.SetControl0(0.25f);
  P.SetImageFileName("a.tga");
  // The caller owns the clone, so it goes straight into a smart pointer.
  std::unique_ptr<PPigmentPattern> Clone(P.Clone());
  EXPECT_EQ(&Clone->Owner(), &First);
  EXPECT_EQ(Clone->Pattern(), PPigmentPattern::ptQuilted);
  EXPECT_EQ(SaveChunk(*Clone), SaveChunk(P));
  PPigmentPattern Copy(Second, P);
  EXPECT_EQ(&Copy.Owner(), &Second);
  // The bytes are equal although the owners differ, so the owner is no part of the saved chunk.
  EXPECT_EQ(SaveChunk(Copy), SaveChunk(P));
  // Changing the kind keeps the parameters.
  Copy.SetPattern(PPigmentPattern::ptBozo);
  Copy.SetPattern(PPigmentPattern::ptQuilted);
  EXPECT_EQ(PatternTestScript(Copy), "quilted\ncontrol0 0.250\ncontrol1 1.000\n");

  PBlendMapNormalBody NormalBody(OpticalInfo()), OtherNormalBody(OpticalInfo());
  PNormalPattern N(NormalBody);
  N.SetBumpDepth(0.5f);
  N.SetUseCoords(true);
  // The depth and the coords switch belong to the normal pattern alone, so its copy and clone are
  // checked apart from the shared parameters.
  PNormalPattern NCopy(OtherNormalBody, N);
  EXPECT_EQ(&NCopy.Owner(), &OtherNormalBody);
  EXPECT_EQ(NCopy.BumpDepth(), 0.5f);
  EXPECT_TRUE(NCopy.UseCoords());
  std::unique_ptr<PNormalPattern> NClone(N.Clone());
  EXPECT_EQ(&NClone->Owner(), &NormalBody);
  EXPECT_EQ(SaveChunk(*NClone), SaveChunk(N));
  // A texture pattern takes the average kind.
  TextureBodyOwner TextureBody;
  PTexturePattern T(TextureBody);
  T.SetPattern(PTexturePattern::ptAverage);
  EXPECT_EQ(T.Pattern(), PTexturePattern::ptAverage);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
