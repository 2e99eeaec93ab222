#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QTimer;

namespace RVL {

// What a fader draws beside its track.
enum TMarkType { mtNone, mtMarks, mtRamp, mtStepRamp };
// The size of a fader's head.
enum TFaderSize { fsBigSize, fsMediumSize, fsSmallSize, fsSmallest };
enum TFaderKind { fkHorizontal, fkVertical };

// The program's slider: a head sliding along a track shows a number between Min and Max, with a
// scale of marks, a ramp or a staircase beside the track and optional end labels. The minimum is
// at the left or at the bottom.
//
// The user drags the head (left or middle button; with AllowAbs the right button drags one whole
// unit per pixel), presses beside it to step toward the pointer (left: large steps, right: small
// ones) with an auto-repeat that stops where the head reaches the pointer, uses the keys and
// double-clicks the head to reset it to MidValue. The pointer handlers test the head where it was
// last drawn.
//
// OnChange fires with each change of the shown value; OnChanged once when a press or a run of
// keys that changed it is over. A press whose release never comes (the grab or the focus went to
// a popup or a modal window) ends as a release would.
//
// The fader draws into images of its own: the base (background, slot, scale, labels) is redrawn
// only when one of its inputs changed; the head and the composition at every paint. It sizes
// itself: a horizontal fader chooses its height, a vertical one its width.
class TAVREL3D_CONTROLS_API TRVLFader : public QWidget {
  Q_OBJECT

public:
  explicit TRVLFader(QWidget *Parent = nullptr);
  ~TRVLFader() override;

  TMarkType MarkType() const { return FMarkType; }
  void SetMarkType(TMarkType MarkType);
  std::uint16_t NumMarks() const { return FNumMarks; }
  // 0 is stored as 1.
  void SetNumMarks(std::uint16_t NumMarks);
  bool FaderPlace() const { return FFaderPlace; }
  void SetFaderPlace(bool FaderPlace);
  std::uint16_t LongMarksLen() const { return FLongMarksLen; }
  // The long length never falls below the short one: each setter drags the other along.
  void SetLongMarksLen(std::uint16_t Length);
  std::uint16_t ShortMarksLen() const { return FShortMarksLen; }
  void SetShortMarksLen(std::uint16_t Length);
  bool MarksReverse() const { return FMarksReverse; }
  void SetMarksReverse(bool MarksReverse);
  // Every MarkAccent-th mark from 0 is long; with 0 only mark 0 is.
  std::uint16_t MarkAccent() const { return FMarkAccent; }
  void SetMarkAccent(std::uint16_t MarkAccent);
  std::uint16_t MarksPos() const { return FMarksPos; }
  void SetMarksPos(std::uint16_t MarksPos);
  TFaderSize FaderSize() const { return FFaderSize; }
  void SetFaderSize(TFaderSize FaderSize);
  bool Labels() const { return FLabels; }
  void SetLabels(bool Labels);
  const QFont &LabelsFont() const { return FLabelsFont; }
  void SetLabelsFont(const QFont &Font);
  QColor LabelsFontColor() const { return FLabelsFontColor; }
  void SetLabelsFontColor(const QColor &Color);
  TFaderKind FaderKind() const { return FFaderKind; }
  void SetFaderKind(TFaderKind FaderKind);
  const QString &LabelMax() const { return FLabelMax; }
  void SetLabelMax(const QString &Label);
  const QString &LabelMin() const { return FLabelMin; }
  void SetLabelMin(const QString &Label);
  std::uint16_t LabelsPos() const { return FLabelsPos; }
  void SetLabelsPos(std::uint16_t LabelsPos);
  std::uint16_t EmptyXZone() const { return FEmptyXZone; }
  void SetEmptyXZone(std::uint16_t Zone);
  std::uint16_t EmptyYZone() const { return FEmptyYZone; }
  void SetEmptyYZone(std::uint16_t Zone);
  double Max() const { return FMax; }
  // Taken only when Max stays above Min; pulls the value in.
  void SetMax(double X);
  double Min() const { return FMin; }
  void SetMin(double X);
  int DecimalPlaces() const { return FDecimalPlaces; }
  // Clamped into 0 to 10; the stored value is not rounded again.
  void SetDecimalPlaces(int DecimalPlaces);
  // The value rounded to DecimalPlaces.
  double GetValue() const;
  // Rounds X to DecimalPlaces and clamps it; when its shown text differs from the stored one,
  // stores it, repaints and reports it. Numbers that are not finite change nothing.
  void SetValue(double X);
  bool Undetermined() const { return FUndetermined; }
  void SetUndetermined(bool Undetermined);
  QColor RampColor() const { return FRampColor; }
  void SetRampColor(const QColor &Color);
  bool RampReverse() const { return FRampReverse; }
  void SetRampReverse(bool RampReverse);
  bool Font3D() const { return FFont3D; }
  void SetFont3D(bool Font3D);
  QColor HeadMarkColor() const { return FHeadMarkColor; }
  void SetHeadMarkColor(const QColor &Color) { FHeadMarkColor = Color; }
  std::uint16_t LargeChangeFactor() const { return FLargeChangeFactor; }
  void SetLargeChangeFactor(std::uint16_t Factor) { FLargeChangeFactor = Factor; }
  int MidValue() const { return FMidValue; }
  void SetMidValue(int MidValue) { FMidValue = MidValue; }
  bool DblClkResets() const { return FDblClkResets; }
  void SetDblClkResets(bool DblClkResets) { FDblClkResets = DblClkResets; }
  // Below 1 the staircase is drawn with one step.
  int NumSteps() const { return FNumSteps; }
  void SetNumSteps(int NumSteps);
  int StepsWidth() const { return FStepsWidth; }
  void SetStepsWidth(int StepsWidth);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Enabled);
  bool AllowAbs() const { return FAllowAbs; }
  void SetAllowAbs(bool AllowAbs) { FAllowAbs = AllowAbs; }
  std::uint16_t HeadMarkDist() const { return FHeadMarkDist; }
  void SetHeadMarkDist(std::uint16_t Distance) { FHeadMarkDist = Distance; }
  bool TabStop() const { return FTabStop; }
  // A fader off the tab order still takes the focus when pressed.
  void SetTabStop(bool TabStop);
  const std::string &Pattern() const { return FPattern; }

  // While a form sets the control up, the events stay silent and the size is not fitted; Loaded
  // fits it once and ends that.
  bool Loading() const { return FLoading; }
  void SetLoading(bool Loading) { FLoading = Loading; }
  virtual void Loaded();

  void Change();
  void Changed();

  // Geometry. The head's size comes from FaderKind and FaderSize; its position from the value
  // and the control's size, remembered as the place where it was last drawn.
  void UpdateHeadSizes();
  int HeadWidth() const { return FHeadWidth; }
  int HeadHeight() const { return FHeadHeight; }
  int GetHeadX();
  int GetHeadY();
  int LastHeadX() const { return FHeadX; }
  int LastHeadY() const { return FHeadY; }
  bool IsButton(int X, int Y, int HeadX, int HeadY) const;
  bool IsCtrlZone(int X, int Y) const;
  // The signed step of the present pointer mode.
  double GetStatusChange() const;
  // 0 idle, 1 fine drag, 2 head drag, 3 small step up, 4 small step down, 5 large step up, 6
  // large step down.
  int PointerMode() const { return FMode; }

  // The size the control asks for.
  int NeededWidth() const;
  int NeededHeight() const;
  // Fits the control: a horizontal fader takes its needed height, a vertical one its width, and
  // the free side grows to hold the head.
  void GetSizes();

  // The repeat timer of a press beside the head, or null between presses.
  QTimer *Timer() const { return FTimer; }
  // One tick of the repeat timer.
  void TimerExpired();

  // The pictures of the last paint.
  const QImage &BaseImage() const { return FBaseImage; }
  const QImage &ComposedImage() const { return FComposedImage; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;

protected:
  virtual void MouseDown(Qt::MouseButton Button, int X, int Y);
  virtual void MouseMove(int X, int Y);
  virtual void MouseUp(Qt::MouseButton Button, int X, int Y);
  virtual void DblClick();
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
  void resizeEvent(QResizeEvent *Event) override;
  void paintEvent(QPaintEvent *Event) override;

private:
  void PaintBase();
  void PaintHead();
  void TempPaint();
  void PaintLabels(const QPoint &MaxPlace, const QPoint &MinPlace);
  void PaintScale();
  void PaintSlot();
  QColor ShownLabelsColor() const;
  void OnLabelsFontChange();
  void PrepareTimer();
  void UnPrepareTimer();
  void StartGesture();
  void AbandonPress();
  void Fit();
  void BaseChanged();
  // The track's length in pixels, L.
  double TrackLength() const;
  bool SameShown(double A, double B) const;
  double Rounded(double X) const;
  bool Horizontal() const { return FFaderKind == fkHorizontal; }
  int ScaleDepth() const;

  TMarkType FMarkType;
  std::uint16_t FNumMarks;
  bool FFaderPlace;
  std::uint16_t FLongMarksLen;
  std::uint16_t FShortMarksLen;
  bool FMarksReverse;
  std::uint16_t FMarkAccent;
  std::uint16_t FMarksPos;
  TFaderSize FFaderSize;
  bool FLabels;
  QFont FLabelsFont;
  QColor FLabelsFontColor;
  TFaderKind FFaderKind;
  QString FLabelMax;
  QString FLabelMin;
  std::uint16_t FLabelsPos;
  std::uint16_t FEmptyXZone;
  std::uint16_t FEmptyYZone;
  double FMax;
  double FMin;
  int FDecimalPlaces;
  double FValue;
  bool FUndetermined;
  QColor FRampColor;
  bool FRampReverse;
  bool FFont3D;
  QColor FHeadMarkColor;
  std::uint16_t FLargeChangeFactor;
  int FMidValue;
  bool FDblClkResets;
  int FNumSteps;
  int FStepsWidth;
  bool FEnabled;
  bool FAllowAbs;
  std::uint16_t FHeadMarkDist;
  bool FTabStop;
  bool FLoading;

  std::string FPattern;
  std::int8_t FHeadWidth;
  std::int8_t FHeadHeight;
  int FHeadX;
  int FHeadY;
  QImage FBaseImage;
  QImage FHeadImage;
  QImage FComposedImage;
  std::unique_ptr<QImage> FLabelImage;
  bool FBaseValid;
  bool FComposedValid;
  QColor FBaseColor;
  QTimer *FTimer;
  double FStartValue;
  bool FChangedMark;
  bool FKeyGesture;
  int FMode;
  int FLastCoord;
  int FGrabOffset;
  QPoint FMousePos;
  bool FFocused;
  bool FCaptured;
  bool FMouseHeld;
  Qt::MouseButton FHeldButton;
};

} // namespace RVL
