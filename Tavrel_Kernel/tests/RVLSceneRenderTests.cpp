// The script of a whole scene rendered by the real POV-Ray: the renderer must accept it as the
// scene writes it, and the lights must reach the image through the fog.

#include "RVLSceneExportTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(Render, WholeSceneScript) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path folder = Testing::FreshRenderFolder("tavrel_scene_render");

  TestScene Scene;
  SceneExportTest::BuildLitScene(Scene);
  SceneExportTest::AddTopLevel(Scene, new RenderedBox("Box1"));
  {
    PPovStream Script((folder / "scene.pov").string());
    Scene.ExportPov(Script);
    Script.Close();
    ASSERT_TRUE(Script.Good());
  }

  // Large enough that the box's top face is several pixels high, not an edge row.
  const Testing::PPovRayPicture Picture = Testing::RenderScene(folder, 64, 48);
  const std::string &text = Picture.Log;
  ASSERT_EQ(Picture.Status, 0) << text;
  ASSERT_EQ(Picture.Magic, "P6");
  ASSERT_EQ(Picture.Width, 64);
  ASSERT_EQ(Picture.Height, 48);
  ASSERT_EQ(Picture.Maximum, 255);
  ASSERT_EQ(Picture.Pixels.size(), static_cast<std::size_t>(64 * 48 * 3));
  // The box's top face, lit from above by the key light: bright orange (unlit, ambient light and
  // fog would leave its red near 60).
  EXPECT_GT(Picture.At(32, 16).R, 120) << text;
  EXPECT_LT(Picture.At(32, 16).B, 80) << text;
  // Around the box the white fog hides the black background.
  EXPECT_GT(Picture.At(0, 0).B, 200) << text;
  if (!HasFailure())
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace RVL
