// Pigments and a normal with every modifier of this kind, declared as the scene declares them
// and rendered by the real POV-Ray: the renderer must accept the script as the opticals write it,
// and the colours must reach the image.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace RVL {
namespace {

using namespace OpticalTest;

// A green pigment whose quick colour is red, moved by a pattern transform and mapped by UV.
PPigment *GreenPigment() {
  PPigment *Pigment = Make<PPigment>(idPigment, "Green_Paint");
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Body->Color = PColor(0, 1, 0, 0, 0);
  Pigment->SetPigmentBody(Body);
  auto *Quick = Make<PQuickColor>(idQuickColor);
  Quick->Color = PColor(1, 0, 0, 0, 0);
  Pigment->SetQuickColor(Quick);
  auto *Transform = Make<PPatternTransform>(idPatternTransform);
  Transform->Transform().Translation().X()->SetValue(0.5, -1);
  Pigment->AddPatternModifier(Transform);
  TestSupport::RegisterOpticalFactories();
  Pigment->SetUVMapping(dynamic_cast<PUVMapping *>(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping)));
  return Pigment;
}

// A red and blue checker bent by all four warps and stirred by a turbulence and a wave.
PPigment *CheckerPigment() {
  PPigment *Pigment = Make<PPigment>(idPigment, "Red_Blue_Checks");
  auto *Body = Make<PColorListPigmentBody>(idColorListPigmentBody);
  Body->Color1 = PColor(1, 0, 0, 0, 0);
  Body->Color2 = PColor(0, 0, 1, 0, 0);
  auto *Wave = Make<PWaveModifier>(idWaveModifier);
  Wave->SetWaveForm(PWaveModifier::wfSineWave);
  Body->SetWaveModifier(Wave);
  Pigment->SetPigmentBody(Body);
  auto *Repeat = Make<PWarpRepeat>(idWarpRepeat);
  Repeat->SetWidth(2);
  Repeat->SetFlipY(true);
  Repeat->Offset = Vector3D(0, 0.5, 0);
  Pigment->AddPatternModifier(Repeat);
  auto *Hole = Make<PWarpBlackHole>(idWarpBlackHole);
  Hole->SetInverseFlag(true);
  Hole->SetRepeatFlag(true);
  Hole->Repeat = Vector3D(2, 2, 2);
  Hole->Turbulence = Vector3D(0.1, 0.1, 0.1);
  Pigment->AddPatternModifier(Hole);
  auto *Stir = Make<PWarpTurbulence>(idWarpTurbulence);
  Stir->Turbulence = Vector3D(0.1, 0.2, 0.3);
  Pigment->AddPatternModifier(Stir);
  auto *Mapping = Make<PWarpMapping>(idWarpMapping);
  Mapping->SetMapping(PWarpMapping::wmToroidal);
  Pigment->AddPatternModifier(Mapping);
  auto *Planar = Make<PWarpMapping>(idWarpMapping);
  Planar->SetMapping(PWarpMapping::wmPlanar);
  Pigment->AddPatternModifier(Planar);
  auto *Turbulence = Make<PTurbulence>(idTurbulence);
  Turbulence->Turbulence = Vector3D(0.05, 0.05, 0.05);
  Pigment->SetTurbulence(Turbulence);
  return Pigment;
}

// Small bumps with the normal's own parts around a stand-in body.
PNormal *BumpyNormal() {
  PNormal *Normal = Make<PNormal>(idNormal, "Small_Bumps");
  PNormalBody *Body = NewBody();
  auto *Modifier = Make<PNormalModifier>(idNormalModifier);
  Modifier->SetBumpSize(0.2f);
  Modifier->SetNoBumpScale(true);
  Body->SetNormalModifier(Modifier);
  Normal->SetNormalBody(Body);
  Normal->AddPatternModifier(Make<PWarpRepeat>(idWarpRepeat));
  Normal->SetTurbulence(Make<PTurbulence>(idTurbulence));
  return Normal;
}

TEST(Render, PigmentsAndNormal) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path folder = Testing::FreshRenderFolder("tavrel_pigment_render");

  TestDoubles::TestScene Scene;
  PPigment *Green = GreenPigment();
  PPigment *Checks = CheckerPigment();
  PNormal *Bumps = BumpyNormal();
  Scene.Attributes.Pigments.Add(Green);
  Scene.Attributes.Pigments.Add(Checks);
  Scene.Attributes.Normals.Add(Bumps);
  {
    PPovStream Script((folder / "scene.pov").string());
    Script << "camera { orthographic location <0,0,-10> look_at <0,0,0> right <4,0,0> up "
              "<0,2,0> }\n";
    Script << "light_source { <0,0,-20> color rgb 1 }\n";
    Script.Declaring = true;
    Green->ExportPov(Script);
    Checks->ExportPov(Script);
    Bumps->ExportPov(Script);
    Script.Declaring = false;
    Script << "box { <-1.9,-0.9,0>, <-0.1,0.9,1> texture { pigment { Green_Paint } normal { "
              "Small_Bumps } finish { ambient 0.2 diffuse 0.8 } } }\n";
    Script << "box { <0.1,-0.9,0>, <1.9,0.9,1> texture { pigment { Red_Blue_Checks } finish { "
              "ambient 0.2 diffuse 0.8 } } }\n";
    Script.Close();
    ASSERT_TRUE(Script.Good());
  }

  const Testing::PPovRayPicture Picture = Testing::RenderScene(folder, 32, 16);
  const std::string &text = Picture.Log;
  ASSERT_EQ(Picture.Status, 0) << text;
  ASSERT_EQ(Picture.Magic, "P6");
  ASSERT_EQ(Picture.Width, 32);
  ASSERT_EQ(Picture.Height, 16);
  ASSERT_EQ(Picture.Maximum, 255);
  ASSERT_EQ(Picture.Pixels.size(), static_cast<std::size_t>(32 * 16 * 3));
  // The left box shows its green, not its red quick colour.
  EXPECT_GT(Picture.At(8, 8).G, 120) << text;
  EXPECT_LT(Picture.At(8, 8).R, 60) << text;
  // The right box shows the checker's red and blue only.
  int Red = 0, Blue = 0;
  for (int X = 18; X < 30; ++X)
    for (int Y = 3; Y < 13; ++Y) {
      const Testing::PPixel Pixel = Picture.At(X, Y);
      EXPECT_LT(Pixel.G, 60) << X << "," << Y;
      Red += Pixel.R > 120 ? 1 : 0;
      Blue += Pixel.B > 120 ? 1 : 0;
    }
  EXPECT_GT(Red, 0) << text;
  EXPECT_GT(Blue, 0) << text;
  if (!HasFailure())
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace RVL
