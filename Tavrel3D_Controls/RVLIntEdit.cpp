/*
 * Keeps an integer behind a text box. A commit reads the text, rounds and clamps it in ToInt and
 * stores it through SetValue, so OnChange comes before Changed. SetMax and SetMin refuse an end
 * that would meet the other, which keeps FMin below FMax as std::clamp needs.
 */
#include "Tavrel3D_Controls/RVLIntEdit.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"

#include <algorithm>
#include <cmath>

namespace RVL {

TRVLIntEdit::TRVLIntEdit(QWidget *Parent)
    : TRVLCustomEdit(Parent), FMax(1000000), FMin(-1000000), FValue(0) {
  setText(QString::number(FValue));
}

TRVLIntEdit::~TRVLIntEdit() = default;

void TRVLIntEdit::SetValue(int n) {
  n = std::clamp(n, FMin, FMax);
  if (n == FValue)
    return;
  FValue = n;
  if (OnChange)
    OnChange(this);
}

void TRVLIntEdit::SetMax(int n) {
  if (n <= FMin)
    return;
  FMax = n;
  if (FValue > FMax)
    SetValue(FMax);
}

void TRVLIntEdit::SetMin(int n) {
  if (n >= FMax)
    return;
  FMin = n;
  if (FValue < FMin)
    SetValue(FMin);
}

int TRVLIntEdit::ToInt(double X) const {
  // With the default ends 2.5 gives 3, -2.5 gives -3 and 2000000 gives 1000000.
  const double Rounded = std::trunc(X >= 0.0 ? X + 0.5 : X - 0.5);
  // Clamped before the conversion, so no number is out of the integer range.
  return static_cast<int>(
      std::clamp(Rounded, static_cast<double>(FMin), static_cast<double>(FMax)));
}

bool TRVLIntEdit::ValidateInput() {
  // Kept from before SetValue, so that Changed is called only when the commit altered the number.
  const int Remembered = FValue;
  double Number = 0.0;
  QString Why;
  if (!ReadBoxNumber(text(), Number, &Why)) {
    setText(QString::number(FValue));
    TellBoxInput(*this, Why);
    return false;
  }
  TellBoxInput(*this, QString());
  SetValue(ToInt(Number));
  setText(QString::number(FValue));
  if (FValue != Remembered)
    Changed();
  return true;
}

} // namespace RVL
