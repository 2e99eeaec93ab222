#pragma once

#include "Tavrel3D_Controls/RVLCustomEdit.h"

namespace RVL {

// An integer field. A committed number (plain or an expression) is rounded half away from zero
// and clamped into [Min, Max]; the box then shows the integer it holds.
class TAVREL3D_CONTROLS_API TRVLIntEdit : public TRVLCustomEdit {
  Q_OBJECT

public:
  explicit TRVLIntEdit(QWidget *Parent = nullptr);
  ~TRVLIntEdit() override;

  int Value() const { return FValue; }
  // Clamps n; a changed Value fires OnChange. The text is left as it is.
  void SetValue(int n);
  int Max() const { return FMax; }
  int Min() const { return FMin; }
  void SetMax(int n);
  void SetMin(int n);
  // Rounds to the nearest integer, halves away from zero, clamped into [Min, Max].
  int ToInt(double X) const;

  bool ValidateInput() override;

private:
  int FMax;
  int FMin;
  int FValue;
};

} // namespace RVL
