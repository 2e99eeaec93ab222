// A texture map and a density written by their exporters, declared as a scene declares its named
// opticals, and rendered by the real renderer in the test suite "Render". No object or media
// class carries them yet, so a small hand-written scene uses them by name.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace OpticalTest;

using TestDoubles::HasPovray;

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

TEST(Render, TextureMapAndDensity) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_map_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "maps").string();

  TestDoubles::TestScene Scene;
  // Red to blue through a layered middle entry, which the map declares before it.
  auto *Map = Make<PTextureMap>(idTextureMap, "Stripes");
  Map->AddTexture(ColouredTexture(1, 0, 0));
  Map->AddTexture(ColouredTexture(0, 0, 1));
  auto *Layers = Make<PLayeredTextureBody>(idLayeredTextureBody, "L");
  Layers->AddNonPatternedTexture(ColouredTexture(0, 1, 0));
  auto *Layered = Make<PNonPatternedTexture>(idNonPatternedTexture, "Stack");
  Layered->SetTextureBody(Layers);
  Map->InsertTexture(1, Layered);
  Scene.Attributes.TextureMaps.Add(Map);
  // A density with its own turbulence and a transform, declared for the media below.
  auto *Density = Make<PDensity>(idDensity, "Glow");
  Density->SetDensityBody(NewDensityBody());
  Density->SetTurbulence(Make<PTurbulence>(idTurbulence, "U"));
  auto *Shift = Make<PPatternTransform>(idPatternTransform, "M");
  Shift->Transform().Translation().X()->SetValue(0.25, -1);
  Density->AddPatternModifier(Shift);
  Scene.Attributes.Densities.Add(Density);
  {
    PPovStream S(Base + ".pov");
    S << "camera { location <0, 0, -4> look_at <0, 0, 0> }\n";
    S << "light_source { <2, 4, -3> rgb 1 }\n";
    S.Declaring = true;
    Map->ExportPov(S);
    Density->ExportPov(S);
    S.Declaring = false;
    S << "box { <-2, -1, 1>, <2, 1, 1.1> texture { gradient x texture_map { Stripes } "
         "scale 4 translate <-2, 0, 0> } }\n";
    S << "sphere { 0, 1 pigment { rgbt 1 } hollow interior { media { emission 0.5 "
         "density { Glow } } } }\n";
    S.Close();
    ASSERT_TRUE(S.Good());
  }
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W16 +H8 -D -V -GA > " + Base +
                              ".log 2>&1";
  EXPECT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0)
      << "see " << Base << ".log and " << Base << ".pov";
  EXPECT_TRUE(std::filesystem::exists(Base + ".png"));
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
