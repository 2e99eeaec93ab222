// What the popups' edits do to a picture: the kernel's script of the edited settings, before
// and after the edit, rendered by the real POV-Ray. Small pictures, few renders.

#include "RVLPropertyDialogsTestSupport.h"

#include "RVLGlobalSettingsDialog.h"
#include "RVLGlobalSettingsDialogForm.h"
#include "RVLPhotonMapDialog.h"
#include "RVLPhotonMapDialogForm.h"
#include "RVLRadiosityDialog.h"
#include "RVLRadiosityDialogForm.h"
#include "RVLShapePhotonsDialog.h"
#include "RVLShapePhotonsDialogForm.h"

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace PropertyDialogsTest;
namespace fs = std::filesystem;

// A scene holding only the settings that a render test edits.
struct TRenderedSettings {
  // The scene has to exist before Insert is called, because Insert puts the new property into
  // Scene; so Scene is built in the initializer list and Global in the body.
  TRenderedSettings() : Scene(std::make_unique<PScene>(PopupSceneInfo())) {
    Scene->SetName("Rendered");
    Global = Insert<PGlobalSettings>();
  }
  // The unique_ptr gives up the object only after InsertTo has returned, so an exception on the
  // way there would still free it. The caller gets a plain pointer that it must not delete; Global
  // and the pointers of the tests are used only while this struct lives.
  template <class T> T *Insert() {
    auto Property = std::make_unique<T>(PopupPropertyInfo());
    Property->Interface().InsertTo(Scene->Interface());
    return Property.release();
  }
  // The global settings block as the kernel writes it for the scene, with its radiosity and
  // photons, followed by Geometry.
  std::string Script(const std::string &Geometry) const {
    // The text is built afresh from the current values at each call. A test therefore gets the
    // picture before and after an edit by calling this twice around the popup, with the same
    // Geometry.
    PPovStream S;
    S << "#version 3.7;\n";
    Global->ExportPov(Scene.get(), S);
    S << Geometry;
    return S.Text();
  }

  // Owns the scene; Global is a view into it and is never freed here.
  std::unique_ptr<PScene> Scene;
  PGlobalSettings *Global;
};

// For blocks that stand inside an object or a light, which export without a scene, unlike the
// global settings above.
template <class TProperty> std::string PopupKernelBlock(const TProperty &Property) {
  PPovStream S;
  Property.ExportPov(S);
  return S.Text();
}

// Plain mean of the three channels, with no weighting for the eye; dividing by 3.0 keeps the
// fraction. The limits 5, 60 and 200 in the tests are on this scale.
double PopupBrightness(const Testing::PPixel &P) { return (P.R + P.G + P.B) / 3.0; }

// The scene before and after the edit, rendered side by side at Width x Height into Pictures
// (before, after); each must render.
::testing::AssertionResult RenderBeforeAndAfter(const fs::path &Folder, const std::string &Before,
                                                const std::string &After, int Width, int Height,
                                                std::vector<Testing::PPovRayPicture> &Pictures) {
  // Each script gets a subfolder of its own, so the two renders cannot overwrite each other's
  // files. The order of the list fixes the order of Pictures: 0 is before, 1 is after.
  Pictures = Testing::RenderScripts(
      {{Folder / "before", Before, Width, Height}, {Folder / "after", After, Width, Height}});
  // The first failed render ends the check and puts its log in the message. Callers wrap the call
  // in ASSERT_TRUE, so they index Pictures only after both renders have succeeded.
  for (const Testing::PPovRayPicture &Picture : Pictures)
    if (Picture.Status != 0)
      return ::testing::AssertionFailure()
             << "povray ended with " << Picture.Status << ": " << Picture.Log;
  return ::testing::AssertionSuccess();
}

// Drives the colour swatch of the global settings popup with a prepared answer of black, then
// compares one pixel on each side of a ball lit from the left.
TEST(Render, AmbientLightSetToBlackDarkensTheUnlitSide) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const fs::path Folder = Testing::FreshRenderFolder("tavrel_popup_ambient");
  TRenderedSettings Settings;
  // Ambient and diffuse are both 0.5, so the unlit side is clearly visible at first and goes black
  // once the ambient light is zero, while the diffuse part on the left is untouched.
  const std::string Geometry =
      "camera { location <0, 0, -4> look_at <0, 0, 0> }\n"
      "light_source { <-20, 0, 0> color rgb 1 }\n"
      "sphere { 0, 1 pigment { rgb 1 } finish { ambient 0.5 diffuse 0.5 } }\n";
  // Rendered beside the picture after the edit.
  const std::string BeforeScript = Settings.Script(Geometry);

  // Stands in for the user at the colour dialog: AmbPanelClick receives Rgb as the chosen colour,
  // so it must be set before the popup opens.
  TPopupPrompts Prompts;
  Prompts.Rgb = 0x000000;
  TPopupHost<TRVLGlobalSettingsDialog> Host;
  Host.Open<TRVLGlobalSettingsDialogForm>(Settings.Global, [](TRVLGlobalSettingsDialogForm &F) {
    F.AmbPanelClick();
    EndPopup(&F, TPopupExit::Ok);
  });
  // A fatal check, so that no render is spent on an edit that never reached the property.
  ASSERT_FLOAT_EQ(Settings.Global->AmbientLight.Red(), 0.0f);
  std::vector<Testing::PPovRayPicture> Pictures;
  ASSERT_TRUE(
      RenderBeforeAndAfter(Folder, BeforeScript, Settings.Script(Geometry), 32, 24, Pictures));
  // The picture is 32 by 24, so the ball's centre falls at about column 16 and row 12. Column 21
  // lies five pixels to the right, on the dark side, and column 11 five to the left, on the lit
  // side.
  const Testing::PPovRayPicture &Before = Pictures[0];
  const Testing::PPovRayPicture &After = Pictures[1];
  // The light comes from the left: the right half of the ball sees only the ambient light.
  EXPECT_GT(PopupBrightness(Before.At(21, 12)), 60);
  EXPECT_LT(PopupBrightness(After.At(21, 12)), 5);
  // The lit side keeps its light.
  EXPECT_GT(PopupBrightness(After.At(11, 12)), 60);
  // After a failure the folder stays, with the scripts and pictures in it for inspection. A failed
  // ASSERT leaves the test earlier and keeps it as well.
  if (!HasFailure())
    fs::remove_all(Folder);
}

TEST(Render, RadiosityBrightnessRaisedLightsTheShadows) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const fs::path Folder = Testing::FreshRenderFolder("tavrel_popup_radiosity");
  TRenderedSettings Settings;
  PRadiosity *Radiosity = Settings.Insert<PRadiosity>();
  // A weak start value keeps the bounced light low, so that the shadow of the box is dark enough
  // to be measured.
  Radiosity->SetBrightness(0.2f);
  const std::string Geometry = "camera { location <0, 2, -5> look_at <0, 0.5, 0> }\n"
                               "light_source { <4, 6, -3> color rgb 1 }\n"
                               "plane { y, 0 pigment { rgb 1 } }\n"
                               "plane { z, 2 pigment { rgb 1 } }\n"
                               "box { <-0.5, 0, -0.5>, <0.5, 1.5, 0.5> pigment { rgb 1 } }\n";
  // Rendered beside the picture after the edit.
  const std::string BeforeScript = Settings.Script(Geometry);

  TPopupHost<TRVLRadiosityDialog> Host;
  Host.Open<TRVLRadiosityDialogForm>(Radiosity, [](TRVLRadiosityDialogForm &F) {
    CommitSpin(F.BrightnessSpinEdit, 4);
    EndPopup(&F, TPopupExit::Ok);
  });
  ASSERT_FLOAT_EQ(Radiosity->Brightness(), 4.0f);
  std::vector<Testing::PPovRayPicture> Pictures;
  ASSERT_TRUE(
      RenderBeforeAndAfter(Folder, BeforeScript, Settings.Script(Geometry), 32, 24, Pictures));
  const Testing::PPovRayPicture &Before = Pictures[0];
  const Testing::PPovRayPicture &After = Pictures[1];
  // The pixels in shadow before the edit are lit by the brighter bounced light after it.
  double DarkBefore = 0, DarkAfter = 0;
  // The dark pixels are chosen in the first picture alone and then read in both, so the two sums
  // cover the same places even where the second picture is no longer dark.
  int Dark = 0;
  for (int Y = 0; Y < 24; ++Y)
    for (int X = 0; X < 32; ++X)
      if (PopupBrightness(Before.At(X, Y)) < 60) {
        ++Dark;
        DarkBefore += PopupBrightness(Before.At(X, Y));
        DarkAfter += PopupBrightness(After.At(X, Y));
      }
  // Must come before the division below: with no dark pixel the means would be divided by zero,
  // and with a handful they would say little.
  ASSERT_GT(Dark, 10) << Before.Log;
  // Compares means per pixel: if the shadows averaged 30 before, they must average more than 50
  // after.
  EXPECT_GT(DarkAfter / Dark, DarkBefore / Dark + 20);
  if (!HasFailure())
    fs::remove_all(Folder);
}

// A glass ball under a light, over a dark floor: with photons the ball focuses a bright caustic.
struct TCausticScene {
  // The photon map goes into the scene and is exported with the global settings. The light's
  // photons are in no scene; they are held here and written by hand into the light source in
  // Script.
  TCausticScene() {
    Map = Settings.Insert<PPhotonMap>();
    Map->SetCount(20000);
    Light = std::make_unique<PLightPhotons>(PopupPropertyInfo());
    Light->SetRefraction(true);
  }
  // The two photon blocks are spliced in just before the closing brace of the light source and of
  // the sphere, since POV-Ray reads them as part of the object around them.
  std::string Script(const PShapePhotons &Ball) const {
    return Settings.Script("camera { location <0, 3, -4> look_at <0, 0.3, 0> }\n"
                           "light_source { <0, 12, 0> color rgb 1\n" +
                           PopupKernelBlock(*Light) +
                           "}\n"
                           "plane { y, 0 pigment { rgb 0.5 } finish { ambient 0 } }\n"
                           "sphere { <0, 1.5, 0>, 0.8 pigment { rgbf <1, 1, 1, 0.95> }\n"
                           "  interior { ior 1.5 }\n" +
                           PopupKernelBlock(Ball) + "}\n");
  }
  static int Bright(const Testing::PPovRayPicture &Picture) {
    return Picture.Count([](const Testing::PPixel &P) { return PopupBrightness(P) > 200; });
  }

  TRenderedSettings Settings;
  PPhotonMap *Map;
  std::unique_ptr<PLightPhotons> Light;
};

// The light's refraction stays on throughout; the click changes the ball's flag alone, so a lost
// caustic can be put down to that edit.
TEST(Render, ShapePhotonsRefractionTurnedOffRemovesTheCaustic) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const fs::path Folder = Testing::FreshRenderFolder("tavrel_popup_caustic");
  TCausticScene Caustic;
  // The ball's photons belong to a different scene than the photon map. That does no harm, because
  // Script takes only their exported text.
  TPopupScene Owners;
  PShapePhotons &Ball = *Owners.ShapePhotons;
  // POV-Ray shoots photons only at objects marked as targets; without this neither picture would
  // have a caustic.
  Ball.SetTarget(true);
  Ball.SetRefraction(true);
  // Rendered beside the picture after the edit.
  const std::string BeforeScript = Caustic.Script(Ball);

  TPopupHost<TRVLShapePhotonsDialog> Host;
  Host.Open<TRVLShapePhotonsDialogForm>(&Ball, [](TRVLShapePhotonsDialogForm &F) {
    F.CheckBox_Refraction->click();
    EndPopup(&F, TPopupExit::Ok);
  });
  ASSERT_FALSE(Ball.Refraction());
  std::vector<Testing::PPovRayPicture> Pictures;
  ASSERT_TRUE(RenderBeforeAndAfter(Folder, BeforeScript, Caustic.Script(Ball), 48, 36, Pictures));
  const Testing::PPovRayPicture &Before = Pictures[0];
  const Testing::PPovRayPicture &After = Pictures[1];
  // At least 4 bright pixels are required first, or the next check would pass on two dark
  // pictures. That one wants three quarters of them gone: with 20 before, at most 5 may remain.
  EXPECT_GE(TCausticScene::Bright(Before), 4) << Before.Log;
  EXPECT_LE(TCausticScene::Bright(After) * 4, TCausticScene::Bright(Before));
  if (!HasFailure())
    fs::remove_all(Folder);
}

TEST(Render, PhotonMapSaveToFileLeavesItsFileBesideTheScene) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const fs::path Folder = Testing::FreshRenderFolder("tavrel_popup_photon_file");
  TCausticScene Caustic;
  TPopupScene Owners;
  Owners.ShapePhotons->SetTarget(true);
  Owners.ShapePhotons->SetRefraction(true);
  TPopupHost<TRVLPhotonMapDialog> Host;
  Host.Open<TRVLPhotonMapDialogForm>(Caustic.Map, [](TRVLPhotonMapDialogForm &F) {
    F.CheckBox_Photons_SaveToFile->click();
    // The blanks around the name are deliberate: the file is looked for below under the trimmed
    // name.
    CommitText(F.RVLButtonEdit_Photons_SaveToFile, " caustics.ph ");
    EndPopup(&F, TPopupExit::Ok);
  });
  ASSERT_TRUE(Caustic.Map->SaveToFileFlag());
  // One small render is enough, since the test looks at the photon file and not at the picture.
  // The name has no path, so the file must turn up in the folder of the render.
  const Testing::PPovRayPicture Picture =
      Testing::RenderScript(Folder, Caustic.Script(*Owners.ShapePhotons), 16, 12);
  ASSERT_EQ(Picture.Status, 0) << Picture.Log;
  ASSERT_TRUE(fs::exists(Folder / "caustics.ph")) << Picture.Log;
  // An empty file would pass the check for existence, so the size is tested too.
  EXPECT_GT(fs::file_size(Folder / "caustics.ph"), 0u);
  if (!HasFailure())
    fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
