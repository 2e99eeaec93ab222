#include "Tavrel3D_Controls/RVLCustomEdit.h"

#include "Tavrel3D_Controls/RVLMessageBeep.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>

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
  QPalette Palette = palette();
  Palette.setColor(QPalette::Base, FUndetermined ? FUndeterminedColor : FDeterminedColor);
  setPalette(Palette);
}

void TRVLCustomEdit::Changed() {
  if (OnChanged)
    OnChanged(this);
}

bool TRVLCustomEdit::CanFocus() const {
  return isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus;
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
  QLineEdit::keyPressEvent(Event);
}

void TRVLCustomEdit::focusOutEvent(QFocusEvent *Event) {
  // Deactivating the window or opening a popup menu is no leaving of the box.
  if (Event->reason() == Qt::ActiveWindowFocusReason || Event->reason() == Qt::PopupFocusReason) {
    QLineEdit::focusOutEvent(Event);
    return;
  }
  const bool Taken = ValidateInput();
  QLineEdit::focusOutEvent(Event);
  if (Taken) {
    if (OnExit)
      OnExit(this);
    return;
  }
  MessageBeep();
  // The focus is still moving to the next control: take it back once that is done.
  if (CanFocus())
    QTimer::singleShot(0, this, [this] {
      if (CanFocus())
        setFocus(Qt::OtherFocusReason);
    });
}

} // namespace RVL
