// Bodies set through their forms (an image map on a palette picture with filter and transmit
// entries, a bump map of negative depth, a hexagon colour list and a brick texture list),
// exported and rendered by the real renderer; and, under Xvfb, the image-map and colour-list forms
// saved for a person to look at.

#include "RVLOpticalBodyDialogTestSupport.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace OpticalBodyRenderTests {

using namespace OpticalBodyTest;

// A 4 x 4 palette picture of four colours, each a column.
std::string WritePalettePicture(const std::filesystem::path &Folder) {
  QImage Picture(4, 4, QImage::Format_Indexed8);
  Picture.setColorTable(
      {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200), qRgb(220, 220, 60)});
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X)
      Picture.setPixel(X, Y, static_cast<uint>(X));
  const std::string Name = (Folder / "palette.png").string();
  EXPECT_TRUE(Picture.save(QString::fromStdString(Name)));
  return Name;
}

// A plain texture owning a pigment of its own of one colour.
PTexture *PlainTexture(const PColor &Colour) {
  auto *Solid = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Solid->Color = Colour;
  auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment);
  Pigment->SetPigmentBody(Solid);
  auto *Body = TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody);
  Body->SetPigment(Pigment);
  auto *Texture = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture);
  Texture->SetTextureBody(Body);
  return Texture;
}

TEST(Render, OpticalBodiesSetThroughTheFormsRender) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_optical_bodies");
  const std::string Picture = WritePalettePicture(Folder);

  // The image map: filter on palette index 1, transmit on index 2.
  TBodyFixture<TImageMapMember> Image("Photo");
  Image.Type("RVLButtonEdit_ImageFile", Picture.c_str());
  Image.Act("ComboBox_Interpolation", "1");
  Image.Type("RVLSpinEdit_FilterIndex", "1");
  Image.Type("RVLSpinEdit_FilterAmount", "0.5");
  Image.Type("RVLSpinEdit_TransmitIndex", "2");
  Image.Type("RVLSpinEdit_TransmitAmount", "0.7");
  ASSERT_EQ(Image.Body->FilterIndexList.Count(), 1);
  ASSERT_EQ(Image.Body->TransmitIndexList.Count(), 1);

  // The bump map, deeper than zero the other way.
  TBodyFixture<TBumpMapMember> Bump("Dents");
  Bump.Type("RVLButtonEdit_ImageFile", Picture.c_str());
  Bump.Type("RVLEdit_BumpDepth", "-3");
  ASSERT_FLOAT_EQ(Bump.Body->BumpDepth(), -3);

  // The hexagon colour list with its three colours set through the faders.
  TBodyFixture<TColorListMember> Hexagon("Honey");
  Hexagon.Act("RVLComboBox_Pattern", "2");
  const char *Components[3][3] = {{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}};
  for (int Entry = 0; Entry < 3; ++Entry) {
    QTreeView *Entries = Hexagon.F().VirtualDrawTree_Entries;
    Entries->setCurrentIndex(Entries->model()->index(Entry, 0));
    Hexagon.Type("RVLFaderSpinEdit_Red", Components[Entry][0]);
    Hexagon.Type("RVLFaderSpinEdit_Green", Components[Entry][1]);
    Hexagon.Type("RVLFaderSpinEdit_Blue", Components[Entry][2]);
  }
  ASSERT_EQ(Hexagon.Body->PatternType(), PColorListPigmentBody::ptHexagon);

  // The brick texture list of two plain textures.
  TBodyFixture<TTextureListMember> Bricks("Wall");
  Bricks.Body->AddTexture(PlainTexture(PColor(0.8f, 0.3f, 0.1f, 0, 0)));
  Bricks.Body->AddTexture(PlainTexture(PColor(0.9f, 0.9f, 0.85f, 0, 0)));
  Bricks.Act("RVLComboBox_Pattern", "1");
  Bricks.Act("RVLComboBox_Pattern", "0");
  Bricks.Type("RVLEdit_BrickX", "0.5");
  Bricks.Type("RVLEdit_BrickY", "0.25");
  Bricks.Type("RVLEdit_BrickZ", "0.5");
  Bricks.Type("RVLEdit_Mortar", "0.05");
  ASSERT_EQ(Bricks.Body->PatternType(), PTextureListTextureBody::ptBrick);

  PPovStream Declarations;
  Declarations.Declaring = true;
  Image.Scene.Attributes.Pigments["Photo"]->ExportPov(Declarations);
  Bump.Scene.Attributes.Normals["Dents"]->ExportPov(Declarations);
  Hexagon.Scene.Attributes.Pigments["Honey"]->ExportPov(Declarations);
  Bricks.Scene.Attributes.Textures["Wall"]->ExportPov(Declarations);
  const std::string Script =
      "camera { orthographic location <2, 0.5, -10> look_at <2, 0.5, 0> right <4, 0, 0> "
      "up <0, 1, 0> }\n"
      "light_source { <0, 10, -10> rgb 1 }\n"
      "background { rgb <0, 0, 0> }\n" +
      Declarations.Text() +
      "box { <0, 0, 0>, <1, 1, 1> pigment { Photo } finish { ambient 1 diffuse 0 } }\n"
      "box { <1, 0, 0>, <2, 1, 1> pigment { rgb 0.8 } normal { Dents } }\n"
      "box { <2, 0, 0>, <3, 1, 1> pigment { Honey } finish { ambient 1 diffuse 0 } }\n"
      "box { <3, 0, 0>, <4, 1, 1> texture { Wall } }\n";
  const Testing::PPovRayPicture Rendered = Testing::RenderScript(Folder, Script, 32, 8);
  ASSERT_EQ(Rendered.Status, 0) << Rendered.Log << Script;
  ASSERT_EQ(Rendered.Pixels.size(), static_cast<std::size_t>(32 * 8 * 3));
  EXPECT_NE(Script.find("filter 1, 0.500"), std::string::npos) << Script;
  EXPECT_NE(Script.find("transmit 2, 0.700"), std::string::npos) << Script;
  EXPECT_NE(Script.find("  -3.000"), std::string::npos) << Script;
  EXPECT_NE(Script.find("hexagon"), std::string::npos) << Script;
  EXPECT_NE(Script.find("brick"), std::string::npos) << Script;
  // The image map's first column is its opaque red, the colour list shows one of its primaries.
  const Testing::PPixel Red = Rendered.At(0, 4);
  EXPECT_GT(Red.R, Red.G + 60) << Rendered.Log;
  const Testing::PPixel Hex = Rendered.At(20, 4);
  EXPECT_GT(std::max({Hex.R, Hex.G, Hex.B}), 150) << Rendered.Log;
}

QString BodyScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

TEST(Screenshot, ImageMapAndColorListBodyForms) {
  if (BodyScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TBodyFixture<TImageMapMember> Image;
  TBodyFixture<TColorListMember> Colours;
  Image.Body->SetImageFileName("palette.png");
  Image.Body->SetFilterAll(true);
  Image.Body->SetFilterAmount(0.25f);
  Image.Body->FilterIndexList.SetEntry(1, 0.5f);
  Image.Body->FilterIndexList.SetEntry(3, 1.0f);
  Image.Body->TransmitIndexList.SetEntry(2, 0.75f);
  Image.Dialog.Reload();
  Colours.Body->Color1 = PColor(1, 0.5f, 0, 0.5f, 0);
  Colours.Body->Color2 = PColor(0, 0.4f, 1, 0, 1);
  Colours.Body->Color3 = PColor(0.2f, 0.8f, 0.2f, 0.25f, 0.75f);
  Colours.Body->SetPatternType(PColorListPigmentBody::ptHexagon);
  Colours.Dialog.Reload();
  QWidget Window;
  auto *Layout = new QHBoxLayout(&Window);
  TRVLCustomDialogForm *Forms[] = {&Image.F(), &Colours.F()};
  for (TRVLCustomDialogForm *Form : Forms) {
    Form->setMinimumSize(Form->size());
    Layout->addWidget(Form);
  }
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  QCoreApplication::processEvents();
  QDir().mkpath(BodyScreenshotFolder());
  EXPECT_TRUE(Image.F().grab().save(BodyScreenshotFolder() + "/image-map-pigment-body.png"));
  EXPECT_TRUE(Colours.F().grab().save(BodyScreenshotFolder() + "/color-list-pigment-body.png"));
  // The forms go back to their dialogs' care before the window goes.
  for (TRVLCustomDialogForm *Form : Forms)
    Form->setParent(nullptr);
}

} // namespace OpticalBodyRenderTests
} // namespace RVL
