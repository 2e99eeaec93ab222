// Raw scripts in whole scenes: stored and read back through the plug-in registry, and their text
// rendered by the real renderer.

#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"

#include "Tavrel_Kernel/tests/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Registers what the program registers at start-up and the raw-script plug-in's factory, once,
// as its InitPlugin does.
void InstallFactories() {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  static const bool Installed = [] {
    PObjectPropertyPluginFactoryCollection &Plugins =
        PFactories::Factories().ObjectPropertyPluginFactories();
    if (!Plugins.IsFactoryInstalled(RawScriptPluginIdentifier)) {
      PObjectPropertyPluginInterfaceInfoInitStruct Init;
      Init.PObjectPropertyInterfaceInfoInitStruct::Caption = "raw script";
      Init.Name = "raw script plugin";
      Init.Caption = "raw script";
      Init.PluginIdentifier = RawScriptPluginIdentifier;
      Init.Version = RawScriptPluginVersion;
      Init.OldestCompatibleVersion = RawScriptPluginOldestCompatibleVersion;
      Plugins.RegisterFactory(RawScriptPluginIdentifier, new PRawScriptPluginFactory(Init));
    }
    return true;
  }();
  (void)Installed;
}

PRawScript *AttachRawScript(PObject &Object, std::initializer_list<std::string> Lines,
                            Export_Position Position) {
  auto *Script = static_cast<PRawScript *>(
      PFactories::Factories().ObjectPropertyPluginFactories().Create(RawScriptPluginIdentifier));
  Script->Strings().assign(Lines.begin(), Lines.end());
  Script->SetExportPosition(Position);
  Script->Interface().InsertTo(Object.Interface());
  return Script;
}

// A camera, a light and two spheres: the first declares a texture in the script before it and
// uses none, the second places a small sphere with that texture after itself.
void FillScene(PScene &Scene) {
  auto *Camera = AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Camera1"));
  Camera->Transform().Translation().Z()->SetValue(-5.0, -1);
  Scene.SetRenderCamera(Camera);
  auto *Light = AddTopLevel(Scene, CreateModel<PLight>(idLight, "Light1"));
  Light->Position().Y().SetValue(4.0, -1);
  Light->Position().Z().SetValue(-4.0, -1);
  auto *First = AddTopLevel(Scene, CreateModel<PSphere>(idSphere, "Ball"));
  AttachRawScript(*First, {"#declare Gold = texture { pigment { rgb <1, 0.8, 0.2> } }"},
                  epBeforeObject);
  auto *Second = AddTopLevel(Scene, CreateModel<PSphere>(idSphere, "Other"));
  Second->Transform().Translation().X()->SetValue(-1.5, -1);
  AttachRawScript(*Second, {"sphere { <1.5, 0, 0>, 0.5", "  texture { Gold }", "}"},
                  epAfterObject);
}

std::string SceneScript(const PScene &Scene) {
  PPovStream S;
  Scene.ExportPov(S);
  return S.Text();
}

TEST(RawScriptScene, SavesAndLoadsBackToTheSameBytesAndScript) {
  InstallFactories();
  PSession Session;
  FillScene(*Session.Scene());
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("raw_script", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  const std::string Script = SceneScript(*Session.Scene());
  EXPECT_EQ(SceneScript(*Loaded->Scene()), Script);
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
  const std::size_t Begin = Script.find("//------- Ball Raw Script Begin -------\n#declare Gold");
  ASSERT_NE(Begin, std::string::npos) << Script;
  EXPECT_LT(Begin, Script.find("sphere {", Begin)) << Script;
  EXPECT_NE(Script.find("//------- Other Raw Script End ---------\n"), std::string::npos);
}

// The next word of a PPM header; the renderer puts comment lines ("# ...") in it.
std::string HeaderToken(std::istream &In) {
  std::string Token;
  while (In >> Token && Token[0] == '#')
    In.ignore(1 << 16, '\n');
  return Token;
}

TEST(Render, RawScriptScene) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_raw_script_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");

  InstallFactories();
  PSession Session;
  FillScene(*Session.Scene());
  const std::string Script = SceneScript(*Session.Scene());
  {
    std::ofstream Out(Folder / "scene.pov");
    Out << Script;
  }
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov +Oscene.ppm +FP +W32 +H24 -D -V "
                              "-GA > povray.log 2>&1";
  const int Status = std::system(Command.c_str());
  std::ifstream Log(Folder / "povray.log");
  const std::string LogText((std::istreambuf_iterator<char>(Log)),
                            std::istreambuf_iterator<char>());
  ASSERT_EQ(Status, 0) << LogText << Script;
  EXPECT_EQ(LogText.find("Warning"), std::string::npos) << LogText;

  std::ifstream Image(Folder / "scene.ppm", std::ios::binary);
  ASSERT_EQ(HeaderToken(Image), "P6");
  const int Width = std::atoi(HeaderToken(Image).c_str());
  const int Height = std::atoi(HeaderToken(Image).c_str());
  ASSERT_EQ(HeaderToken(Image), "255");
  Image.get();
  const std::string Pixels((std::istreambuf_iterator<char>(Image)),
                           std::istreambuf_iterator<char>());
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // Only the raw script's sphere has a texture: its golden pixels show that the renderer read
  // the declaration before the first sphere and the sphere after the second.
  int Golden = 0;
  for (std::size_t i = 0; i < Pixels.size(); i += 3) {
    const auto R = static_cast<unsigned char>(Pixels[i]);
    const auto G = static_cast<unsigned char>(Pixels[i + 1]);
    const auto B = static_cast<unsigned char>(Pixels[i + 2]);
    Golden += R > 80 && G > 50 && R > B + 40 && G > B + 20;
  }
  EXPECT_GE(Golden, 3) << Script;
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
