#pragma once

#include "Tavrel3D_Controls/RVLCustomEdit.h"

#include <string>

namespace RVL {

// A number field with a count of decimal places and the undetermined state; the edit half of the
// spin edits. Its pattern shows at least one decimal and at most DecimalPlaces ("0" for none).
// A commit clamps the number into [Min, Max], stores it unrounded and fires OnChanged when the
// shown text changed; it never fires OnChange.
class TAVREL3D_CONTROLS_API TRVLNumEdit : public TRVLCustomEdit {
  Q_OBJECT

public:
  explicit TRVLNumEdit(QWidget *Parent = nullptr);
  ~TRVLNumEdit() override;

  double Value() const { return FValue; }
  // Rounds X to the shown decimals and clamps it; Value takes it when its text differs from the
  // shown text of Value. Fires nothing and leaves the undetermined state as it is. Numbers that
  // are not finite are ignored.
  void SetValue(double X);
  double Max() const { return FMax; }
  double Min() const { return FMin; }
  // A new end is rounded to the shown decimals and taken only when Min stays below Max; it pulls
  // Value in.
  void SetMax(double X);
  void SetMin(double X);
  int DecimalPlaces() const { return FDecimalPlaces; }
  // Clamped into 0 to 10; shows Value in the new pattern (an undetermined box stays empty).
  void SetDecimalPlaces(int DecimalPlaces);
  const std::string &Pattern() const { return FPattern; }

  bool ValidateInput() override;

private:
  double RoundToDisplay(double X) const;

  double FMax;
  double FMin;
  double FValue;
  int FDecimalPlaces;
  std::string FPattern;
};

// The FormatFloat pattern of a count of decimal places: "0" for none, else "0.0" and one '#' per
// further decimal.
TAVREL3D_CONTROLS_API std::string DecimalPattern(int DecimalPlaces);

} // namespace RVL
