// A scene of the simple shapes with a camera and a light: it saves, loads back to the same
// script, and the real POV-Ray renders that script.

#include "RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/tests/RVLObjectTestDoubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

void Place(PShape &Shape, double X, double Y, double Z) {
  Shape.Transform().Translation().X()->SetValue(X, -1);
  Shape.Transform().Translation().Y()->SetValue(Y, -1);
  Shape.Transform().Translation().Z()->SetValue(Z, -1);
}

// A camera above and behind the origin, a light, and one shape of each of the seven classes
// around the origin on a floor plane.
void FillWithShapes(PScene &Scene) {
  SceneFileTest::InstallFactories();
  auto *Camera = AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Camera1"));
  Camera->Transform().Translation().Y()->SetValue(2.0, -1);
  Camera->Transform().Translation().Z()->SetValue(-6.0, -1);
  Scene.SetRenderCamera(Camera);
  auto *Light = AddTopLevel(Scene, CreateModel<PLight>(idLight, "Light1"));
  Light->Position().X().SetValue(3.0, -1);
  Light->Position().Y().SetValue(5.0, -1);
  Light->Position().Z().SetValue(-4.0, -1);

  auto *Box = AddTopLevel(Scene, CreateModel<PBox>(idBox, "Box1"));
  Box->LengthX().SetValue(1.5, -1);
  Place(*Box, -2.0, 0.0, 0.0);
  auto *Sphere = AddTopLevel(Scene, CreateModel<PSphere>(idSphere, "Sphere1"));
  Sphere->Radius().SetValue(0.8, -1);
  auto *Cylinder = AddTopLevel(Scene, CreateModel<PCylinder>(idCylinder, "Cylinder1"));
  Cylinder->Radius().SetValue(0.5, -1);
  Cylinder->SetOpen(true);
  Place(*Cylinder, 2.0, 0.0, 0.0);
  auto *Cone = AddTopLevel(Scene, CreateModel<PCone>(idCone, "Cone1"));
  Cone->TopRadius().SetValue(0.1, -1);
  Place(*Cone, -1.0, 0.0, 2.0);
  auto *Torus = AddTopLevel(Scene, CreateModel<PTorus>(idTorus, "Torus1"));
  Torus->SetSturm(true);
  Place(*Torus, 1.0, 1.2, 2.0);
  auto *Disc = AddTopLevel(Scene, CreateModel<PDisc>(idDisc, "Disc1"));
  Disc->HoleRadius().SetValue(0.3, -1);
  Place(*Disc, 0.0, 1.5, -1.0);
  auto *Plane = AddTopLevel(Scene, CreateModel<PPlane>(idPlane, "Plane1"));
  Plane->SetXExtents(5.0f);
  Place(*Plane, 0.0, -1.0, 0.0);
}

std::string SceneScript(const PScene &Scene) {
  PPovStream S;
  Scene.ExportPov(S);
  return S.Text();
}

TEST(SimpleShapesScene, SavesAndLoadsBackToTheSameScript) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("simple_shapes", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(SceneFileTest::TopLevelNames(*Loaded->Scene()),
            (std::vector<std::string>{"Camera1", "Light1", "Box1", "Sphere1", "Cylinder1", "Cone1",
                                      "Torus1", "Disc1", "Plane1"}));
  const std::string Script = SceneScript(*Session.Scene());
  EXPECT_EQ(SceneScript(*Loaded->Scene()), Script);
  for (const char *Statement : {"box {", "sphere {", "cylinder {", "cone {", "torus {", "disc {",
                                "plane {"})
    EXPECT_NE(Script.find(Statement), std::string::npos) << Statement;
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
}

// The next word of a PPM header; the renderer puts comment lines ("# ...") in it.
std::string HeaderToken(std::istream &In) {
  std::string Token;
  while (In >> Token && Token[0] == '#')
    In.ignore(1 << 16, '\n');
  return Token;
}

TEST(Render, SimpleShapesScene) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_shapes_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");

  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  // Debt: the shapes carry no texture until the texture classes exist, so a default texture
  // keeps them from rendering black.
  const std::string Script = "#default { texture { pigment { rgb <0.8,0.6,0.2> } } }\n" +
                             SceneScript(*Session.Scene());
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

  std::ifstream Image(Folder / "scene.ppm", std::ios::binary);
  ASSERT_EQ(HeaderToken(Image), "P6");
  const int Width = std::atoi(HeaderToken(Image).c_str());
  const int Height = std::atoi(HeaderToken(Image).c_str());
  ASSERT_EQ(HeaderToken(Image), "255");
  Image.get();
  const std::string Pixels((std::istreambuf_iterator<char>(Image)),
                           std::istreambuf_iterator<char>());
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // The background is black; lit orange surfaces (red above green above blue) fill much of the
  // picture, the sphere its centre.
  int Lit = 0;
  for (std::size_t i = 0; i < Pixels.size(); i += 3) {
    const auto R = static_cast<unsigned char>(Pixels[i]);
    const auto G = static_cast<unsigned char>(Pixels[i + 1]);
    const auto B = static_cast<unsigned char>(Pixels[i + 2]);
    Lit += R > 60 && R > G && G > B;
  }
  EXPECT_GT(Lit, Width * Height / 3) << Script;
  const std::size_t Centre = static_cast<std::size_t>(((Height / 2) * Width + Width / 2) * 3);
  EXPECT_GT(static_cast<unsigned char>(Pixels[Centre]), 100);
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
