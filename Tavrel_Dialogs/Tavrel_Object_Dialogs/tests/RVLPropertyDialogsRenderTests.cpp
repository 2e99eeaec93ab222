// Edits made through the light, light geometry, camera and light group roll-ups, exported by the
// kernel before and after and rendered by the real renderer: each edit changes the picture as it
// says.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLCameraDialog.h"
#include "RVLLightDialog.h"
#include "RVLLightDialogForm.h"
#include "RVLLightGeometryDialog.h"
#include "RVLLightGeometryDialogForm.h"
#include "RVLLightGroupDialog.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/tests/RVLPovRayRender.h"

#include <QCheckBox>
#include <QColorDialog>

#include <gtest/gtest.h>

#include <memory>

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
  // The scene as the kernel writes it, at 64 x 48.
  Testing::PPovRayPicture Render(const std::string &Name) {
    PPovStream Export;
    Export.OmitSysImageType = true;
    Session->Scene()->ExportPov(Export);
    const std::string Script = "global_settings { assumed_gamma 1.0 }\n"
                               "#default { texture { pigment { rgb 1 } finish { ambient 0 diffuse 1 } } }\n" +
                               Export.Text();
    Testing::PPovRayPicture Picture =
        Testing::RenderScript(Testing::FreshRenderFolder("tavrel_property_" + Name), Script, 64, 48);
    EXPECT_EQ(Picture.Status, 0) << Picture.Log << "\n" << Script;
    return Picture;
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
  const Testing::PPovRayPicture Before = Render("before");
  ASSERT_GT(Lit(Before), 0);
  EXPECT_EQ(Reddish(Before), 0);

  // The colour dialog turns the light red.
  TRedColourPrompts Prompts;
  TRVLPromptService *Previous = SetPromptService(&Prompts);
  LightDialog.SetEditionTarget(Spot);
  auto *LightForm = static_cast<TRVLLightDialogForm *>(LightDialog.DialogForm());
  LightForm->Panel_ColorClick(LightForm->Panel_Color);
  LightDialog.SetEditionTarget(nullptr);
  SetPromptService(Previous);
  const Testing::PPovRayPicture Red = Render("red");
  EXPECT_GT(Reddish(Red), Lit(Before) / 2);
  Manager.Undo(1);

  // The spot widened in the form lights more of the floor.
  GeometryDialog.SetEditionTarget(Spot);
  auto *GeometryForm = static_cast<TRVLLightGeometryDialogForm *>(GeometryDialog.DialogForm());
  GeometryForm->RVLSpinEdit_Falloff->SetValue(30);
  GeometryForm->RVLSpinEdit_FalloffChanged(GeometryForm->RVLSpinEdit_Falloff);
  GeometryForm->RVLSpinEdit_Radius->SetValue(25);
  GeometryForm->RVLSpinEdit_FalloffChanged(GeometryForm->RVLSpinEdit_Radius);
  GeometryDialog.SetEditionTarget(nullptr);
  const Testing::PPovRayPicture Wide = Render("wide");
  EXPECT_GT(Lit(Wide), Lit(Before) * 3 / 2);
  Manager.Undo(2);

  // Dragging the look-at far to the right moves the lit ball out of the view's middle.
  CameraDialog.SetEditionTarget(Cam);
  CameraDialog.Select(0);
  CameraDialog.DoOnStartMouseEdition(-1);
  CameraDialog.DoOnMouseEdition(6, 0, 0, -1);
  CameraDialog.DoOnFinishMouseEdition();
  CameraDialog.SetEditionTarget(nullptr);
  EXPECT_EQ(Manager.UndoCount(), 1);
  const Testing::PPovRayPicture Turned = Render("turned");
  const auto MiddleLit = [](const Testing::PPovRayPicture &P) {
    const Testing::PPixel X = P.At(32, 24);
    return X.R + X.G + X.B;
  };
  EXPECT_LT(MiddleLit(Turned), MiddleLit(Before));
  Manager.Undo(1);

  // A light group whose own light is off and whose global lights are switched off leaves its
  // ball dark.
  auto *Group = SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Bulb");
  SceneFileTest::AddTopLevel(*Session->Scene(), Group);
  Ball->Interface().DetachFromParent();
  Ball->Interface().InsertTo(0, Group->Interface());
  const Testing::PPovRayPicture Grouped = Render("grouped");
  GroupDialog.SetEditionTarget(Group);
  auto *Box = GroupDialog.DialogForm()->findChild<QCheckBox *>(QStringLiteral("CheckBox_GlobalLights"));
  ASSERT_NE(Box, nullptr);
  ASSERT_TRUE(Box->isChecked());
  Box->click();
  GroupDialog.SetEditionTarget(nullptr);
  const Testing::PPovRayPicture Dark = Render("dark");
  EXPECT_LT(Lit(Dark), Lit(Grouped));
}

} // namespace
} // namespace RVL
