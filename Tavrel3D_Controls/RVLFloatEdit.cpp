/*
 * A text box that holds a number within a range and shows it with a fixed count of decimals. Typed
 * text enters through ValidateInput and ends in SetValue, as does a value that a moved end pulls
 * in. Whether a value counts as changed is decided by its shown text.
 */
#include "Tavrel3D_Controls/RVLFloatEdit.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"

#include <algorithm>
#include <cmath>

namespace RVL {

TRVLFloatEdit::TRVLFloatEdit(QWidget *Parent)
    : TRVLCustomEdit(Parent), FMax(1.0), FMin(0.0), FValue(0.0), FDecimalPlaces(3),
      FPattern(DecimalPattern(3)) {
  setText(ShowNumber(FPattern, FValue));
}

TRVLFloatEdit::~TRVLFloatEdit() = default;

void TRVLFloatEdit::SetValue(double X) {
  if (!std::isfinite(X))
    return;
  const QString Previous = ShowNumber(FPattern, FValue);
  X = std::clamp(X, FMin, FMax);
  const QString Text = ShowNumber(FPattern, X);
  setText(Text);
  // At 3 decimals, 0.5001 after 0.5 shows the same text, so 0.5 stays stored and nothing fires.
  if (Text != Previous) {
    FValue = X;
    Changed();
  }
}

void TRVLFloatEdit::SetMax(double X) {
  // Keeping the ends strictly apart also meets std::clamp's demand that the lower bound not exceed
  // the upper.
  if (!std::isfinite(X) || X <= FMin)
    return;
  FMax = X;
  if (FValue > FMax)
    SetValue(FMax);
}

void TRVLFloatEdit::SetMin(double X) {
  if (!std::isfinite(X) || X >= FMax)
    return;
  FMin = X;
  if (FValue < FMin)
    SetValue(FMin);
}

void TRVLFloatEdit::SetDecimalPlaces(int DecimalPlaces) {
  DecimalPlaces = std::clamp(DecimalPlaces, 1, 10);
  if (DecimalPlaces == FDecimalPlaces)
    return;
  FDecimalPlaces = DecimalPlaces;
  FPattern = DecimalPattern(DecimalPlaces);
  setText(ShowNumber(FPattern, FValue));
}

bool TRVLFloatEdit::ValidateInput() {
  const QString Previous = ShowNumber(FPattern, FValue);
  double Number = 0.0;
  QString Why;
  if (!ReadBoxNumber(text(), Number, &Why)) {
    setText(Previous);
    TellBoxInput(*this, Why);
    return false;
  }
  // Typing 2 in a range of 0 to 1 passes 2 and 1 to the note; the entry still counts as valid.
  TellBoxInput(*this, BoundedNumberNote(FPattern, Number, std::clamp(Number, FMin, FMax)));
  // SetValue already reports a changed value: one commit, one OnChanged.
  SetValue(Number);
  return true;
}

} // namespace RVL
