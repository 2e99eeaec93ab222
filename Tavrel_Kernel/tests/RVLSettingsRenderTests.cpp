// The scene settings blocks and render options, rendered by the real POV-Ray: the script and
// the options must be accepted as they are written.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "RVLSettingsTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

// The static object is built on the first call and then lives until the program ends, so the
// returned reference stays valid for the settings objects made from it.
const PObjectPropertyInterfaceInfo &SettingsRenderInfo() {
  static const PObjectPropertyInterfaceInfo SettingsRenderInfo(
      PObjectPropertyInterfaceInfoInitStruct{20, "settings"});
  return SettingsRenderInfo;
}

TEST(Render, SettingsBlocks) {
  if (std::system("which povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";

  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder. Leftovers under the same name are removed first.
  const fs::path folder =
      fs::temp_directory_path() / ("tavrel_settings_render_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "home");

  TestDoubles::TestScene scene;
  PGlobalSettings settings(SettingsRenderInfo());
  settings.SetMaxIntersections(80);
  PRadiosity radiosity(SettingsRenderInfo());
  radiosity.SetCount(20);
  radiosity.SetMaxSample(2.0f);
  PPhotonMap photons(SettingsRenderInfo());
  photons.SetUseMaxTraceLevelFlag(true);
  photons.SetUseADCBailoutFlag(true);
  photons.SetRadius(0.5f);
  // ExportPov below is given only the scene, so the radiosity and the photon map reach the script
  // through this registration.
  scene.RegisterProperty(&radiosity);
  scene.RegisterProperty(&photons);

  {
    PPovStream script((folder / "scene.pov").string());
    script << "#version 3.7;\n";
    settings.ExportPov(&scene, script);
    script << "camera { location <0, 1, -4> look_at <0, 0, 0> }\n"
              "light_source { <2, 4, -3> color rgb 1 photons { reflection on } }\n"
              "sphere { 0, 1 texture { pigment { color rgb <1, 0.5, 0.2> } }\n"
              "  photons { target reflection on refraction on collect on }\n}\n";
    // The stream is closed before Good is asked, and before POV-Ray opens the file.
    script.Close();
    ASSERT_TRUE(script.Good());
  }
  // The scene is declared first and so destroyed last. Unregistering keeps it from holding
  // pointers to properties that are already gone.
  scene.UnregisterProperty(&radiosity);
  scene.UnregisterProperty(&photons);

  PRenderSettings render(SettingsRenderInfo());
  render.SetWidth(8);
  render.SetHeight(6);
  render.SetUseAA(true);
  render.SetJitter(true);
  render.SetOutputFileType(PRenderSettings::oftPNG);
  {
    PPovStream options((folder / "scene.ini").string());
    render.ExportPov(options);
    // The file names are relative and rely on the change of folder in the command. Display is off
    // so that no window is needed.
    options << "Input_File_Name = scene.pov\nOutput_File_Name = scene.png\nDisplay = Off\n";
    options.Close();
    ASSERT_TRUE(options.Good());
  }

  // HOME points into the test folder, which keeps configuration in the user's home directory out
  // of the render.
  const std::string command = "cd '" + folder.string() + "' && HOME='" +
                              (folder / "home").string() + "' povray scene.ini > povray.log 2>&1";
  const int status = Testing::RunPovRay(command, folder / "povray.log");
  std::ifstream log(folder / "povray.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << text;
  EXPECT_TRUE(fs::exists(folder / "scene.png")) << text;
  // file_size throws when the file is missing, so existence is tested first and a missing image
  // counts as 0 bytes.
  EXPECT_GT(fs::exists(folder / "scene.png") ? fs::file_size(folder / "scene.png") : 0u, 0u);
  // After a failure the script, options and log stay on disk for inspection.
  if (!HasFailure())
    fs::remove_all(folder);
}

} // namespace
} // namespace RVL
