#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QLineEdit>

#include <string>

namespace RVL {

// The number field of most dialogs: a free FormatFloat pattern and an optional range. Text is
// committed on Enter or on leaving the box; a plain number is taken directly, anything else goes
// to the expression evaluator, and text that neither takes is refused (the previous value shows
// again; on leaving, a beep and the focus stays). OnChange fires whenever Value moves, OnChanged
// when a commit changed the shown value.
class TAVREL3D_CONTROLS_API TRVLEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TRVLEdit(QWidget *Parent = nullptr);
  ~TRVLEdit() override;

  // The property family Value (0), Max (1) and Min (2). Value is clamped into [Min, Max] when
  // Limited and taken only when its text in FormatStr differs from the shown value's; a new end
  // is taken only when Min stays below Max, and pulls Value in. Numbers that are not finite are
  // ignored.
  void SetValue(int Index, double X);
  void SetValue(double X) { SetValue(0, X); }
  double Value() const { return FValue; }
  double Max() const { return FMax; }
  double Min() const { return FMin; }
  bool Limited() const { return FLimited; }
  void SetLimited(bool Limited) { FLimited = Limited; }
  const std::string &FormatStr() const { return FFormatStr; }
  // Shows Value in the new pattern at once; fires nothing.
  void SetFormatStr(const std::string &FormatStr);

  // Commits the text; true when it was taken (changed or not), false when it was thrown away.
  bool ValidateInput();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanged;
  TNotifyEvent OnExit;

protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;

private:
  bool FLimited;
  double FMax;
  double FMin;
  double FValue;
  std::string FFormatStr;
};

} // namespace RVL
