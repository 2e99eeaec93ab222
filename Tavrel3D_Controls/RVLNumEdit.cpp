#include "Tavrel3D_Controls/RVLNumEdit.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLNumberText.h"

#include <algorithm>
#include <cmath>

namespace RVL {

std::string DecimalPattern(int DecimalPlaces) {
  if (DecimalPlaces <= 0)
    return "0";
  return "0.0" + std::string(static_cast<std::size_t>(DecimalPlaces - 1), '#');
}

TRVLNumEdit::TRVLNumEdit(QWidget *Parent)
    : TRVLCustomEdit(Parent), FMax(1.0), FMin(0.0), FValue(0.0), FDecimalPlaces(3),
      FPattern(DecimalPattern(3)) {
  setText(ShowNumber(FPattern, FValue));
}

TRVLNumEdit::~TRVLNumEdit() = default;

double TRVLNumEdit::RoundToDisplay(double X) const {
  double Rounded = X;
  return TryStrToFloat(FormatFloat(FPattern, X), Rounded) ? Rounded : X;
}

void TRVLNumEdit::SetValue(double X) {
  if (!std::isfinite(X))
    return;
  // Compared with Value's own text: typed but uncommitted text must not hide a change.
  const QString Previous = ShowNumber(FPattern, FValue);
  const double Number = std::clamp(RoundToDisplay(X), FMin, FMax);
  const QString Text = ShowNumber(FPattern, Number);
  setText(Text);
  if (Text != Previous)
    FValue = Number;
}

void TRVLNumEdit::SetMax(double X) {
  if (!std::isfinite(X))
    return;
  const double Rounded = RoundToDisplay(X);
  if (Rounded <= FMin)
    return;
  FMax = Rounded;
  if (FValue > FMax)
    SetValue(FMax);
}

void TRVLNumEdit::SetMin(double X) {
  if (!std::isfinite(X))
    return;
  const double Rounded = RoundToDisplay(X);
  if (Rounded >= FMax)
    return;
  FMin = Rounded;
  if (FValue < FMin)
    SetValue(FMin);
}

void TRVLNumEdit::SetDecimalPlaces(int DecimalPlaces) {
  DecimalPlaces = std::clamp(DecimalPlaces, 0, 10);
  if (DecimalPlaces == FDecimalPlaces)
    return;
  FDecimalPlaces = DecimalPlaces;
  FPattern = DecimalPattern(DecimalPlaces);
  // An undetermined box shows no number: a shown one would be committed as if typed.
  if (!Undetermined())
    setText(ShowNumber(FPattern, FValue));
}

bool TRVLNumEdit::ValidateInput() {
  const QString Previous = Undetermined() ? QString() : ShowNumber(FPattern, FValue);
  // Leaving an undetermined box untouched changes nothing; refusing its empty text would keep
  // the focus in it for good.
  if (Undetermined() && text().trimmed().isEmpty()) {
    setText(QString());
    return true;
  }
  double Number = 0.0;
  QString Why;
  if (!ReadBoxNumber(text(), Number, &Why)) {
    setText(Previous);
    TellBoxInput(*this, Why);
    return false;
  }
  const double Typed = Number;
  Number = std::clamp(Number, FMin, FMax);
  TellBoxInput(*this, BoundedNumberNote(FPattern, Typed, Number));
  const QString Text = ShowNumber(FPattern, Number);
  setText(Text);
  if (Text != Previous) {
    SetUndetermined(false);
    FValue = Number;
    Changed();
  }
  return true;
}

} // namespace RVL
