// The script of a whole scene rendered by the real POV-Ray: the renderer must accept it as the
// scene writes it, and the lights must reach the image through the fog.

#include "RVLSceneExportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

using TestDoubles::TestScene;

// A box that POV-Ray can render: the unit cube centred on the origin.
class RenderedBox : public TestDoubles::TestBox {
public:
  using TestDoubles::TestBox::TestBox;
  void DoExportPov(PPovStream &S) const override {
    S.Indent() << "box { <-1,-1,-1>, <1,1,1> pigment { rgb <1,0.6,0.2> } }";
  }
};

// The next word of a PPM header; the renderer puts comment lines ("# ...") in it.
std::string HeaderToken(std::istream &In) {
  std::string Token;
  while (In >> Token && Token[0] == '#')
    In.ignore(1 << 16, '\n');
  return Token;
}

TEST(Render, WholeSceneScript) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";

  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("tavrel_scene_render_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "home");

  TestScene Scene;
  SceneExportTest::BuildLitScene(Scene);
  SceneExportTest::AddTopLevel(Scene, new RenderedBox("Box1"));
  {
    PPovStream Script((folder / "scene.pov").string());
    Scene.ExportPov(Script);
    Script.Close();
    ASSERT_TRUE(Script.Good());
  }

  // A plain PPM keeps the check of the pixels free of any image library.
  const std::string command = "cd '" + folder.string() + "' && HOME='" +
                              (folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov +Oscene.ppm +FP +W16 +H12 -D -V "
                              "-GA > povray.log 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream log(folder / "povray.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << text;

  std::ifstream image(folder / "scene.ppm", std::ios::binary);
  const std::string magic = HeaderToken(image);
  const int width = std::atoi(HeaderToken(image).c_str());
  const int height = std::atoi(HeaderToken(image).c_str());
  const int maximum = std::atoi(HeaderToken(image).c_str());
  image.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 16);
  ASSERT_EQ(height, 12);
  ASSERT_EQ(maximum, 255);
  const std::string pixels((std::istreambuf_iterator<char>(image)),
                           std::istreambuf_iterator<char>());
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * height * 3));
  auto Channel = [&](int X, int Y, int C) {
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>((Y * width + X) * 3 + C)]);
  };
  // The box's top face, lit from above by the key light: bright orange (unlit, ambient light and
  // fog would leave its red near 60).
  EXPECT_GT(Channel(7, 4, 0), 120) << text;
  EXPECT_LT(Channel(7, 4, 2), 80) << text;
  // Around the box the white fog hides the black background.
  EXPECT_GT(Channel(0, 0, 2), 200) << text;
  if (!HasFailure())
    fs::remove_all(folder);
}

} // namespace
} // namespace RVL
