/*
 * Tests the small display controls: labels with marks or pictures, the colour swatch, the status
 * bar and the hint window. Drawing is checked by grabbing a widget into an image and reading
 * single pixels just inside and just outside each expected edge, so a shift by one pixel fails.
 * The other checks read geometry, attributes and callbacks. Each test builds its own widgets and
 * shares no state with the others.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace RVL {
namespace {

// The match is exact and ignores alpha, so a blended edge pixel counts as a different colour.
bool Is(const QImage &Image, int X, int Y, QColor Color) {
  return Image.pixelColor(X, Y).rgb() == Color.rgb();
}

TEST(ParameterLabelTest, MarksAreDrawnLeftOfTheCaptionForEachState) {
  for (const TRVLParameterLabelState State : {tsClear, tsSequence, tsKey}) {
    SCOPED_TRACE(State);
    TRVLParameterLabel Label;
    Label.setText("Radius");
    Label.resize(80, 13);
    Label.SetCheckLabelState(State);
    const QImage Image = Label.grab().toImage();
    // The coordinates below hold only if one widget pixel is one image pixel; a scaled display
    // would give a taller image and stop here.
    ASSERT_EQ(Image.height(), 13);
    const bool Marked = State != tsClear;
    // The bar, two pixels thick on rows 5 and 6, from x = 1 to 14.
    for (const int X : {1, 2, 6, 10, 14}) {
      // Comparing with Marked also proves that the clear state draws nothing here. x = 8 is left
      // out because the key's red stroke covers the bar there.
      EXPECT_EQ(Is(Image, X, 5, Qt::black), Marked) << X;
      EXPECT_EQ(Is(Image, X, 6, Qt::black), Marked) << X;
    }
    // x = 2 lies clear of the upright strokes, which would blacken rows 4 and 7 at x = 4 and 12.
    EXPECT_FALSE(Is(Image, 2, 4, Qt::black));
    EXPECT_FALSE(Is(Image, 2, 7, Qt::black));
    EXPECT_FALSE(Is(Image, 15, 5, Qt::black));
    // The strokes at x = 4 and 12 from row 2 down to row 9, the end left out.
    for (const int X : {4, 12}) {
      for (int Y = 2; Y <= 8; ++Y)
        EXPECT_EQ(Is(Image, X, Y, Qt::black), Marked) << X << "," << Y;
      EXPECT_FALSE(Is(Image, X, 1, Qt::black));
      EXPECT_FALSE(Is(Image, X, 9, Qt::black));
    }
    // The key's red stroke between them.
    for (int Y = 2; Y <= 8; ++Y)
      EXPECT_EQ(Is(Image, 8, Y, Qt::red), State == tsKey) << Y;
    // Nothing of the caption in the mark's 17 pixels.
    EXPECT_EQ(Label.contentsRect().left(), 17);
  }
}

TEST(ParameterLabelTest, StateChangesAreAnnouncedOnceAndTheHeightIsAtLeast12) {
  TRVLParameterLabel Label;
  std::vector<QObject *> Senders;
  Label.OnChange = [&Senders](QObject *Sender) { Senders.push_back(Sender); };
  Label.SetCheckLabelState(tsClear); // the state held
  EXPECT_TRUE(Senders.empty());
  Label.SetCheckLabelState(tsKey);
  Label.SetCheckLabelState(tsKey);
  // Two calls with tsKey give one entry, and the sender passed is the label itself.
  EXPECT_EQ(Senders, std::vector<QObject *>({&Label}));
  EXPECT_EQ(Label.State(), tsKey);

  QFont Small = Label.font();
  Small.setPixelSize(6);
  Label.setFont(Small);
  Label.setText("x");
  Label.resize(40, 10);
  // The label starts at 10 pixels with a tiny font, so the lower limit decides the height.
  Label.AdjustBounds();
  EXPECT_EQ(Label.height(), 12);
}

TEST(PicturedLabelTest, TheImageStandsAtFiveAndIsForgottenWithItsList) {
  auto *Images = new TRVLImageList(QSize(16, 16));
  QPixmap Red(16, 16);
  Red.fill(Qt::red);
  Images->Images << QIcon(Red);
  TRVLPicturedLabel Label;
  Label.setText("Pigment");
  Label.resize(80, 20);
  EXPECT_EQ(Label.ImageIndex(), -1);
  // The room for the picture is kept even before a list is set.
  EXPECT_EQ(Label.contentsRect().left(), 25);
  Label.SetImageList(Images);
  EXPECT_FALSE(Is(Label.grab().toImage(), 5, 2, Qt::red)); // index -1: caption only
  Label.SetImageIndex(0);
  QImage Image = Label.grab().toImage();
  EXPECT_TRUE(Is(Image, 5, 2, Qt::red));   // (20 - 16) / 2
  EXPECT_TRUE(Is(Image, 20, 17, Qt::red)); // its last pixel
  // One pixel to the left and one above are not red, which fixes the picture's corner at exactly
  // (5, 2).
  EXPECT_FALSE(Is(Image, 4, 2, Qt::red));
  EXPECT_FALSE(Is(Image, 5, 1, Qt::red));
  // The list is on the heap so that it can die before the label, which must then drop its pointer;
  // the next grab would otherwise draw from a deleted list.
  delete Images;
  EXPECT_EQ(Label.ImageList(), nullptr);
  EXPECT_FALSE(Is(Label.grab().toImage(), 5, 2, Qt::red));

  QFont Small = Label.font();
  Small.setPixelSize(6);
  Label.setFont(Small);
  Label.AdjustBounds();
  // The limit of 18 holds although the list is already gone.
  EXPECT_EQ(Label.height(), 18);
}

TEST(ColorPanelTest, TheSwatchFillsInsideItsBevelAndReportsClicks) {
  TRVLColorPanel Panel;
  Panel.resize(30, 20);
  Panel.SetColor(QColor(0, 0, 255));
  // With this attribute Qt does not erase the background first, so the panel has to paint its
  // whole area itself.
  EXPECT_TRUE(Panel.testAttribute(Qt::WA_OpaquePaintEvent));
  const QImage Image = Panel.grab().toImage();
  EXPECT_TRUE(Is(Image, 15, 10, QColor(0, 0, 255)));
  EXPECT_TRUE(Is(Image, 1, 1, QColor(0, 0, 255)));
  EXPECT_FALSE(Is(Image, 0, 0, QColor(0, 0, 255))); // the bevel
  int Clicks = 0;
  Panel.OnClick = [&Clicks](QObject *) { ++Clicks; };
  QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // Sending the events directly delivers them at once, with no need to show the panel or move the
  // cursor. The press and release together count as one click.
  QCoreApplication::sendEvent(&Panel, &Press);
  QCoreApplication::sendEvent(&Panel, &Release);
  EXPECT_EQ(Clicks, 1);
}

TEST(StatusBarTest, ControlsCanBePlacedOnIt) {
  TRVLStatusBar Bar;
  auto *Edit = new QLineEdit(&Bar);
  Bar.addPermanentWidget(Edit);
  EXPECT_EQ(Edit->parentWidget(), &Bar);
}

TEST(HintWindowTest, ActivationKeepsTheInitialSizeAndNeverTakesTheFocus) {
  TRVLComboBoxHintWindow Hint(nullptr);
  Hint.SetInitialSize(50, 30);
  // Only the rectangle's corner is used: 500 by 400 is passed, but the size stays the 50 by 30 set
  // beforehand.
  Hint.ActivateHint(QRect(10, 20, 500, 400), "ignored");
  EXPECT_EQ(Hint.size(), QSize(50, 30));
  EXPECT_EQ(Hint.pos(), QPoint(10, 20));
  EXPECT_TRUE(Hint.isVisible());
  EXPECT_TRUE(Hint.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(Hint.windowType(), Qt::ToolTip);
  EXPECT_TRUE(Hint.windowFlags() & Qt::FramelessWindowHint);
  // The canvas has to match the window's size, not that of the rectangle passed.
  EXPECT_EQ(Hint.Canvas()->size(), QSize(50, 30));
  Hint.hide();
}

} // namespace
} // namespace RVL
