#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace RVL {
namespace {

const PTrackInterfaceInfo &FloatPainterTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{0, nullptr, nullptr, nullptr});
  return Info;
}

// A float track of linear keys (frame -> value).
std::unique_ptr<PFloatTrack> FloatPainterTrack(const std::map<int, double> &Keys) {
  auto Track = std::make_unique<PFloatTrack>(FloatPainterTrackInfo());
  auto *Sequence = new PFloatSequence();
  Track->SetSequence(Sequence);
  for (const auto &[Frame, Value] : Keys) {
    auto *Key = new PFloatKey();
    Key->SetValue(Value);
    Key->SetInterpolationKind(PFloatKey::ikLinear);
    Sequence->InsertKey(Key, Frame);
  }
  return Track;
}

QImage FloatPainterPicture(TRVLFloatTrackDialog &Dialog, PTrack *Track, int FrameCount,
                           bool Selected, std::set<int> *Keys) {
  QImage Picture(200, 73, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Canvas(&Picture);
  QRect Rect(0, 0, 200, 73);
  Dialog.Draw(&Canvas, Rect, Track, FrameCount, Selected, Keys);
  return Picture;
}

// Keys 0 -> 0 and 5 -> 2 give the extents 3 and -1: value v lies at y = (3 - v) * 73 / 4.
TEST(FloatTrackDialog, PaintsCurveLabelsAndKeysBetweenTheExtents) {
  TRVLFloatTrackDialog Dialog;
  const auto Track = FloatPainterTrack({{0, 0.0}, {5, 2.0}});
  std::set<int> Keys{5};
  const QImage Selected = FloatPainterPicture(Dialog, Track.get(), 10, true, &Keys);
  // The selected key's square (left 7 f + 1, top trunc(18.25 - 2)) is red, the other black.
  EXPECT_EQ(QColor(255, 0, 0), Selected.pixelColor(36, 16));
  EXPECT_EQ(QColor(0, 0, 0), Selected.pixelColor(1, 52));
  // The curve between them is red, and the upper label is written at the top left.
  EXPECT_EQ(QColor(255, 0, 0), Selected.pixelColor(7 * 2 + 3, 40)) << "curve at frame 2";
  bool Label = false;
  for (int Y = 0; Y < 12; ++Y)
    for (int X = 0; X < 8; ++X)
      Label = Label || Selected.pixelColor(X, Y) != QColor(Qt::white);
  EXPECT_TRUE(Label);

  // Not the selected track: every key and the curve black; a key past the frame count not drawn.
  const QImage Plain = FloatPainterPicture(Dialog, Track.get(), 5, false, &Keys);
  EXPECT_EQ(QColor(0, 0, 0), Plain.pixelColor(1, 52));
  EXPECT_EQ(QColor(0, 0, 0), Plain.pixelColor(7 * 2 + 3, 40));
  EXPECT_EQ(QColor(255, 255, 255), Plain.pixelColor(36, 16));

  // An empty track paints nothing.
  const auto Empty = FloatPainterTrack({});
  const QImage Nothing = FloatPainterPicture(Dialog, Empty.get(), 10, true, &Keys);
  EXPECT_EQ(0, [&] {
    int Painted = 0;
    for (int Y = 0; Y < Nothing.height(); ++Y)
      for (int X = 0; X < Nothing.width(); ++X)
        Painted += Nothing.pixelColor(X, Y) != QColor(Qt::white);
    return Painted;
  }());
  EXPECT_THROW(FloatPainterPicture(Dialog, nullptr, 10, true, &Keys), EAssertionFailed);
}

TEST(FloatTrackDialog, FindsTheKeyUnderThePoint) {
  TRVLFloatTrackDialog Dialog;
  const auto Track = FloatPainterTrack({{0, 0.0}, {5, 2.0}});
  const QRect Rect(0, 0, 200, 73);
  struct TCase {
    QPoint Point;
    int Key;
  };
  // The key of frame 5 has its square's top at 16: rows 16 to 22 hit it.
  for (const TCase &Case : std::vector<TCase>{{{38, 19}, 5},
                                              {{38, 16}, 5},
                                              {{38, 22}, 5},
                                              {{38, 15}, -1},
                                              {{38, 23}, -1},
                                              {{3, 55}, 0},
                                              {{24, 30}, -1}}) {
    SCOPED_TRACE(Case.Point.x());
    SCOPED_TRACE(Case.Point.y());
    EXPECT_EQ(Case.Key, Dialog.GetKeyOnPoint(Track.get(), Rect, Case.Point, 10));
  }
  const auto Empty = FloatPainterTrack({});
  EXPECT_EQ(-1, Dialog.GetKeyOnPoint(Empty.get(), Rect, QPoint(3, 36), 10));
  EXPECT_FALSE(Dialog.IsEditing());
  EXPECT_FALSE(Dialog.IsEditing(Track.get()));
  EXPECT_THROW(Dialog.IsEditing(nullptr), EAssertionFailed);
}

// The hit test takes the nearest frame: columns 7 f - 3 .. 7 f + 3 from the row's left test frame
// f (frame 0 from -10 on), so the two right-hand columns of a key's square test the next frame.
TEST(FloatTrackDialog, TheHitTestTakesTheNearestFrame) {
  TRVLFloatTrackDialog Dialog;
  const auto Track = FloatPainterTrack({{0, 1.0}, {3, 1.0}});
  const QRect Rect(40, 10, 200, 73);
  // A constant curve: every key's square has its top at 10 + 36 - 2, the hit rows 44 .. 50.
  for (int Dx = -14; Dx <= 30; ++Dx) {
    SCOPED_TRACE(Dx);
    const int Expected = Dx >= -10 && Dx <= 3 ? 0 : Dx >= 18 && Dx <= 24 ? 3 : -1;
    EXPECT_EQ(Expected, Dialog.GetKeyOnPoint(Track.get(), Rect, QPoint(40 + Dx, 47), 10));
  }
  EXPECT_EQ(3, Dialog.GetKeyOnPoint(Track.get(), Rect, QPoint(40 + 21, 44), 10));
  EXPECT_EQ(3, Dialog.GetKeyOnPoint(Track.get(), Rect, QPoint(40 + 21, 50), 10));
  EXPECT_EQ(-1, Dialog.GetKeyOnPoint(Track.get(), Rect, QPoint(40 + 21, 43), 10));
  EXPECT_EQ(-1, Dialog.GetKeyOnPoint(Track.get(), Rect, QPoint(40 + 21, 51), 10));
}

bool FloatPainterColumnPainted(const QImage &Picture, int X) {
  for (int Y = 0; Y < Picture.height(); ++Y)
    if (Picture.pixelColor(X, Y) != QColor(Qt::white))
      return true;
  return false;
}

// The labels read the extents with at most three decimals and no trailing zeros: the picture's
// label boxes match the texts written by hand. A constant curve runs through the row's middle.
TEST(FloatTrackDialog, LabelsShowTheExtentsOfAConstantCurveAroundItsValue) {
  struct TCase {
    double Value;
    const char *Upper;
    const char *Lower;
  };
  TRVLFloatTrackDialog Dialog;
  for (const TCase &Case : std::vector<TCase>{{2.5, "3.5", "1.5"},
                                              {0, "1", "-1"},
                                              {0.12345, "1.123", "-0.877"},
                                              {-7.25, "-6.25", "-8.25"}}) {
    SCOPED_TRACE(Case.Upper);
    const auto Track = FloatPainterTrack({{3, Case.Value}});
    const QImage Picture = FloatPainterPicture(Dialog, Track.get(), 10, false, nullptr);
    QImage Expected(Picture.size(), Picture.format());
    Expected.fill(Qt::white);
    QPainter Writer(&Expected);
    const QFontMetrics Metrics(Writer.font());
    const QRect UpperBox(0, 0, Metrics.horizontalAdvance(Case.Upper), Metrics.height());
    const QRect LowerBox(0, 73 - Metrics.height(), Metrics.horizontalAdvance(Case.Lower),
                         Metrics.height());
    Writer.setPen(Qt::black);
    Writer.drawText(QPoint(0, Metrics.ascent()), Case.Upper);
    Writer.drawText(QPoint(0, LowerBox.y() + Metrics.ascent()), Case.Lower);
    Writer.end();
    for (const QRect &Box : {UpperBox, LowerBox})
      for (int Y = Box.y(); Y < Box.y() + Box.height(); ++Y)
        for (int X = Box.x(); X < Box.x() + Box.width(); ++X)
          ASSERT_EQ(Expected.pixelColor(X, Y), Picture.pixelColor(X, Y)) << X << "," << Y;
    // (Max - v) * 73 / 2 = 36.5: the curve at row 36, the key's square from row 34.
    EXPECT_EQ(QColor(0, 0, 0), Picture.pixelColor(7 * 8 + 3, 36));
    EXPECT_EQ(QColor(0, 0, 0), Picture.pixelColor(7 * 3 + 1, 34));
    EXPECT_EQ(QColor(255, 255, 255), Picture.pixelColor(7 * 3 + 1, 33));
  }
}

TEST(FloatTrackDialog, KeyAndCurveColoursFollowTheSelection) {
  struct TCase {
    const char *Name;
    int FrameCount;
    bool Selected;
    bool WithKeys;
    QColor Curve, Key5, Key0;
  };
  const QColor Red(255, 0, 0), Black(0, 0, 0), White(255, 255, 255);
  TRVLFloatTrackDialog Dialog;
  const auto Track = FloatPainterTrack({{0, 0.0}, {5, 2.0}});
  for (const TCase &Case :
       std::vector<TCase>{{"selected track, key 5 selected", 10, true, true, Red, Red, Black},
                          {"other track: all black", 10, false, true, Black, Black, Black},
                          {"no key set: red curve, black keys", 10, true, false, Red, Black, Black},
                          {"key 5 past the frame count", 5, true, true, Red, White, Black}}) {
    SCOPED_TRACE(Case.Name);
    std::set<int> Keys{5};
    const QImage Picture = FloatPainterPicture(Dialog, Track.get(), Case.FrameCount, Case.Selected,
                                               Case.WithKeys ? &Keys : nullptr);
    EXPECT_EQ(Case.Curve, Picture.pixelColor(7 * 2 + 3, 40));
    EXPECT_EQ(Case.Key5, Picture.pixelColor(7 * 5 + 1, 16));
    EXPECT_EQ(Case.Key0, Picture.pixelColor(1, 52));
  }
  // The painter is left with a black pen and brush.
  QImage Picture(200, 73, QImage::Format_RGB32);
  QPainter Canvas(&Picture);
  Canvas.setPen(Qt::green);
  Canvas.setBrush(Qt::blue);
  QRect Rect(0, 0, 200, 73);
  std::set<int> Keys{5};
  Dialog.Draw(&Canvas, Rect, Track.get(), 10, true, &Keys);
  EXPECT_EQ(Black, Canvas.pen().color());
  EXPECT_EQ(Black, Canvas.brush().color());
}

// The frames painted are those of the painter's clip (plus one on the right), else those of the
// whole device.
TEST(FloatTrackDialog, PaintsTheFramesOfTheClipOrOfTheDevice) {
  TRVLFloatTrackDialog Dialog;
  const auto Track = FloatPainterTrack({{0, 0.0}, {40, 40.0}});
  struct TCase {
    const char *Name;
    QRect Row;
    QRect Clip; // empty: none
    int Column; // must be painted
  };
  for (const TCase &Case : std::vector<TCase>{
           // One pixel between the points of frames 4 and 5: both frames are taken.
           {"clip narrower than a frame", QRect(0, 0, 300, 73), QRect(7 * 4 + 4, 0, 1, 73), 32},
           {"clip starting left of the row", QRect(50, 0, 250, 73), QRect(0, 0, 60, 73), 53},
           {"no clip: the device's width", QRect(0, 0, 100, 73), QRect(), 250}}) {
    SCOPED_TRACE(Case.Name);
    QImage Picture(300, 73, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    QPainter Canvas(&Picture);
    if (!Case.Clip.isEmpty())
      Canvas.setClipRect(Case.Clip);
    QRect Row = Case.Row;
    Dialog.Draw(&Canvas, Row, Track.get(), 100, false, nullptr);
    Canvas.end();
    EXPECT_TRUE(FloatPainterColumnPainted(Picture, Case.Column));
  }
}

} // namespace
} // namespace RVL
