// A declared material whose interior holds a scattering media with a density, and a declared
// interior with an emitting media, rendered by the real renderer in the test suite "Render".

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

using namespace OpticalTest;

using TestDoubles::HasPovray;

// Media inside an object shows only if the surface lets light through, so the colour is white and
// almost fully transparent.
PNonPatternedTexture *ClearTexture(const std::string &Name) {
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(1, 1, 1, 0, 0.9f);
  auto *Pigment = Make<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  auto *Plain = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  Plain->SetPigment(Pigment);
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, Name);
  Texture->SetTextureBody(Plain);
  return Texture;
}

TEST(Render, MediaInAnInteriorOfAMaterial) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  // The process id in the folder name keeps test runs at the same time from writing over each
  // other's files.
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_media_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "media").string();

  TestDoubles::TestScene Scene;
  auto *Material = Make<PMaterial>(idMaterial, "Foggy_Glass");
  Material->SetTexture(ClearTexture("Outside"));
  auto *Inside = Make<PInteriorTexture>(idInteriorTexture);
  Inside->SetTexture(ClearTexture("Inside"));
  Material->SetInteriorTexture(Inside);
  auto *Glass = Make<PInterior>(idInterior, "Glass");
  Glass->SetIor(1.2f);
  auto *Fog = Make<PMedia>(idMedia, "Fog");
  Fog->SetSamplesMin(3);
  Fog->Absorption = PColor(0.5f, 0.25f, 0.0f, 0.0f, 0.0f);
  auto *Scattering = Make<PScattering>(idScattering, "Sc");
  Scattering->SetScatteringType(PScattering::stHenyeyGreenstein);
  Scattering->SetEccentricity(0.4f);
  Scattering->Color = PColor(0.5f, 0.5f, 0.5f, 0, 0);
  Fog->SetScattering(Scattering);
  auto *Density = Make<PDensity>(idDensity, "D");
  Density->SetDensityBody(NewDensityBody());
  Fog->AddDensity(Density);
  auto *Scale = Make<PPatternTransform>(idPatternTransform, "T");
  Scale->Transform().Scaling().X()->SetValue(1.5, -1);
  Fog->AddPatternTransform(Scale);
  Glass->AddMedia(Fog);
  Material->SetInterior(Glass);
  // Being in the collection is what gets the material declared by the export below. The scene text
  // refers to it as Foggy_Glass, so both spellings must stay equal.
  Scene.Attributes.Materials.Add(Material);

  auto *Water = Make<PInterior>(idInterior, "Glow");
  auto *Light = Make<PMedia>(idMedia, "Light");
  Light->Emission = PColor(0.25f, 0.5f, 1.0f, 0, 0);
  Water->AddMedia(Light);
  Scene.Attributes.Interiors.Add(Water);
  {
    // The inner scope ends the stream's life before the renderer reads the file.
    PPovStream S(Base + ".pov");
    S << "camera { location <0, 0, -4> look_at <0, 0, 0> }\n";
    S << "light_source { <2, 4, -3> rgb 1 }\n";
    // The declarations must stand before the objects, since the renderer reads the scene from top
    // to bottom and has to know a name before it is used.
    S.Declaring = true;
    Scene.Attributes.ExportPov(S);
    S.Declaring = false;
    // Without hollow the renderer would leave out the media. The sphere reaches from x -1.9 to
    // -0.1 and the box from 0.2 to 1.8, so the two interiors do not overlap.
    S << "sphere { <-1, 0, 0>, 0.9 material { Foggy_Glass } hollow }\n";
    S << "box { <0.2, -0.8, -0.8>, <1.8, 0.8, 0.8> pigment { rgbt 1 } hollow "
         "interior { Glow } }\n";
    // Closing first lets Good also see errors that show up when the last data is written. The
    // assertion then keeps the renderer from starting on a damaged scene.
    S.Close();
    ASSERT_TRUE(S.Good());
  }
  // The image is just 16 by 8 pixels, because the test asks whether the scene is accepted, not how
  // it looks. A render that hangs is ended after 120 seconds and returns a failure; all output
  // goes to the log.
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W16 +H8 -D -V -GA > " + Base +
                              ".log 2>&1";
  EXPECT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0)
      << "see " << Base << ".log and " << Base << ".pov";
  EXPECT_TRUE(std::filesystem::exists(Base + ".png"));
  // After a failure the folder stays, since the message above points to the log and the scene in
  // it.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
