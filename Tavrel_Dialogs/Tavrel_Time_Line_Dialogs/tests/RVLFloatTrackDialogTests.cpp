#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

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
  static const PTrackInterfaceInfo Info(PTrackInterfaceInfoInitStruct{0, nullptr, nullptr, nullptr});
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

} // namespace
} // namespace RVL
