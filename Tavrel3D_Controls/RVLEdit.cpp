/*
 * Turns typed text into a number and back: ValidateInput reads the text and hands the number to
 * SetValue, which clamps it, rewrites the box and fires OnChange. Only then is the new text
 * compared with the old one, so OnChanged comes after OnChange. Min stays below Max throughout,
 * starting from 0 and 1.
 */
#include "Tavrel3D_Controls/RVLEdit.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLEditLeaving.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace RVL {

TRVLEdit::TRVLEdit(QWidget *Parent)
    : QLineEdit(Parent), FLimited(true), FMax(1.0), FMin(0.0), FValue(0.0), FFormatStr("0.0##") {
  resize(50, 21);
  setText(ShowNumber(FFormatStr, FValue));
}

TRVLEdit::~TRVLEdit() = default;

void TRVLEdit::SetValue(int Index, double X) {
  if (!std::isfinite(X))
    return;
  switch (Index) {
  case 0: {
    if (FLimited)
      X = X > FMax ? FMax : X < FMin ? FMin : X;
    const QString Previous = ShowNumber(FFormatStr, FValue);
    const QString Text = ShowNumber(FFormatStr, X);
    setText(Text);
    // Only a visible move changes FValue: with 0.5 shown in the pattern 0.0##, 0.5001 gives the
    // same text, so 0.5 stays and nothing fires.
    if (Text != Previous) {
      FValue = X;
      if (OnChange)
        OnChange(this);
    }
    return;
  }
  case 1:
    if (X > FMin) {
      // The new end is stored first, because SetValue clamps against it.
      FMax = X;
      if (FValue > FMax)
        SetValue(0, FMax);
    }
    return;
  case 2:
    if (X < FMax) {
      FMin = X;
      if (FValue < FMin)
        SetValue(0, FMin);
    }
    return;
  default:
    return;
  }
}

void TRVLEdit::SetFormatStr(const std::string &FormatStr) {
  FFormatStr = FormatStr;
  setText(ShowNumber(FFormatStr, FValue));
}

bool TRVLEdit::ValidateInput() {
  const QString Previous = ShowNumber(FFormatStr, FValue);
  double Number = 0.0;
  QString Why;
  if (!ReadBoxNumber(text(), Number, &Why)) {
    setText(Previous);
    TellBoxInput(*this, Why);
    return false;
  }
  TellBoxInput(*this, FLimited
                          ? BoundedNumberNote(FFormatStr, Number, std::clamp(Number, FMin, FMax))
                          : QString());
  SetValue(0, Number);
  // SetValue has rewritten the text by now: typing 5 while a Max of 1 is already the value shows
  // the old text again and fires nothing.
  if (text().trimmed() != Previous && OnChanged)
    OnChanged(this);
  return true;
}

void TRVLEdit::keyPressEvent(QKeyEvent *Event) {
  // Enter commits; no form sees it, taken or refused.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    ValidateInput();
    selectAll();
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

void TRVLEdit::focusOutEvent(QFocusEvent *Event) {
  LeaveBox(
      *this, Event, [this] { return ValidateInput(); },
      [this, Event] { QLineEdit::focusOutEvent(Event); });
}

} // namespace RVL
