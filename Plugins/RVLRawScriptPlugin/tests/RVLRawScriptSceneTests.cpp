// Raw scripts in whole scenes: stored and read back through the plug-in registry, and their text
// rendered by the real renderer.

#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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
  AttachRawScript(*Second, {"sphere { <1.5, 0, 0>, 0.5", "  texture { Gold }", "}"}, epAfterObject);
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

TEST(Render, RawScriptScene) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_raw_script_render");

  InstallFactories();
  PSession Session;
  FillScene(*Session.Scene());
  const std::string Script = SceneScript(*Session.Scene());
  const Testing::PPovRayPicture Image = Testing::RenderScript(Folder, Script, 32, 24);
  const std::string &LogText = Image.Log;
  ASSERT_EQ(Image.Status, 0) << LogText << Script;
  EXPECT_EQ(LogText.find("Warning"), std::string::npos) << LogText;
  ASSERT_EQ(Image.Magic, "P6");
  const int Width = Image.Width;
  const int Height = Image.Height;
  ASSERT_EQ(Image.Maximum, 255);
  const std::string &Pixels = Image.Pixels;
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // Only the raw script's sphere has a texture: its golden pixels show that the renderer read
  // the declaration before the first sphere and the sphere after the second.
  const int Golden = Image.Count([](const Testing::PPixel &P) {
    return P.R > 80 && P.G > 50 && P.R > P.B + 40 && P.G > P.B + 20;
  });
  EXPECT_GE(Golden, 3) << Script;
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
