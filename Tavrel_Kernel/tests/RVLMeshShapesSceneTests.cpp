// A scene of the triangle, smooth triangle, polygon, mesh2 and sphere sweep with a camera and a
// light: it saves, loads back to the same script, and the real POV-Ray renders that script.

#include "RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/tests/RVLObjectTestDoubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

  // A floor of two triangles, the one smooth.
  auto *Triangle = AddTopLevel(Scene, CreateModel<PTriangle>(idTriangle, "Triangle1"));
  Triangle->V0().X().SetValue(-4.0, -1);
  Triangle->V1().X().SetValue(4.0, -1);
  Triangle->V2().Z().SetValue(4.0, -1);
  Place(*Triangle, 0.0, -1.0, 0.0);
  auto *Smooth = AddTopLevel(Scene, CreateModel<PSmoothTriangle>(idSmoothTriangle, "Smooth1"));
  Smooth->N1().X().SetValue(0.3, -1);
  Place(*Smooth, -2.0, 0.5, 0.0);
  // A square polygon with a square hole, standing up.
  auto *Polygon = AddTopLevel(Scene, CreateModel<PPolygon>(idPolygon, "Polygon1"));
  for (const Vector3D &P : {Vector3D(-1, 0, -1), Vector3D(1, 0, -1), Vector3D(1, 0, 1),
                            Vector3D(-1, 0, 1), Vector3D(-1, 0, -1), Vector3D(-0.4, 0, -0.4),
                            Vector3D(0.4, 0, -0.4), Vector3D(0.4, 0, 0.4),
                            Vector3D(-0.4, 0, 0.4), Vector3D(-0.4, 0, -0.4)})
    Polygon->AddPoint(P);
  for (int i = 0; i < 3; ++i)
    Polygon->RemovePoint(0);
  Polygon->Transform().Rotation().X()->SetValue(-90.0, -1);
  Place(*Polygon, 2.0, 0.5, 1.0);
  // A mesh2 tetrahedron.
  auto *Mesh = AddTopLevel(Scene, CreateModel<PMeshTwo>(idMeshTwo, "Mesh1"));
  PMeshTwo::MeshTwoData Data;
  Data.FVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Data.FFaceVerticesIndices = {{{0, 2, 1}}, {{0, 1, 3}}, {{0, 3, 2}}, {{1, 2, 3}}};
  Data.FFlatTrianglesNormals = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {0.577f, 0.577f, 0.577f}};
  Mesh->SetData(Data);
  Place(*Mesh, 0.0, -0.5, -1.0);
  // A cubic sphere sweep arching over the middle.
  auto *Sweep = AddTopLevel(Scene, CreateModel<PSphereSweep>(idSphereSweep, "Sweep1"));
  Sweep->SetSphere(0, PSphereSweep::PControlSphere(-2, -1, 1, 0.2f));
  Sweep->SetSphere(1, PSphereSweep::PControlSphere(-1, 0, 1, 0.3f));
  Sweep->AddSphere(PSphereSweep::PControlSphere(1, 0, 1, 0.3f));
  Sweep->AddSphere(PSphereSweep::PControlSphere(2, -1, 1, 0.2f));
  Sweep->AddSphere(PSphereSweep::PControlSphere(3, 0, 1, 0.2f));
  Sweep->SetSplineType(PSphereSweep::stB);
}

std::string SceneScript(const PScene &Scene) {
  PPovStream S;
  Scene.ExportPov(S);
  return S.Text();
}

TEST(MeshShapesScene, SavesAndLoadsBackToTheSameScript) {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("mesh_shapes", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  const std::string Script = SceneScript(*Session.Scene());
  EXPECT_EQ(SceneScript(*Loaded->Scene()), Script);
  for (const char *Statement :
       {"triangle {", "smooth_triangle {", "polygon {", "mesh2 {", "sphere_sweep {"})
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

TEST(Render, MeshShapesScene) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_mesh_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");

  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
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
  int Lit = 0;
  for (std::size_t i = 0; i < Pixels.size(); i += 3) {
    const auto R = static_cast<unsigned char>(Pixels[i]);
    const auto G = static_cast<unsigned char>(Pixels[i + 1]);
    const auto B = static_cast<unsigned char>(Pixels[i + 2]);
    Lit += R > 60 && R > G && G > B;
  }
  EXPECT_GT(Lit, Width * Height / 10) << Script;
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
