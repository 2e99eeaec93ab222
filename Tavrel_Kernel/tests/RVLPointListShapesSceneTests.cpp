// A scene of a prism, a lathe and a surface of revolution: it saves, loads back to the same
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
  const PPrism::PXZPoint Outline[] = {{0.0, -0.8}, {0.8, 0.0}, {0.0, 0.8}, {-0.8, 0.0},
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

TEST(Render, PrismLatheAndSurfaceOfRevolution) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_point_list_render");

  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PSession Session;
  FillWithShapes(*Session.Scene());
  // Debt: the shapes carry no texture until the texture classes exist, so a default texture
  // keeps them from rendering black.
  const std::string Script =
      "#default { texture { pigment { rgb <0.8,0.6,0.2> } } }\n" + SceneScript(*Session.Scene());
  const Testing::PPovRayPicture Image = Testing::RenderScript(Folder, Script, 48, 36);
  const std::string &LogText = Image.Log;
  ASSERT_EQ(Image.Status, 0) << LogText << Script;
  ASSERT_EQ(Image.Magic, "P6");
  const int Width = Image.Width;
  const int Height = Image.Height;
  ASSERT_EQ(Image.Maximum, 255);
  const std::string &Pixels = Image.Pixels;
  ASSERT_EQ(Pixels.size(), static_cast<std::size_t>(Width * Height * 3));
  // The background is black; each third of the picture shows its lit orange shape.
  int Lit[3] = {0, 0, 0};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const Testing::PPixel P = Image.At(x, y);
      Lit[x * 3 / Width] += P.R > 60 && P.R > P.G && P.G > P.B;
    }
  for (int Third = 0; Third < 3; ++Third)
    EXPECT_GT(Lit[Third], Width * Height / 30) << Third << "\n" << Script;
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
