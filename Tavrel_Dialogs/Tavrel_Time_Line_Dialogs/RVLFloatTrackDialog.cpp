/*
 * Draws the row of a float track, finds the key under the mouse, drags selected keys in time and
 * value, and runs the interpolation verbs. A drag goes from StartEditing through DoOnEditing calls
 * to FinishEditing; the keys move at once, and the record taken at the start serves each move, the
 * cancel and the undo command. While it runs, the row's extents are frozen, and drawing, hit test
 * and mouse position share them. Each Restore of a command reverses the one before. PushCommand
 * expects a change already made and takes it back if the undo buffer refuses it.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <climits>
#include <cmath>
#include <memory>
#include <sstream>

// The text is given apart from the condition, so the reported wording can differ from the code.
// The do-while makes the macro one statement, which keeps a following else tied to the right if.
// Code after a check uses the tested pointer freely and so depends on FailCheck not returning.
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
  // With Max 11, Min -1, a height of 60 and an Offset of 100, the value 5 gives 6 x 60 / 12 + 100
  // = 130.
  const double Y = (Max - Value) * (Rect.height()) / (Max - Min) + Offset;
  // Only NaN differs from itself; converting it to int would be undefined.
  if (!(Y == Y))
    return 0;
  return static_cast<int>(std::max<double>(std::min<double>(Y, INT_MAX / 2), INT_MIN / 2));
}

// The frame nearest to the point: the hit test's mapping, which the drag shares.
int FloatTrackNearestFrame(const QPoint &Point, const QRect &Rect) {
  // Each frame is 7 pixels wide: 24 pixels from the left edge give 3.93 and so frame 3, 25 give
  // 4.07 and so frame 4. The result is not limited to the track's frames and can be negative.
  const double Position = (static_cast<double>(Point.x()) - Rect.x()) * (1.0 / 7) + 0.5;
  return static_cast<int>(std::max<double>(std::min<double>(Position, INT_MAX), INT_MIN));
}

// The float sequence of a track, or the check "Track->Sequence() != NULL".
PFloatSequence *FloatTrackSequence(PTrack *Track) {
  auto *Sequence = dynamic_cast<PFloatSequence *>(Track->Sequence());
  RVL_FLOAT_TRACK_CHECK(Sequence != nullptr, "Track->Sequence() != NULL");
  return Sequence;
}

PFloatKey *FloatTrackKey(PSequence *Sequence, int Frame) {
  auto *MyKey = dynamic_cast<PFloatKey *>(Sequence->GetKey(Frame));
  RVL_FLOAT_TRACK_CHECK(MyKey != nullptr, "MyKey != NULL");
  return MyKey;
}

// Takes the key at From out of its sequence and puts the same key object in at To. A key that
// cannot go in is put back where it was, so that the track never loses it.
PFloatKey *FloatTrackMoveKey(PFloatSequence *Sequence, int From, int To) {
  PFloatKey *MyKey = FloatTrackKey(Sequence, From);
  // A key that stays is not taken out, so a purely vertical drag leaves the sequence alone and
  // callers can still set the value.
  if (From == To)
    return MyKey;
  // From here until an InsertTo succeeds, no sequence holds the key and this function must answer
  // for it: if both inserts fail it is deleted, and the first error goes on to the caller.
  Sequence->RemoveKey(MyKey);
  try {
    MyKey->Interface()->InsertTo(To, *Sequence->Interface());
  } catch (...) {
    try {
      MyKey->Interface()->InsertTo(From, *Sequence->Interface());
    } catch (...) {
      delete MyKey;
    }
    throw;
  }
  return MyKey;
}

std::string FloatTrackTargetCaption(PObject *Target) { return Target->Interface().Caption(); }
std::string FloatTrackTargetCaption(POptical *Target) { return Target->Interface().Caption(); }

std::string FloatTrackParameterCaption(PTrack *Track) {
  PParameter *Parameter = Track->Interface().Parent();
  RVL_FLOAT_TRACK_CHECK(Parameter != nullptr, "Track->Interface().Parent() != NULL");
  return Parameter->Interface().Caption();
}

} // namespace

// ---- the drag command

template <class T>
TRVLFloatTrackDialog::TRVLCommand<T>::TRVLCommand(TRVLFloatTrackDialog *ADialog, T *ATarget) {
  RVL_FLOAT_TRACK_CHECK(ADialog != nullptr, "ADialog != NULL");
  RVL_FLOAT_TRACK_CHECK(ATarget != nullptr, "ATarget != NULL");
  Dialog = ADialog;
  Target = ATarget;
}

template <class T> TRVLFloatTrackDialog::TRVLCommand<T>::~TRVLCommand() = default;

template <class T> void TRVLFloatTrackDialog::TRVLCommand<T>::Restore() {
  RVL_FLOAT_TRACK_CHECK(Dialog != nullptr, "Dialog != NULL");
  RVL_FLOAT_TRACK_CHECK(Target != nullptr, "Target != NULL");
  RVL_FLOAT_TRACK_CHECK(Track != nullptr, "Track != NULL");
  PFloatSequence *Sequence = FloatTrackSequence(Track);
  // Undo moves the keys by -Shift, redo by +Shift: the keys in front of the move go first.
  const int From = Undone ? 0 : Shift;
  // Values is keyed by the frames at the start of the drag. With Shift 1 and keys from frames 3
  // and 4, undo moves 4 to 3 and then 5 to 4; redo moves 4 to 5 first and then 3 to 4, as starting
  // with 3 would hit the key still on 4.
  const int To = Undone ? Shift : 0;
  auto Step = [&](std::pair<const int, double> &Entry) {
    PFloatKey *MyKey = FloatTrackMoveKey(Sequence, Entry.first + From, Entry.first + To);
    // The value is swapped with the stored one, so Values holds what the next run must write.
    const double Former = MyKey->Value();
    MyKey->SetValue(Entry.second);
    Entry.second = Former;
  };
  if (To - From > 0) {
    for (auto Entry = Values.rbegin(); Entry != Values.rend(); ++Entry)
      Step(*Entry);
  } else {
    for (auto &Entry : Values)
      Step(Entry);
  }
  Undone = !Undone;
  Dialog->NotifyKeyChange(Target, Track);
}

template class TRVLFloatTrackDialog::TRVLCommand<PObject>;
template class TRVLFloatTrackDialog::TRVLCommand<POptical>;

// ---- the interpolation command

template <class T>
TRVLFloatTrackDialog::TRVLInterpolationCommand<T>::TRVLInterpolationCommand(
    TRVLFloatTrackDialog *ADialog, T *ATarget, PTrack *ATrack, PFloatKey::Interpolation_Kind AKind,
    std::set<int> &SelectedKeys)
    : Kind(AKind) {
  RVL_FLOAT_TRACK_CHECK(ADialog != nullptr, "ADialog != NULL");
  RVL_FLOAT_TRACK_CHECK(ATarget != nullptr, "ATarget != NULL");
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  RVL_FLOAT_TRACK_CHECK(ATrack->Sequence() != nullptr, "ATrack->Sequence() != NULL");
  RVL_FLOAT_TRACK_CHECK(!SelectedKeys.empty(), "SelectedKeys.size()");
  RVL_FLOAT_TRACK_CHECK(ATrack->Interface().Parent() != nullptr,
                        "ATrack->Interface().Parent() != NULL");
  Dialog = ADialog;
  Target = ATarget;
  Track = ATrack;
  // The first Restore applies the new kind, unlike the drag command, whose change is already made
  // when it is built.
  ApplyNew = true;
  PSequence *MySequence = ATrack->Sequence();
  RVL_FLOAT_TRACK_CHECK(MySequence != nullptr, "MySequence != NULL");
  // Old kinds are stored by frame, not by key pointer, so a float key must stand on each of these
  // frames whenever Restore runs.
  for (const int Frame : SelectedKeys)
    OldKinds.emplace(Frame, FloatTrackKey(MySequence, Frame)->InterpolationKind());
}

template <class T>
TRVLFloatTrackDialog::TRVLInterpolationCommand<T>::~TRVLInterpolationCommand() = default;

template <class T> void TRVLFloatTrackDialog::TRVLInterpolationCommand<T>::Restore() {
  RVL_FLOAT_TRACK_CHECK(Dialog != nullptr, "Dialog != NULL");
  RVL_FLOAT_TRACK_CHECK(Target != nullptr, "Target != NULL");
  RVL_FLOAT_TRACK_CHECK(Track != nullptr, "Track != NULL");
  RVL_FLOAT_TRACK_CHECK(Track->Sequence() != nullptr, "Track->Sequence() != NULL");
  for (const auto &[Frame, Old] : OldKinds)
    FloatTrackKey(Track->Sequence(), Frame)->SetInterpolationKind(ApplyNew ? Kind : Old);
  ApplyNew = !ApplyNew;
  Dialog->NotifyKeyChange(Target, Track);
}

template class TRVLFloatTrackDialog::TRVLInterpolationCommand<PObject>;

// ---- the dialog

TRVLFloatTrackDialog::TRVLFloatTrackDialog(QObject *Owner) : TRVLCustomTrackDialog(Owner) {}

TRVLFloatTrackDialog::~TRVLFloatTrackDialog() = default;

// The callers seed Max and Min with a value of the sequence before the call. The margin keeps the
// two apart: if both come back as 5 they become 6 and 4, so FloatTrackY divides by 2 and not by 0.
void TRVLFloatTrackDialog::GetExtents(PSequence *ASequence, double &Max, double &Min) {
  RVL_FLOAT_TRACK_CHECK(ASequence != nullptr, "ASequence != NULL");
  ASequence->GetMaxAndMinValues(Max, Min);
  Max += 1.0;
  Min -= 1.0;
}

void TRVLFloatTrackDialog::TrackExtents(PTrack *ATrack, PSequence *Sequence, double Seed,
                                        double &Max, double &Min) {
  // DoOnEditing turns the mouse's y into a value with these same extents; were they refitted while
  // drawing, the key would slide away from the pointer.
  if (IsEditing() && ATrack == FEditedTrack) {
    // The row keeps its scale while keys are dragged.
    Max = FUpperExtent;
    Min = FLowerExtent;
    return;
  }
  Max = Seed;
  Min = Seed;
  GetExtents(Sequence, Max, Min);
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
  const int Left = Rect.x();
  const int Top = Rect.y();
  // The painter's clip, else the whole device, in the painter's coordinates.
  QRect Clip = Rect;
  if (Canvas->hasClipping())
    Clip = Canvas->clipBoundingRect().toAlignedRect();
  else if (QPaintDevice *Device = Canvas->device())
    Clip = Canvas->transform().inverted().mapRect(QRect(0, 0, Device->width(), Device->height()));
  // Frame f is centred at Left + 7f + 3. A clip from 50 to 150 pixels past Left gives First 47 / 7
  // = 6, centred at 45, and Last 147 / 7 + 1 = 22, centred at 157, so the curve runs over both
  // edges.
  int First = (Clip.x() - Left - 3) / 7;
  if (First < 0)
    First = 0;
  int Last = (Clip.x() + Clip.width() - Left - 3) / 7 + 1;
  // Keeps at least two frames, even for a clip left of the row: a line needs two points, and
  // front() below needs a value.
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
  double Max = 0;
  double Min = 0;
  TrackExtents(ATrack, Sequence, FValuesVector.front(), Max, Min);

  // The extent labels, on the window colour.
  const QPalette Palette = QGuiApplication::palette();
  const QColor Window = Palette.color(QPalette::Base);
  const QFontMetrics Metrics(Canvas->font());
  const QString MaxText = FloatTrackExtentText(Max);
  const QString MinText = FloatTrackExtentText(Min);
  const int Bottom = Top + Rect.height();
  const int MinTop = Bottom - Metrics.height();
  // The labels come before the curve and the keys, which are painted over them. drawText takes the
  // baseline, hence the ascent added to each top.
  Canvas->fillRect(QRect(Left, Top, Metrics.horizontalAdvance(MaxText), Metrics.height()), Window);
  Canvas->fillRect(QRect(Left, MinTop, Metrics.horizontalAdvance(MinText), Metrics.height()),
                   Window);
  Canvas->setPen(Palette.color(QPalette::Text));
  Canvas->drawText(QPoint(Left, Top + Metrics.ascent()), MaxText);
  Canvas->drawText(QPoint(Left, MinTop + Metrics.ascent()), MinText);

  // The curve through all visible frames, also those past the frame count.
  const QColor Black(0, 0, 0);
  const QColor Red(255, 0, 0);
  FCurvePoints.clear();
  for (int f = First; f <= Last; ++f)
    FCurvePoints.emplace_back(Left + 7 * f + 3,
                              FloatTrackY(Max, Min, FValuesVector[f - First], Rect, Top));
  Canvas->setPen(QPen(Selected ? Red : Black, 1));
  Canvas->drawPolyline(FCurvePoints.data(), static_cast<int>(FCurvePoints.size()));

  // The keys within the scene's frames, the selected ones red on the selected track.
  for (const int f : FKeyFrames) {
    if (f < 0 || f >= FrameCount)
      continue;
    const bool IsRed = Selected && SelectedKeys != nullptr && SelectedKeys->count(f) != 0;
    // Starting 2 pixels higher centres the 5-pixel square on the curve, as starting at 7f + 1 does
    // across. The index needs f within First..Last, the range asked of GetKeys.
    const int KeyTop = FloatTrackY(Max, Min, FValuesVector[f - First], Rect, Top - 2);
    Canvas->fillRect(QRect(Left + 7 * f + 1, KeyTop, 5, 5), IsRed ? Red : Black);
  }
  Canvas->setPen(Black);
  Canvas->setBrush(Black);
}

int TRVLFloatTrackDialog::GetKeyOnPoint(PTrack *ATrack, const QRect &Rect, const QPoint &Point,
                                        int) {
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  if (ATrack->IsEmpty())
    return -1;
  auto *Sequence = dynamic_cast<PFloatSequence *>(ATrack->Sequence());
  if (Sequence == nullptr)
    return -1;
  const int f = FloatTrackNearestFrame(Point, Rect);
  if (!Sequence->HasKey(f))
    return -1;
  double Max = 0;
  double Min = 0;
  TrackExtents(ATrack, Sequence, Sequence->GetValue(f), Max, Min);
  // For a curve at y 50 this gives 51, so a click from 48 to 54 hits.
  const int KeyY = FloatTrackY(Max, Min, Sequence->GetValue(f), Rect, Rect.y() - 2 + 3.0);
  return std::abs(static_cast<long long>(KeyY) - Point.y()) <= 3 ? f : -1;
}

// A drag is running exactly while one of the two targets is set; FEditedTrack is set and cleared
// together with them.
bool TRVLFloatTrackDialog::IsEditing() {
  return FEditedObject != nullptr || FEditedOptical != nullptr;
}

bool TRVLFloatTrackDialog::IsEditing(PTrack *ATrack) {
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  return ATrack == FEditedTrack && IsEditing();
}

// ---- mouse editing

void TRVLFloatTrackDialog::StartEditing(PObject *AObject, PTrack *ATrack, int Frame,
                                        std::set<int> *SelectedKeys, int TotalFrames) {
  RVL_FLOAT_TRACK_CHECK(SelectedKeys != nullptr, "SelectedKeys");
  RVL_FLOAT_TRACK_CHECK(!SelectedKeys->empty(), "!SelectedKeys->empty()");
  RVL_FLOAT_TRACK_CHECK(IsEditing() == false, "IsEditing() == false");
  RVL_FLOAT_TRACK_CHECK(AObject != nullptr, "AObject != NULL");
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  // Set before FillEditingRecord, which reads the track and the start frame from the members.
  FEditedTrack = ATrack;
  FEditedObject = AObject;
  FStartFrame = Frame;
  try {
    FillEditingRecord(TotalFrames, SelectedKeys);
  } catch (...) {
    // A start that fails leaves the dialog idle, or it would refuse every later drag.
    FEditedObject = nullptr;
    FEditedTrack = nullptr;
    throw;
  }
}

// Same as for an object, but sets FEditedOptical; FinishEditing picks the command type by which
// target is set.
void TRVLFloatTrackDialog::StartEditing(POptical *AOptical, PTrack *ATrack, int Frame,
                                        std::set<int> *SelectedKeys, int TotalFrames) {
  RVL_FLOAT_TRACK_CHECK(SelectedKeys != nullptr, "SelectedKeys");
  RVL_FLOAT_TRACK_CHECK(!SelectedKeys->empty(), "!SelectedKeys->empty()");
  RVL_FLOAT_TRACK_CHECK(IsEditing() == false, "IsEditing() == false");
  RVL_FLOAT_TRACK_CHECK(AOptical != nullptr, "AOptical != NULL");
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  FEditedTrack = ATrack;
  FEditedOptical = AOptical;
  FStartFrame = Frame;
  try {
    FillEditingRecord(TotalFrames, SelectedKeys);
  } catch (...) {
    FEditedOptical = nullptr;
    FEditedTrack = nullptr;
    throw;
  }
}

void TRVLFloatTrackDialog::FillEditingRecord(int TotalFrames, std::set<int> *SelectedKeys) {
  RVL_FLOAT_TRACK_CHECK(SelectedKeys != nullptr, "SelectedKeys");
  RVL_FLOAT_TRACK_CHECK(!SelectedKeys->empty(), "!SelectedKeys->empty()");
  RVL_FLOAT_TRACK_CHECK(FEditedTrack != nullptr, "Track != NULL");
  RVL_FLOAT_TRACK_CHECK(FEditedTrack->IsEmpty() == false, "Track->IsEmpty() == false");
  PFloatSequence *Sequence = FloatTrackSequence(FEditedTrack);
  FStartValue = FloatTrackKey(Sequence, FStartFrame)->Value();
  RVL_FLOAT_TRACK_CHECK(TotalFrames > 0, "TotalFrames >0");
  FTotalFrames = TotalFrames;
  // Taken once, before any key moves, and kept for the whole drag.
  FUpperExtent = Sequence->GetValue(0);
  FLowerExtent = FUpperExtent;
  GetExtents(Sequence, FUpperExtent, FLowerExtent);
  FCurrentFrame = FStartFrame;
  FSelectionAtStart = *SelectedKeys;
  FStartValues.clear();
  // These start values are the base of each move, the values put back on cancel and the undo
  // command's data.
  for (const int Frame : FSelectionAtStart)
    FStartValues.emplace(Frame, FloatTrackKey(Sequence, Frame)->Value());
}

// From and To are frames of the grabbed key; the others keep their distance to it. With start
// frame 10 and keys 10 and 12, a move from 11 to 13 takes 13 to 15 first and then 11 to 13.
void TRVLFloatTrackDialog::MoveEditedKeys(int From, int To, bool SetValues, double Offset) {
  PFloatSequence *Sequence = FloatTrackSequence(FEditedTrack);
  auto Step = [&](const std::pair<const int, double> &Entry) {
    PFloatKey *MyKey = FloatTrackMoveKey(Sequence, Entry.first + From - FStartFrame,
                                         Entry.first + To - FStartFrame);
    // Set from the start value, not the current one, so repeated moves do not add up.
    if (SetValues)
      MyKey->SetValue(Entry.second + Offset);
  };
  // Keys in front of the move go first, so none lands on a frame a selected key still holds.
  if (To - From < 0) {
    for (const auto &Entry : FStartValues)
      Step(Entry);
  } else {
    for (auto Entry = FStartValues.rbegin(); Entry != FStartValues.rend(); ++Entry)
      Step(*Entry);
  }
}

int TRVLFloatTrackDialog::DoOnEditing(const QPoint &Point, const QRect &Rect) {
  RVL_FLOAT_TRACK_CHECK(IsEditing() == true, "IsEditing() == true");
  RVL_FLOAT_TRACK_CHECK(FEditedTrack != nullptr, "Track != NULL");
  PFloatSequence *Sequence = FloatTrackSequence(FEditedTrack);
  FSelectionNow.clear();
  for (const int Frame : FSelectionAtStart)
    FSelectionNow.insert(Frame + FCurrentFrame - FStartFrame);
  // The pointer may be past either end, so n is held within 0..FTotalFrames - 1. If the keys
  // cannot go there, n steps back toward FCurrentFrame and stops there at the latest, which leaves
  // only the value change.
  int n = FloatTrackNearestFrame(Point, Rect);
  if (n < 0)
    n = 0;
  else if (n >= FTotalFrames)
    n = FTotalFrames - 1;
  // Only the destination frames are tested: a block of keys may jump over a key that stays.
  while (n != FCurrentFrame &&
         !Sequence->Interface()->CanMoveKeys(FSelectionNow, FTotalFrames, n - FCurrentFrame))
    n += n > FCurrentFrame ? -1 : 1;
  // FloatTrackY solved for the value, less the grabbed key's start value. With extents 11 and -1,
  // a height of 60 and a point 30 below the top, the pointer means 11 - 30 x 12 / 60 = 5; from a
  // start value of 3, each selected key gets 2 added to its own start value. Rect must have a
  // height other than 0.
  const double Offset =
      FUpperExtent -
      (static_cast<double>(Point.y()) - Rect.y()) * (FUpperExtent - FLowerExtent) / Rect.height() -
      FStartValue;
  MoveEditedKeys(FCurrentFrame, n, true, Offset);
  // Worked out before FCurrentFrame changes: the caller gets the step of this call, not the shift
  // since the start.
  const int Shift = n - FCurrentFrame;
  FCurrentFrame = n;
  return Shift;
}

int TRVLFloatTrackDialog::FinishEditing(bool Cancel) {
  RVL_FLOAT_TRACK_CHECK(IsEditing() == true, "IsEditing() == true");
  RVL_FLOAT_TRACK_CHECK(FEditedTrack != nullptr, "Track != NULL");
  RVL_FLOAT_TRACK_CHECK(FEditedTrack->Sequence() != nullptr, "Track->Sequence() != NULL");
  PObject *Object = FEditedObject;
  POptical *Optical = FEditedOptical;
  PTrack *Track = FEditedTrack;
  // However the edit ends, the dialog is idle again: a failed end must not leave it refusing
  // every later drag, nor paint the track with the frozen scale.
  struct TIdleAgain {
    TRVLFloatTrackDialog &Dialog;
    ~TIdleAgain() {
      Dialog.FEditedObject = nullptr;
      Dialog.FEditedOptical = nullptr;
      Dialog.FEditedTrack = nullptr;
    }
  } IdleAgain{*this};
  if (Cancel) {
    const int Back = FStartFrame - FCurrentFrame;
    // An offset of 0 writes the start values back; no command is made, and the caller gets the
    // frame shift of the way back.
    MoveEditedKeys(FCurrentFrame, FStartFrame, true, 0.0);
    FCurrentFrame = FStartFrame;
    return Back;
  }
  if (UndoRedoManager == nullptr)
    return 0;
  const std::string Prefix = FStartValues.size() == 1 ? "Key for " : "Keys for ";
  // Held here so that a failing caption lookup does not leak the command.
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Command;
  std::string Owner;
  if (Object != nullptr) {
    auto *Made = new TRVLCommand<PObject>(this, Object);
    Command.reset(Made);
    Made->Track = Track;
    // The keys already stand at their new places, so the command gets the start values and the
    // shift, which its first Restore needs to undo the drag.
    Made->Values = FStartValues;
    Made->Shift = FCurrentFrame - FStartFrame;
    Owner = FloatTrackTargetCaption(Object);
  } else if (Optical != nullptr) {
    auto *Made = new TRVLCommand<POptical>(this, Optical);
    Command.reset(Made);
    Made->Track = Track;
    Made->Values = FStartValues;
    Made->Shift = FCurrentFrame - FStartFrame;
    Owner = FloatTrackTargetCaption(Optical);
  } else {
    RVL_FLOAT_TRACK_CHECK(false, "false");
  }
  Command->SetDescription("Edit " + Prefix + FloatTrackParameterCaption(Track) +
                          " track of object " + Owner);
  // The editing record is let go before the push: a refused push takes the drag back and the
  // host repaints the row at its own scale.
  FEditedObject = nullptr;
  FEditedOptical = nullptr;
  FEditedTrack = nullptr;
  PushCommand(Command.release());
  return 0;
}

bool TRVLFloatTrackDialog::PushCommand(TRVLCustomUndoRedoManager::TRVLCommand *Command) {
  RVL_FLOAT_TRACK_CHECK(Command != nullptr, "Command != NULL");
  // Owned until the push returns: after a throw the command is still held here for the Restore
  // below, and release prevents a second delete once the buffer has it.
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Owned(Command);
  // Without a manager the command is deleted and the change stays, unrecorded.
  if (UndoRedoManager == nullptr)
    return false;
  std::string Refusal;
  try {
    UndoRedoManager->PushCommand(Command);
    Owned.release();
    return true;
  } catch (const std::exception &Error) {
    Refusal = Error.what();
  }
  // The buffer keeps nothing that could undo the change: take it back now.
  try {
    // The change is already applied on entry, so this Restore is the undo; if it fails too, both
    // messages go into one prompt.
    Owned->Restore();
  } catch (const std::exception &Error) {
    Refusal += std::string("\n") + Error.what();
  }
  PromptOk(Refusal, HelpContext);
  return false;
}

// ---- verbs

void TRVLFloatTrackDialog::GetVerbs(TRVLTrackVerbs &Verbs, PTrack *ATrack, int,
                                    std::set<int> &SelectedKeys, bool Locked) {
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  RVL_FLOAT_TRACK_CHECK(ATrack->Sequence() != nullptr, "ATrack->Sequence() != NULL");
  TRVLTrackVerb Verb;
  Verb.Enabled = !Locked;
  // Function is offered only while no key is selected, the interpolation verbs only while some
  // are.
  if (SelectedKeys.empty()) {
    Verb.Name = "Function";
    Verbs.PushVerb(Verb);
    return;
  }
  int Shared = 0; // no kind yet
  bool Mixed = false;
  for (const int Frame : SelectedKeys) {
    const int Kind = FloatTrackKey(ATrack->Sequence(), Frame)->InterpolationKind();
    RVL_FLOAT_TRACK_CHECK(Kind > PFloatKey::ikFirst && Kind < PFloatKey::ikLast, "false");
    if (Shared == 0) {
      Shared = Kind;
    } else if (Kind != Shared) {
      Mixed = true;
      break;
    }
  }
  Verb.RadioItem = true;
  // The names must match those compared in ExecuteVerb, where an unknown name fails the check.
  const std::pair<const char *, int> Kinds[] = {
      {"Interpolation.Catmull-Rom", PFloatKey::ikCatmullRom},
      {"Interpolation.Linear", PFloatKey::ikLinear},
      {"Interpolation.Clamp", PFloatKey::ikClamp}};
  for (const auto &[Name, Kind] : Kinds) {
    Verb.Name = Name;
    // Keys of kinds Linear, Linear and Clamp leave all three items unchecked; Linear keys alone
    // check their own.
    Verb.Checked = !Mixed && Shared == Kind;
    Verbs.PushVerb(Verb);
  }
}

void TRVLFloatTrackDialog::ExecuteVerb(PObject *AObject, PTrack *ATrack, std::string Verb,
                                       int FocusedKey, std::set<int> &SelectedKeys) {
  RVL_FLOAT_TRACK_CHECK(AObject != nullptr, "AObject != NULL");
  RVL_FLOAT_TRACK_CHECK(ATrack != nullptr, "ATrack != NULL");
  // Handled before the checks below, as GetVerbs offers it when SelectedKeys is empty.
  if (Verb == "Function") {
    ExecuteFunctionVerb(AObject, ATrack, Verb, FocusedKey, SelectedKeys);
    return;
  }
  RVL_FLOAT_TRACK_CHECK(ATrack->Sequence() != nullptr, "ATrack->Sequence() != NULL");
  RVL_FLOAT_TRACK_CHECK(!SelectedKeys.empty(), "SelectedKeys.size()");
  PFloatKey::Interpolation_Kind Kind = PFloatKey::ikFirst;
  if (Verb == "Interpolation.Catmull-Rom")
    Kind = PFloatKey::ikCatmullRom;
  else if (Verb == "Interpolation.Linear")
    Kind = PFloatKey::ikLinear;
  else if (Verb == "Interpolation.Clamp")
    Kind = PFloatKey::ikClamp;
  else
    RVL_FLOAT_TRACK_CHECK(false, "false");
  auto Command = std::make_unique<TRVLInterpolationCommand<PObject>>(this, AObject, ATrack, Kind,
                                                                     SelectedKeys);
  Command->SetDescription(
      std::string("Edit ") + (SelectedKeys.size() == 1 ? "Key for " : "Keys for track ") +
      FloatTrackParameterCaption(ATrack) + " of object " + FloatTrackTargetCaption(AObject));
  // Applies the new kind. It must run before the push, as PushCommand answers a refusal with
  // another Restore, which then brings the old kinds back.
  Command->Restore();
  PushCommand(Command.release());
}

void TRVLFloatTrackDialog::ExecuteVerb(POptical *, PTrack *, std::string, int, std::set<int> &) {}

} // namespace RVL
