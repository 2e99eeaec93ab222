#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <string>

class QTimer;

namespace RVL {

// A pair of up and down buttons of fixed size, 19 x 25, that steps its own Value: by clicks with
// an auto-repeat that speeds up while a button is held, by the arrow and page keys, and by
// dragging the pointer up or down once it has left the buttons. The right or middle button and
// the page keys take large steps when LargeChanges is on.
//
// OnChange fires with every step that moves the shown value; OnChanged once when a gesture (a
// press down to its release, or a run of keys up to a key release or the loss of focus) that
// changed the shown value is over. A gesture whose release never comes (the grab or the focus went
// to a popup or a modal window) ends as a release would.
class TAVREL3D_CONTROLS_API TRVLSpin : public QWidget {
  Q_OBJECT

public:
  explicit TRVLSpin(QWidget *Parent = nullptr);
  ~TRVLSpin() override;

  // The value rounded to DecimalPlaces.
  double Value() const;
  // Clamps into [Min, Max]; when the shown value moves, repaints (with AutoDisable) and reports
  // it. Numbers that are not finite are ignored.
  void SetValue(double X);
  double Max() const { return FMax; }
  double Min() const { return FMin; }
  // Taken only when Max stays above Min; pulls Value in.
  void SetMax(double X);
  void SetMin(double X);
  int DecimalPlaces() const { return FDecimalPlaces; }
  // Clamped into 0 to 10: the shown decimals and the step 10^-DecimalPlaces.
  void SetDecimalPlaces(int DecimalPlaces);
  int Delay() const { return FDelay; }
  void SetDelay(int Milliseconds) { FDelay = Milliseconds; }
  int Speed() const { return FSpeed; }
  void SetSpeed(int Milliseconds) { FSpeed = Milliseconds; }
  bool LargeChanges() const { return FLargeChanges; }
  void SetLargeChanges(bool LargeChanges) { FLargeChanges = LargeChanges; }
  int LargeChangeFactor() const { return FLargeChangeFactor; }
  void SetLargeChangeFactor(int Factor) { FLargeChangeFactor = Factor; }
  bool AutoDisable() const { return FAutoDisable; }
  void SetAutoDisable(bool AutoDisable);
  QColor ColorOff() const { return FColorOff; }
  void SetColorOff(const QColor &Color);
  QColor ColorOn() const { return FColorOn; }
  void SetColorOn(const QColor &Color);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Enabled);
  bool TabStop() const { return FTabStop; }
  // A spin off the tab order still takes the focus when pressed.
  void SetTabStop(bool TabStop);
  const std::string &Pattern() const { return FPattern; }

  // While a form sets the control up, the events stay silent; Loaded ends that.
  bool Loading() const { return FLoading; }
  void SetLoading(bool Loading) { FLoading = Loading; }
  virtual void Loaded() { FLoading = false; }

  void Change();
  void Changed();

  // The repeat timer of a held button, or null between presses.
  QTimer *Timer() const { return FTimer; }
  // One tick of the repeat timer.
  void TimerExpired();
  // Whether a button shows pressed: the lower one or the upper one.
  bool Pressed(bool Lower) const { return Lower ? FLowerPressed : FUpperPressed; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;

protected:
  virtual void MouseDown(Qt::MouseButton Button, int X, int Y);
  virtual void MouseMove(int X, int Y);
  virtual void MouseUp(Qt::MouseButton Button, int X, int Y);
  virtual void KeyDown(int Key);
  virtual void KeyUp(int Key);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void Paint();

  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  void keyReleaseEvent(QKeyEvent *Event) override;
  void focusInEvent(QFocusEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;
  void hideEvent(QHideEvent *Event) override;
  void paintEvent(QPaintEvent *Event) override;

private:
  void PaintNormal();
  void PaintFocus();
  void PaintPush(bool Lower);
  void FillBtn(bool Lower, const QColor &Color);
  void PrepareTimer();
  void UnPrepareTimer();
  void StartGesture();
  // Ends a held press whose release will not come, as the release would.
  void AbandonPress();
  double Step() const;
  bool SameShown(double A, double B) const;

  QImage FBitmap;
  QTimer *FTimer;
  std::string FPattern;
  double FValue;
  double FMax;
  double FMin;
  int FDecimalPlaces;
  int FDelay;
  int FSpeed;
  bool FLargeChanges;
  int FLargeChangeFactor;
  bool FAutoDisable;
  QColor FColorOff;
  QColor FColorOn;
  bool FEnabled;
  bool FTabStop;
  bool FLoading;

  int FLastY;
  bool FFocused;
  bool FDragging;
  bool FMouseHeld;
  bool FCaptured;
  Qt::MouseButton FHeldButton;
  bool FUpperPressed;
  bool FLowerPressed;
  bool FKeyRun;
  bool FChangedMark;
  bool FSmallSteps;
  int FAcceleration;
  int FAccumulated;
  double FStartValue;
};

} // namespace RVL
