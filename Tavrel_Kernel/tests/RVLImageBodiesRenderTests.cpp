// An image-map pigment and a bump-map normal written by their exporters, declared as a scene
// declares its named opticals, and rendered by the real renderer in the test suite "Render", on
// small images that the test writes.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace RVL {
namespace {

using namespace OpticalTest;

// The pattern transform that maps the unit square of an image onto <-1,-1> .. <1,1>.
PPatternTransform *OntoTheBox() {
  auto *Transform = Make<PPatternTransform>(idPatternTransform, "T");
  Transform->Transform().Scaling().X()->SetValue(2, -1);
  Transform->Transform().Scaling().Y()->SetValue(2, -1);
  Transform->Transform().Translation().X()->SetValue(-1, -1);
  Transform->Transform().Translation().Y()->SetValue(-1, -1);
  return Transform;
}

TEST(Render, ImageMapAndBumpMap) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_image_render");
  // Two pixels, red then blue, and a grey ramp for the bumps.
  std::ofstream(Folder / "tiles.ppm", std::ios::binary)
      << std::string("P6\n2 1\n255\n\xFF\x00\x00\x00\x00\xFF", 17);
  std::ofstream(Folder / "ramp.ppm", std::ios::binary)
      << std::string("P6\n4 1\n255\n\x00\x00\x00\x55\x55\x55\xAA\xAA\xAA\xFF\xFF\xFF", 23);

  TestDoubles::TestScene Scene;
  Scene.SetFileFolder(Folder.string());
  auto *Painted = Make<PPigment>(idPigment, "Painted");
  auto *Image = Make<PImageMapPigmentBody>(idImageMapPigmentBody, "I");
  Image->SetImageFileName("tiles.ppm");
  Image->SetOnce(true);
  Painted->SetPigmentBody(Image);
  Painted->AddPatternModifier(OntoTheBox());
  Scene.Attributes.Pigments.Add(Painted);
  auto *Embossed = Make<PNormal>(idNormal, "Embossed");
  auto *Bumps = Make<PBumpMapNormalBody>(idBumpMapNormalBody, "B");
  Bumps->SetImageFileName("ramp.ppm");
  // The sys type, which the renderer does not know: the writer names the file's own type.
  Bumps->SetBitmapType(PBumpMapNormalBody::btSys);
  Bumps->SetInterpolateType(PBumpMapNormalBody::itBilinear);
  Bumps->SetBumpDepth(0.3f);
  Embossed->SetNormalBody(Bumps);
  Embossed->AddPatternModifier(OntoTheBox());
  Scene.Attributes.Normals.Add(Embossed);

  // The images are found beside the scene's file.
  PScriptSanityCheckReport Report;
  Painted->Interface().LoadScriptReport(Report, false);
  Embossed->Interface().LoadScriptReport(Report, false);
  EXPECT_EQ(Report.Count(), 0);

  {
    PPovStream S((Folder / "scene.pov").string());
    S << "#version 3.7;\n"
         "camera { orthographic location <0,0,-10> look_at <0,0,0> right <2,0,0> up <0,1,0> }\n"
         "light_source { <0,0,-20> color rgb 1 }\n";
    S.Declaring = true;
    Painted->ExportPov(S);
    Embossed->ExportPov(S);
    S.Declaring = false;
    S << "box { <-1,-1,0>, <1,1,1> texture { pigment { Painted } normal { Embossed } "
         "finish { ambient 0.3 diffuse 0.7 } } }\n";
    S.Close();
    ASSERT_TRUE(S.Good());
  }
  const Testing::PPovRayPicture Picture = Testing::RenderScene(Folder, 32, 16);
  const std::string &Text = Picture.Log;
  ASSERT_EQ(Picture.Status, 0) << Text;
  ASSERT_EQ(Picture.Magic, "P6");
  ASSERT_EQ(Picture.Width, 32);
  ASSERT_EQ(Picture.Height, 16);
  ASSERT_EQ(Picture.Pixels.size(), static_cast<std::size_t>(32 * 16 * 3));
  // The box fills the frame: red on the left, blue on the right.
  EXPECT_GT(Picture.At(4, 8).R, 80) << Text;
  EXPECT_LT(Picture.At(4, 8).B, 40) << Text;
  EXPECT_GT(Picture.At(27, 8).B, 80) << Text;
  EXPECT_LT(Picture.At(27, 8).R, 40) << Text;
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
