// Edits made through the light, light geometry, camera and light group roll-ups and the scene's
// background, fog and sky sphere roll-ups, exported by the kernel before and after and rendered by
// the real renderer: each edit changes the picture as it says.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLBackgroundDialog.h"
#include "RVLCameraDialog.h"
#include "RVLFogDialog.h"
#include "RVLLightDialog.h"
#include "RVLLightDialogForm.h"
#include "RVLLightGeometryDialog.h"
#include "RVLLightGeometryDialogForm.h"
#include "RVLLightGroupDialog.h"
#include "RVLSceneLayerDialogs.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

// Answers the colour dialog with pure red.
class TRedColourPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    Request.Rgb = 0xFF0000u;
    return true;
  }
};

void SetVector(PVectorParameter &V, double X, double Y, double Z) {
  V.X().SetValue(X, -1);
  V.Y().SetValue(Y, -1);
  V.Z().SetValue(Z, -1);
}

// A white ball on a grey floor, lit by one spot light, seen by the scene's camera.
class PropertyRender : public ::testing::Test {
protected:
  PropertyRender() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    PScene &Scene = *Session->Scene();
    Cam = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PCamera>(idCamera, "Cam"));
    Cam->Transform().Translation().X()->SetValue(0, -1);
    Cam->Transform().Translation().Y()->SetValue(3, -1);
    Cam->Transform().Translation().Z()->SetValue(-8, -1);
    SetVector(Cam->LookAt(), 0, 0.5, 0);
    Scene.SetRenderCamera(Cam);
    Spot = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PLight>(idLight, "Spot"));
    Spot->SetLightType(PLight::ltSpotlight);
    SetVector(Spot->Position(), 0, 8, 0);
    SetVector(Spot->PointAt(), 0, 0, 0);
    Spot->Radius().SetValue(5, -1);
    Spot->Falloff().SetValue(8, -1);
    Ball = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
    Floor = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PPlane>(idPlane, "Floor"));
  }
  // The scene as the kernel writes it, for a render at 64 x 48.
  std::string Script() const {
    PPovStream Export;
    Session->Scene()->ExportPov(Export);
    return "global_settings { assumed_gamma 1.0 }\n"
           "#default { texture { pigment { rgb 1 } finish { ambient 0 diffuse 1 } } }\n" +
           Export.Text();
  }
  // Renders the named scripts at 64 x 48, side by side, each in a folder of its own; the pictures
  // in their order.
  static std::vector<Testing::PPovRayPicture>
  Render(const std::vector<std::pair<std::string, std::string>> &Scripts) {
    std::vector<Testing::PScriptToRender> Renders;
    for (const auto &[Name, Text] : Scripts)
      Renders.push_back({Testing::FreshRenderFolder("tavrel_property_" + Name), Text, 64, 48});
    std::vector<Testing::PPovRayPicture> Pictures = Testing::RenderScripts(Renders);
    for (std::size_t i = 0; i < Pictures.size(); ++i) {
      EXPECT_EQ(Pictures[i].Status, 0) << Scripts[i].first << ":\n"
                                       << Pictures[i].Log << "\n"
                                       << Scripts[i].second;
    }
    return Pictures;
  }
  static int Lit(const Testing::PPovRayPicture &P) {
    return P.Count([](const Testing::PPixel &X) { return X.R + X.G + X.B > 60; });
  }
  static int Reddish(const Testing::PPovRayPicture &P) {
    return P.Count([](const Testing::PPixel &X) { return X.R > 60 && X.G < 10 && X.B < 10; });
  }

  std::unique_ptr<PSession> Session;
  PCamera *Cam;
  PLight *Spot;
  PSphere *Ball;
  PPlane *Floor;
  TRVLUndoRedoManager Manager;
};

TEST_F(PropertyRender, EditsChangeThePicture) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  // The dialogs live as long as the steps they pushed, as in the program.
  QColorDialog ColorDialog;
  TRVLLightDialog LightDialog;
  TRVLLightGeometryDialog GeometryDialog;
  TRVLCameraDialog CameraDialog;
  TRVLLightGroupDialog GroupDialog;
  for (TRVLCustomObjectDialog *Dialog : std::initializer_list<TRVLCustomObjectDialog *>{
           &LightDialog, &GeometryDialog, &CameraDialog, &GroupDialog}) {
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
  }
  LightDialog.ColorDialog = &ColorDialog;
  // The scene is written after each edit; the scripts are rendered side by side at the end.
  std::vector<std::pair<std::string, std::string>> Scripts;
  Scripts.emplace_back("before", Script());

  // The colour dialog turns the light red.
  TRedColourPrompts Prompts;
  TRVLPromptService *Previous = SetPromptService(&Prompts);
  LightDialog.SetEditionTarget(Spot);
  auto *LightForm = static_cast<TRVLLightDialogForm *>(LightDialog.DialogForm());
  LightForm->Panel_ColorClick(LightForm->Panel_Color);
  LightDialog.SetEditionTarget(nullptr);
  SetPromptService(Previous);
  Scripts.emplace_back("red", Script());
  Manager.Undo(1);

  // The spot widened in the form lights more of the floor.
  GeometryDialog.SetEditionTarget(Spot);
  auto *GeometryForm = static_cast<TRVLLightGeometryDialogForm *>(GeometryDialog.DialogForm());
  GeometryForm->RVLSpinEdit_Falloff->SetValue(30);
  GeometryForm->RVLSpinEdit_FalloffChanged(GeometryForm->RVLSpinEdit_Falloff);
  GeometryForm->RVLSpinEdit_Radius->SetValue(25);
  GeometryForm->RVLSpinEdit_FalloffChanged(GeometryForm->RVLSpinEdit_Radius);
  GeometryDialog.SetEditionTarget(nullptr);
  Scripts.emplace_back("wide", Script());
  Manager.Undo(2);

  // Dragging the look-at far to the right moves the lit ball out of the view's middle.
  CameraDialog.SetEditionTarget(Cam);
  CameraDialog.Select(0);
  CameraDialog.DoOnStartMouseEdition(-1);
  CameraDialog.DoOnMouseEdition(6, 0, 0, -1);
  CameraDialog.DoOnFinishMouseEdition();
  CameraDialog.SetEditionTarget(nullptr);
  EXPECT_EQ(Manager.UndoCount(), 1);
  Scripts.emplace_back("turned", Script());
  Manager.Undo(1);

  // A light group whose own light is off and whose global lights are switched off leaves its
  // ball dark.
  auto *Group = SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Bulb");
  SceneFileTest::AddTopLevel(*Session->Scene(), Group);
  Ball->Interface().DetachFromParent();
  Ball->Interface().InsertTo(0, Group->Interface());
  Scripts.emplace_back("grouped", Script());
  GroupDialog.SetEditionTarget(Group);
  auto *Box =
      GroupDialog.DialogForm()->findChild<QCheckBox *>(QStringLiteral("CheckBox_GlobalLights"));
  ASSERT_NE(Box, nullptr);
  ASSERT_TRUE(Box->isChecked());
  Box->click();
  GroupDialog.SetEditionTarget(nullptr);
  Scripts.emplace_back("dark", Script());

  const std::vector<Testing::PPovRayPicture> Pictures = Render(Scripts);
  for (const Testing::PPovRayPicture &Picture : Pictures)
    ASSERT_EQ(Picture.Status, 0);
  const Testing::PPovRayPicture &Before = Pictures[0];
  ASSERT_GT(Lit(Before), 0);
  EXPECT_EQ(Reddish(Before), 0);
  // The colour dialog turned the light red.
  EXPECT_GT(Reddish(Pictures[1]), Lit(Before) / 2);
  // The widened spot lights more of the floor.
  EXPECT_GT(Lit(Pictures[2]), Lit(Before) * 3 / 2);
  // The turned camera has the lit ball out of the view's middle.
  const auto MiddleLit = [](const Testing::PPovRayPicture &P) {
    const Testing::PPixel X = P.At(32, 24);
    return X.R + X.G + X.B;
  };
  EXPECT_LT(MiddleLit(Pictures[3]), MiddleLit(Before));
  // The group's ball went dark.
  EXPECT_LT(Lit(Pictures[5]), Lit(Pictures[4]));
}

// The background turned red by the colour dialog reddens the sky; a white distance fog switched to
// ground fog clears the sky again; swapping a sky sphere's two opaque layers by a drop swaps the
// sky's colour.
TEST_F(PropertyRender, SceneRollUpsChangeThePicture) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  PScene &Scene = *Session->Scene();
  QColorDialog ColorDialog;
  TRVLBackgroundDialog BackgroundDialog;
  TRVLFogDialog FogDialog;
  TRVLSkySphereDialog SkyDialog;
  for (TRVLCustomObjectDialog *Dialog :
       std::initializer_list<TRVLCustomObjectDialog *>{&BackgroundDialog, &FogDialog, &SkyDialog}) {
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
  }
  BackgroundDialog.ColorDialog = &ColorDialog;
  const auto Sky = [](const Testing::PPovRayPicture &P) { return P.At(32, 2); };

  // The scene is written after each edit; the scripts are rendered side by side at the end.
  std::vector<std::pair<std::string, std::string>> Scripts;
  Scripts.emplace_back("black_sky", Script());
  TRedColourPrompts Prompts;
  TRVLPromptService *Previous = SetPromptService(&Prompts);
  BackgroundDialog.SetEditionTarget(&Scene);
  auto *BackgroundForm = static_cast<TRVLBackgroundDialogForm *>(BackgroundDialog.DialogForm());
  BackgroundForm->Panel_ColorClick(BackgroundForm->Panel_Color);
  SetPromptService(Previous);
  Scripts.emplace_back("red_sky", Script());

  auto *Fog = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PFog>(idFog, "Mist"));
  Fog->Color().Red().SetValue(1, -1);
  Fog->Color().Green().SetValue(1, -1);
  Fog->Color().Blue().SetValue(1, -1);
  Fog->Distance().SetValue(2, -1);
  Scripts.emplace_back("distance_fog", Script());
  FogDialog.SetEditionTarget(Fog);
  auto *FogForm = static_cast<TRVLFogDialogForm *>(FogDialog.DialogForm());
  FogForm->ComboBox_FogType->setCurrentIndex(1);
  FogForm->ComboBox_FogTypeChange();
  ASSERT_EQ(Fog->FogType(), PFog::ftGround);
  Scripts.emplace_back("ground_fog", Script());
  // The ground fog stays: it leaves the sky above it alone.

  auto *Sphere = SceneFileTest::AddTopLevel(
      Scene, SceneFileTest::CreateModel<PSkySphere>(idSkySphere, "Dome"));
  for (const auto &[Name, Colour] : {std::make_pair("Green_Layer", PColor(0, 1, 0, 0, 0)),
                                     std::make_pair("Blue_Layer", PColor(0, 0, 1, 0, 0))}) {
    auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, Name);
    auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
    Body->Color = Colour;
    Pigment->SetPigmentBody(Body);
    Scene.Attributes.Pigments.Add(Pigment);
    Sphere->AddPigment(Pigment);
  }
  Scripts.emplace_back("sky_sphere", Script());
  SkyDialog.SetEditionTarget(Sphere);
  auto *SkyForm = static_cast<TRVLSkySphereDialogForm *>(SkyDialog.DialogForm());
  SkyForm->VirtualStringTree_Pigments->setCurrentIndex(SkyForm->Model->index(1));
  SkyForm->DragDrop(0, TRVLLayerDrop::Above);
  ASSERT_EQ(Sphere->Pigment(0)->Name(), "Blue_Layer");
  Scripts.emplace_back("sky_sphere_swapped", Script());
  SkyDialog.SetEditionTarget(nullptr);
  BackgroundDialog.SetEditionTarget(nullptr);
  FogDialog.SetEditionTarget(nullptr);

  const std::vector<Testing::PPovRayPicture> Pictures = Render(Scripts);
  for (const Testing::PPovRayPicture &Picture : Pictures)
    ASSERT_EQ(Picture.Status, 0);
  const Testing::PPixel Black = Sky(Pictures[0]);
  EXPECT_LT(Black.R + Black.G + Black.B, 10);
  const Testing::PPixel RedSky = Sky(Pictures[1]);
  EXPECT_GT(RedSky.R, 200);
  EXPECT_LT(RedSky.G + RedSky.B, 20);
  EXPECT_GT(Sky(Pictures[2]).G, 200) << "the distance fog whitens the sky";
  const Testing::PPixel Ground = Sky(Pictures[3]);
  EXPECT_LT(Ground.G, 60) << "above the ground fog the red sky shows again";
  EXPECT_GT(Ground.R, 200);
  const Testing::PPixel A = Sky(Pictures[4]), B = Sky(Pictures[5]);
  EXPECT_GT(std::abs(A.G - B.G), 150) << "one layer shows instead of the other";
  EXPECT_GT(std::abs(A.B - B.B), 150);
  EXPECT_LT(A.R + B.R, 20);
}

} // namespace
} // namespace RVL
