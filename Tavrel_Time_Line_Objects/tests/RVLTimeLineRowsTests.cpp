#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

const QColor RowsTestNavy(0, 0, 128);
const QColor RowsTestFace(240, 240, 240);
const QColor RowsTestKey(160, 160, 160);
const QColor RowsTestSelectedKey(255, 0, 0);

TRVLFloatTrackDialog &RowsTestDialog() {
  static TRVLFloatTrackDialog Dialog;
  return Dialog;
}

const PTrackInterfaceInfo &RowsTestTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{0, &RowsTestDialog(), nullptr, nullptr});
  return Info;
}

// Parameters animated by float tracks: "none" has a track without sequence, "expanded" shows its
// sequence's graph.
class TimeLineRows : public ::testing::Test {
protected:
  PFloatTrack *Animate(const std::string &Caption, const std::map<int, double> *Keys,
                       bool Expanded = false) {
    Parameters.push_back(
        std::make_unique<PFloatParameter>(Caption, PParameter::PInterface::pkShape));
    auto *Track = new PFloatTrack(RowsTestTrackInfo());
    Parameters.back()->SetTrack(Track);
    if (Keys != nullptr) {
      auto *Sequence = new PFloatSequence();
      Track->SetSequence(Sequence);
      Sequence->Interface()->SetExpanded(Expanded);
      for (const auto &[Frame, Value] : *Keys) {
        auto *Key = new PFloatKey();
        Key->SetValue(Value);
        Key->SetInterpolationKind(PFloatKey::ikLinear);
        Sequence->InsertKey(Key, Frame);
      }
    }
    Tracks.push_back(Track);
    return Track;
  }
  void SetUp() override {
    const std::map<int, double> A{{0, 0.0}, {7, 1.0}, {9999, 1.0}};
    const std::map<int, double> C{{2, 0.0}, {6, 2.0}};
    const std::map<int, double> D{{3, 1.0}};
    Animate("a", &A);
    Animate("none", nullptr);
    Animate("expanded", &C, true);
    Animate("d", &D);
  }
  QImage Paint(const std::set<int> *Selected, int FocusedKey, int SelectedSequence) {
    QImage Picture(400, 145, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    QPainter Canvas(&Picture);
    Rows.SceneFrameCount = 100;
    Rows.PaintTrackSequences(Canvas, QRect(0, 0, 400, 145), Selected, FocusedKey, SelectedSequence,
                             Tracks, 0);
    return Picture;
  }

  TRVLTimeLineRows Rows;
  std::vector<std::unique_ptr<PFloatParameter>> Parameters;
  std::vector<PTrack *> Tracks;
};

TEST_F(TimeLineRows, RowsStackByTheirSequencesHeights) {
  EXPECT_EQ(145, Rows.NodeHeight(Tracks));
  EXPECT_EQ(18, Rows.NodeHeight({}));
  const std::vector<int> Tops{0, 18, 36, 127};
  for (int I = 0; I < 4; ++I)
    EXPECT_EQ(Tops[I], Rows.TrackRowTop(Tracks, I));
  struct TCase {
    int Y;
    int Row;
  };
  for (const TCase &Case : std::vector<TCase>{
           {9, -1}, {10, 0}, {27, 0}, {28, 1}, {46, 2}, {136, 2}, {137, 3}, {154, 3}, {155, -1}}) {
    SCOPED_TRACE(Case.Y);
    EXPECT_EQ(Case.Row, Rows.TrackRowAtPoint(10, QPoint(50, Case.Y), Tracks));
  }
  EXPECT_THROW(Rows.TrackRowTop(Tracks, -1), EAssertionFailed);
  EXPECT_THROW(Rows.TrackRowTop(Tracks, 4), EAssertionFailed);
}

// With the keys column at 100 and frame 0 at 20 from it, frame f lies at x = 120 + 7 f.
TEST_F(TimeLineRows, KeyHitTestFindsKeysAtAnyFrame) {
  struct TCase {
    int Row;
    int X;
    int Key;
    int Frame;
  };
  for (const TCase &Case : std::vector<TCase>{{-1, 169, -1, -1},
                                              {0, 169, 7, 7},
                                              {0, 120, 0, 0},
                                              {0, 176 + 7, -1, 9},
                                              {0, 120 + 7 * 9999, 9999, 9999},
                                              {1, 169, -1, 7},
                                              {0, INT_MAX, -1, (INT_MAX - 120) / 7}}) {
    SCOPED_TRACE(Case.X);
    int Frame = -2;
    EXPECT_EQ(Case.Key, Rows.KeyFrameAtPoint(100, Case.Row, Tracks, QPoint(Case.X, 5), Frame));
    EXPECT_EQ(Case.Frame, Frame);
  }
}

// The keys column is as wide as the frames need, 10 000 frames included.
TEST_F(TimeLineRows, FrameCountLaysOutTheKeysColumn) {
  QFont Font;
  Font.setPixelSize(11);
  Rows.ApplyFrameCount(10000, Font);
  const int ZeroX = QFontMetrics(Font).horizontalAdvance(QStringLiteral("0 F")) / 2 + 20;
  EXPECT_EQ(ZeroX, Rows.FFrameZeroX);
  EXPECT_EQ(-3, Rows.FHalfFrameOffset);
  EXPECT_EQ(ZeroX - 3 + 70000, Rows.KeysColumnWidth());
  EXPECT_LT(Rows.FrameX(0, 9999), Rows.KeysColumnWidth());
  Rows.ApplyFrameCount(12, Font);
  EXPECT_EQ(ZeroX - 3 + 84, Rows.KeysColumnWidth());
}

// Frame 0 at 20 and the button margin at 18: key f's glyph is centred on x = 20 + 7 f.
TEST_F(TimeLineRows, KeyBandsAndGlyphsShowTheSelection) {
  const QImage Plain = Paint(nullptr, -1, 0);
  // The selected sequence without selected keys has a navy band in a silver and grey frame.
  EXPECT_EQ(RowsTestNavy, Plain.pixelColor(200, 8));
  EXPECT_EQ(QColor(192, 192, 192), Plain.pixelColor(200, 7));
  EXPECT_EQ(QColor(128, 128, 128), Plain.pixelColor(200, 10));
  EXPECT_EQ(RowsTestFace, Plain.pixelColor(200, 127 + 8));
  // Key 7 of the first row: a 5 x 14 glyph from x 67, two pixels below the row's top.
  EXPECT_EQ(RowsTestKey, Plain.pixelColor(69, 8));
  EXPECT_EQ(QColor(0, 0, 0), Plain.pixelColor(67, 8));
  EXPECT_EQ(QColor(0, 0, 0), Plain.pixelColor(69, 2));
  EXPECT_EQ(RowsTestNavy, Plain.pixelColor(73, 8));
  // A row without sequence paints nothing in the keys column.
  EXPECT_EQ(QColor(Qt::white), Plain.pixelColor(200, 18 + 8));

  std::set<int> Selected{7};
  const QImage Chosen = Paint(&Selected, 7, 0);
  EXPECT_EQ(RowsTestSelectedKey, Chosen.pixelColor(69, 8));
  EXPECT_EQ(RowsTestFace, Chosen.pixelColor(200, 8));
  EXPECT_EQ(RowsTestKey, Chosen.pixelColor(20, 8));
  // The selection of another row does not mark this one.
  const QImage Other = Paint(&Selected, 7, 3);
  EXPECT_EQ(RowsTestKey, Other.pixelColor(69, 8));
  EXPECT_EQ(RowsTestFace, Other.pixelColor(200, 8));
}

// The expanded row's graph lies under its glyphs: key 6 at value 2 of extents 3 and -1 has its
// square at x 60 and y trunc(73 / 4 + 54 - 2).
TEST_F(TimeLineRows, AnExpandedRowShowsItsTrackDialogsGraph) {
  const QImage Picture = Paint(nullptr, -1, -1);
  EXPECT_EQ(QColor(0, 0, 0), Picture.pixelColor(60, 70));
  EXPECT_EQ(QColor(0, 0, 0), Picture.pixelColor(64, 74));
  EXPECT_EQ(RowsTestKey, Picture.pixelColor(62, 36 + 8));
  // The tile fills the rest of the graph area.
  EXPECT_EQ(QColor(255, 255, 240), Picture.pixelColor(380, 60));
  // The button of an expanded row.
  EXPECT_EQ(QColor(0, 0, 0), Picture.pixelColor(5, 36 + 7));
  EXPECT_EQ(QColor(255, 255, 255), Picture.pixelColor(7, 36 + 5));
}

TEST_F(TimeLineRows, KeysFarOutPaintWithoutOverflow) {
  const std::map<int, double> Far{{INT_MAX - 1, 1.0}, {5, 1.0}};
  Animate("far", &Far);
  QImage Picture(400, 163, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Canvas(&Picture);
  Rows.PaintTrackSequences(Canvas, QRect(0, 0, 400, 163), nullptr, -1, -1, Tracks, 0);
  EXPECT_EQ(RowsTestKey, Picture.pixelColor(55, 145 + 8));
  int Frame = 0;
  EXPECT_EQ(-1, Rows.KeyFrameAtPoint(-1000, 4, Tracks, QPoint(INT_MAX, 0), Frame));
}

// A clip that cuts rows anywhere shows exactly what the whole paint shows there: the rows wholly
// outside it, the expanded one's graph included, may be left out but no row that shows.
TEST_F(TimeLineRows, AClippedRepaintShowsWhatTheWholePaintShowsThere) {
  std::set<int> Selected{7};
  const QImage Whole = Paint(&Selected, 7, 0);
  struct TCase {
    int Top;
    int Height;
  };
  for (const TCase &Case : std::vector<TCase>{
           {0, 145}, {10, 120}, {17, 1}, {18, 18}, {35, 2}, {126, 2}, {144, 1}, {60, 40}}) {
    SCOPED_TRACE(Case.Top);
    const QRect Clip(0, Case.Top, 400, Case.Height);
    QImage Picture(400, 145, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    {
      QPainter Canvas(&Picture);
      Canvas.setClipRect(Clip);
      Rows.PaintTrackSequences(Canvas, QRect(0, 0, 400, 145), &Selected, 7, 0, Tracks, 0);
    }
    int Wrong = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
      for (int X = 0; X < Picture.width(); ++X)
        Wrong += Picture.pixel(X, Y) !=
                 (Clip.contains(X, Y) ? Whole.pixel(X, Y) : QColor(Qt::white).rgb());
    EXPECT_EQ(0, Wrong);
  }
}

TEST_F(TimeLineRows, CaptionsShowTheSelectedRow) {
  QFont Font;
  Font.setPixelSize(11);
  const int Width = QFontMetrics(Font).horizontalAdvance(QStringLiteral("a"));
  const int Inside = 21 + Width + 2;
  struct TCase {
    const char *Name;
    bool TreeFocused;
    QColor Selected;
  };
  for (const TCase &Case : {TCase{"focused", true, QColor(0, 120, 215)},
                            TCase{"unfocused", false, QColor(191, 205, 219)}}) {
    SCOPED_TRACE(Case.Name);
    QImage Picture(200, 145, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    QPainter Canvas(&Picture);
    Canvas.setFont(Font);
    Rows.PaintTrackCaptions(Canvas, QRect(0, 0, 200, 145), Case.TreeFocused, true, 0, Tracks);
    EXPECT_EQ(Case.Selected, Picture.pixelColor(Inside, 9));
    EXPECT_EQ(QColor(240, 240, 240), Picture.pixelColor(21 + 1, 127 + 9));
    // Only the caption's rectangle is filled.
    EXPECT_EQ(QColor(Qt::white), Picture.pixelColor(190, 9));
  }
  EXPECT_EQ(0, Rows.CaptionsWidth({}, Font));
  EXPECT_EQ(QFontMetrics(Font).horizontalAdvance(QStringLiteral("expanded")) + 4 + 21,
            Rows.CaptionsWidth(Tracks, Font));
}

// Frame f's tick stands at x = 20 + 7 f from the column's left: 4 pixels black with a label every
// tenth frame, else 6 pixels grey; none past the frame count.
TEST_F(TimeLineRows, RulerTicksTheVisibleFrames) {
  QFont Font;
  Font.setPixelSize(11);
  Rows.FRulerFrameCount = 25;
  QImage Picture(300, 28, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Canvas(&Picture);
  Rows.DrawHeaderColumn(Canvas, QRect(0, 0, 300, 28), QRect(0, 0, 300, 28), 2, Font);
  struct TCase {
    int X;
    int Y;
    QColor Color;
  };
  const QColor Black(0, 0, 0);
  const QColor Grey(128, 128, 128);
  for (const TCase &Case : std::vector<TCase>{{20, 27, Black},
                                              {20, 24, Black},
                                              {20, 23, RowsTestFace},
                                              {34, 27, Grey},
                                              {34, 22, Grey},
                                              {34, 21, RowsTestFace},
                                              {90, 24, Black},
                                              {195, 22, Grey},
                                              {202, 27, RowsTestFace},
                                              {250, 10, RowsTestFace}}) {
    SCOPED_TRACE(Case.X);
    SCOPED_TRACE(Case.Y);
    EXPECT_EQ(Case.Color, Picture.pixelColor(Case.X, Case.Y));
  }
  // "10 F" is written above its tick.
  int Label = 0;
  for (int Y = 0; Y < 22; ++Y)
    for (int X = 75; X < 105; ++X)
      Label += Picture.pixelColor(X, Y) != RowsTestFace;
  EXPECT_GT(Label, 5);
}

TEST(TimeLineCanvas, LinesLeaveTheirEndAndFramesShrink) {
  QImage Picture(20, 20, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Painter(&Picture);
  TRVLTimeLineCanvas Canvas(Painter);
  Canvas.MoveTo(2, 2);
  Canvas.LineTo(8, 2, Qt::black);
  EXPECT_EQ(QColor(0, 0, 0), Picture.pixelColor(7, 2));
  EXPECT_EQ(QColor(255, 255, 255), Picture.pixelColor(8, 2));
  Canvas.LineTo(8, 0, Qt::red);
  EXPECT_EQ(QColor(255, 0, 0), Picture.pixelColor(8, 2));
  EXPECT_EQ(QColor(255, 255, 255), Picture.pixelColor(8, 0));
  int Left = 10, Top = 10, Right = 15, Bottom = 14;
  Canvas.Frame3D(Left, Top, Right, Bottom, Qt::green, Qt::blue, 1);
  EXPECT_EQ(QColor(0, 255, 0), Picture.pixelColor(10, 10));
  EXPECT_EQ(QColor(0, 255, 0), Picture.pixelColor(13, 10));
  EXPECT_EQ(QColor(0, 0, 255), Picture.pixelColor(14, 10));
  EXPECT_EQ(QColor(0, 0, 255), Picture.pixelColor(10, 13));
  EXPECT_EQ(QColor(255, 255, 255), Picture.pixelColor(12, 12));
  EXPECT_EQ(QColor(255, 255, 255), Picture.pixelColor(15, 14));
  EXPECT_EQ((std::vector<int>{11, 11, 14, 13}), (std::vector<int>{Left, Top, Right, Bottom}));
}

} // namespace
} // namespace RVL
