// Under Xvfb: the mesh2's texture list open with the thumbnail hint of a texture beside it, and
// the font selector after a click, showing its preview; saved into the folder named by
// TAVREL_SCREENSHOT_DIR for a person to look at.

#include "RVLObjectDialogsTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLXRoundTrip.h"

#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLComboBoxHintWindow.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshTwoDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLMeshTwoDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTrueTypeFontSelectorForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

// The variable is read anew on each call. Unset and set-but-empty both come back as an empty
// string, which both tests take as the sign to skip, so an ordinary run writes no pictures.
QString ShapeAttributeScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

TEST(Screenshot, TextureListWithAThumbnailHint) {
  if (ShapeAttributeScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TShapeScene Scene;
  auto *Texture =
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Stripes");
  PBitmap Picture(240, 180, 24);
  for (int Y = 0; Y < 180; ++Y)
    for (int X = 0; X < 240; ++X) {
      // Three bytes make one pixel, so column X starts at byte 3 * X of its row. Integer division
      // by 30 cuts the picture into squares 30 pixels wide: at X = 35, Y = 10 the sum is 1 + 0,
      // odd, which takes the second colour. The 240 x 180 picture holds 8 x 6 squares.
      std::uint8_t *Pixel = Picture.ScanLine(Y) + 3 * X;
      const bool Band = (X / 30 + Y / 30) % 2 == 0;
      Pixel[0] = Band ? 40 : 230;
      Pixel[1] = Band ? 90 : 200;
      Pixel[2] = Band ? 220 : 30;
    }
  // The hint shows this thumbnail, so a failed copy ends the test before a useless picture is
  // saved.
  ASSERT_TRUE(PThumbnailCompressor::ThumbnailCompressor().CopyBitmapToThumbnailBuffer(
      &Picture, &Texture->Thumbnail()));
  Scene.Scene->Attributes.Textures.Add(Texture);
  auto *Mesh = Scene.Add<PMeshTwo>("Mesh");
  PMeshTwo::MeshTwoData Data;
  // A unit square cut along its diagonal from vertex 0 to vertex 2. The four normals go with the
  // four vertices; the per-face lists below need one entry for each of the two triangles.
  Data.FVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Data.FNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  Data.FFaceVerticesIndices = {{{0, 1, 2}}, {{0, 2, 3}}};
  Data.FInvertedNormalFlags = {{{false, false, false}}, {{false, false, false}}};
  Data.FTextures = {nullptr, nullptr};
  Data.FColors = {{-1, -1, -1}, {-1, -1, -1}};
  Mesh->SetData(Data);

  TRVLMeshTwoDialog Dialog;
  THost Host(Dialog);
  Dialog.Caption = QStringLiteral("Texture List");
  Dialog.SetEditionTarget(Mesh);
  Dialog.SetExpanded(true);
  auto *Form = static_cast<TRVLMeshTwoDialogForm *>(Dialog.DialogForm());
  // Without a parent the form is a window of its own, so the move places it on the screen, 20
  // pixels inside the corner of the rectangle grabbed below.
  Form->setParent(nullptr);
  Form->move(100, 100);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form, TestSupport::GenerousMilliseconds));
  TRVLComboBox *Combo = Form->RVLComboBox_Textures;
  Combo->showPopup();
  QAbstractItemView *List = Combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(List->window(), TestSupport::GenerousMilliseconds));
  // Moving to a list entry by key brings up the hint; it may appear later than the key press,
  // hence the wait for a visible window.
  QTest::keyClick(List, Qt::Key_Down);
  ASSERT_TRUE(TestSupport::WaitUntil(
      [Combo] { return Combo->HintWindow() != nullptr && Combo->HintWindow()->isVisible(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Combo->HintWindow(), TestSupport::GenerousMilliseconds));
  // The form, the open list and the hint are separate windows, so the screen itself is grabbed; a
  // grab of the form would leave the other two out.
  const QPixmap Screen = TestSupport::SettledScreenGrab(QRect(80, 80, 560, 480));
  QDir().mkpath(ShapeAttributeScreenshotFolder());
  EXPECT_TRUE(Screen.save(ShapeAttributeScreenshotFolder() + "/texture-list-hint.png"));
  Combo->hidePopup();
  Dialog.SetEditionTarget(nullptr);
}

TEST(Screenshot, FontSelectorWithAPreview) {
  if (ShapeAttributeScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TRVLTrueTypeFontSelectorForm Selector;
  Selector.SetPreviewText(QStringLiteral("Tavrel"));
  // Another font is chosen first, so the final check on the file name can pass only if the click
  // changed the selection.
  Selector.SelectFontFile(QStringLiteral("timrom.ttf"));
  Selector.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Selector, 30000));
  // indexOf gives -1 when the font is not listed, and the assertion then stops the test before a
  // row that does not exist is used.
  const int Row = Selector.FileNames.indexOf(QStringLiteral("DejaVuSerif-Bold.ttf"));
  ASSERT_GE(Row, 0);
  // The click position is taken in viewport coordinates, so the row must be scrolled into view
  // first or the click would fall outside the visible part.
  Selector.StringGrid_Fonts->scrollToItem(Selector.StringGrid_Fonts->item(Row, 0));
  QTest::mouseClick(
      Selector.StringGrid_Fonts->viewport(), Qt::LeftButton, {},
      Selector.StringGrid_Fonts->visualItemRect(Selector.StringGrid_Fonts->item(Row, 0)).center());
  // Events posted by the click must run before the selection is read and the form is drawn.
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_EQ(Selector.FSelectedFileName, QStringLiteral("DejaVuSerif-Bold.ttf"));
  QDir().mkpath(ShapeAttributeScreenshotFolder());
  EXPECT_TRUE(Selector.grab().save(ShapeAttributeScreenshotFolder() + "/font-selector.png"));
}

} // namespace
} // namespace RVL
