// The material editor's preview end to end: the render files, the request through the render
// manager, the pvengine host and Debian's povray, the picture kept in the texture's thumbnail.
// The thumbnail decodes to the picture povray writes alone from the same files.
#include "Tavrel_Modeller/tests/RVLRenderHostTestSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBumpMapNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLPreviewableCollectionDialogForm.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace RVL {
namespace {

using namespace DocumentsTest;

class RenderMaterialPreview : public TRenderHostFixture {
protected:
  void SetUp() override {
    TRenderHostFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Editor = Form_MaterialEditor;
    Editor->ResetForScene();
  }
  void TearDown() override {
    if (!IsSkipped())
      Editor->PreviewOptions = RVLMaterialPreviewOptions();
    TRenderHostFixture::TearDown();
  }

  PNonPatternedTexture *RedTexture() { return ColouredTexture("Red", 0.9f, 0.1f, 0.1f); }

  PNonPatternedTexture *ColouredTexture(const std::string &Name, float Red, float Green,
                                        float Blue) {
    auto *Pigment =
        dynamic_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
    auto *Solid = dynamic_cast<PSolidColorPigmentBody *>(
        PFactories::Factories().OpticalFactories().Create(idSolidColorPigmentBody));
    Solid->Color.SetRed(Red);
    Solid->Color.SetGreen(Green);
    Solid->Color.SetBlue(Blue);
    Pigment->SetPigmentBody(Solid);
    auto *Body = dynamic_cast<PPlainTextureBody *>(
        PFactories::Factories().OpticalFactories().Create(idPlainTextureBody));
    Body->SetPigment(Pigment);
    auto *Texture = dynamic_cast<PNonPatternedTexture *>(
        PFactories::Factories().OpticalFactories().Create(idNonPatternedTexture));
    Texture->SetName(Name);
    Texture->SetTextureBody(Body);
    Main->Scene()->Attributes.Textures.Add(Texture);
    Editor->ResetForScene();
    return Texture;
  }

  // Renders the texture's preview through the program and compares its thumbnail with povray's
  // own picture of the files left in the Temp folder.
  void RenderAndCompare(PTexture *Texture, const std::vector<std::string> &Files,
                        const std::string &Ini) {
    Editor->FocusOpticalNode(Texture);
    ASSERT_EQ(Editor->PreviewTarget, Texture);
    // The extension is registered in pvengine.ini when asked.
    Prompts.Answers.push_back(mrYes);
    Editor->Action("Action_Render")->trigger();
    ASSERT_TRUE(Editor->RenderRequested) << (Prompts.Log.empty() ? "" : Prompts.Log.back());
    ASSERT_TRUE(
        TestSupport::WaitUntil([this] { return Editor->RenderingTarget == nullptr; }, 90000));
    const std::string Temp = Main->RenderManager()->GetFullyQualifiedUserDataFolder("Temp");
    const std::string Alone = Path("alone");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Alone)));
    for (const std::string &File : Files)
      WriteBytes(Alone + "/" + File, ReadBytes(Temp + "/" + File));
    const std::string Command = "cd '" + Alone + "' && timeout 120 povray " + Ini +
                                " Output_To_File=On Output_File_Type=N Output_File_Name=alone.png"
                                " Display=Off > log.txt 2>&1";
    EXPECT_EQ(Testing::RunPovRay(Command, Alone + "/log.txt"), 0) << ReadBytes(Alone + "/log.txt");
    const QImage Expected =
        QImage(QString::fromStdString(Alone + "/alone.png")).convertToFormat(QImage::Format_BGR888);
    const bool Evaluated = Texture->Interface().Evaluated();
    ASSERT_TRUE(Evaluated) << (Prompts.Log.empty() ? "" : Prompts.Log.back()) << "\n"
                           << ReadBytes(Alone + "/log.txt");
    QImage Stored(240, 180, QImage::Format_BGR888);
    ASSERT_TRUE(CopyThumbnailBufferToImage(Texture->Interface().Thumbnail(), Stored));
    EXPECT_EQ(Editor->RenderedBitmap, Stored);
    Stored.save(QString::fromStdString(Alone + "/stored.png"));
    ASSERT_EQ(Expected.size(), QSize(240, 180));
    int Differing = 0;
    std::string First;
    for (int Y = 0; Y < 180; ++Y)
      for (int X = 0; X < 240; ++X)
        if (Stored.pixelColor(X, Y) != Expected.pixelColor(X, Y)) {
          if (Differing++ == 0)
            First = std::to_string(X) + "," + std::to_string(Y) + ": " +
                    Stored.pixelColor(X, Y).name().toStdString() + " against " +
                    Expected.pixelColor(X, Y).name().toStdString();
        }
    EXPECT_EQ(Differing, 0) << "first at " << First;
    // Not a blank picture: the red texture shows.
    bool Red = false;
    for (int Y = 0; Y < 180 && !Red; Y += 4)
      for (int X = 0; X < 240 && !Red; X += 4) {
        const QColor Pixel = Stored.pixelColor(X, Y);
        Red = Pixel.red() > 100 && Pixel.green() < Pixel.red() / 2;
      }
    EXPECT_TRUE(Red);
  }

  template <class T> T *Created(std::uint32_t Id) {
    return dynamic_cast<T *>(PFactories::Factories().OpticalFactories().Create(Id));
  }

  // A picture of red and green stripes saved as BMP under Name (no extension: the system's type,
  // which the scripts must name as the file's own), whose full path it returns.
  std::string StripesBmp(const std::string &Name) {
    QImage Stripes(8, 8, QImage::Format_RGB888);
    for (int Y = 0; Y < 8; ++Y)
      for (int X = 0; X < 8; ++X)
        Stripes.setPixelColor(X, Y, X < 4 ? QColor(230, 20, 20) : QColor(20, 200, 20));
    const std::string File = Path(Name);
    EXPECT_TRUE(Stripes.save(QString::fromStdString(File), "BMP"));
    return File;
  }

  TForm_MaterialEditor *Editor = nullptr;
};

TEST_F(RenderMaterialPreview, RedTextureOnTheStone) {
  RenderAndCompare(RedTexture(), {"thumbnail.ini", "thumbnail.pov"}, "thumbnail.ini");
}

TEST_F(RenderMaterialPreview, RedTextureInTheUsersOwnScene) {
  PNonPatternedTexture *Texture = RedTexture();
  Editor->ComboBox_PreviewScene->setCurrentIndex(poUser);
  Editor->ComboBox_PreviewSceneChange(Editor->ComboBox_PreviewScene);
  RenderAndCompare(Texture,
                   {"custom_thumbnail_preview.ini", "custom_thumbnail_preview.pov",
                    "custom_thumbnail_preview.inc"},
                   "custom_thumbnail_preview.ini");
}

// The previews of image-fed opticals: the image is a BMP of the system type, which povray here
// knows only by its own name (bmp); each preview renders through pvengine to a thumbnail that
// shows the picture.
TEST_F(RenderMaterialPreview, ImageMappedPigment) {
  auto *Image = Created<PImageMapPigmentBody>(idImageMapPigmentBody);
  Image->SetImageFileName(StripesBmp("stripes"));
  ASSERT_EQ(Image->BitmapType(), PImageMapPigmentBody::btSys);
  PNonPatternedTexture *Texture = RedTexture();
  auto *Body = dynamic_cast<PPlainTextureBody *>(Texture->TextureBody());
  ASSERT_NE(Body, nullptr);
  // The solid colour it replaces is the caller's to delete.
  std::unique_ptr<PPigmentBody> Solid(Body->Pigment()->PigmentBody());
  Body->Pigment()->SetPigmentBody(Image);
  Editor->ResetForScene();
  RenderAndCompare(Texture, {"thumbnail.ini", "thumbnail.pov"}, "thumbnail.ini");
  EXPECT_NE(ReadBytes(Path("alone/thumbnail.pov")).find("bmp \"" + Path("stripes") + "\""),
            std::string::npos);
}

TEST_F(RenderMaterialPreview, BumpMap) {
  auto *Bumps = Created<PBumpMapNormalBody>(idBumpMapNormalBody);
  Bumps->SetImageFileName(StripesBmp("relief.bmp"));
  ASSERT_EQ(Bumps->BitmapType(), PBumpMapNormalBody::btSys);
  auto *Normal = Created<PNormal>(idNormal);
  Normal->SetNormalBody(Bumps);
  PNonPatternedTexture *Texture = RedTexture();
  auto *Body = dynamic_cast<PPlainTextureBody *>(Texture->TextureBody());
  ASSERT_NE(Body, nullptr);
  Body->SetNormal(Normal);
  Editor->ResetForScene();
  RenderAndCompare(Texture, {"thumbnail.ini", "thumbnail.pov"}, "thumbnail.ini");
  EXPECT_NE(ReadBytes(Path("alone/thumbnail.pov")).find("bmp \"" + Path("relief.bmp") + "\""),
            std::string::npos);
}

TEST_F(RenderMaterialPreview, MaterialMap) {
  PNonPatternedTexture *Red = RedTexture();
  PNonPatternedTexture *Green = ColouredTexture("Green", 0.1f, 0.8f, 0.1f);
  auto *Map = Created<PMaterialMapTextureBody>(idMaterialMapTextureBody);
  Map->SetImageFileName(StripesBmp("map.bmp"));
  ASSERT_EQ(Map->BitmapType(), PMaterialMapTextureBody::btSys);
  Map->AddTexture(Red->Clone());
  Map->AddTexture(Green->Clone());
  auto *Texture = Created<PMaterialMapTexture>(idMaterialMapTexture);
  Texture->SetName("Mapped");
  Texture->SetTextureBody(Map);
  Main->Scene()->Attributes.Textures.Add(Texture);
  Editor->ResetForScene();
  RenderAndCompare(Texture, {"thumbnail.ini", "thumbnail.pov"}, "thumbnail.ini");
  EXPECT_NE(ReadBytes(Path("alone/thumbnail.pov")).find("bmp \"" + Path("map.bmp") + "\""),
            std::string::npos);
}

// "Render All Not Rendered" of the collection preview: the thumbnail window renders both textures
// through pvengine and povray, and the grid shows each in its colour.
TEST_F(RenderMaterialPreview, TwoThumbnailsFillTheCollectionGrid) {
  PNonPatternedTexture *Red = RedTexture();
  PNonPatternedTexture *Blue = ColouredTexture("Blue", 0.1f, 0.1f, 0.9f);
  auto *Dialog = Editor->findChild<TRVLCustomOpticalDialog *>("RVLPreviewableCollectionDialog");
  ASSERT_NE(Dialog, nullptr);
  Dialog->SetExpanded(true);
  Dialog->SetEditionTarget(&Main->Scene()->Attributes.Textures);
  auto *Form = static_cast<TRVLPreviewableCollectionDialogForm *>(Dialog->DialogForm());
  ASSERT_TRUE(Form->SpeedButton_RenderAll->isEnabled());
  // The extension is registered in pvengine.ini when asked.
  Prompts.Answers.push_back(mrYes);
  // A render that never ends must not hold the test: the window is stopped after two minutes.
  QTimer Watchdog;
  Watchdog.setSingleShot(true);
  QObject::connect(&Watchdog, &QTimer::timeout, [] {
    if (QWidget *Modal = QApplication::activeModalWidget())
      Modal->close();
  });
  Watchdog.start(120000);
  Form->SpeedButton_RenderAll->click();
  Watchdog.stop();
  ASSERT_TRUE(Red->Interface().Evaluated()) << (Prompts.Log.empty() ? "" : Prompts.Log.back());
  ASSERT_TRUE(Blue->Interface().Evaluated());
  // Both thumbnails are stored at the dialog's picture size.
  for (PNonPatternedTexture *Texture : {Red, Blue}) {
    QImage Stored(240, 180, QImage::Format_BGR888);
    EXPECT_TRUE(CopyThumbnailBufferToImage(Texture->Interface().Thumbnail(), Stored));
  }
  EXPECT_FALSE(Form->SpeedButton_RenderAll->isEnabled());
  // Each cell of the grid shows its texture's colour in the middle of its thumbnail.
  const auto Cell = [Form](int Row, int Column) {
    QImage Picture(120, 90, QImage::Format_RGB32);
    Picture.fill(Qt::black);
    QPainter Canvas(&Picture);
    Form->VirtualDrawTree_ThumbsDrawNode(Canvas, QRect(0, 0, 120, 90), Row, Column);
    Canvas.end();
    return Picture;
  };
  const auto Tinted = [](const QImage &Picture, bool WantRed) {
    int Count = 0;
    for (int Y = 0; Y < Picture.height(); Y += 3)
      for (int X = 0; X < Picture.width(); X += 3) {
        const QColor P = Picture.pixelColor(X, Y);
        Count += WantRed ? (P.red() > 100 && P.blue() < P.red() / 2)
                         : (P.blue() > 100 && P.red() < P.blue() / 2);
      }
    return Count;
  };
  const int RedIndex = Main->Scene()->Attributes.Textures.Interface().Children(0) == Red ? 0 : 1;
  const QImage RedCell = Cell(0, RedIndex), BlueCell = Cell(0, 1 - RedIndex);
  EXPECT_GT(Tinted(RedCell, true), 20);
  EXPECT_EQ(Tinted(RedCell, false), 0);
  EXPECT_GT(Tinted(BlueCell, false), 20);
  EXPECT_EQ(Tinted(BlueCell, true), 0);
  Dialog->SetEditionTarget(nullptr);
}

} // namespace
} // namespace RVL
