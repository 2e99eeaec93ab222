#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QLineEdit>

namespace RVL {

// The base of the number and text boxes. Typed text is committed on Enter or when the box loses
// the focus to another control (not when its window is deactivated or a popup opens): the box's
// ValidateInput takes it or refuses it. A refused text on leaving beeps and the box takes the
// focus back. Typing itself fires nothing.
//
// A box can be undetermined: it stands for no single value, shows an empty text and paints its
// background (the palette's Base role) in UndeterminedColor.
class TAVREL3D_CONTROLS_API TRVLCustomEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TRVLCustomEdit(QWidget *Parent = nullptr);
  ~TRVLCustomEdit() override;

  bool Undetermined() const { return FUndetermined; }
  // Setting shows an empty text in UndeterminedColor; clearing restores DeterminedColor and
  // leaves the text to the caller. Nothing happens when the flag already has the value.
  void SetUndetermined(bool Undetermined);
  QColor UndeterminedColor() const { return FUndeterminedColor; }
  void SetUndeterminedColor(const QColor &Color);
  QColor DeterminedColor() const { return FDeterminedColor; }
  void SetDeterminedColor(const QColor &Color);

  // Fires OnChanged.
  virtual void Changed();
  // Commits the typed text: true when it was taken, changed or not.
  virtual bool ValidateInput() = 0;

  // The shown value moved (fired by the boxes that report it, never by typing).
  TNotifyEvent OnChange;
  // The user committed a changed value.
  TNotifyEvent OnChanged;
  // The box was left with its text taken.
  TNotifyEvent OnExit;

protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;

private:
  void ApplyColor();

  bool FUndetermined;
  QColor FUndeterminedColor;
  QColor FDeterminedColor;
};

} // namespace RVL
