// An image-map pigment and a bump-map normal written by their exporters, declared as a scene
// declares its named opticals, and rendered by the real renderer in the test suite "Render", on
// small images that the test writes.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/tests/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

using namespace OpticalTest;

std::string HeaderToken(std::istream &In) {
  std::string Token;
  while (In >> Token && Token[0] == '#')
    In.ignore(1 << 16, '\n');
  return Token;
}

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
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_image_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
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
  // The sys type, which the renderer does not know: the writer leaves it out for the renderer.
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
    S.OmitSysImageType = true;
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
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov +Oscene.ppm +FP +W32 +H16 -D -V "
                              "-GA > povray.log 2>&1";
  const int Status = std::system(Command.c_str());
  std::ifstream Log(Folder / "povray.log");
  const std::string Text((std::istreambuf_iterator<char>(Log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(Status, 0) << Text;

  std::ifstream Picture(Folder / "scene.ppm", std::ios::binary);
  ASSERT_EQ(HeaderToken(Picture), "P6");
  const int Width = std::atoi(HeaderToken(Picture).c_str());
  const int Height = std::atoi(HeaderToken(Picture).c_str());
  HeaderToken(Picture);
  Picture.get();
  ASSERT_EQ(Width, 32);
  ASSERT_EQ(Height, 16);
  const std::string Pixels((std::istreambuf_iterator<char>(Picture)),
                           std::istreambuf_iterator<char>());
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  auto Channel = [&](int X, int Y, int C) {
    return static_cast<int>(
        static_cast<unsigned char>(Pixels[static_cast<std::size_t>((Y * Width + X) * 3 + C)]));
  };
  // The box fills the frame: red on the left, blue on the right.
  EXPECT_GT(Channel(4, 8, 0), 80) << Text;
  EXPECT_LT(Channel(4, 8, 2), 40) << Text;
  EXPECT_GT(Channel(27, 8, 2), 80) << Text;
  EXPECT_LT(Channel(27, 8, 0), 40) << Text;
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
