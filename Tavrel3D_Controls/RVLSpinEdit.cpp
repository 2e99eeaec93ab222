/*
 * Joins a number box and a spin into one control that reports a single value. A step of the spin
 * or a committed entry arrives in a handler, which passes that part's value to SetValue; this
 * writes it to both parts and fires OnChange. The end of a gesture or of an entry then fires
 * OnChanged. The value and the limits are read back from the box, and FLoading silences both
 * events while the parts still stay in step.
 */
#include "Tavrel3D_Controls/RVLSpinEdit.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpin.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace RVL {

TRVLSpinEdit::TRVLSpinEdit(QWidget *Parent)
    : QWidget(Parent), Edit(nullptr), Spin(nullptr), FEnabled(true), FLoading(false) {
  Edit = new TRVLNumEdit(this);
  Edit->setObjectName("Edit");
  Edit->setGeometry(0, 2, 50, Edit->height());
  Spin = new TRVLSpin(this);
  Spin->setObjectName("Spin");
  // The buttons as high as the box beside them, so that they reach no further than the row.
  Spin->setFixedHeight(Edit->height());
  Spin->move(Edit->width() - 1, Edit->y());
  Spin->SetTabStop(false);
  Edit->OnChanged = [this](QObject *Sender) { EditChanged(Sender); };
  Spin->OnChange = [this](QObject *Sender) { SpinChange(Sender); };
  Spin->OnChanged = [this](QObject *Sender) { SpinChanged(Sender); };
  SetValue(0.0);
  SetMax(1.0);
  SetMin(0.0);
  SetDecimalPlaces(0);
  SetEditDecimalPlaces(0);
  AdjustSize();
}

// QWidget deletes the children in its own destructor, after OnChange and OnChanged of this class
// are gone, so a late event from a part would run a handler on destroyed members.
TRVLSpinEdit::~TRVLSpinEdit() {
  // The parts go with the composite; their events must not reach it on the way.
  if (Edit != nullptr)
    Edit->OnChanged = nullptr;
  if (Spin != nullptr) {
    Spin->OnChange = nullptr;
    Spin->OnChanged = nullptr;
  }
}

double TRVLSpinEdit::GetValue() const {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  return Edit->Value();
}

void TRVLSpinEdit::SetValue(double X) {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  if (!std::isfinite(X))
    return;
  Edit->SetValue(X);
  // The handler parked here is SpinChange, which calls back into SetValue; with it detached during
  // the write, one call fires OnChange once.
  TNotifyEvent Attached = std::move(Spin->OnChange);
  Spin->OnChange = nullptr;
  Spin->SetValue(X);
  Spin->OnChange = std::move(Attached);
  if (!FLoading && OnChange)
    OnChange(this);
}

double TRVLSpinEdit::GetMax() const {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  return Edit->Max();
}

// The spin takes a limit only while Max stays above Min, so the order counts when a range moves:
// from 0..1 to 5..10 Max goes first, since a Min of 5 would meet a Max of 1 and be ignored.
void TRVLSpinEdit::SetMax(double X) {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  Edit->SetMax(X);
  Spin->SetMax(X);
}

double TRVLSpinEdit::GetMin() const {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  return Edit->Min();
}

void TRVLSpinEdit::SetMin(double X) {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  Edit->SetMin(X);
  Spin->SetMin(X);
}

int TRVLSpinEdit::GetDecimalPlaces() const {
  RVL_PRECONDITION(Spin != NULL);
  return Spin->DecimalPlaces();
}

void TRVLSpinEdit::SetDecimalPlaces(int DecimalPlaces) {
  RVL_PRECONDITION(Spin != NULL);
  Spin->SetDecimalPlaces(DecimalPlaces);
}

int TRVLSpinEdit::GetEditDecimalPlaces() const {
  RVL_PRECONDITION(Edit != NULL);
  return Edit->DecimalPlaces();
}

void TRVLSpinEdit::SetEditDecimalPlaces(int DecimalPlaces) {
  RVL_PRECONDITION(Edit != NULL);
  Edit->SetDecimalPlaces(DecimalPlaces);
}

int TRVLSpinEdit::GetEditWidth() const { return Edit->width(); }

void TRVLSpinEdit::SetEditWidth(int Width) {
  if (Width < 0)
    return;
  Edit->resize(Width, Edit->height());
  Spin->move(Edit->width() - 1, Spin->y());
  AdjustSize();
}

QColor TRVLSpinEdit::GetColor(int Index) const {
  switch (Index) {
  case 1:
    return Spin->ColorOff();
  case 2:
    return Spin->ColorOn();
  default:
    return Edit->DeterminedColor();
  }
}

void TRVLSpinEdit::SetColor(int Index, const QColor &Color) {
  switch (Index) {
  case 0:
    Edit->SetDeterminedColor(Color);
    break;
  case 1:
    Spin->SetColorOff(Color);
    break;
  case 2:
    Spin->SetColorOn(Color);
    break;
  default:
    break;
  }
}

QFont TRVLSpinEdit::GetFont() const {
  RVL_PRECONDITION(Edit != NULL);
  return Edit->font();
}

void TRVLSpinEdit::SetFont(const QFont &Font) {
  RVL_PRECONDITION(Edit != NULL);
  Edit->setFont(Font);
}

void TRVLSpinEdit::SetEnabled(bool Enabled) {
  if (FEnabled == Enabled)
    return;
  FEnabled = Enabled;
  // The spin keeps an enabled flag of its own, which disabling the parent widget does not set.
  Spin->SetEnabled(Enabled);
  Edit->setEnabled(Enabled);
  setEnabled(Enabled);
}

void TRVLSpinEdit::AdjustSize() {
  int Right = 0;
  int Bottom = 0;
  for (const QWidget *Child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
    Right = std::max(Right, Child->x() + Child->width());
    Bottom = std::max(Bottom, Child->y() + Child->height());
  }
  // setGeometry with a new size brings on resizeEvent and so another call here; the test ends that
  // round once the size fits, 49 + 19 = 68 wide with the defaults.
  if (Right != width() || Bottom != height())
    setGeometry(x(), y(), Right, Bottom);
}

void TRVLSpinEdit::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // The composite always takes its parts' size.
  AdjustSize();
}

void TRVLSpinEdit::EditChanged(QObject *Sender) {
  (void)Sender;
  // Brings the spin to the typed value; OnChange therefore comes before OnChanged.
  SetValue(Edit->Value());
  if (!FLoading && OnChanged)
    OnChanged(this);
}

void TRVLSpinEdit::SpinChange(QObject *Sender) {
  (void)Sender;
  SetValue(Spin->Value());
}

// Sets no value, because the steps of the gesture already came through SpinChange.
void TRVLSpinEdit::SpinChanged(QObject *Sender) {
  (void)Sender;
  if (!FLoading && OnChanged)
    OnChanged(this);
}

} // namespace RVL
