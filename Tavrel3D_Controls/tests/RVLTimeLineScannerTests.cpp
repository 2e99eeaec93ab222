#include "Tavrel3D_Controls/RVLTimeLineScanner.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RVL {
namespace {

// A 7-wide scanner with an 8-pixel bar and a gap of 20 over a "time line" that takes every press
// the scanner lets through.
class TimeLineScanner : public ::testing::Test {
protected:
  void SetUp() override {
    Panel.resize(100, 140);
    Panel.setStyleSheet(QStringLiteral("background: white"));
    TimeLine = new QWidget(&Panel);
    TimeLine->setGeometry(0, 0, 100, 140);
    Scanner = new TRVLTimeLineScanner(&Panel);
    Scanner->SetColor(QColor(0, 128, 0));
    Scanner->SetHeaderSize(8);
    Scanner->SetHeaderSeparation(20);
    Scanner->setGeometry(40, 0, 7, 120);
    Scanner->show();
    Panel.show();
  }
  QWidget Panel;
  QWidget *TimeLine = nullptr;
  TRVLTimeLineScanner *Scanner = nullptr;
};

TEST_F(TimeLineScanner, OnlyAnOpaqueBarTakesTheMouse) {
  struct TCase {
    QPoint Point;
    bool Scanner;
  };
  // Panel points: the bar covers x 40..46 and y 0..7, the line is column 43 from y 28.
  const std::vector<TCase> Cases = {{{43, 4}, true},  {{40, 0}, true},    {{46, 7}, true},
                                    {{43, 8}, false}, {{43, 100}, false}, {{40, 100}, false},
                                    {{39, 4}, false}, {{47, 4}, false}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Point.x());
    SCOPED_TRACE(Case.Point.y());
    EXPECT_EQ(Case.Scanner, Scanner->TakesMouseAt(Case.Point - QPoint(40, 0)));
    EXPECT_EQ(Case.Scanner ? static_cast<QWidget *>(Scanner) : TimeLine, Panel.childAt(Case.Point));
  }
  Scanner->SetHeaderTransparent(true);
  EXPECT_FALSE(Scanner->TakesMouseAt(QPoint(3, 4)));
  EXPECT_EQ(TimeLine, Panel.childAt(QPoint(43, 4)));
  Scanner->SetHeaderTransparent(false);
  Scanner->resize(2, 120);
  EXPECT_FALSE(Scanner->TakesMouseAt(QPoint(1, 4)));
  EXPECT_EQ(TimeLine, Panel.childAt(QPoint(41, 4)));
}

// Counts the presses that reach a widget.
class TScannerPressSpy : public QObject {
public:
  explicit TScannerPressSpy(QWidget *Watched) { Watched->installEventFilter(this); }
  int Presses = 0;

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::MouseButtonPress)
      ++Presses;
    return false;
  }
};

TEST_F(TimeLineScanner, ClicksReachTheBarOrFallThroughToTheTimeLine) {
  ASSERT_NE(nullptr, Panel.windowHandle());
  TScannerPressSpy OnScanner(Scanner);
  TScannerPressSpy OnTimeLine(TimeLine);
  struct TCase {
    QPoint Point;
    bool Transparent;
    int Scanner, TimeLine;
  };
  // Panel points: the bar covers x 40..46 and y 0..7, the line is column 43 from y 28.
  const TCase Cases[] = {{{43, 4}, false, 1, 0},  {{46, 0}, false, 1, 0}, {{43, 100}, false, 0, 1},
                         {{43, 15}, false, 0, 1}, {{43, 4}, true, 0, 1},  {{43, 100}, true, 0, 1}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Point.x()) + "," + std::to_string(Case.Point.y()) +
                 (Case.Transparent ? " transparent" : ""));
    Scanner->SetHeaderTransparent(Case.Transparent);
    OnScanner.Presses = OnTimeLine.Presses = 0;
    QTest::mouseClick(Panel.windowHandle(), Qt::LeftButton, Qt::NoModifier, Case.Point);
    EXPECT_EQ(Case.Scanner, OnScanner.Presses);
    EXPECT_EQ(Case.TimeLine, OnTimeLine.Presses);
  }
}

TEST_F(TimeLineScanner, ShapeIsABarAndALine) {
  // The line is the middle column of an odd width, the one left of the centre of an even one.
  EXPECT_EQ(QRegion(0, 0, 7, 8) + QRegion(3, 28, 1, 92), Scanner->ShapeRegion(7, 120));
  EXPECT_EQ(QRegion(0, 0, 6, 8) + QRegion(2, 28, 1, 92), Scanner->ShapeRegion(6, 120));
  EXPECT_EQ(QRegion(0, 0, 2, 8) + QRegion(0, 28, 2, 92), Scanner->ShapeRegion(2, 120));
  // Negative sizes are stored as 0; equal values rebuild nothing.
  const int Builds = Scanner->RegionBuilds();
  Scanner->SetHeaderSize(8);
  Scanner->SetHeaderSeparation(20);
  EXPECT_EQ(Builds, Scanner->RegionBuilds());
  Scanner->SetHeaderSize(-5);
  EXPECT_EQ(0, Scanner->HeaderSize());
  EXPECT_EQ(Builds + 1, Scanner->RegionBuilds());
  EXPECT_EQ(QRegion(3, 20, 1, 100), Scanner->ShapeRegion(7, 120));
  // A narrow scanner without a gap keeps its shape.
  Scanner->SetHeaderSeparation(0);
  const int Narrow = Scanner->RegionBuilds();
  Scanner->resize(2, 120);
  EXPECT_EQ(Narrow, Scanner->RegionBuilds());
}

TEST_F(TimeLineScanner, PaintsTheBarAndTheLineInItsColour) {
  const QImage Picture = Panel.grab().toImage();
  const QColor Green(0, 128, 0);
  EXPECT_EQ(Green, Picture.pixelColor(40, 0));
  EXPECT_EQ(Green, Picture.pixelColor(46, 7));
  EXPECT_EQ(Green, Picture.pixelColor(43, 28));
  EXPECT_EQ(Green, Picture.pixelColor(43, 119));
  EXPECT_NE(Green, Picture.pixelColor(43, 15));
  EXPECT_NE(Green, Picture.pixelColor(42, 60));
  EXPECT_NE(Green, Picture.pixelColor(43, 125));
  // The line follows the scanner.
  Scanner->move(60, 0);
  const QImage Moved = Panel.grab().toImage();
  EXPECT_EQ(Green, Moved.pixelColor(63, 60));
  EXPECT_NE(Green, Moved.pixelColor(43, 60));
  Scanner->hide();
  EXPECT_NE(Green, Panel.grab().toImage().pixelColor(63, 60));
}

// A scanner made without a parent and placed later draws its line in its new parent, and never
// as a window of its own.
TEST(TimeLineScannerPlacing, TheLineFollowsTheScannerIntoItsParent) {
  QWidget Panel;
  Panel.resize(60, 80);
  Panel.setStyleSheet(QStringLiteral("background: white"));
  TRVLTimeLineScanner Scanner;
  Scanner.SetColor(QColor(0, 0, 128));
  Scanner.SetHeaderSize(8);
  Scanner.SetHeaderSeparation(10);
  Scanner.resize(5, 60);
  Scanner.show();
  int Windows = 0;
  for (QWidget *Widget : QApplication::topLevelWidgets())
    Windows += Widget->isVisible() && Widget->objectName() == QStringLiteral("ScannerStem");
  EXPECT_EQ(0, Windows);
  Scanner.setParent(&Panel);
  Scanner.move(20, 0);
  Scanner.show();
  Panel.show();
  const QImage Picture = Panel.grab().toImage();
  EXPECT_EQ(QColor(0, 0, 128), Picture.pixelColor(22, 40));
  EXPECT_EQ(QColor(0, 0, 128), Picture.pixelColor(20, 2));
  Scanner.setParent(nullptr);
}

} // namespace
} // namespace RVL
