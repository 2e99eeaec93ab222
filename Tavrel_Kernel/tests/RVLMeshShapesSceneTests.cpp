// A scene of the triangle, smooth triangle, polygon, mesh2 and sphere sweep with a camera and a
// light: it saves, loads back to the same script, and the real POV-Ray renders that script.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// FillWithShapes puts a camera, a light and five kinds of shape into a session's scene, and both
// tests start from it. The first test saves the session to bytes, reads them into a second session
// and compares the two by script and by bytes. The second hands the script to POV-Ray and counts
// coloured pixels in the picture. SceneScript gives both tests the scene as text in memory.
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
  for (const Vector3D &P :
       {Vector3D(-1, 0, -1), Vector3D(1, 0, -1), Vector3D(1, 0, 1), Vector3D(-1, 0, 1),
        Vector3D(-1, 0, -1), Vector3D(-0.4, 0, -0.4), Vector3D(0.4, 0, -0.4), Vector3D(0.4, 0, 0.4),
        Vector3D(-0.4, 0, 0.4), Vector3D(-0.4, 0, -0.4)})
    Polygon->AddPoint(P);
  // The front point goes three times, always at index 0 because the rest move down. What has to
  // remain is two rings of five points, each ending on its own first point, which is how POV-Ray
  // tells an outline from its hole.
  for (int i = 0; i < 3; ++i)
    Polygon->RemovePoint(0);
  Polygon->Transform().Rotation().X()->SetValue(-90.0, -1);
  Place(*Polygon, 2.0, 0.5, 1.0);
  // A mesh2 tetrahedron.
  auto *Mesh = AddTopLevel(Scene, CreateModel<PMeshTwo>(idMeshTwo, "Mesh1"));
  PMeshTwo::MeshTwoData Data;
  Data.FVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Data.FFaceVerticesIndices = {{{0, 2, 1}}, {{0, 1, 3}}, {{0, 3, 2}}, {{1, 2, 3}}};
  // The mesh has no vertex normals, so each face takes the flat normal at its own position here.
  // They point outwards: face 0 with corners 0, 2, 1 gives (0,1,0) x (1,0,0) = (0,0,-1).
  Data.FFlatTrianglesNormals = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {0.577f, 0.577f, 0.577f}};
  Mesh->SetData(Data);
  Place(*Mesh, 0.0, -0.5, -1.0);
  // A cubic sphere sweep arching over the middle.
  auto *Sweep = AddTopLevel(Scene, CreateModel<PSphereSweep>(idSphereSweep, "Sweep1"));
  // Spheres 0 and 1 already exist in a new sweep and are overwritten; three more follow, which
  // passes the four that POV-Ray's cubic splines need.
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
  // Equal scripts alone would also pass if a shape were missing from both, so the statements are
  // looked for by name.
  for (const char *Statement :
       {"triangle {", "smooth_triangle {", "polygon {", "mesh2 {", "sphere_sweep {"})
    EXPECT_NE(Script.find(Statement), std::string::npos) << Statement;
  // Saving what was loaded must give the same bytes again, which also covers data that the script
  // does not show.
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
}

TEST(Render, MeshShapesScene) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_mesh_render");

  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  // The default texture stands before the scene so that it applies to the shapes after it. Its red
  // > green > blue order is what the pixel count looks for.
  const std::string Script =
      "#default { texture { pigment { rgb <0.8,0.6,0.2> } } }\n" + SceneScript(*Session.Scene());
  const Testing::PPovRayPicture Image = Testing::RenderScript(Folder, Script, 32, 24);
  const std::string &LogText = Image.Log;
  ASSERT_EQ(Image.Status, 0) << LogText << Script;
  ASSERT_EQ(Image.Magic, "P6");
  const int Width = Image.Width;
  const int Height = Image.Height;
  ASSERT_EQ(Image.Maximum, 255);
  const std::string &Pixels = Image.Pixels;
  // P6 with a maximum of 255 holds three bytes a pixel, here 32 * 24 * 3 = 2304.
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  const int Lit =
      Image.Count([](const Testing::PPixel &P) { return P.R > 60 && P.R > P.G && P.G > P.B; });
  // More than 76 of the 768 pixels must show the shapes' colour; a black picture counts none.
  EXPECT_GT(Lit, Width * Height / 10) << Script;
  // After a failure the folder stays, so its contents can be looked at.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
