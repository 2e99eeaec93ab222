/*
 * Routes the two ways of committing, Enter and the loss of focus, into the derived box's
 * ValidateInput, and keeps the background in step with the undetermined flag: each setter of the
 * flag or of a colour ends up in ApplyColor.
 */
#include "Tavrel3D_Controls/RVLCustomEdit.h"

#include "Tavrel3D_Controls/RVLEditLeaving.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

namespace RVL {

TRVLCustomEdit::TRVLCustomEdit(QWidget *Parent)
    : QLineEdit(Parent), FUndetermined(false),
      // The light blue-grey of an inactive caption's gradient.
      FUndeterminedColor(215, 228, 242), FDeterminedColor(palette().color(QPalette::Base)) {
  resize(50, 21);
}

TRVLCustomEdit::~TRVLCustomEdit() = default;

void TRVLCustomEdit::SetUndetermined(bool Undetermined) {
  if (FUndetermined == Undetermined)
    return;
  // The flag is stored before ApplyColor runs, because ApplyColor picks the colour from it.
  FUndetermined = Undetermined;
  ApplyColor();
  if (FUndetermined)
    setText(QString());
}

void TRVLCustomEdit::SetUndeterminedColor(const QColor &Color) {
  FUndeterminedColor = Color;
  ApplyColor();
}

void TRVLCustomEdit::SetDeterminedColor(const QColor &Color) {
  FDeterminedColor = Color;
  ApplyColor();
}

void TRVLCustomEdit::ApplyColor() {
  // Starting from the current palette keeps its other colour roles as they are.
  QPalette Palette = palette();
  Palette.setColor(QPalette::Base, FUndetermined ? FUndeterminedColor : FDeterminedColor);
  setPalette(Palette);
}

void TRVLCustomEdit::Changed() {
  if (OnChanged)
    OnChanged(this);
}

void TRVLCustomEdit::keyPressEvent(QKeyEvent *Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    const bool Taken = ValidateInput();
    selectAll();
    if (Taken) {
      Event->accept();
      return;
    }
  }
  // An Enter whose text was refused also arrives here and gets the base class's handling.
  QLineEdit::keyPressEvent(Event);
}

void TRVLCustomEdit::focusOutEvent(QFocusEvent *Event) {
  LeaveBox(
      *this, Event, [this] { return ValidateInput(); },
      [this, Event] { QLineEdit::focusOutEvent(Event); });
}

} // namespace RVL
