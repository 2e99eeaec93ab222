#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Controls/RVLFader.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace RVL {

class TRVLNumEdit;
class TRVLSpin;

// A bounded number that is both dragged and typed: a fader `Fader` on the left, a number box
// `Edit` after a gap of Separation and spin buttons `Spin` overlapping the box's last column, kept
// in step and reporting one Value. 223 x 27 with the defaults; a change of the composite's width
// goes to the fader.
//
// OnChange fires at every change of a part and with every SetValue, also one that changes
// nothing; OnChanged when the fader's or the spin's gesture ended with a change, or a typed value
// was committed.
class TAVREL3D_CONTROLS_API TRVLFaderSpinEdit : public QWidget {
  Q_OBJECT

public:
  explicit TRVLFaderSpinEdit(QWidget *Parent = nullptr);
  ~TRVLFaderSpinEdit() override;

  double GetMax() const;
  // Each part takes the new end by its own rule; a range in the wrong order must be set maximum
  // first.
  void SetMax(double X);
  double GetMin() const;
  void SetMin(double X);
  double GetValue() const;
  // Shows X in all parts (each rounds and clamps it) and fires OnChange. Numbers that are not
  // finite change nothing and fire nothing.
  void SetValue(double X);
  // The decimals of the spin and the fader.
  int GetDecimalPlaces() const;
  void SetDecimalPlaces(int DecimalPlaces);
  int GetEditDecimalPlaces() const;
  void SetEditDecimalPlaces(int DecimalPlaces);
  TFaderSize GetFaderSize() const;
  void SetFaderSize(TFaderSize FaderSize);
  TMarkType GetMarkType() const;
  void SetMarkType(TMarkType MarkType);
  int FaderWidth() const { return FFaderWidth; }
  void SetFaderWidth(int Width);
  int Separation() const { return FSeparation; }
  void SetSeparation(int Separation);
  int GetEditWidth() const;
  // A negative width is ignored.
  void SetEditWidth(int Width);
  bool Labels() const { return FLabels; }
  void SetLabels(bool Labels);
  // 1 LabelMin, 2 LabelMax; reading any other index gives LabelMax.
  void SetLabel(int Index, const QString &Label);
  QString ReadLabel(int Index) const;
  // 0 the box's colour, 1 the spin's ColorOff, 2 its ColorOn, 3 the colour of the fader's labels,
  // 4 the colour of the box's text; reading another index gives the box's colour.
  QColor GetColor(int Index) const;
  void SetColor(int Index, const QColor &Color);
  // 1 the box's font, 2 the fader's labels font; reading another index gives the box's font.
  QFont GetFont(int Index) const;
  void SetFont(int Index, const QFont &Font);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Enabled);
  int FaderVerticalOffset() const { return FFaderVerticalOffset; }
  // Clamped into 0 to 5: the fader's top.
  void SetFaderVerticalOffset(int Offset);

  bool Loading() const { return FLoading; }
  void SetLoading(bool Loading) { FLoading = Loading; }
  virtual void Loaded() { FLoading = false; }

  // Fits the composite around its parts; a width different from the parts' goes to the fader.
  void AdjustSize();

  TRVLFader *FaderPart() const { return Fader; }
  TRVLNumEdit *EditPart() const { return Edit; }
  TRVLSpin *SpinPart() const { return Spin; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;

protected:
  // The platform's notice that the composite's size changed: the fader takes the width.
  virtual void Resize();
  void resizeEvent(QResizeEvent *Event) override;

  void FaderOrSpinChange(QObject *Sender);
  void Changed(QObject *Sender);
  void EditChanged(QObject *Sender);

  TRVLFader *Fader;
  TRVLNumEdit *Edit;
  TRVLSpin *Spin;

private:
  void PlaceParts();
  int SpinRight() const;

  int FFaderWidth;
  int FSeparation;
  int FFaderVerticalOffset;
  bool FLabels;
  bool FEnabled;
  bool FAdjusting;
  bool FLoading;
  double FFirstMax;
  double FFirstMin;
  double FFirstValue;
};

} // namespace RVL
