/*
 * Keeps the trimmed text as the value and compares the box with it on a commit.
 */
#include "Tavrel3D_Controls/RVLStringEdit.h"

namespace RVL {

TRVLStringEdit::TRVLStringEdit(QWidget *Parent) : TRVLCustomEdit(Parent) {}

TRVLStringEdit::~TRVLStringEdit() = default;

void TRVLStringEdit::SetValue(const QString &Value) {
  FValue = Value.trimmed();
  setText(FValue);
}

bool TRVLStringEdit::ValidateInput() {
  const QString Text = text().trimmed();
  if (Text == FValue)
    return true;
  // Stored before the events fire, so that handlers read the new text.
  FValue = Text;
  setText(FValue);
  if (OnChange)
    OnChange(this);
  Changed();
  return true;
}

} // namespace RVL
