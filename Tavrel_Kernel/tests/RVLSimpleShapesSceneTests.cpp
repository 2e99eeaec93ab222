// A scene of the simple shapes with a camera and a light: it saves, loads back to the same
// script, and the real POV-Ray renders that script.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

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
  for (const char *Statement :
       {"box {", "sphere {", "cylinder {", "cone {", "torus {", "disc {", "plane {"})
    EXPECT_NE(Script.find(Statement), std::string::npos) << Statement;
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);
}

TEST(Render, SimpleShapesScene) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_shapes_render");

  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  // Debt: the shapes carry no texture until the texture classes exist, so a default texture
  // keeps them from rendering black.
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
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // The background is black; lit orange surfaces (red above green above blue) fill much of the
  // picture, the sphere its centre.
  const int Lit =
      Image.Count([](const Testing::PPixel &P) { return P.R > 60 && P.R > P.G && P.G > P.B; });
  EXPECT_GT(Lit, Width * Height / 3) << Script;
  EXPECT_GT(Image.At(Width / 2, Height / 2).R, 100);
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
