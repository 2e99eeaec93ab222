// Blend-map bodies set through their forms (crackle, a magnet Julia fractal, slope with altitude
// and an image pattern whose picture is picked through the file dialog double), exported and
// rendered by the real renderer; and, under Xvfb, the density and normal forms saved for a person
// to look at.

#include "RVLBlendMapBodyDialogTestSupport.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace BlendMapBodyRenderTests {

using namespace BlendMapBodyTest;

// Answers every file dialog with one name.
class TBlendPickPrompts : public TRVLPromptService {
public:
  explicit TBlendPickPrompts(std::string AAnswer)
      : Answer(std::move(AAnswer)), FPrevious(SetPromptService(this)) {}
  ~TBlendPickPrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    Request.FileName = Answer;
    return true;
  }
  std::string Answer;

private:
  TRVLPromptService *FPrevious;
};

PColorMap *BlendRenderColours() {
  auto *Map = TestSupport::CreateOptical<PColorMap>(idColorMap);
  Map->Entries.Add(PColorMap::PColorMapEntry(0.0f, PColor(0.1f, 0.1f, 0.4f, 0, 0)));
  Map->Entries.Add(PColorMap::PColorMapEntry(1.0f, PColor(1, 0.9f, 0.5f, 0, 0)));
  return Map;
}

TEST(Render, BlendMapBodiesSetThroughTheFormsRender) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_blend_map_bodies");
  const std::string Picture = (Folder / "stone.png").string();
  QImage Stone(8, 8, QImage::Format_RGB888);
  Stone.fill(QColor(200, 120, 40));
  ASSERT_TRUE(Stone.save(QString::fromStdString(Picture)));

  TBlendFixture<TPigmentMember> Fx;
  TBlendPickPrompts Prompts(Picture);
  QFileDialog Pictures;
  Fx.Dialog.OpenPictureDialog = &Pictures;
  const auto Edit = [&](const char *Name) {
    PBlendMapPigmentBody *Body = TPigmentMember::Make(Fx.Scene, Name);
    Body->SetColorMap(BlendRenderColours());
    Fx.Dialog.SetEditionTarget(Body);
    return Body;
  };
  // Crackle with a form and a metric of its own.
  PBlendMapPigmentBody *Cracks = Edit("Cracks");
  Fx.Pick("RVLComboBox_Pattern", PPigmentPattern::ptCrackle);
  Fx.Type("RVLEdit_FormX", "0.8");
  Fx.Type("RVLEdit_Metric", "1");
  Fx.Click("CheckBox_Solid");
  // A Julia fractal with a magnet.
  PBlendMapPigmentBody *Julia = Edit("Julia");
  Fx.Pick("RVLComboBox_Pattern", PPigmentPattern::ptFractal);
  Fx.Pick("ComboBox_Fractal", 1);
  Fx.Type("RVLEdit_JuliaComplex_Re", "0.35");
  Fx.Type("RVLEdit_JuliaComplex_Im", "0.2");
  Fx.Click("CheckBox_Magnet");
  Fx.Pick("ComboBox_MagnetType", 2);
  Fx.Type("RVLSpinEdit_Iterations", "12");
  // A slope with an altitude.
  PBlendMapPigmentBody *Hills = Edit("Hills");
  Fx.Pick("RVLComboBox_Pattern", PPigmentPattern::ptSlope);
  Fx.Type("RVLEdit_DirectionY", "1");
  Fx.Click("CheckBox_Altitude");
  Fx.Type("RVLEdit_AltitudeY", "1");
  // An image pattern on a picture picked through the dialog.
  PBlendMapPigmentBody *Photo = Edit("Photo");
  Fx.Pick("RVLComboBox_Pattern", PPigmentPattern::ptImage);
  Fx.F().RVLButtonEdit_ImageFile->Button()->click();
  Fx.Pick("ComboBox_ImageInterpolation", 1);
  Fx.Dialog.OpenPictureDialog = nullptr;

  EXPECT_EQ(Cracks->Pattern().Pattern(), PPigmentPattern::ptCrackle);
  EXPECT_TRUE(Cracks->Pattern().Solid());
  EXPECT_TRUE(Julia->Pattern().Magnet());
  EXPECT_EQ(Julia->Pattern().FractalType(), PCustomPattern::ftJulia);
  EXPECT_TRUE(Hills->Pattern().UseAltitude());
  EXPECT_EQ(Photo->Pattern().ImageFileName(), Picture);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 18);

  PPovStream Declarations;
  Declarations.Declaring = true;
  for (const char *Name : {"Cracks", "Julia", "Hills", "Photo"})
    Fx.Scene.Attributes.Pigments[Name]->ExportPov(Declarations);
  const std::string Script =
      "camera { orthographic location <2, 0.5, -10> look_at <2, 0.5, 0> right <4, 0, 0> "
      "up <0, 1, 0> }\n"
      "light_source { <0, 10, -10> rgb 1 }\n" +
      Declarations.Text() +
      "box { <0, 0, 0>, <1, 1, 1> pigment { Cracks } finish { ambient 1 diffuse 0 } }\n"
      "box { <1, 0, 0>, <2, 1, 1> pigment { Julia } finish { ambient 1 diffuse 0 } }\n"
      "sphere { <2.5, 0.5, 0>, 0.5 pigment { Hills } finish { ambient 1 diffuse 0 } }\n"
      "box { <3, 0, 0>, <4, 1, 1> pigment { Photo } finish { ambient 1 diffuse 0 } }\n";
  const Testing::PPovRayPicture Rendered = Testing::RenderScript(Folder, Script, 32, 8);
  ASSERT_EQ(Rendered.Status, 0) << Rendered.Log << Script;
  ASSERT_EQ(Rendered.Pixels.size(), static_cast<std::size_t>(32 * 8 * 3));
  // The image pattern blends the single grey level of the picture through the colour map: not
  // the background.
  const Testing::PPixel Right = Rendered.At(29, 4);
  EXPECT_GT(Right.R + Right.G + Right.B, 60) << Rendered.Log;
}

QString BlendScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

TEST(Screenshot, BlendMapDensityAndNormalBodyForms) {
  if (BlendScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TBlendFixture<TDensityMember> Density;
  TBlendFixture<TNormalMember> Normal;
  Density.Body->Pattern().SetPattern(PDensityPattern::ptFractal);
  Density.Body->Pattern().SetFractalType(PCustomPattern::ftJulia);
  Density.Dialog.Reload();
  Normal.Body->Pattern().SetPattern(PNormalPattern::ptSlope);
  Normal.Body->Pattern().SetUseAltitude(true);
  Normal.Dialog.Reload();
  QWidget Window;
  auto *Layout = new QHBoxLayout(&Window);
  for (TRVLCustomDialogForm *Form : {static_cast<TRVLCustomDialogForm *>(&Density.F()),
                                     static_cast<TRVLCustomDialogForm *>(&Normal.F())}) {
    Form->setMinimumSize(Form->size());
    Layout->addWidget(Form);
  }
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  QCoreApplication::processEvents();
  QDir().mkpath(BlendScreenshotFolder());
  EXPECT_TRUE(Density.F().grab().save(BlendScreenshotFolder() + "/blend-map-density-body.png"));
  EXPECT_TRUE(Normal.F().grab().save(BlendScreenshotFolder() + "/blend-map-normal-body.png"));
  // The forms go back to their dialogs' care before the window goes.
  for (TRVLCustomDialogForm *Form : {static_cast<TRVLCustomDialogForm *>(&Density.F()),
                                     static_cast<TRVLCustomDialogForm *>(&Normal.F())})
    Form->setParent(nullptr);
}

} // namespace BlendMapBodyRenderTests
} // namespace RVL
