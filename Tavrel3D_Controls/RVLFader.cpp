/*
 * Draws and runs a slider control that turns mouse, wheel-less repeat and key input into one
 * bounded value. The input handlers pass their edits through SetValue, which rounds, clamps and
 * stores the value and then calls Change; the end of a press or key run calls Changed, so OnChange
 * follows the edit and OnChanged closes it. Painting works in layers: a cached base picture with
 * scale, slot and labels, a head picture, and a composed copy that goes to the screen. Setters
 * that touch the look mark the base stale, and those that touch the layout also refit the widget.
 * Head coordinates are refreshed while composing, so the mouse tests judge the head as it was last
 * drawn.
 */
#include "Tavrel3D_Controls/RVLFader.h"

#include "Tavrel3D_Controls/RVLCanvas.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLNumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// Repeat times in milliseconds for a button held beside the head: one longer wait before the first
// repeat, then short ones. The first step itself comes at once from MouseDown.
constexpr int FirstRepeat = 285;
constexpr int NextRepeats = 20;

struct THeadSize {
  int Width;
  int Height;
};

// Head sizes by FaderSize: horizontal, then vertical.
constexpr THeadSize HeadSizes[4][2] = {
    {{22, 14}, {15, 20}}, {{20, 13}, {14, 18}}, {{18, 12}, {12, 16}}, {{17, 11}, {11, 15}}};

} // namespace

// The fields are set directly instead of through the setters, so building the control neither
// resizes it nor reports a value.
TRVLFader::TRVLFader(QWidget *Parent)
    : QWidget(Parent), FMarkType(mtMarks), FNumMarks(25), FFaderPlace(true), FLongMarksLen(5),
      FShortMarksLen(2), FMarksReverse(false), FMarkAccent(5), FMarksPos(1), FFaderSize(fsSmallest),
      FLabels(false), FLabelsFontColor(TRVLColors::Navy()), FFaderKind(fkHorizontal),
      FLabelMax("Max"), FLabelMin("Min"), FLabelsPos(4), FEmptyXZone(4), FEmptyYZone(4), FMax(1.0),
      FMin(0.0), FDecimalPlaces(3), FValue(0.0), FUndetermined(false),
      FRampColor(TRVLColors::Navy()), FRampReverse(false), FFont3D(true),
      FHeadMarkColor(TRVLColors::Gray()), FLargeChangeFactor(10), FMidValue(0), FDblClkResets(true),
      FNumSteps(10), FStepsWidth(4), FEnabled(true), FAllowAbs(false), FHeadMarkDist(4),
      FTabStop(true), FLoading(false), FPattern(DecimalPattern(3)), FHeadWidth(0), FHeadHeight(0),
      FHeadX(0), FHeadY(0), FBaseValid(false), FComposedValid(false), FTimer(nullptr),
      FStartValue(0.0), FChangedMark(false), FKeyGesture(false), FMode(0), FLastCoord(0),
      FGrabOffset(0), FFocused(false), FCaptured(false), FMouseHeld(false),
      FHeldButton(Qt::NoButton) {
  // A small bold face for the end labels, drawn without smoothing so that the embossed copy
  // leaves no half-tones.
  FLabelsFont = QFont("Small Fonts");
  FLabelsFont.setPointSize(6);
  FLabelsFont.setBold(true);
  FLabelsFont.setStyleStrategy(QFont::NoAntialias);
  // Paint covers the whole widget with the composed picture, so Qt need not clear the background
  // first, which would flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // The double click and the repeat look at where the pointer was last seen.
  setMouseTracking(true);
  // The head size is still zero here, and the layout, the track length and the hit tests all build
  // on it.
  UpdateHeadSizes();
}

TRVLFader::~TRVLFader() { UnPrepareTimer(); }

// Ends a loading phase. GetSizes is called directly because Fit does nothing while FLoading is
// set, and the flag is cleared last so that nothing is reported during this step.
void TRVLFader::Loaded() {
  UpdateHeadSizes();
  GetSizes();
  FLoading = false;
}

// Setters.

void TRVLFader::BaseChanged() {
  // The composed picture begins as a copy of the base, so a stale base makes both stale.
  FBaseValid = false;
  FComposedValid = false;
}

// Refits the widget after a layout change, except while loading, when properties arrive one by one
// and Loaded does a single fit at the end.
void TRVLFader::Fit() {
  if (!FLoading)
    GetSizes();
}

void TRVLFader::SetMarkType(TMarkType MarkType) {
  if (FMarkType == MarkType)
    return;
  FMarkType = MarkType;
  BaseChanged();
  Fit();
  update();
}

void TRVLFader::SetNumMarks(std::uint16_t NumMarks) {
  if (FNumMarks == NumMarks)
    return;
  // Zero becomes one because PaintScale divides the track by this number.
  FNumMarks = NumMarks == 0 ? 1 : NumMarks;
  BaseChanged();
  update();
}

void TRVLFader::SetFaderPlace(bool FaderPlace) {
  if (FFaderPlace == FaderPlace)
    return;
  FFaderPlace = FaderPlace;
  BaseChanged();
  update();
}

void TRVLFader::SetLongMarksLen(std::uint16_t Length) {
  if (FLongMarksLen == Length)
    return;
  FLongMarksLen = Length;
  // The short marks may not outgrow the long ones, so the other length gives way. With lengths 5
  // and 2, a new long length of 1 pulls the short one down to 1 as well.
  if (FLongMarksLen < FShortMarksLen)
    FShortMarksLen = FLongMarksLen;
  BaseChanged();
  Fit();
  update();
}

void TRVLFader::SetShortMarksLen(std::uint16_t Length) {
  if (FShortMarksLen == Length)
    return;
  FShortMarksLen = Length;
  // The same rule from the other side: a longer short mark lifts the long length with it.
  if (FShortMarksLen > FLongMarksLen)
    FLongMarksLen = FShortMarksLen;
  BaseChanged();
  Fit();
  update();
}

void TRVLFader::SetMarksReverse(bool MarksReverse) {
  if (FMarksReverse == MarksReverse)
    return;
  FMarksReverse = MarksReverse;
  BaseChanged();
  update();
}

void TRVLFader::SetMarkAccent(std::uint16_t MarkAccent) {
  if (FMarkAccent == MarkAccent)
    return;
  FMarkAccent = MarkAccent;
  BaseChanged();
  update();
}

// Generates the setters whose value enters NeededHeight or NeededWidth. An equal value ends early;
// otherwise the pictures are marked stale, the widget is refitted and a repaint is asked for.
#define RVL_FADER_FITTING_SETTER(Name, Type, Field)                                                \
  void TRVLFader::Set##Name(Type Value) {                                                          \
    if (Field == Value)                                                                            \
      return;                                                                                      \
    Field = Value;                                                                                 \
    BaseChanged();                                                                                 \
    Fit();                                                                                         \
    update();                                                                                      \
  }
RVL_FADER_FITTING_SETTER(MarksPos, std::uint16_t, FMarksPos)
RVL_FADER_FITTING_SETTER(Labels, bool, FLabels)
RVL_FADER_FITTING_SETTER(LabelsPos, std::uint16_t, FLabelsPos)
RVL_FADER_FITTING_SETTER(LabelMax, const QString &, FLabelMax)
RVL_FADER_FITTING_SETTER(LabelMin, const QString &, FLabelMin)
RVL_FADER_FITTING_SETTER(EmptyXZone, std::uint16_t, FEmptyXZone)
RVL_FADER_FITTING_SETTER(EmptyYZone, std::uint16_t, FEmptyYZone)
#undef RVL_FADER_FITTING_SETTER

void TRVLFader::SetFaderSize(TFaderSize FaderSize) {
  if (FFaderSize == FaderSize)
    return;
  FFaderSize = FaderSize;
  BaseChanged();
  // The head size must be renewed before Fit, since the needed width and height are summed from
  // it.
  UpdateHeadSizes();
  Fit();
  update();
}

void TRVLFader::SetFaderKind(TFaderKind FaderKind) {
  if (FFaderKind == FaderKind)
    return;
  FFaderKind = FaderKind;
  BaseChanged();
  UpdateHeadSizes();
  if (FLoading) {
    GetSizes();
  } else {
    // The old length becomes the new one; the size fitting then sets the other side.
    const QSize Old = size();
    // A horizontal 200 by 25 control first becomes 200 by 200; GetSizes then narrows the width to
    // what a vertical fader needs and leaves the height of 200 as the new track.
    if (FaderKind == fkVertical)
      resize(Old.width(), Old.width());
    else
      resize(Old.height(), Old.height());
    GetSizes();
  }
  update();
}

void TRVLFader::SetLabelsFont(const QFont &Font) {
  FLabelsFont = Font;
  OnLabelsFontChange();
}

void TRVLFader::SetLabelsFontColor(const QColor &Color) {
  FLabelsFontColor = Color;
  OnLabelsFontChange();
}

void TRVLFader::OnLabelsFontChange() {
  BaseChanged();
  Fit();
  update();
}

void TRVLFader::SetRampColor(const QColor &Color) {
  FRampColor = Color;
  BaseChanged();
  update();
}

void TRVLFader::SetRampReverse(bool RampReverse) {
  FRampReverse = RampReverse;
  BaseChanged();
  update();
}

void TRVLFader::SetNumSteps(int NumSteps) {
  FNumSteps = NumSteps;
  BaseChanged();
  update();
}

void TRVLFader::SetStepsWidth(int StepsWidth) {
  FStepsWidth = StepsWidth;
  BaseChanged();
  update();
}

void TRVLFader::SetFont3D(bool Font3D) {
  FFont3D = Font3D;
  // The scratch image is needed only for embossed labels, so it is dropped with them. PaintLabels
  // creates it on demand when it is absent.
  if (!FFont3D)
    FLabelImage.reset();
  else if (!FLabelImage)
    FLabelImage = std::make_unique<QImage>();
  BaseChanged();
  update();
}

void TRVLFader::SetEnabled(bool Enabled) {
  // Painting picks its colours by FEnabled, not by Qt's own flag, so both are set together here.
  FEnabled = Enabled;
  setEnabled(Enabled);
  BaseChanged();
  update();
}

void TRVLFader::SetTabStop(bool TabStop) {
  FTabStop = TabStop;
  // Without a tab stop the control leaves the Tab chain but can still take the focus by a click,
  // which the keys depend on.
  setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRVLFader::SetUndetermined(bool Undetermined) {
  if (FUndetermined == Undetermined)
    return;
  FUndetermined = Undetermined;
  FComposedValid = false;
  update();
}

// The pattern must follow the number of places, because rounding and comparing go through it,
// while the key and repeat steps are taken from the number itself. The stored value is left alone;
// GetValue rounds it with the new pattern.
void TRVLFader::SetDecimalPlaces(int DecimalPlaces) {
  DecimalPlaces = std::clamp(DecimalPlaces, 0, 10);
  if (FDecimalPlaces == DecimalPlaces)
    return;
  FDecimalPlaces = DecimalPlaces;
  FPattern = DecimalPattern(DecimalPlaces);
}

// The value.

double TRVLFader::Rounded(double X) const {
  double Result = X;
  return TryStrToFloat(FormatFloat(FPattern, X), Result) ? Result : X;
}

// Two values count as equal when they look equal at the current precision. This keeps changes too
// small to show from causing repaints and reports.
bool TRVLFader::SameShown(double A, double B) const {
  return FormatFloat(FPattern, A) == FormatFloat(FPattern, B);
}

// Keeps FMax above FMin, since drawing and dragging divide by their difference; a bad limit is
// ignored. To move a range from 0..1 to 5..10, set the maximum first, as a minimum of 5 is refused
// while the maximum is still 1.
void TRVLFader::SetMax(double X) {
  if (!std::isfinite(X) || X <= FMin)
    return;
  FMax = X;
  // The new limit is already stored, so SetValue clamps against it, and a value pushed down this
  // way is reported like any other change.
  if (FValue > FMax)
    SetValue(FMax);
  FComposedValid = false;
  update();
}

void TRVLFader::SetMin(double X) {
  if (!std::isfinite(X) || X >= FMax)
    return;
  FMin = X;
  if (FValue < FMin)
    SetValue(FMin);
  FComposedValid = false;
  update();
}

double TRVLFader::GetValue() const { return Rounded(FValue); }

// The one path by which edits reach FValue. Its order matters: rounding comes before clamping,
// because rounding can carry a number past a limit, for example 0.9996 to 1.000 when the maximum
// is 0.9996.
void TRVLFader::SetValue(double X) {
  // Dragging divides by the pixels per unit, which is zero when the track has no length, so
  // infinities and NaN can arrive here and must not be stored.
  if (!std::isfinite(X))
    return;
  double Result = Rounded(X);
  if (Result > FMax)
    Result = FMax;
  if (Result < FMin)
    Result = FMin;
  if (SameShown(Result, FValue))
    return;
  FValue = Result;
  FComposedValid = false;
  update();
  Change();
}

// Remembers where an edit began. It has to run before the first SetValue of the edit, since Change
// compares against this start value.
void TRVLFader::StartGesture() {
  FStartValue = FValue;
  FChangedMark = false;
}

void TRVLFader::Change() {
  if (FLoading)
    return;
  // Until the value has visibly left its start, nothing is reported. Once it has, the mark stays
  // set, so coming back to the start value is reported too.
  if (!FChangedMark && SameShown(FValue, FStartValue))
    return;
  FChangedMark = true;
  if (OnChange)
    OnChange(this);
}

// Closes an edit: OnChanged is called once if Change has set the mark, and not at all for a press
// that moved nothing. Clearing the mark makes a second call silent.
void TRVLFader::Changed() {
  if (!FLoading && FChangedMark && OnChanged)
    OnChanged(this);
  FChangedMark = false;
}

// Geometry.

void TRVLFader::UpdateHeadSizes() {
  // The largest table entry is 22, so the narrowing to eight bits below loses nothing.
  const THeadSize &Size = HeadSizes[FFaderSize][Horizontal() ? 0 : 1];
  FHeadWidth = static_cast<std::int8_t>(Size.Width);
  FHeadHeight = static_cast<std::int8_t>(Size.Height);
}

// The distance in pixels that the head's leading edge can travel, not the widget's length. A width
// of 125 with zones of 4 and a head of 17 leaves 125 - 8 - 17 = 100.
double TRVLFader::TrackLength() const {
  return Horizontal() ? static_cast<double>(width()) - 2.0 * FEmptyXZone - FHeadWidth
                      : static_cast<double>(height()) - 2.0 * FEmptyYZone - FHeadHeight;
}

// Along the track the place follows the value; across it the place is fixed by FFaderPlace. With a
// track of 100 pixels, a range of 0 to 1 and a zone of 4, the value 0.5 puts the head at 54.
int TRVLFader::GetHeadX() {
  if (Horizontal())
    FHeadX = PixelOf(TrackLength() / (FMax - FMin) * (FValue - FMin) + FEmptyXZone);
  else
    FHeadX = FFaderPlace ? FEmptyXZone : width() - FEmptyXZone - FHeadWidth;
  return FHeadX;
}

int TRVLFader::GetHeadY() {
  if (Horizontal()) {
    FHeadY = FFaderPlace ? FEmptyYZone : height() - FEmptyYZone - FHeadHeight;
  } else {
    // Vertical tracks count down from FMax, so the maximum lies at the top. Heads other than the
    // smallest sit one pixel lower.
    const double Lift = FFaderSize == fsSmallest ? 0.0 : 1.0;
    FHeadY = PixelOf(TrackLength() / (FMax - FMin) * (FMax - FValue) + FEmptyYZone + Lift);
  }
  return FHeadY;
}

// Both bounds are exclusive: a head 17 wide at 54 answers to 55 through 70.
bool TRVLFader::IsButton(int X, int Y, int HeadX, int HeadY) const {
  // In 64 bits: a head placed at the end of the int range must not overflow.
  const long long Right = static_cast<long long>(HeadX) + FHeadWidth;
  const long long Bottom = static_cast<long long>(HeadY) + FHeadHeight;
  return HeadX < X && X < Right && HeadY < Y && Y < Bottom;
}

// Tests only across the track, so a press beyond either end of the head's travel still counts as
// beside the head. With a zone of 4 and a horizontal head 11 high at the top, rows 5 through 14
// belong to the band.
bool TRVLFader::IsCtrlZone(int X, int Y) const {
  if (Horizontal()) {
    if (FFaderPlace)
      return FEmptyYZone < Y && Y < FEmptyYZone + FHeadHeight;
    return height() - FEmptyYZone - FHeadHeight < Y && Y < height() - FEmptyYZone;
  }
  if (FFaderPlace)
    return FEmptyXZone < X && X < FEmptyXZone + FHeadWidth;
  return width() - FEmptyXZone - FHeadWidth < X && X < width() - FEmptyXZone;
}

// Gives the signed step for a repeating press: modes 3 and 4 are one smallest step up and down, 5
// and 6 the large step up and down. With three places and a factor of 10 these are 0.001 and 0.01.
double TRVLFader::GetStatusChange() const {
  const double Step = std::pow(10.0, -FDecimalPlaces);
  switch (FMode) {
  case 3:
    return Step;
  case 4:
    return -Step;
  case 5:
    return Step * FLargeChangeFactor;
  case 6:
    return -Step * FLargeChangeFactor;
  default:
    return 1.0;
  }
}

// Input.

void TRVLFader::MouseDown(Qt::MouseButton Button, int X, int Y) {
  // An open key edit is closed first, so that its OnChanged comes before the press takes a new
  // start value.
  if (FKeyGesture) {
    Changed();
    FKeyGesture = false;
  }
  bool FromUndetermined = false;
  // An undetermined fader shows no head to grab, so the press itself gives it a value from the
  // pointer's place.
  if (FUndetermined) {
    const double Scale = TrackLength() / (FMax - FMin);
    if (Horizontal())
      SetValue(FMin + (X - FHeadWidth - FGrabOffset - FEmptyXZone) / Scale);
    else
      SetValue(FMax - (Y - FGrabOffset - FEmptyYZone) / Scale);
    SetUndetermined(false);
    FromUndetermined = true;
  }
  const bool OnHead = IsButton(X, Y, FHeadX, FHeadY);
  if (Button == Qt::RightButton && OnHead && !FAllowAbs) {
    // The press is ignored, but its release still closes a gesture: a mark left by a
    // programmatic value must not make that release report an edit the user never made.
    if (!FromUndetermined)
      FChangedMark = false;
    return;
  }
  FMouseHeld = true;
  FHeldButton = Button;
  // While FCaptured is set, KeyDown refuses keys, so the two kinds of edit don't mix.
  if (Button == Qt::LeftButton || (Button == Qt::RightButton && FAllowAbs))
    FCaptured = true;
  FStartValue = FValue;
  // Leaving the undetermined state counts as an edit in itself: the mark is set beforehand, and
  // the release then calls OnChanged even if the number stayed the same.
  FChangedMark = FromUndetermined;
  if (OnHead) {
    update();
    FLastCoord = Horizontal() ? X : Y;
    // On the head, the right button starts a relative drag (mode 1) and other buttons an absolute
    // one (mode 2).
    if (Button == Qt::RightButton) {
      FMode = 1;
    } else {
      FMode = 2;
      // Keeps the head from jumping to the pointer. Grabbed at 60 with the head at 54 the offset
      // is 6, so a move to 70 puts the head at 64.
      FGrabOffset = Horizontal() ? X - FHeadX : Y - FHeadY;
    }
  } else if (IsCtrlZone(X, Y)) {
    if (Button == Qt::RightButton)
      FCaptured = true;
    const bool Right = Button == Qt::RightButton;
    bool Up;
    if (Horizontal())
      Up = X > static_cast<long long>(FHeadX) + FHeadWidth;
    else
      Up = !(Y > static_cast<long long>(FHeadY) + FHeadHeight);
    // Odd modes raise the value and even ones lower it; the right button takes the small step and
    // the others the large one. TimerExpired relies on this pairing to turn a run round.
    FMode = Up ? (Right ? 3 : 5) : (Right ? 4 : 6);
    // The timer starts before the first step, because OnChange runs inside SetValue: a handler
    // that hides the control or takes its focus then finds the timer and stops it.
    PrepareTimer();
    SetValue(FValue + GetStatusChange());
  }
  setFocus(Qt::MouseFocusReason);
}

// Records the pointer in every mode, since the repeat timer and the double click read it from
// FMousePos.
void TRVLFader::MouseMove(int X, int Y) {
  FMousePos = QPoint(X, Y);
  if (FMode == 1) {
    if (Horizontal()) {
      // In the relative drag each pixel adds a whole unit. The last coordinate advances even when
      // the value is held at a limit, so the value leaves the limit as soon as the pointer turns
      // back.
      SetValue(FValue + (X - FLastCoord));
      FLastCoord = X;
    } else {
      SetValue(FValue + (FLastCoord - Y));
      FLastCoord = Y;
    }
  } else if (FMode == 2) {
    // The absolute drag works from the pointer's place each time instead of adding differences, so
    // rounding errors don't build up.
    const double Scale = TrackLength() / (FMax - FMin);
    if (Horizontal())
      SetValue(FMin + (X - FGrabOffset - FEmptyXZone) / Scale);
    else
      SetValue(FMax - (Y - FGrabOffset - FEmptyYZone) / Scale);
  }
}

// Any button's release ends the press. The held state, timer and mode are cleared before Changed,
// so a handler that hides the control finds no press left to abandon.
void TRVLFader::MouseUp(Qt::MouseButton Button, int X, int Y) {
  (void)Button;
  (void)X;
  (void)Y;
  FCaptured = false;
  FMouseHeld = false;
  FHeldButton = Qt::NoButton;
  UnPrepareTimer();
  update();
  FMode = 0;
  Changed();
}

// Ends a press whose release may never arrive, as when the focus is lost or the control is hidden.
// It takes the same path as a real release, so an edit in progress is still reported.
void TRVLFader::AbandonPress() {
  if (FMouseHeld || FMode != 0 || FTimer != nullptr)
    MouseUp(FHeldButton, FMousePos.x(), FMousePos.y());
}

void TRVLFader::PrepareTimer() {
  if (FTimer == nullptr) {
    FTimer = new QTimer(this);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerExpired(); });
  }
  // The interval is set anew on each press, since an earlier run may have left it at the short
  // repeat time.
  FTimer->setInterval(FirstRepeat);
  FTimer->start();
}

void TRVLFader::UnPrepareTimer() {
  delete FTimer;
  FTimer = nullptr;
}

void TRVLFader::TimerExpired() {
  const int X = FMousePos.x();
  const int Y = FMousePos.y();
  const long long HeadRight = static_cast<long long>(FHeadX) + FHeadWidth;
  const long long HeadBottom = static_cast<long long>(FHeadY) + FHeadHeight;
  // A pointer on either edge of the head counts as reached: taken as beside it, the run would
  // step past it and back again on every tick for as long as the button is held.
  if (Horizontal()) {
    // The timer keeps running when the head has reached the pointer or the pointer has left the
    // band, so moving the pointer on resumes the run.
    if ((FHeadX <= X && X <= HeadRight) || !IsCtrlZone(X, Y))
      return;
    if (X > HeadRight) {
      // If the pointer is now on the other side of the head, the run turns round with its step
      // size kept: mode 6 becomes 5 and 4 becomes 3.
      if (FMode == 4 || FMode == 6)
        --FMode;
    } else if (FMode == 3 || FMode == 5) {
      ++FMode;
    }
  } else {
    if ((FHeadY <= Y && Y <= HeadBottom) || !IsCtrlZone(X, Y))
      return;
    if (Y > HeadBottom) {
      if (FMode == 3 || FMode == 5)
        ++FMode;
    } else if (FMode == 4 || FMode == 6) {
      --FMode;
    }
  }
  SetValue(FValue + GetStatusChange());
  // The handler called from SetValue may have ended the press, and the timer is then gone.
  if (FTimer != nullptr)
    FTimer->setInterval(NextRepeats);
}

void TRVLFader::DblClick() {
  if (!FDblClkResets || !IsButton(FMousePos.x(), FMousePos.y(), FHeadX, FHeadY))
    return;
  // Drops the drag begun by the press, or the next small move would pull the head away from
  // FMidValue. The release still closes the edit through MouseUp.
  FMode = 0;
  update();
  SetValue(FMidValue);
}

void TRVLFader::KeyDown(int Key) {
  if (FUndetermined || FCaptured)
    return;
  const double Step = std::pow(10.0, -FDecimalPlaces);
  // Opens a key edit only once, so a held key gives many OnChange calls but a single OnChanged
  // when it is released.
  const auto Open = [this] {
    if (!FKeyGesture) {
      StartGesture();
      FKeyGesture = true;
    }
  };
  switch (Key) {
  case Qt::Key_Clear:
    if (FDblClkResets) {
      Open();
      SetValue(FMidValue);
    }
    break;
  case Qt::Key_PageUp:
    Open();
    SetValue(FValue + Step * FLargeChangeFactor);
    break;
  case Qt::Key_PageDown:
    Open();
    SetValue(FValue - Step * FLargeChangeFactor);
    break;
  case Qt::Key_End:
    Open();
    SetValue(FMax);
    break;
  case Qt::Key_Home:
    Open();
    SetValue(FMin);
    break;
  case Qt::Key_Left:
  case Qt::Key_Right:
    // Arrows along the other axis do nothing and open no edit.
    if (Horizontal()) {
      Open();
      SetValue(FValue + (Key == Qt::Key_Right ? Step : -Step));
    }
    break;
  case Qt::Key_Up:
  case Qt::Key_Down:
    if (!Horizontal()) {
      Open();
      SetValue(FValue + (Key == Qt::Key_Up ? Step : -Step));
    }
    break;
  default:
    break;
  }
}

void TRVLFader::KeyUp(int Key) {
  (void)Key;
  if (FKeyGesture) {
    Changed();
    FKeyGesture = false;
  }
}

void TRVLFader::DoEnter() {
  FFocused = true;
  BaseChanged();
  update();
}

void TRVLFader::DoExit() {
  // The key's release will go to another widget, so the edit has to be closed here.
  if (FKeyGesture) {
    Changed();
    FKeyGesture = false;
  }
  FFocused = false;
  BaseChanged();
  update();
}

// Qt's events, in the terms of the handlers above.

void TRVLFader::mousePressEvent(QMouseEvent *Event) {
  const QPoint At = Event->position().toPoint();
  // The pointer stands where it is pressed, whether or not a move was seen there.
  FMousePos = At;
  MouseDown(Event->button(), At.x(), At.y());
  Event->accept();
}

void TRVLFader::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint At = Event->position().toPoint();
  MouseMove(At.x(), At.y());
  Event->accept();
}

void TRVLFader::mouseReleaseEvent(QMouseEvent *Event) {
  const QPoint At = Event->position().toPoint();
  MouseUp(Event->button(), At.x(), At.y());
  Event->accept();
}

void TRVLFader::mouseDoubleClickEvent(QMouseEvent *Event) {
  // The second press has come as a press of its own; this only adds the double click.
  FMousePos = Event->position().toPoint();
  DblClick();
  Event->accept();
}

void TRVLFader::keyPressEvent(QKeyEvent *Event) {
  switch (Event->key()) {
  case Qt::Key_Clear:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_End:
  case Qt::Key_Home:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    // The listed keys are accepted even when KeyDown ignores them, such as Left on a vertical
    // fader, so they don't travel on to the parent.
    KeyDown(Event->key());
    Event->accept();
    return;
  default:
    QWidget::keyPressEvent(Event);
  }
}

void TRVLFader::keyReleaseEvent(QKeyEvent *Event) {
  // A held key repeats its press; only the real release ends the gesture.
  if (Event->isAutoRepeat()) {
    Event->accept();
    return;
  }
  KeyUp(Event->key());
  QWidget::keyReleaseEvent(Event);
}

void TRVLFader::focusInEvent(QFocusEvent *Event) {
  DoEnter();
  QWidget::focusInEvent(Event);
}

void TRVLFader::focusOutEvent(QFocusEvent *Event) {
  AbandonPress();
  DoExit();
  QWidget::focusOutEvent(Event);
}

void TRVLFader::hideEvent(QHideEvent *Event) {
  AbandonPress();
  QWidget::hideEvent(Event);
}

void TRVLFader::resizeEvent(QResizeEvent *Event) {
  BaseChanged();
  // The size given before the control was first shown comes again on showing it, without an old
  // size; the setters have fitted it already.
  if (Event->oldSize().isValid())
    Fit();
  update();
  QWidget::resizeEvent(Event);
}

void TRVLFader::paintEvent(QPaintEvent *Event) {
  (void)Event;
  Paint();
}

// Layout and drawing.

int TRVLFader::ScaleDepth() const { return std::max(FLongMarksLen, FShortMarksLen); }

QColor TRVLFader::ShownLabelsColor() const {
  return FEnabled ? FLabelsFontColor : TRVLColors::Gray();
}

// Sums head, margins and whatever is switched on. A head 11 high with zones of 4, marks 5 deep and
// a distance of 1 needs 11 + 8 + 5 + 1 = 25 pixels.
int TRVLFader::NeededHeight() const {
  int Height = FHeadHeight + 2 * FEmptyYZone;
  if (FMarkType != mtNone)
    Height += ScaleDepth() + FMarksPos;
  if (FLabels)
    Height += TextHeight(FLabelsFont, FLabelMax) + FLabelsPos;
  return Height;
}

int TRVLFader::NeededWidth() const {
  int Width = FHeadWidth + 2 * FEmptyXZone;
  if (FMarkType != mtNone)
    Width += ScaleDepth() + FMarksPos;
  if (FLabels)
    Width +=
        std::max(TextWidth(FLabelsFont, FLabelMax), TextWidth(FLabelsFont, FLabelMin)) + FLabelsPos;
  return Width;
}

// Fixes the side across the track and only sets a floor for the side along it. The two extra
// pixels leave a track length of at least 2, so the scale is not zero. Called again from
// resizeEvent it asks for the size already set, which ends the round.
void TRVLFader::GetSizes() {
  if (Horizontal())
    resize(std::max(width(), FHeadWidth + 2 * FEmptyXZone + 2), NeededHeight());
  else
    resize(NeededWidth(), std::max(height(), FHeadHeight + 2 * FEmptyYZone + 2));
  BaseChanged();
}

void TRVLFader::Paint() {
  const QColor Color = palette().color(QPalette::Window);
  // The palette can change without passing through a setter, so the background colour is compared
  // at each paint.
  if (Color != FBaseColor) {
    FBaseValid = false;
    FBaseColor = Color;
  }
  if (!FBaseValid || FBaseImage.size() != size())
    PaintBase();
  PaintHead();
  TempPaint();
  QPainter Painter(this);
  Painter.drawImage(0, 0, FComposedImage);
}

void TRVLFader::PaintHead() {
  const int W = FHeadWidth;
  const int H = FHeadHeight;
  if (FHeadImage.size() != QSize(W, H))
    FHeadImage = QImage(W, H, QImage::Format_RGB32);
  const QColor Face = palette().color(QPalette::Button);
  TRVLCanvas Canvas(FHeadImage);
  Canvas.FillRect(0, 0, W, H, Face);
  Canvas.FrameRect(2, 2, W + 1, H + 1, TRVLColors::LightGray());
  Canvas.FrameRect(-1, -1, W - 1, H - 1, TRVLColors::Black());
  Canvas.FrameRect(0, 0, W, H, FEnabled ? TRVLColors::Black() : TRVLColors::Gray());
  // The corners return to the face colour after the frames, which would otherwise be drawn over
  // them; this rounds the head.
  for (const QPoint &Corner :
       {QPoint(W - 3, 2), QPoint(0, 0), QPoint(W - 1, H - 1), QPoint(W - 1, 0), QPoint(0, H - 1)})
    Canvas.SetPixel(Corner.x(), Corner.y(), Face);
  if (FFocused) {
    // The focus mark is an inset block: a distance of 4 on a head of 17 by 11 leaves 9 by 3
    // pixels.
    const int D = FHeadMarkDist;
    Canvas.FillRect(D, D, W - D, H - D, FHeadMarkColor);
  }
}

void TRVLFader::TempPaint() {
  // The head is drawn on a copy, so moving it needs no redrawing of scale, slot or labels.
  FComposedImage = FBaseImage.copy();
  if (!FUndetermined) {
    TRVLCanvas Canvas(FComposedImage);
    const int X = GetHeadX();
    const int Y = GetHeadY();
    // A head far outside the picture (a range of a few denormals) is not drawn.
    if (QRect(FComposedImage.rect()).adjusted(-FHeadWidth, -FHeadHeight, 0, 0).contains(X, Y))
      Canvas.Draw(X, Y, FHeadImage);
  }
  FComposedValid = true;
}

void TRVLFader::PaintBase() {
  const int W = std::max(width(), 1);
  const int H = std::max(height(), 1);
  if (FBaseImage.size() != QSize(W, H))
    FBaseImage = QImage(W, H, QImage::Format_RGB32);
  TRVLCanvas Canvas(FBaseImage);
  Canvas.FillRect(0, 0, W, H, palette().color(QPalette::Window));
  PaintScale();
  PaintSlot();
  if (FLabels) {
    const int HalfHead = FHeadWidth / 2;
    if (Horizontal()) {
      // The label centres follow the ends of the scale: a width of 125, a head of 17 and a zone of
      // 4 give 11 and 113. The labels stand on the side away from the head.
      const int X0 = HalfHead + FEmptyXZone - 1;
      const int X1 = width() - HalfHead - FEmptyXZone;
      const int Y =
          FFaderPlace ? height() - FEmptyYZone - TextHeight(FLabelsFont, FLabelMin) : FEmptyYZone;
      PaintLabels(QPoint(X1 - 2 - TextWidth(FLabelsFont, FLabelMax) / 2, Y),
                  QPoint(X0 - TextWidth(FLabelsFont, FLabelMin) / 2, Y));
    } else {
      const int YTop = FHeadHeight / 2 + FEmptyYZone;
      const int Widest =
          std::max(TextWidth(FLabelsFont, FLabelMax), TextWidth(FLabelsFont, FLabelMin));
      const int MaxY = YTop - TextHeight(FLabelsFont, FLabelMax) / 2;
      const int MinY = height() - YTop - TextHeight(FLabelsFont, FLabelMin) / 2;
      // Beside a vertical track the two texts share the edge nearer the head: left-aligned here,
      // right-aligned in the other case.
      if (FFaderPlace) {
        const int X = width() - FEmptyXZone - Widest;
        PaintLabels(QPoint(X, MaxY), QPoint(X, MinY));
      } else {
        const int Right = FEmptyXZone + Widest;
        PaintLabels(QPoint(Right - TextWidth(FLabelsFont, FLabelMax), MaxY),
                    QPoint(Right - TextWidth(FLabelsFont, FLabelMin), MinY));
      }
    }
  }
  FBaseValid = true;
}

void TRVLFader::PaintLabels(const QPoint &MaxPlace, const QPoint &MinPlace) {
  TRVLCanvas Canvas(FBaseImage);
  const QColor Face = palette().color(QPalette::Button);
  const struct {
    const QString &Text;
    QPoint Place;
  } Items[] = {{FLabelMax, MaxPlace}, {FLabelMin, MinPlace}};
  if (!FFont3D) {
    for (const auto &Item : Items)
      Canvas.TextOut(Item.Place.x(), Item.Place.y(), Item.Text, FLabelsFont, ShownLabelsColor(),
                     Face);
    return;
  }
  if (!FLabelImage)
    FLabelImage = std::make_unique<QImage>();
  for (const auto &Item : Items) {
    if (Item.Text.isEmpty())
      continue;
    const int W = std::max(TextWidth(FLabelsFont, Item.Text), 1);
    const int H = std::max(TextHeight(FLabelsFont, Item.Text), 1);
    *FLabelImage = QImage(W, H, QImage::Format_RGB32);
    // The face colour serves as the transparent key: only the letters are copied, one pixel up and
    // left of the light copy, which gives the embossed look.
    FLabelImage->fill(Face);
    Canvas.TextOut(Item.Place.x() + 1, Item.Place.y() + 1, Item.Text, FLabelsFont,
                   TRVLColors::LightGray(), Face);
    TRVLCanvas Label(*FLabelImage);
    Label.TextOut(0, 0, Item.Text, FLabelsFont, ShownLabelsColor());
    Canvas.DrawTransparent(Item.Place.x(), Item.Place.y(), *FLabelImage, Face);
  }
}

namespace {

// The scale of a fader in its own frame: along the track (a) and across it (b), so that one
// drawing serves both orientations.
struct TScaleFrame {
  TRVLCanvas &Canvas;
  bool Horizontal;
  void Line(int A0, int B0, int A1, int B1, const QColor &Color) const {
    if (Horizontal)
      Canvas.Line(A0, B0, A1, B1, Color);
    else
      Canvas.Line(B0, A0, B1, A1, Color);
  }
  void MoveTo(int A, int B) const {
    if (Horizontal)
      Canvas.MoveTo(A, B);
    else
      Canvas.MoveTo(B, A);
  }
  void LineTo(int A, int B, const QColor &Color) const {
    if (Horizontal)
      Canvas.LineTo(A, B, Color);
    else
      Canvas.LineTo(B, A, Color);
  }
  // The rectangle between two corners, in either order along each axis.
  void Fill(int A0, int B0, int A1, int B1, const QColor &Color) const {
    const int ALow = std::min(A0, A1), AHigh = std::max(A0, A1);
    const int BLow = std::min(B0, B1), BHigh = std::max(B0, B1);
    if (Horizontal)
      Canvas.FillRect(ALow, BLow, AHigh, BHigh, Color);
    else
      Canvas.FillRect(BLow, ALow, BHigh, AHigh, Color);
  }
  // Border and fill share one colour, so a closed outline in that colour must already be drawn, or
  // the fill spreads beyond the shape.
  void FloodFill(int A, int B, const QColor &Color) const {
    if (Horizontal)
      Canvas.FloodFillBorder(A, B, Color, Color);
    else
      Canvas.FloodFillBorder(B, A, Color, Color);
  }
};

} // namespace

void TRVLFader::PaintScale() {
  if (FMarkType == mtNone)
    return;
  const int ML = ScaleDepth();
  const bool Same = FMarksReverse == FFaderPlace;
  // The track's ends along it, the span of the marks and the band's main line across it.
  int AStart;
  int AEnd;
  int Span;
  int B0;
  if (Horizontal()) {
    AStart = FHeadWidth / 2 + FEmptyXZone - 1;
    AEnd = width() - FHeadWidth / 2 - FEmptyXZone;
    Span = width() - FHeadWidth - 2 * FEmptyXZone;
    B0 = FFaderPlace ? FHeadHeight + FMarksPos + FEmptyYZone + ML
                     : height() - FHeadHeight - FMarksPos - FEmptyYZone;
  } else {
    AStart = FHeadHeight / 2 + FEmptyYZone;
    AEnd = height() - FHeadHeight / 2 - FEmptyYZone;
    Span = height() - FHeadHeight - 2 * FEmptyYZone;
    B0 = FFaderPlace ? FHeadWidth + FMarksPos + FEmptyXZone + ML
                     : width() - FHeadWidth - FMarksPos - FEmptyXZone;
  }
  TRVLCanvas Canvas(FBaseImage);
  const TScaleFrame Frame{Canvas, Horizontal()};
  const QColor Fill = FEnabled ? FRampColor : TRVLColors::Gray();
  switch (FMarkType) {
  case mtNone:
    break;
  case mtMarks:
    // Draws one mark more than FNumMarks, as both ends get one. A span of 100 with 25 intervals
    // puts them 4 pixels apart, and an accent of 5 makes marks 0, 5, 10 and so on long.
    for (int I = 0; I <= FNumMarks; ++I) {
      const int A = PixelOf(static_cast<double>(Span) / FNumMarks * I + AStart);
      // Without an accent only the first mark is long.
      const bool Long = FMarkAccent == 0 ? I == 0 : I % FMarkAccent == 0;
      int S = B0;
      int E = B0 - (Long ? FLongMarksLen : FShortMarksLen);
      // Chooses the end at which short marks line up with long ones. For lengths 5 and 2 they run
      // from B0 to B0 - 2, or here from B0 - 3 to B0 - 5.
      if (!Long && Same) {
        S = B0 - FLongMarksLen + FShortMarksLen;
        E = B0 - FLongMarksLen;
      }
      Frame.Line(A, S - 1, A, E - 2, TRVLColors::Gray());
      if (FEnabled)
        Frame.Line(A + 1, S, A + 1, E - 1, TRVLColors::LightGray());
    }
    break;
  case mtRamp: {
    // The minimum lies at the start of a horizontal track and at the end of a vertical one.
    int Low = Horizontal() ? AStart : AEnd;
    int High = Horizontal() ? AEnd : AStart;
    if (FRampReverse)
      std::swap(Low, High);
    const int Along = Same ? B0 : B0 - ML;
    const int Across = Same ? B0 - ML : B0;
    // Traces a triangle with its point at Low and its full depth at High.
    const auto Outline = [&](int Shift, const QColor &Color) {
      Frame.MoveTo(Low + Shift, Along + Shift);
      Frame.LineTo(High + Shift, Along + Shift, Color);
      Frame.LineTo(High + Shift, Across + Shift, Color);
      Frame.LineTo(Low + Shift, Along + Shift, Color);
    };
    Outline(-1, TRVLColors::Gray());
    Outline(1, TRVLColors::LightGray());
    // The outline in the fill colour comes last, since the shifted bevel lines could break it and
    // let the flood fill out.
    Outline(0, Fill);
    // The seed lies one pixel inside the corner at High. A ramp only one pixel deep has no inside
    // to start from.
    if (ML > 1)
      Frame.FloodFill(High + (Low < High ? -1 : 1), Along + (Across < Along ? -1 : 1), Fill);
    break;
  }
  case mtStepRamp: {
    // A staircase without steps would divide by zero: it is drawn with one.
    const int Steps = std::max(FNumSteps, 1);
    // The bar's own width is taken off first so that the last bar ends at AEnd: from 11 to 113
    // with bars of 4 and 10 steps, the spacing is 98 / 10 = 9.8.
    const double Step = static_cast<double>(AEnd - AStart - FStepsWidth) / Steps;
    // The counter is 64 bits wide because it runs up to and including Steps, where an int at its
    // largest value would overflow.
    for (long long J = 0; J <= Steps; ++J) {
      const int A0 = PixelOf(AStart + J * Step);
      const int A1 = PixelOf(AStart + J * Step + FStepsWidth);
      // Bars rise towards the maximum, which is at the right or at the top, unless the ramp is
      // reversed.
      const long long Rank = Horizontal() == FRampReverse ? Steps - J : J;
      int B1;
      int B2;
      if (Same) {
        B1 = B0;
        B2 = PixelOf(B0 - static_cast<double>(ML) / (Steps + 1.0) * Rank);
      } else {
        B1 = B0 - ML;
        B2 = PixelOf(static_cast<double>(ML) / Steps * Rank + B0 - ML);
      }
      Frame.Fill(A0, B1, A1, B2, Fill);
      if (!FEnabled)
        continue;
      // The bar's rectangle on the screen, and a bevel one pixel outside it.
      int Left = std::min(A0, A1), Right = std::max(A0, A1);
      int Top = std::min(B1, B2), Bottom = std::max(B1, B2);
      if (!Horizontal()) {
        std::swap(Left, Top);
        std::swap(Right, Bottom);
      }
      Canvas.MoveTo(Left - 1, Bottom);
      Canvas.LineTo(Left - 1, Top - 1, TRVLColors::Gray());
      Canvas.LineTo(Right, Top - 1, TRVLColors::Gray());
      Canvas.LineTo(Right, Bottom, TRVLColors::LightGray());
      Canvas.LineTo(Left - 1, Bottom, TRVLColors::LightGray());
    }
    break;
  }
  }
}

void TRVLFader::PaintSlot() {
  TRVLCanvas Canvas(FBaseImage);
  const QColor Black = TRVLColors::Black();
  const QColor Light = TRVLColors::LightGray();
  const QColor Shadow = TRVLColors::Gray();
  const int W = width();
  const int H = height();
  if (Horizontal()) {
    // The slot is centred on the head's travel and reaches slightly past the scale: with a width
    // of 125, a head of 17 and a zone of 4 it starts at 9, where the marks start at 11. Dark upper
    // and light lower lines make it look sunken.
    const int Gx = FHeadWidth / 2 + FEmptyXZone - 3;
    int Gy = FFaderPlace ? FEmptyYZone + 4 : H - FHeadHeight - FEmptyYZone + 5;
    if (FFaderSize == fsBigSize || FFaderSize == fsMediumSize)
      ++Gy;
    if (FFaderSize == fsSmallest) {
      Canvas.MoveTo(Gx, Gy);
      Canvas.LineTo(W - Gx - 2, Gy, Black);
      Canvas.LineTo(W - Gx - 2, Gy + 2, Light);
      Canvas.LineTo(Gx - 1, Gy + 2, Light);
    } else {
      Canvas.MoveTo(Gx, Gy + 3);
      Canvas.LineTo(W - Gx - 1, Gy + 3, Light);
      Canvas.LineTo(W - Gx - 1, Gy, Light);
      Canvas.LineTo(Gx, Gy, Black);
      Canvas.LineTo(Gx, Gy + 2, Black);
      Canvas.Line(Gx + 1, Gy + 1, W - Gx - 1, Gy + 1, Shadow);
    }
    return;
  }
  // Across a vertical track the slot's offset within the head grows with the head size. The
  // drawing below mirrors the horizontal one, with dark lines at the left and light ones at the
  // right.
  const int G = FFaderSize == fsBigSize ? 7 : FFaderSize == fsMediumSize ? 6 : 5;
  const int Gx = FFaderPlace ? G + FEmptyXZone - 1 : W + G - FHeadWidth - FEmptyXZone;
  const int Gy = FHeadHeight / 2 + FEmptyYZone - 2;
  if (FFaderSize == fsSmallest) {
    Canvas.MoveTo(Gx + 2, Gy);
    Canvas.LineTo(Gx, Gy, Black);
    Canvas.LineTo(Gx, H - Gy, Black);
    Canvas.LineTo(Gx + 2, H - Gy, Light);
    Canvas.LineTo(Gx + 2, Gy, Light);
  } else {
    Canvas.MoveTo(Gx, H - Gy);
    Canvas.LineTo(Gx + 3, H - Gy, Light);
    Canvas.LineTo(Gx + 3, Gy, Light);
    Canvas.LineTo(Gx, Gy, Black);
    Canvas.LineTo(Gx, H - Gy, Black);
    Canvas.Line(Gx + 1, Gy + 1, Gx + 1, H - Gy, Shadow);
  }
}

} // namespace RVL
