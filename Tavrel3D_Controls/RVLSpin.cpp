/*
 * Runs a pair of arrow buttons that step, repeat and drag a number, and paints them into a bitmap.
 * Qt's events go to handlers such as MouseDown and KeyDown, which work on shared press flags and
 * on FValue, kept unrounded. A mouse press or a run of key presses is one gesture: StartGesture
 * notes the value, Change fires OnChange as the shown number moves, and Changed fires OnChanged
 * once at the end if anything was reported. Paths that end a press must stop the timer and reach
 * Changed, or the spin keeps stepping or its owner misses the final value.
 */
#include "Tavrel3D_Controls/RVLSpin.h"

#include "Tavrel3D_Controls/RVLCanvas.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLNumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

constexpr int SpinWidth = 19;
constexpr int SpinHeight = 25;

// Where the parts of the two buttons lie for a spin of a given height: the upper button over
// rows 0 to Half - 2, a black band of three rows, the lower button from Half + 2 to the bottom;
// each button's bevel from Top to Bottom, its arrow from Apex to Base (the upper one points up,
// the lower one down) and the seed inside the arrow from which it is filled.
constexpr int SeedX = 9;

struct TSpinButton {
  int Top, Bottom, Apex, Base, SeedY;
};

// At 25 rows Half is 12. The upper button gets Bottom 10, Apex 3, Base 9 and seed row 7; the lower
// one Top 14, Base 15, Apex 21, Bottom 23 and seed row 17. Rows 11 to 13 are left for the band.
TSpinButton SpinButton(int Height, bool Lower) {
  const int Half = (Height - 1) / 2;
  if (!Lower) {
    const int Bottom = Half - 2;
    const int Apex = 3, Base = Bottom - 1;
    return {1, Bottom, Apex, Base, (Apex + Base) / 2 + 1};
  }
  const int Top = Half + 2, Bottom = Height - 2;
  const int Base = Top + 1, Apex = Bottom - 2;
  return {Top, Bottom, Apex, Base, (Apex + Base) / 2 - 1};
}

double Rounded(const std::string &Pattern, double X) {
  double Result = X;
  return TryStrToFloat(FormatFloat(Pattern, X), Result) ? Result : X;
}

} // namespace

TRVLSpin::TRVLSpin(QWidget *Parent)
    : QWidget(Parent), FBitmap(SpinWidth, SpinHeight, QImage::Format_RGB32), FTimer(nullptr),
      FPattern(DecimalPattern(3)), FValue(0.0), FMax(100.0), FMin(0.0), FDecimalPlaces(3),
      FDelay(280), FSpeed(40), FLargeChanges(true), FLargeChangeFactor(10), FAutoDisable(true),
      FColorOff(TRVLColors::Navy()), FColorOn(TRVLColors::Blue()), FEnabled(true), FTabStop(true),
      FLoading(false), FLastY(0), FFocused(false), FDragging(false), FMouseHeld(false),
      FCaptured(false), FHeldButton(Qt::NoButton), FUpperPressed(false), FLowerPressed(false),
      FKeyRun(false), FChangedMark(false), FSmallSteps(true), FAcceleration(0), FAccumulated(0),
      FStartValue(0.0) {
  setFixedSize(SpinWidth, SpinHeight);
  // Paint covers the whole widget from its bitmap, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

TRVLSpin::~TRVLSpin() { UnPrepareTimer(); }

double TRVLSpin::Value() const { return Rounded(FPattern, FValue); }

// Compares the texts, so differences too small to show do not count: with three decimals 0.1 and
// 0.1004 both read "0.1".
bool TRVLSpin::SameShown(double A, double B) const {
  return FormatFloat(FPattern, A) == FormatFloat(FPattern, B);
}

// One unit of the last decimal: 0.001 for three places, 1 for none.
double TRVLSpin::Step() const { return std::pow(10.0, -FDecimalPlaces); }

void TRVLSpin::SetValue(double X) {
  if (!std::isfinite(X))
    return;
  const double Old = FValue;
  // Stored even when the shown text stays the same, so that small drag movements add up instead of
  // being lost.
  FValue = std::clamp(X, FMin, FMax);
  if (SameShown(Old, FValue))
    return;
  if (FAutoDisable)
    update();
  Change();
}

void TRVLSpin::SetMax(double X) {
  // An end that meets or passes the other is ignored. FMin thus stays below FMax, which std::clamp
  // and the drag's range rely on.
  if (!std::isfinite(X) || X <= FMin)
    return;
  FMax = X;
  if (FValue > FMax)
    SetValue(FMax);
  update();
}

void TRVLSpin::SetMin(double X) {
  if (!std::isfinite(X) || X >= FMax)
    return;
  FMin = X;
  if (FValue < FMin)
    SetValue(FMin);
  update();
}

// Changes the step and the rounding of Value; FValue keeps its full precision and nothing is
// fired.
void TRVLSpin::SetDecimalPlaces(int DecimalPlaces) {
  FDecimalPlaces = std::clamp(DecimalPlaces, 0, 10);
  FPattern = DecimalPattern(FDecimalPlaces);
}

void TRVLSpin::SetAutoDisable(bool AutoDisable) {
  FAutoDisable = AutoDisable;
  update();
}

void TRVLSpin::SetColorOff(const QColor &Color) {
  FColorOff = Color;
  update();
}

void TRVLSpin::SetColorOn(const QColor &Color) {
  FColorOn = Color;
  update();
}

void TRVLSpin::SetEnabled(bool Enabled) {
  // Both are needed: Paint reads FEnabled to grey the arrows, while QWidget's own state stops the
  // input.
  FEnabled = Enabled;
  setEnabled(Enabled);
  update();
}

void TRVLSpin::SetTabStop(bool TabStop) {
  FTabStop = TabStop;
  // Without the tab stop a click still gives the focus, so the keys go on working.
  setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRVLSpin::StartGesture() {
  FStartValue = FValue;
  FChangedMark = false;
}

void TRVLSpin::Change() {
  if (FLoading)
    return;
  // Holds OnChange back until the shown number leaves the gesture's start. Once the mark is set
  // every later change passes, even one that returns to the start.
  if (!FChangedMark && SameShown(FValue, FStartValue))
    return;
  FChangedMark = true;
  if (OnChange)
    OnChange(this);
}

void TRVLSpin::Changed() {
  if (!FLoading && FChangedMark && OnChanged)
    OnChanged(this);
  // Cleared even when nothing was fired, so that a second call for the same gesture stays silent.
  FChangedMark = false;
}

void TRVLSpin::MouseDown(Qt::MouseButton Button, int X, int Y) {
  (void)X;
  // Closes a run of keys first, so that its OnChanged comes before the mouse gesture takes a new
  // start value.
  if (FKeyRun) {
    FKeyRun = false;
    Changed();
  }
  FDragging = false;
  FMouseHeld = true;
  FHeldButton = Button;
  FLastY = Y;
  FAcceleration = 0;
  FAccumulated = 0;
  if (Button == Qt::LeftButton)
    FCaptured = true;
  else if (!FLargeChanges)
    return;
  else
    FCaptured = true;
  setFocus(Qt::MouseFocusReason);
  if (FAutoDisable) {
    const bool Lower = Y > height() / 2;
    if ((Lower && FValue < FMin) || (!Lower && FValue > FMax))
      return;
  }
  // A part that is already down, by another mouse button or by a key, gets no second step and no
  // new timer.
  if (FUpperPressed || FLowerPressed)
    return;
  const bool Lower = Y > height() / 2;
  (Lower ? FLowerPressed : FUpperPressed) = true;
  // Must come before FValue moves, because Change compares with the value noted here.
  StartGesture();
  FSmallSteps = Button == Qt::LeftButton;
  const double Amount = FSmallSteps ? Step() : Step() * FLargeChangeFactor;
  if (!Lower) {
    FValue += Amount;
    if (FValue >= FMax) {
      FValue = FMax;
      if (FAutoDisable)
        update();
    }
  } else {
    FValue -= Amount;
    if (FValue <= FMin) {
      FValue = FMin;
      if (FAutoDisable)
        update();
    }
  }
  Change();
  PrepareTimer();
  repaint();
}

void TRVLSpin::TimerExpired() {
  FAccumulated += FSpeed;
  // At the default speed of 40 the sum first exceeds 1000 on the 26th tick (1040). That tick
  // already steps ten times as far: 0.01 instead of 0.001 with three decimals.
  if (FAccumulated > 1000) {
    FAccumulated = 0;
    ++FAcceleration;
  }
  const double Increment = std::pow(10.0, FAcceleration - FDecimalPlaces);
  // The first tick came after the longer FDelay; from here on the ticks follow at FSpeed.
  if (FTimer != nullptr)
    FTimer->setInterval(FSpeed);
  const double Amount = FSmallSteps ? Increment : Increment * FLargeChangeFactor;
  const double Before = FValue;
  if (FUpperPressed) {
    FValue += Amount;
    if (FValue >= FMax) {
      FValue = FMax;
      if (FTimer != nullptr)
        FTimer->stop();
      if (FAutoDisable && !SameShown(Before, FValue))
        update();
    }
    Change();
  } else if (FLowerPressed) {
    FValue -= Amount;
    if (FValue <= FMin) {
      FValue = FMin;
      if (FTimer != nullptr)
        FTimer->stop();
      if (FAutoDisable && !SameShown(Before, FValue))
        update();
    }
    Change();
  }
}

void TRVLSpin::MouseMove(int X, int Y) {
  if (!FMouseHeld)
    return;
  if (X < 0 || Y < 0 || X > width() || Y > height()) {
    if (!FDragging && (FUpperPressed || FLowerPressed)) {
      // Leaving the spin turns the press into a drag. The timer may still tick until the release,
      // but with both flags clear its ticks move nothing.
      FUpperPressed = false;
      FLowerPressed = false;
      update();
    }
    FDragging = true;
  }
  // Each pixel is worth 0.5% of the range, upwards being more: over 0 to 100, a move of 10 pixels
  // up adds 5. A drag goes on when the pointer comes back inside.
  if (FDragging)
    SetValue(FValue + (FMax - FMin) * (FLastY - Y) * 0.005);
  // Followed before the drag begins as well, so the first dragged step counts from the last
  // position, not from the press.
  FLastY = Y;
}

void TRVLSpin::MouseUp(Qt::MouseButton Button, int X, int Y) {
  (void)X;
  (void)Y;
  FDragging = false;
  FMouseHeld = false;
  FHeldButton = Qt::NoButton;
  if (Button != Qt::LeftButton && !FLargeChanges)
    return;
  UnPrepareTimer();
  FCaptured = false;
  if (FUpperPressed || FLowerPressed) {
    FUpperPressed = false;
    FLowerPressed = false;
    update();
  }
  // Comes last, so that a handler of OnChanged finds the timer gone and the buttons released.
  Changed();
}

// Ends a press whose release may not arrive, going through MouseUp so that the owner still gets
// its OnChanged.
void TRVLSpin::AbandonPress() {
  if (FMouseHeld)
    MouseUp(FHeldButton, 0, 0);
  // Repeated here because MouseUp returns before these steps for a button other than the left one
  // when large changes are off.
  FCaptured = false;
  UnPrepareTimer();
}

void TRVLSpin::KeyDown(int Key) {
  if (FCaptured)
    return;
  const auto Start = [this] {
    // The repeats of a held key find FKeyRun set and join the same gesture, so that the whole run
    // ends in one OnChanged.
    if (!FKeyRun) {
      FKeyRun = true;
      StartGesture();
    }
  };
  const auto StepUp = [&](double Amount) {
    Start();
    FUpperPressed = true;
    FValue += Amount;
    if (FValue >= FMax)
      FValue = FMax;
    Change();
    update();
  };
  const auto StepDown = [&](double Amount) {
    Start();
    FLowerPressed = true;
    FValue -= Amount;
    if (FValue <= FMin)
      FValue = FMin;
    Change();
    update();
  };
  switch (Key) {
  case Qt::Key_Up:
    if (FValue <= FMax)
      StepUp(Step());
    break;
  case Qt::Key_Down:
    if (FValue >= FMin)
      StepDown(Step());
    break;
  case Qt::Key_PageUp:
    if (FLargeChanges && FValue <= FMax)
      StepUp(Step() * FLargeChangeFactor);
    break;
  case Qt::Key_PageDown:
    if (FLargeChanges && FValue >= FMin)
      StepDown(Step() * FLargeChangeFactor);
    break;
  // End goes to the lowest value and Home to the highest. Both use SetValue, which calls Change
  // itself, and neither pushes a button in.
  case Qt::Key_End:
    Start();
    SetValue(FMin);
    break;
  case Qt::Key_Home:
    Start();
    SetValue(FMax);
    break;
  default:
    break;
  }
}

void TRVLSpin::KeyUp(int Key) {
  if (Key == Qt::Key_Up || Key == Qt::Key_PageUp) {
    FUpperPressed = false;
    update();
  } else if (Key == Qt::Key_Down || Key == Qt::Key_PageDown) {
    FLowerPressed = false;
    update();
  }
  // The release of any key closes the run, not just that of the key that began it.
  if (FKeyRun) {
    FKeyRun = false;
    Changed();
  }
}

void TRVLSpin::DoEnter() {
  FFocused = true;
  update();
}

void TRVLSpin::DoExit() {
  // After the focus has gone the key's release goes elsewhere, so the run is closed here.
  if (FKeyRun) {
    FKeyRun = false;
    Changed();
  }
  FFocused = false;
  FUpperPressed = false;
  FLowerPressed = false;
  update();
}

void TRVLSpin::PrepareTimer() {
  if (FTimer == nullptr) {
    FTimer = new QTimer(this);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerExpired(); });
  }
  FTimer->setInterval(FDelay);
  FTimer->start();
}

void TRVLSpin::UnPrepareTimer() {
  delete FTimer;
  FTimer = nullptr;
  // The next press starts again with the smallest step.
  FAcceleration = 0;
  FAccumulated = 0;
}

// Drawing, at the spin's height (25 pixels unless its number box gives it another): the
// outline of the two buttons with their corners cut off over three pixels, the black band between
// them, each button's bevel and embossed arrow.

void TRVLSpin::PaintNormal() {
  // The number box may change the height, so the bitmap is made anew when the sizes differ.
  if (FBitmap.size() != size())
    FBitmap = QImage(size(), QImage::Format_RGB32);
  TRVLCanvas Canvas(FBitmap);
  const int W = SpinWidth - 1, H = height() - 1;
  const QColor Black = TRVLColors::Black();
  const QColor Light = TRVLColors::LightGray();
  const QColor Shadow = TRVLColors::Gray();
  const TSpinButton Upper = SpinButton(height(), false), Lower = SpinButton(height(), true);
  Canvas.FillRect(0, 0, SpinWidth, height(), palette().color(QPalette::Window));
  const QColor Face = palette().color(QPalette::Button);
  Canvas.FillRect(1, 1, W, Upper.Bottom + 1, Face);
  Canvas.FillRect(1, Lower.Top, W, H, Face);
  // The outline, corner to corner, and the band.
  Canvas.MoveTo(3, 0);
  Canvas.LineTo(W - 3, 0, Black);
  Canvas.LineTo(W, 3, Black);
  Canvas.LineTo(W, H - 3, Black);
  Canvas.LineTo(W - 3, H, Black);
  Canvas.LineTo(3, H, Black);
  Canvas.LineTo(0, H - 3, Black);
  Canvas.LineTo(0, 3, Black);
  Canvas.LineTo(3, 0, Black);
  Canvas.FillRect(0, Upper.Bottom + 1, SpinWidth, Lower.Top, Black);
  // The corners outside the cuts keep the control's colour.
  for (const QPoint &Corner : {QPoint(0, 0), QPoint(W, 0), QPoint(0, H), QPoint(W, H)})
    for (int I = 0; I < 3; ++I)
      for (int J = 0; I + J < 3; ++J) {
        // Mirrors the same six-pixel triangle into each of the four corners.
        const int X = Corner.x() == 0 ? I : W - I;
        const int Y = Corner.y() == 0 ? J : H - J;
        Canvas.SetPixel(X, Y, palette().color(QPalette::Window));
      }
  // The bevels: light on the upper and left inner edges, grey on the lower and right ones.
  for (const TSpinButton &Button : {Upper, Lower}) {
    Canvas.MoveTo(1, Button.Bottom);
    Canvas.LineTo(1, Button.Top + 2, Light);
    Canvas.LineTo(3, Button.Top, Light);
    Canvas.LineTo(W - 2, Button.Top, Light);
    Canvas.MoveTo(W - 1, Button.Top + 2);
    Canvas.LineTo(W - 1, Button.Bottom, Shadow);
    Canvas.LineTo(1, Button.Bottom, Shadow);
  }
  // The embossed arrows, as wide at their base as they are high, plus one.
  const int UpperSpan = Upper.Base - Upper.Apex, LowerSpan = Lower.Apex - Lower.Base;
  // At 25 rows the span is 6: the apex lies at (9, 3) and the base runs from (4, 9) to (15, 9).
  // The lower arrow has its base on row 15 and its apex on row 21.
  Canvas.MoveTo(SeedX, Upper.Apex);
  Canvas.LineTo(SeedX - UpperSpan + 1, Upper.Base, Light);
  Canvas.LineTo(SeedX + UpperSpan, Upper.Base, Shadow);
  Canvas.LineTo(SeedX, Upper.Apex, Shadow);
  Canvas.MoveTo(SeedX - LowerSpan + 1, Lower.Base);
  Canvas.LineTo(SeedX + LowerSpan, Lower.Base, Light);
  Canvas.LineTo(SeedX, Lower.Apex, Shadow);
  Canvas.LineTo(SeedX - LowerSpan + 1, Lower.Base, Light);
}

void TRVLSpin::PaintFocus() {
  TRVLCanvas Canvas(FBitmap);
  const QColor Black = TRVLColors::Black();
  for (const bool Lower : {false, true}) {
    const TSpinButton Button = SpinButton(height(), Lower);
    Canvas.MoveTo(2, Button.Top);
    Canvas.LineTo(SpinWidth - 3, Button.Top, Black);
    Canvas.MoveTo(2, Button.Bottom);
    Canvas.LineTo(SpinWidth - 3, Button.Bottom, Black);
  }
}

void TRVLSpin::PaintPush(bool Lower) {
  TRVLCanvas Canvas(FBitmap);
  const TSpinButton Button = SpinButton(height(), Lower);
  Canvas.MoveTo(1, Button.Bottom);
  Canvas.LineTo(1, Button.Top + 2, TRVLColors::Black());
  Canvas.LineTo(3, Button.Top, TRVLColors::Black());
  Canvas.LineTo(SpinWidth - 3, Button.Top, TRVLColors::Black());
  Canvas.MoveTo(SpinWidth - 2, Button.Top + 2);
  Canvas.LineTo(SpinWidth - 2, Button.Bottom, TRVLColors::Gray());
  Canvas.LineTo(1, Button.Bottom, TRVLColors::Gray());
}

void TRVLSpin::FillBtn(bool Lower, const QColor &Color) {
  TRVLCanvas Canvas(FBitmap);
  Canvas.FloodFillSurface(SeedX, SpinButton(height(), Lower).SeedY, Color);
}

void TRVLSpin::Paint() {
  // Draws the whole picture anew, so it must come first; the focus lines, the pushed bevel and the
  // fills go on top of it.
  PaintNormal();
  if (FFocused)
    PaintFocus();
  // When both flags are set, as with two arrow keys held, only the lower button is drawn pushed
  // in.
  if (FLowerPressed) {
    PaintPush(true);
    FillBtn(true, FColorOn);
    FillBtn(false, FColorOff);
  } else if (FUpperPressed) {
    PaintPush(false);
    FillBtn(false, FColorOn);
    FillBtn(true, FColorOff);
  } else {
    FillBtn(false, FColorOff);
    FillBtn(true, FColorOff);
  }
  // A button that does nothing shows its whole arrow in grey: filled with the button's face, the
  // light edge of the arrow vanished into it and left only a slash.
  const QColor Greyed = TRVLColors::Gray();
  if (!FEnabled) {
    FillBtn(false, Greyed);
    FillBtn(true, Greyed);
  } else if (FAutoDisable) {
    // Tests the unrounded FValue, so an arrow turns grey only at the exact end, not when the shown
    // text first reaches it.
    if (FValue >= FMax)
      FillBtn(false, Greyed);
    if (FValue <= FMin)
      FillBtn(true, Greyed);
  }
  QPainter Painter(this);
  Painter.drawImage(0, 0, FBitmap);
}

// Qt's events, in the terms of the handlers above.

void TRVLSpin::mousePressEvent(QMouseEvent *Event) {
  const QPoint At = Event->position().toPoint();
  MouseDown(Event->button(), At.x(), At.y());
  Event->accept();
}

void TRVLSpin::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint At = Event->position().toPoint();
  MouseMove(At.x(), At.y());
  Event->accept();
}

void TRVLSpin::mouseReleaseEvent(QMouseEvent *Event) {
  const QPoint At = Event->position().toPoint();
  MouseUp(Event->button(), At.x(), At.y());
  Event->accept();
}

void TRVLSpin::mouseDoubleClickEvent(QMouseEvent *Event) {
  // The quick second press has already come as a press of its own.
  Event->accept();
}

void TRVLSpin::keyPressEvent(QKeyEvent *Event) {
  switch (Event->key()) {
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Home:
  case Qt::Key_End:
    KeyDown(Event->key());
    Event->accept();
    return;
  default:
    // Other keys take QWidget's usual way, so that the parent can still get them.
    QWidget::keyPressEvent(Event);
  }
}

void TRVLSpin::keyReleaseEvent(QKeyEvent *Event) {
  // A held key repeats its press; only the real release ends the run.
  if (Event->isAutoRepeat()) {
    Event->accept();
    return;
  }
  KeyUp(Event->key());
  QWidget::keyReleaseEvent(Event);
}

void TRVLSpin::focusInEvent(QFocusEvent *Event) {
  DoEnter();
  QWidget::focusInEvent(Event);
}

void TRVLSpin::focusOutEvent(QFocusEvent *Event) {
  // The mouse press is settled before the key run, and both before QWidget handles the loss of
  // focus.
  AbandonPress();
  DoExit();
  QWidget::focusOutEvent(Event);
}

void TRVLSpin::hideEvent(QHideEvent *Event) {
  // A spin hidden while pressed would otherwise go on stepping from its timer.
  AbandonPress();
  QWidget::hideEvent(Event);
}

void TRVLSpin::paintEvent(QPaintEvent *Event) {
  (void)Event;
  Paint();
}

} // namespace RVL
