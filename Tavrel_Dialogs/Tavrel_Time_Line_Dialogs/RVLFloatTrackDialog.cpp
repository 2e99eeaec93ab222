#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFontMetrics>
#include <QPainter>

#include <climits>
#include <cmath>
#include <sstream>

#define RVL_FLOAT_TRACK_CHECK(condition, text)                                                     \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLFloatTrackDialog", __LINE__);                                     \
  } while (0)

namespace RVL {
namespace {

// "0.###": at most three decimals, no trailing zeros, in the classic locale.
QString FloatTrackExtentText(double Value) {
  std::ostringstream Stream;
  Stream.imbue(std::locale::classic());
  Stream.setf(std::ios::fixed);
  Stream.precision(3);
  Stream << Value;
  std::string Text = Stream.str();
  if (Text.find('.') != std::string::npos) {
    while (!Text.empty() && Text.back() == '0')
      Text.pop_back();
    if (!Text.empty() && Text.back() == '.')
      Text.pop_back();
  }
  if (Text == "-0")
    Text = "0";
  return QString::fromStdString(Text);
}

// A value's y in the rectangle, truncated toward zero and kept within int.
int FloatTrackY(double Max, double Min, double Value, const QRect &Rect, double Offset) {
  const double Y = (Max - Value) * (Rect.height()) / (Max - Min) + Offset;
  if (!(Y == Y))
    return 0;
  return static_cast<int>(std::max<double>(std::min<double>(Y, INT_MAX / 2), INT_MIN / 2));
}

} // namespace

TRVLFloatTrackDialog::TRVLFloatTrackDialog(QObject *Owner) : TRVLCustomTrackDialog(Owner) {}

TRVLFloatTrackDialog::~TRVLFloatTrackDialog() = default;

void TRVLFloatTrackDialog::GetExtents(PSequence *ASequence, double &Max, double &Min) {
  RVL_FLOAT_TRACK_CHECK(ASequence != nullptr, "ASequence != NULL");
  ASequence->GetMaxAndMinValues(Max, Min);
  Max += 1.0;
  Min -= 1.0;
}

void TRVLFloatTrackDialog::Draw(QPainter *Canvas, QRect &Rect, PTrack *ATrack, int FrameCount,
                                bool Selected, std::set<int> *SelectedKeys) {
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  RVL_FLOAT_TRACK_CHECK(Canvas != nullptr, "Canvas != NULL");
  if (ATrack->IsEmpty())
    return;
  auto *Sequence = dynamic_cast<PFloatSequence *>(ATrack->Sequence());
  if (Sequence == nullptr)
    return;
  // Rectangles here are VCL's: right and bottom excluded.
  const int Left = Rect.x();
  const int Top = Rect.y();
  const QRect Clip = Canvas->hasClipping() ? Canvas->clipBoundingRect().toAlignedRect() : Rect;
  int First = (Clip.x() - Left - 3) / 7;
  if (First < 0)
    First = 0;
  int Last = (Clip.x() + Clip.width() - Left - 3) / 7 + 1;
  if (Last <= First)
    Last = First + 1;
  FKeyFrames.clear();
  Sequence->GetKeys(FKeyFrames, First, Last);
  FValuesVector.clear();
  for (int f = First; f <= Last; ++f)
    FValuesVector.push_back(Sequence->GetValue(f));
  const int totalFrames = Last - First + 1;
  RVL_FLOAT_TRACK_CHECK(static_cast<int>(FValuesVector.size()) == totalFrames,
                        "(int) FValuesVector.size() == totalFrames");
  double Max = FValuesVector.front();
  double Min = Max;
  if (IsEditing() && ATrack == FEditedTrack) {
    Max = FUpperExtent;
    Min = FLowerExtent;
  } else {
    GetExtents(Sequence, Max, Min);
  }
  const QRect &Graph = Rect;
  Canvas->save();
  const QFontMetrics Metrics(Canvas->font());
  const QString MaxText = FloatTrackExtentText(Max);
  const QString MinText = FloatTrackExtentText(Min);
  const QColor Window(255, 255, 255);
  Canvas->fillRect(QRect(Left, Top, Metrics.horizontalAdvance(MaxText), Metrics.height()), Window);
  Canvas->setPen(Qt::black);
  Canvas->drawText(QPoint(Left, Top + Metrics.ascent()), MaxText);
  const int Bottom = Rect.y() + Rect.height();
  Canvas->fillRect(
      QRect(Left, Bottom - Metrics.height(), Metrics.horizontalAdvance(MinText), Metrics.height()),
      Window);
  Canvas->drawText(QPoint(Left, Bottom - Metrics.height() + Metrics.ascent()), MinText);
  // The curve through the visible frames.
  Canvas->setPen(Selected ? QColor(255, 0, 0) : QColor(0, 0, 0));
  QPoint Previous(Left + 7 * First + 3, FloatTrackY(Max, Min, FValuesVector[0], Graph, Top));
  for (int f = First; f <= Last; ++f) {
    const QPoint Point(Left + 7 * f + 3, FloatTrackY(Max, Min, FValuesVector[f - First], Graph, Top));
    Canvas->drawLine(Previous, Point);
    Previous = Point;
  }
  // The keys, 5 x 5 squares, the selected ones red.
  for (const int f : FKeyFrames) {
    if (f < 0 || f >= FrameCount)
      continue;
    const bool Red = Selected && SelectedKeys != nullptr && SelectedKeys->count(f) != 0;
    const int KeyTop = FloatTrackY(Max, Min, FValuesVector[f - First], Graph, Top - 2);
    Canvas->fillRect(QRect(Left + 7 * f + 1, KeyTop, 5, 5), Red ? QColor(255, 0, 0) : QColor(0, 0, 0));
  }
  Canvas->restore();
}

int TRVLFloatTrackDialog::GetKeyOnPoint(PTrack *ATrack, const QRect &Rect, const QPoint &Point,
                                        int) {
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  if (ATrack->IsEmpty())
    return -1;
  auto *Sequence = dynamic_cast<PFloatSequence *>(ATrack->Sequence());
  if (Sequence == nullptr)
    return -1;
  const double Position = (static_cast<double>(Point.x()) - Rect.x()) * (1.0 / 7) + 0.5;
  const int f = static_cast<int>(std::max<double>(std::min<double>(Position, INT_MAX), INT_MIN));
  if (!Sequence->HasKey(f))
    return -1;
  double Max = Sequence->GetValue(f);
  double Min = Max;
  if (IsEditing() && ATrack == FEditedTrack) {
    Max = FUpperExtent;
    Min = FLowerExtent;
  } else {
    GetExtents(Sequence, Max, Min);
  }
  const int KeyY = FloatTrackY(Max, Min, Sequence->GetValue(f), Rect, Rect.y() - 2 + 3.0);
  return std::abs(KeyY - Point.y()) <= 3 ? f : -1;
}

bool TRVLFloatTrackDialog::IsEditing() {
  return FEditedObject != nullptr || FEditedOptical != nullptr;
}

bool TRVLFloatTrackDialog::IsEditing(PTrack *ATrack) {
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  return ATrack == FEditedTrack && IsEditing();
}

void TRVLFloatTrackDialog::StartEditing(PObject *, PTrack *, int, std::set<int> *, int) {}
void TRVLFloatTrackDialog::StartEditing(POptical *, PTrack *, int, std::set<int> *, int) {}
void TRVLFloatTrackDialog::DoOnEditing(const QPoint &, const QRect &) {}
void TRVLFloatTrackDialog::FinishEditing(bool) {}
void TRVLFloatTrackDialog::GetVerbs(TRVLTrackVerbs &, PTrack *, int, std::set<int> &, bool) {}
void TRVLFloatTrackDialog::ExecuteVerb(PObject *, PTrack *, std::string, int, std::set<int> &) {}
void TRVLFloatTrackDialog::ExecuteVerb(POptical *, PTrack *, std::string, int, std::set<int> &) {}

} // namespace RVL
