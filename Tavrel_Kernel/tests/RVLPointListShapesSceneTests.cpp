// A scene of a prism, a lathe and a surface of revolution: it saves, loads back to the same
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

// A camera in front of the origin, a light, and from left to right a quadratic prism whose last
// two points the script leaves out, a cubic lathe and a surface of revolution.
void FillWithShapes(PScene &Scene) {
  SceneFileTest::InstallFactories();
  auto *Camera = AddTopLevel(Scene, CreateModel<PCamera>(idCamera, "Camera1"));
  Camera->Transform().Translation().X()->SetValue(0.0, -1);
  Camera->Transform().Translation().Y()->SetValue(2.5, -1);
  Camera->Transform().Translation().Z()->SetValue(-5.0, -1);
  Scene.SetRenderCamera(Camera);
  auto *Light = AddTopLevel(Scene, CreateModel<PLight>(idLight, "Light1"));
  Light->Position().X().SetValue(1.0, -1);
  Light->Position().Y().SetValue(5.0, -1);
  Light->Position().Z().SetValue(-6.0, -1);

  auto *Prism = AddTopLevel(Scene, CreateModel<PPrism>(idPrism, "Prism1"));
  const PPrism::PXZPoint Outline[] = {{0.0, -0.8}, {0.8, 0.0}, {0.0, 0.8},  {-0.8, 0.0},
                                      {0.0, -0.8}, {0.8, 0.0}, {5.0, 5.0}, {5.0, 6.0}};
  for (int i = 0; i < 8; ++i) {
    if (i < Prism->Count())
      Prism->SetPoint(i, Outline[i]);
    else
      Prism->AddPoint(Outline[i]);
  }
  Prism->SetSplineType(PPrism::stQuadratic);
  Prism->Height1().SetValue(-0.5, -1);
  Prism->Height2().SetValue(0.5, -1);
  Prism->Transform().Rotation().X()->SetValue(-60.0, -1);
  Place(*Prism, -2.0, 1.0, 0.0);

  auto *Lathe = AddTopLevel(Scene, CreateModel<PLathe>(idLathe, "Lathe1"));
  Lathe->SetSplineType(PLathe::stCubic);
  Place(*Lathe, 0.0, 0.5, 0.0);

  auto *Sor = AddTopLevel(Scene, CreateModel<PSor>(idSor, "Sor1"));
  Sor->SetSturm(true);
  Place(*Sor, 2.0, 0.5, 0.0);
}

std::string SceneScript(const PScene &Scene) {
  PPovStream S;
  Scene.ExportPov(S);
  return S.Text();
}

TEST(PointListShapesScene, SavesAndLoadsBackToTheSameScript) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("point_list_shapes", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(SceneFileTest::TopLevelNames(*Loaded->Scene()),
            (std::vector<std::string>{"Camera1", "Light1", "Prism1", "Lathe1", "Sor1"}));
  const std::string Script = SceneScript(*Session.Scene());
  EXPECT_EQ(SceneScript(*Loaded->Scene()), Script);
  for (const char *Statement : {"prism {", "lathe {", "sor {"})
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

TEST(Render, PrismLatheAndSurfaceOfRevolution) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_point_list_render_" + std::to_string(::getpid()));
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
                              "' timeout 120 povray +Iscene.pov +Oscene.ppm +FP +W48 +H36 -D -V "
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
  // The background is black; each third of the picture shows its lit orange shape.
  int Lit[3] = {0, 0, 0};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * Width + x) * 3);
      const auto R = static_cast<unsigned char>(Pixels[i]);
      const auto G = static_cast<unsigned char>(Pixels[i + 1]);
      const auto B = static_cast<unsigned char>(Pixels[i + 2]);
      Lit[x * 3 / Width] += R > 60 && R > G && G > B;
    }
  for (int Third = 0; Third < 3; ++Third)
    EXPECT_GT(Lit[Third], Width * Height / 30) << Third << "\n" << Script;
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
