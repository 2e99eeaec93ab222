// Scripts of cameras, fogs and lights rendered by the real renderer: a few tiny renders, in the
// test suite "Render" so that they can be run apart (--gtest_filter='Render.*').

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestDoubles::TestScene;

const PObjectPropertyInterfaceInfo &PhotonsInfo() {
  static const PObjectPropertyInterfaceInfo Record(
      PObjectPropertyInterfaceInfoInitStruct{26, "photons", nullptr});
  return Record;
}

using TestDoubles::HasPovray;

// One scene per case: projection, handness and fog type vary along with the light, so three
// renders cover two kinds of each and three lights.
struct RenderCase {
  const char *Name;
  PCamera::Camera_Type Projection;
  PScene::Scene_Handness Handness;
  PFog::Fog_Type FogType;
  std::function<void(PLight &)> SetLight;
};

TEST(Render, CamerasFogsAndLights) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  // The process id separates the folders of test runs that overlap in time.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavrel_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  const RenderCase cases[] = {
      {"perspective, point light, constant fog", PCamera::ctPerspective, PScene::shRightHanded,
       PFog::ftConstant, [](PLight &) {}},
      {"orthographic, spotlight, ground fog", PCamera::ctOrthogonal, PScene::shLeftHanded,
       PFog::ftGround,
       [](PLight &l) {
         l.SetLightType(PLight::ltSpotlight);
         l.SetTightness(10);
         // The cone is full up to 20 degrees and fades out at 30; the falloff must not be below
         // the radius.
         l.Radius().SetValue(20.0, -1);
         l.Falloff().SetValue(30.0, -1);
       }},
      {"perspective, area light with photons", PCamera::ctPerspective, PScene::shRightHanded,
       PFog::ftConstant,
       [](PLight &l) {
         l.SetAreaLight(true);
         l.SetRowCount(3);
         l.SetColumnCount(3);
         l.SetCircular(true);
         l.SetOrient(true);
         l.SetJitter(true);
         l.SetAdaptive(1);
         l.Multiplier().SetValue(0.5, -1);
         auto *Photons = new PLightPhotons(PhotonsInfo());
         Photons->SetReflection(true);
         Photons->SetAreaLight(true);
         // Passes the photons to the light; the test does not delete them itself.
         l.SetPhotons(Photons);
       }},
  };
  // The scripts are written one after another, then rendered side by side.
  std::vector<std::string> bases;
  int index = 0;
  for (const RenderCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TestScene scene;
    scene.SetHandness(c.Handness);
    PCamera camera(TestDoubles::ModelInfo());
    camera.SetName("Camera1");
    camera.SetScene(&scene);
    camera.SetCameraType(c.Projection);
    // Focal blur is tried with the perspective cameras; the orthographic one has it off, though
    // aperture and samples are set for all three.
    camera.SetUseFocalBlur(c.Projection == PCamera::ctPerspective);
    camera.SetAperture(0.1f);
    camera.SetSamples(4);
    PFog fog(TestDoubles::ModelInfo());
    fog.SetName("Fog1");
    fog.SetFogType(c.FogType);
    fog.FogAlt().SetValue(0.5, -1);
    fog.Distance().SetValue(30.0, -1);
    PLight light(TestDoubles::ModelInfo());
    light.SetName("Light1");
    light.Position().X().SetValue(2.0, -1);
    light.Position().Y().SetValue(6.0, -1);
    c.SetLight(light);

    const std::string base = (folder / ("scene" + std::to_string(index++))).string();
    {
      // The block ends the stream's life before povray reads the file; Close comes before Good so
      // that an error in the last write is seen too.
      PPovStream stream(base + ".pov");
      // POV-Ray wants the version directive ahead of the other statements.
      stream << "#version 3.7;\n";
      camera.ExportPov(stream);
      fog.ExportPov(stream);
      light.ExportPov(stream);
      stream << "sphere { <0,0,0>, 1 pigment { rgb <1,0.5,0.2> } }\n";
      stream << "plane { y, -1 pigment { rgb 0.8 } }\n";
      stream.Close();
      ASSERT_TRUE(stream.Good());
    }
    // Detached while both still exist, as the camera and the scene are locals of this pass.
    camera.SetScene(nullptr);
    bases.push_back(base);
  }
  // Filled by the renders, one element each and so without a lock; a value left at -1 counts as a
  // failure.
  std::vector<int> statuses(bases.size(), -1);
  Testing::RunConcurrently(bases.size(), [&](std::size_t i) {
    const std::string &base = bases[i];
    // Eight by eight pixels keep the render short, and timeout stops one that runs past 120
    // seconds.
    const std::string command = "timeout 120 povray +I" + base + ".pov +O" + base +
                                ".png +FN +W8 +H8 -D -V -GA > " + base + ".log 2>&1";
    statuses[i] = Testing::RunPovRay(command, base + ".log");
  });
  for (std::size_t i = 0; i < bases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    EXPECT_EQ(statuses[i], 0) << "see " << bases[i] << ".log";
    // A zero status alone is not enough: the PNG named by +O must exist as well.
    EXPECT_TRUE(std::filesystem::exists(bases[i] + ".png"));
  }
  std::filesystem::remove_all(folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
