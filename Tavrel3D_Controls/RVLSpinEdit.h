#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace RVL {

class TRVLNumEdit;
class TRVLSpin;

// A number box with spin buttons beside it, kept in step and reporting one Value: the box `Edit`
// at (0, 2), 50 wide, and the spin `Spin` overlapping its last column, as high as the box. The
// composite takes the size of its parts, 68 x 23 with the defaults.
//
// OnChange fires with every step of the spin and with every SetValue, also one that changes
// nothing; OnChanged when the spin's gesture ended with a change or a typed value was committed.
class TAVREL3D_CONTROLS_API TRVLSpinEdit : public QWidget {
  Q_OBJECT

public:
  explicit TRVLSpinEdit(QWidget *Parent = nullptr);
  ~TRVLSpinEdit() override;

  double GetValue() const;
  // Shows X in both parts (each rounds and clamps it) and fires OnChange. Numbers that are not
  // finite change nothing and fire nothing.
  void SetValue(double X);
  double GetMax() const;
  void SetMax(double X);
  double GetMin() const;
  void SetMin(double X);
  // The spin's decimals, which give its step.
  int GetDecimalPlaces() const;
  void SetDecimalPlaces(int DecimalPlaces);
  // The box's decimals.
  int GetEditDecimalPlaces() const;
  void SetEditDecimalPlaces(int DecimalPlaces);
  int GetEditWidth() const;
  // A negative width is ignored.
  void SetEditWidth(int Width);
  // 0 the box's colour, 1 the spin's ColorOff, 2 its ColorOn; other indexes read the box's
  // colour and set nothing.
  QColor GetColor(int Index) const;
  void SetColor(int Index, const QColor &Color);
  QFont GetFont() const;
  void SetFont(const QFont &Font);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Enabled);

  bool Loading() const { return FLoading; }
  void SetLoading(bool Loading) { FLoading = Loading; }
  virtual void Loaded() { FLoading = false; }

  // Takes the size of the parts: the largest right and bottom edges.
  void AdjustSize();

  TRVLNumEdit *EditPart() const { return Edit; }
  TRVLSpin *SpinPart() const { return Spin; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;

protected:
  void resizeEvent(QResizeEvent *Event) override;

  void EditChanged(QObject *Sender);
  void SpinChange(QObject *Sender);
  void SpinChanged(QObject *Sender);

  TRVLNumEdit *Edit;
  TRVLSpin *Spin;

private:
  bool FEnabled;
  bool FLoading;
};

} // namespace RVL
