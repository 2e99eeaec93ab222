// A checker of two textures, a texture blend map and densities laid out by a list and blended by
// a pattern, written by their exporters, declared as a scene declares its named opticals and
// rendered by the real renderer in the test suite "Render".

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

using namespace OpticalTest;

using TestDoubles::HasPovray;

// Builds the chain from the inside out: a solid colour goes into a pigment, the pigment into a
// plain body, the body into the texture that is returned. Each call makes new objects, so no two
// entries of a list or map share a texture.
PNonPatternedTexture *ColouredTexture(float R, float G, float B) {
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, G, B, 0, 0);
  auto *Pigment = Make<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  auto *Plain = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  Plain->SetPigment(Pigment);
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, "T");
  Texture->SetTextureBody(Plain);
  return Texture;
}

// Puts the same value in all three colour channels, so a density is a grey level: 0 is black and 1
// is full strength.
PDensity *SolidDensity(float Value) {
  auto *Body = Make<PSolidColorDensityBody>(idSolidColorDensityBody, "S");
  Body->Color = PColor(Value, Value, Value, 0, 0);
  auto *Density = Make<PDensity>(idDensity, "D");
  Density->SetDensityBody(Body);
  return Density;
}

// Passes when the renderer accepts the exported script and leaves a picture. No pixel is compared,
// so a wrong colour or a wrong pattern that still parses goes unnoticed here.
TEST(Render, TextureAndDensityBodies) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's files.
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_body_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "bodies").string();

  TestDoubles::TestScene Scene;
  // Bricks of red and a nested checker, with the geometry and a wave of the list body.
  auto *Bricks = Make<PTextureListTextureBody>(idTextureListTextureBody, "L");
  Bricks->SetPatternType(PTextureListTextureBody::ptBrick);
  Bricks->SetBrickSizeX(0.5f);
  Bricks->SetBrickSizeY(0.25f);
  Bricks->SetBrickSizeZ(0.25f);
  Bricks->SetMortar(0.05f);
  Bricks->AddTexture(ColouredTexture(1, 0, 0));
  auto *Inner = Make<PTextureListTextureBody>(idTextureListTextureBody, "I");
  Inner->AddTexture(ColouredTexture(1, 1, 1));
  Inner->AddTexture(ColouredTexture(0, 0, 0));
  // A list body is not itself a texture, so the checker needs a patterned texture around it before
  // the bricks can take it as their second entry.
  auto *Checks = Make<PPatternedTexture>(idPatternedTexture, "C");
  Checks->SetTextureBody(Inner);
  Bricks->AddTexture(Checks);
  auto *Wall = Make<PPatternedTexture>(idPatternedTexture, "Wall");
  Wall->SetTextureBody(Bricks);
  Scene.Attributes.Textures.Add(Wall);
  // Green to blue by a gradient through a texture map.
  auto *Blend = Make<PBlendMapTextureBody>(idBlendMapTextureBody, "M");
  Blend->Pattern().SetPattern(PTexturePattern::ptGradient);
  auto *Map = Make<PTextureMap>(idTextureMap, "Map");
  Map->AddTexture(ColouredTexture(0, 1, 0));
  Map->AddTexture(ColouredTexture(0, 0, 1));
  // Puts the first entry at 0, the start of the range from 0 to 1 that a POV-Ray map covers.
  Map->SetPosition(0, Map->Texture(0));
  Blend->SetTextureMap(Map);
  Blend->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  auto *Fade = Make<PPatternedTexture>(idPatternedTexture, "Fade");
  Fade->SetTextureBody(Blend);
  Scene.Attributes.Textures.Add(Fade);
  // A hexagon of three solid densities, and a spherical pattern through a density map whose
  // entries are a checker list and a solid density.
  auto *Hexagon = Make<PDensityListDensityBody>(idDensityListDensityBody, "H");
  Hexagon->SetPatternType(PDensityListDensityBody::ptHexagon);
  // POV-Ray's hexagon pattern takes three entries, one for each of its cell colours, so the loop
  // supplies three grey levels.
  for (float Value : {0.2f, 0.6f, 1.0f})
    Hexagon->AddDensity(SolidDensity(Value));
  auto *Cells = Make<PDensity>(idDensity, "Cells");
  Cells->SetDensityBody(Hexagon);
  Scene.Attributes.Densities.Add(Cells);
  auto *Spheres = Make<PBlendMapDensityBody>(idBlendMapDensityBody, "G");
  Spheres->Pattern().SetPattern(PDensityPattern::ptSpherical);
  auto *Densities = Make<PDensityMap>(idDensityMap, "DM");
  auto *Checker = Make<PDensityListDensityBody>(idDensityListDensityBody, "K");
  Checker->AddDensity(SolidDensity(0));
  Checker->AddDensity(SolidDensity(1));
  // As with the textures, the checker list becomes a map entry by way of a density that holds it.
  // The map then runs from plain black to a checker of 0 and 1.
  auto *Checkered = Make<PDensity>(idDensity, "D");
  Checkered->SetDensityBody(Checker);
  Densities->AddDensity(SolidDensity(0));
  Densities->AddDensity(Checkered);
  Densities->SetPosition(0, Densities->Density(0));
  Spheres->SetDensityMap(Densities);
  auto *Glow = Make<PDensity>(idDensity, "Glow");
  Glow->SetDensityBody(Spheres);
  Scene.Attributes.Densities.Add(Glow);
  {
    PPovStream S(Base + ".pov");
    S << "camera { location <0, 0, -4> look_at <0, 0, 0> }\n";
    S << "light_source { <2, 4, -3> rgb 1 }\n";
    // The four exports run while Declaring is set, because the objects below refer to Wall, Fade,
    // Glow and Cells by name, and POV-Ray must have read a declaration before its name is used.
    S.Declaring = true;
    Wall->ExportPov(S);
    Fade->ExportPov(S);
    Cells->ExportPov(S);
    Glow->ExportPov(S);
    S.Declaring = false;
    S << "box { <-2, 0, 1>, <2, 1, 1.1> texture { Wall } }\n";
    S << "box { <-2, -1, 1>, <2, 0, 1.1> texture { Fade } }\n";
    // The sphere's surface is fully transparent and it is hollow, so that the media inside it
    // shows. POV-Ray multiplies several densities in one media, so both declared densities take
    // part in the same render.
    S << "sphere { 0, 1 pigment { rgbt 1 } hollow interior { media { emission 0.5 "
         "density { Glow } density { Cells } } } }\n";
    // The script is closed and its state checked before povray starts, so that the renderer reads
    // a complete file.
    S.Close();
    ASSERT_TRUE(S.Good());
  }
  // A render that hangs is ended after 120 seconds. The picture is only 16 by 8 pixels, which
  // keeps the run short, and both output streams go to the log.
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W16 +H8 -D -V -GA > " + Base +
                              ".log 2>&1";
  EXPECT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0)
      << "see " << Base << ".log and " << Base << ".pov";
  EXPECT_TRUE(std::filesystem::exists(Base + ".png"));
  // After a failure the folder stays, since the message above points to the log and the script in
  // it.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
