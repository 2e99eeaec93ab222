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

// Seeds inside the two arrows, from which they are filled.
constexpr int SeedX = 9;
constexpr int UpperSeedY = 7;
constexpr int LowerSeedY = 17;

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
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

TRVLSpin::~TRVLSpin() { UnPrepareTimer(); }

double TRVLSpin::Value() const { return Rounded(FPattern, FValue); }

bool TRVLSpin::SameShown(double A, double B) const {
  return FormatFloat(FPattern, A) == FormatFloat(FPattern, B);
}

double TRVLSpin::Step() const { return std::pow(10.0, -FDecimalPlaces); }

void TRVLSpin::SetValue(double X) {
  if (!std::isfinite(X))
    return;
  const double Old = FValue;
  FValue = std::clamp(X, FMin, FMax);
  if (SameShown(Old, FValue))
    return;
  if (FAutoDisable)
    update();
  Change();
}

void TRVLSpin::SetMax(double X) {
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
  FEnabled = Enabled;
  setEnabled(Enabled);
  update();
}

void TRVLSpin::SetTabStop(bool TabStop) {
  FTabStop = TabStop;
  setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRVLSpin::StartGesture() {
  FStartValue = FValue;
  FChangedMark = false;
}

void TRVLSpin::Change() {
  if (FLoading)
    return;
  if (!FChangedMark && SameShown(FValue, FStartValue))
    return;
  FChangedMark = true;
  if (OnChange)
    OnChange(this);
}

void TRVLSpin::Changed() {
  if (!FLoading && FChangedMark && OnChanged)
    OnChanged(this);
  FChangedMark = false;
}

void TRVLSpin::MouseDown(Qt::MouseButton Button, int X, int Y) {
  (void)X;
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
  if (FUpperPressed || FLowerPressed)
    return;
  const bool Lower = Y > height() / 2;
  (Lower ? FLowerPressed : FUpperPressed) = true;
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
  if (FAccumulated > 1000) {
    FAccumulated = 0;
    ++FAcceleration;
  }
  const double Increment = std::pow(10.0, FAcceleration - FDecimalPlaces);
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
      FUpperPressed = false;
      FLowerPressed = false;
      update();
    }
    FDragging = true;
  }
  if (FDragging)
    SetValue(FValue + (FMax - FMin) * (FLastY - Y) * 0.005);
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
  Changed();
}

void TRVLSpin::AbandonPress() {
  if (FMouseHeld)
    MouseUp(FHeldButton, 0, 0);
  FCaptured = false;
  UnPrepareTimer();
}

void TRVLSpin::KeyDown(int Key) {
  if (FCaptured)
    return;
  const auto Start = [this] {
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
  FAcceleration = 0;
  FAccumulated = 0;
}

// Drawing. The outline of the two buttons: the upper one over rows 0 to 10, the lower one over
// rows 14 to 24, a black band across rows 11 to 13 between them, each with corners cut off over
// three pixels.

void TRVLSpin::PaintNormal() {
  TRVLCanvas Canvas(FBitmap);
  const QColor Black = TRVLColors::Black();
  const QColor Light = TRVLColors::LightGray();
  const QColor Shadow = TRVLColors::Gray();
  Canvas.FillRect(0, 0, SpinWidth, SpinHeight, palette().color(QPalette::Window));
  const QColor Face = palette().color(QPalette::Button);
  Canvas.FillRect(1, 1, SpinWidth - 1, 11, Face);
  Canvas.FillRect(1, 14, SpinWidth - 1, SpinHeight - 1, Face);
  // The outline, corner to corner, and the band.
  Canvas.MoveTo(3, 0);
  Canvas.LineTo(15, 0, Black);
  Canvas.LineTo(18, 3, Black);
  Canvas.LineTo(18, 21, Black);
  Canvas.LineTo(15, 24, Black);
  Canvas.LineTo(3, 24, Black);
  Canvas.LineTo(0, 21, Black);
  Canvas.LineTo(0, 3, Black);
  Canvas.LineTo(3, 0, Black);
  Canvas.FillRect(0, 11, SpinWidth, 14, Black);
  // The corners outside the cuts keep the control's colour.
  for (const QPoint &Corner : {QPoint(0, 0), QPoint(18, 0), QPoint(0, 24), QPoint(18, 24)})
    for (int I = 0; I < 3; ++I)
      for (int J = 0; I + J < 3; ++J) {
        const int X = Corner.x() == 0 ? I : 18 - I;
        const int Y = Corner.y() == 0 ? J : 24 - J;
        Canvas.SetPixel(X, Y, palette().color(QPalette::Window));
      }
  // The bevels: light on the upper and left inner edges, grey on the lower and right ones.
  for (const int Top : {1, 14}) {
    const int Bottom = Top + 9;
    Canvas.MoveTo(1, Bottom);
    Canvas.LineTo(1, Top + 2, Light);
    Canvas.LineTo(3, Top, Light);
    Canvas.LineTo(16, Top, Light);
    Canvas.MoveTo(17, Top + 2);
    Canvas.LineTo(17, Bottom, Shadow);
    Canvas.LineTo(1, Bottom, Shadow);
  }
  // The embossed arrows: the upper one points up, the lower one down.
  Canvas.MoveTo(9, 3);
  Canvas.LineTo(4, 9, Light);
  Canvas.LineTo(15, 9, Shadow);
  Canvas.LineTo(9, 3, Shadow);
  Canvas.MoveTo(4, 15);
  Canvas.LineTo(15, 15, Light);
  Canvas.LineTo(9, 21, Shadow);
  Canvas.LineTo(4, 15, Light);
}

void TRVLSpin::PaintFocus() {
  TRVLCanvas Canvas(FBitmap);
  const QColor Black = TRVLColors::Black();
  for (const int Top : {1, 14}) {
    const int Bottom = Top + 9;
    Canvas.MoveTo(2, Top);
    Canvas.LineTo(16, Top, Black);
    Canvas.MoveTo(2, Bottom);
    Canvas.LineTo(16, Bottom, Black);
  }
}

void TRVLSpin::PaintPush(bool Lower) {
  TRVLCanvas Canvas(FBitmap);
  const int Top = Lower ? 14 : 1;
  const int Bottom = Top + 9;
  Canvas.MoveTo(1, Bottom);
  Canvas.LineTo(1, Top + 2, TRVLColors::Black());
  Canvas.LineTo(3, Top, TRVLColors::Black());
  Canvas.LineTo(16, Top, TRVLColors::Black());
  Canvas.MoveTo(17, Top + 2);
  Canvas.LineTo(17, Bottom, TRVLColors::Gray());
  Canvas.LineTo(1, Bottom, TRVLColors::Gray());
}

void TRVLSpin::FillBtn(bool Lower, const QColor &Color) {
  TRVLCanvas Canvas(FBitmap);
  Canvas.FloodFillSurface(SeedX, Lower ? LowerSeedY : UpperSeedY, Color);
}

void TRVLSpin::Paint() {
  PaintNormal();
  if (FFocused)
    PaintFocus();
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
  const QColor Face = palette().color(QPalette::Button);
  if (!FEnabled) {
    FillBtn(false, Face);
    FillBtn(true, Face);
  } else if (FAutoDisable) {
    if (FValue >= FMax)
      FillBtn(false, Face);
    if (FValue <= FMin)
      FillBtn(true, Face);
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
  AbandonPress();
  DoExit();
  QWidget::focusOutEvent(Event);
}

void TRVLSpin::hideEvent(QHideEvent *Event) {
  AbandonPress();
  QWidget::hideEvent(Event);
}

void TRVLSpin::paintEvent(QPaintEvent *Event) {
  (void)Event;
  Paint();
}

} // namespace RVL
