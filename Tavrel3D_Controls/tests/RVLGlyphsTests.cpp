// The program's own pictures: every drawing renders at the sizes the tool bars and trees use, and
// the image lists hold them at the indexes the windows name.
#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Controls/RVLImageList.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cstdlib>
#include <vector>

namespace RVL {
namespace {

const TRVLGlyphList AllGlyphLists[] = {TRVLGlyphList::Objects, TRVLGlyphList::Edit,
                                       TRVLGlyphList::Manipulators, TRVLGlyphList::Animation};

// The pixels that a picture covers, and whether it reaches beyond its frame's middle in both
// directions (a drawing, not a dot).
struct TGlyphCoverage {
  int Covered = 0;
  int Width = 0;
  int Height = 0;
};

TGlyphCoverage CoverageOf(const QImage &Picture) {
  TGlyphCoverage Coverage;
  int Left = Picture.width(), Right = -1, Top = Picture.height(), Bottom = -1;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x)
      if (qAlpha(Picture.pixel(x, y)) > 64) {
        ++Coverage.Covered;
        Left = std::min(Left, x);
        Right = std::max(Right, x);
        Top = std::min(Top, y);
        Bottom = std::max(Bottom, y);
      }
  Coverage.Width = Right - Left + 1;
  Coverage.Height = Bottom - Top + 1;
  return Coverage;
}

TEST(Glyphs, EveryDrawingRendersAtSixteenAndThirtyTwoPixels) {
  const QStringList Resources = GlyphResources();
  ASSERT_GE(Resources.size(), 69);
  for (const QString &Resource : Resources) {
    ASSERT_TRUE(QFile::exists(Resource)) << Resource.toStdString();
    QSvgRenderer Renderer(Resource);
    ASSERT_TRUE(Renderer.isValid()) << Resource.toStdString();
    for (int Size : {16, 32}) {
      QImage Picture(Size, Size, QImage::Format_ARGB32_Premultiplied);
      Picture.fill(Qt::transparent);
      QPainter Painter(&Picture);
      Renderer.render(&Painter, QRectF(0, 0, Size, Size));
      Painter.end();
      const TGlyphCoverage Coverage = CoverageOf(Picture);
      // More than a few pixels, spread over at least half the frame, and not a filled square.
      EXPECT_GE(Coverage.Covered, Size * Size / 16) << Resource.toStdString() << " at " << Size;
      EXPECT_GE(std::max(Coverage.Width, Coverage.Height), Size / 2)
          << Resource.toStdString() << " at " << Size;
      EXPECT_LT(Coverage.Covered, Size * Size) << Resource.toStdString() << " at " << Size;
    }
  }
}

TEST(Glyphs, EachIndexOfTheTablesGivesAPictureOfEverySize) {
  for (TRVLGlyphList List : AllGlyphLists) {
    int Drawn = 0;
    for (int Index = 0; Index < GlyphCount(List); ++Index) {
      const QIcon Icon = Glyph(List, Index);
      EXPECT_EQ(Icon.isNull(), GlyphResource(List, Index).isEmpty()) << Index;
      if (Icon.isNull())
        continue;
      ++Drawn;
      for (int Size : {16, 24, 32})
        EXPECT_EQ(Icon.pixmap(Size, Size).size(), QSize(Size, Size)) << Index;
    }
    EXPECT_GT(Drawn, 0);
    EXPECT_TRUE(Glyph(List, -1).isNull());
    EXPECT_TRUE(Glyph(List, GlyphCount(List)).isNull());
  }
}

// A glyph's pictures as drawn at every side at once, into an icon of Qt's own.
QIcon DrawnAtEverySide(const QString &Resource) {
  QSvgRenderer Renderer(Resource);
  QIcon Icon;
  for (int Side : {16, 24, 32, 48, 64}) {
    QPixmap Picture(Side, Side);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Renderer.render(&Painter, QRectF(0, 0, Side, Side));
    Painter.end();
    Icon.addPixmap(Picture);
  }
  return Icon;
}

// A window makes many glyphs and shows few, most at one side: a glyph is drawn at a side only
// when first shown there (its copies included), and shows at every size and in every mode, and
// painted, what it would show drawn at every side at once.
TEST(Glyphs, AGlyphIsDrawnAtASideWhenShownThereAndShowsThePicturesDrawnAtOnce) {
  const int Before = GlyphSidesDrawn();
  const QIcon Icon = Glyph(TRVLGlyphList::Edit, 0);
  EXPECT_FALSE(Icon.isNull());
  EXPECT_EQ(GlyphSidesDrawn(), Before) << "drawn before it was shown";
  const QIcon Copy = Icon;
  Icon.pixmap(16, 16);
  Copy.pixmap(16, 16, QIcon::Disabled);
  Icon.pixmap(12, 12);
  EXPECT_EQ(GlyphSidesDrawn(), Before + 1) << "shown at 16 pixels and less";

  const QIcon AtOnce = DrawnAtEverySide(GlyphResource(TRVLGlyphList::Edit, 0));
  for (QIcon::Mode Mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    EXPECT_EQ(Icon.availableSizes(Mode), AtOnce.availableSizes(Mode)) << Mode;
    for (const QSize &Size :
         {QSize(8, 8), QSize(16, 16), QSize(20, 20), QSize(24, 24), QSize(30, 20), QSize(32, 32),
          QSize(40, 40), QSize(48, 48), QSize(64, 64), QSize(100, 100)}) {
      SCOPED_TRACE(testing::Message()
                   << "mode " << Mode << " at " << Size.width() << "x" << Size.height());
      EXPECT_EQ(Icon.actualSize(Size, Mode), AtOnce.actualSize(Size, Mode));
      EXPECT_EQ(Icon.pixmap(Size, Mode).toImage(), AtOnce.pixmap(Size, Mode).toImage());
      QImage Painted(120, 120, QImage::Format_ARGB32), PaintedAtOnce = Painted;
      Painted.fill(Qt::white);
      PaintedAtOnce.fill(Qt::white);
      for (const auto &[Picture, Drawn] :
           {std::pair<QImage *, const QIcon *>(&Painted, &Icon),
            std::pair<QImage *, const QIcon *>(&PaintedAtOnce, &AtOnce)}) {
        QPainter Painter(Picture);
        Drawn->paint(&Painter, QRect(QPoint(3, 5), Size), Qt::AlignCenter, Mode);
      }
      EXPECT_EQ(Painted, PaintedAtOnce);
    }
  }
  EXPECT_EQ(GlyphSidesDrawn(), Before + 5) << "every side shown";
}

TEST(Glyphs, TheListsHoldTheNamedPictures) {
  struct TCase {
    TRVLGlyphList List;
    int Index;
    const char *Resource;
  };
  const TCase Cases[] = {
      {TRVLGlyphList::Objects, 39, ":/RVLGlyphs/object-sphere.svg"},
      {TRVLGlyphList::Objects, 16, ":/RVLGlyphs/object-box.svg"},
      {TRVLGlyphList::Objects, 97, ":/RVLGlyphs/object-plane.svg"},
      {TRVLGlyphList::Objects, 11, ":/RVLGlyphs/object-camera.svg"},
      {TRVLGlyphList::Objects, 98, ":/RVLGlyphs/object-sky-sphere.svg"},
      {TRVLGlyphList::Objects, 51, ":/RVLGlyphs/optical-pigment.svg"},
      {TRVLGlyphList::Edit, 0, ":/RVLGlyphs/edit-undo.svg"},
      {TRVLGlyphList::Edit, 23, ":/RVLGlyphs/edit-free-delete.svg"},
      {TRVLGlyphList::Manipulators, 0, ":/RVLGlyphs/tool-translate.svg"},
      {TRVLGlyphList::Manipulators, 7, ":/RVLGlyphs/tool-texture-axis-off.svg"},
      {TRVLGlyphList::Animation, 3, ":/RVLGlyphs/anim-play.svg"},
      {TRVLGlyphList::Edit, 7, ""},
  };
  for (const TCase &Case : Cases)
    EXPECT_EQ(GlyphResource(Case.List, Case.Index).toStdString(), Case.Resource) << Case.Index;
}

// The objects' list holds a position for every index the program's classes use, the tracks'
// 100 the last, pictured or not.
constexpr int ObjectPositions = 101;

TEST(Glyphs, FillingAListKeepsPicturesAddedAndAppendsNone) {
  TRVLImageList Images(QSize(16, 16));
  FillImageList(Images, TRVLGlyphList::Objects);
  ASSERT_EQ(Images.Count(), ObjectPositions);
  EXPECT_FALSE(Images.Images[39].isNull());
  EXPECT_TRUE(Images.Images[0].isNull());
  // A picture added afterwards (a plug-in's) keeps its place when the list is filled again.
  QPixmap Added(16, 16);
  Added.fill(Qt::red);
  Images.Images.append(QIcon(Added));
  FillImageList(Images, TRVLGlyphList::Objects);
  EXPECT_EQ(Images.Count(), ObjectPositions + 1);
  EXPECT_FALSE(Images.Images.back().isNull());
}

// A plug-in's glyph goes after the program's own: the sky sphere (98), the fog (99) and the
// tracks (100) keep their pictures, and the camera (11) and the sky sphere have drawings.
TEST(Glyphs, APluginsGlyphTakesNoIndexOfTheProgramsClasses) {
  TRVLImageList Images(QSize(16, 16));
  FillImageList(Images, TRVLGlyphList::Objects);
  QPixmap Added(16, 16);
  Added.fill(Qt::red);
  Images.Images.append(QIcon(Added));
  const int PluginIndex = Images.Count() - 1;
  for (int Index : {11, 98, 99, 100})
    EXPECT_NE(PluginIndex, Index);
  for (int Index : {11, 98}) {
    SCOPED_TRACE(Index);
    ASSERT_LT(Index, Images.Count());
    EXPECT_FALSE(Images.Images[Index].isNull());
    EXPECT_EQ(Images.Images[Index].pixmap(16, 16).toImage(),
              Glyph(TRVLGlyphList::Objects, Index).pixmap(16, 16).toImage());
  }
}

TEST(Glyphs, ActionsAndButtonsCarryTheirIndex) {
  QAction Action(QStringLiteral("Undo"), nullptr);
  SetGlyph(&Action, TRVLGlyphList::Edit, 0);
  EXPECT_FALSE(Action.icon().isNull());
  EXPECT_EQ(Action.property("ImageIndex").toInt(), 0);
  EXPECT_EQ(Action.text().toStdString(), "Undo");
  QToolButton Button;
  SetGlyph(&Button, TRVLGlyphList::Animation, 6);
  EXPECT_FALSE(Button.icon().isNull());
  EXPECT_EQ(Button.property("ImageIndex").toInt(), 6);
}

// The whole set on a light and a dark ground, enabled and disabled, at one size, for a person to
// look at.
QImage GlyphSheet(int Size) {
  const int Cell = Size + Size / 2;
  std::vector<QIcon> Icons;
  for (TRVLGlyphList List : AllGlyphLists)
    for (int Index = 0; Index < GlyphCount(List); ++Index)
      if (!GlyphResource(List, Index).isEmpty())
        Icons.push_back(Glyph(List, Index));
  const int PerRow = 24;
  const int Rows = (static_cast<int>(Icons.size()) + PerRow - 1) / PerRow;
  QImage Sheet(PerRow * Cell, Rows * Cell * 4, QImage::Format_ARGB32);
  QPainter Painter(&Sheet);
  const QColor Grounds[] = {QColor(0xf0, 0xf0, 0xf0), QColor(0x2b, 0x2b, 0x2b)};
  for (int Ground = 0; Ground < 2; ++Ground) {
    Painter.fillRect(0, Ground * Rows * Cell * 2, Sheet.width(), Rows * Cell * 2, Grounds[Ground]);
    for (int Mode = 0; Mode < 2; ++Mode)
      for (std::size_t i = 0; i < Icons.size(); ++i) {
        const int Row = static_cast<int>(i) / PerRow;
        const int Column = static_cast<int>(i) % PerRow;
        const int Top = (Ground * 2 + Mode) * Rows * Cell + Row * Cell + Size / 4;
        Painter.drawPixmap(
            Column * Cell + Size / 4, Top,
            Icons[i].pixmap(Size, Size, Mode == 0 ? QIcon::Normal : QIcon::Disabled));
      }
  }
  return Sheet;
}

TEST(ScreenshotGlyphs, TheSetAtSixteenAndThirtyTwoPixels) {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  if (Folder == nullptr)
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  const QString Icons = QString::fromLocal8Bit(Folder) + QStringLiteral("/icons");
  ASSERT_TRUE(QDir().mkpath(Icons));
  for (int Size : {16, 32}) {
    const QString File = Icons + QStringLiteral("/icons-%1.png").arg(Size);
    EXPECT_TRUE(GlyphSheet(Size).save(File)) << File.toStdString();
  }
}

} // namespace
} // namespace RVL
