#pragma once

#include "Tavrel3D_Controls/RVLCustomEdit.h"

#include <string>

namespace RVL {

// An earlier number field with 1 to 10 decimal places and no undetermined state. Unlike
// TRVLNumEdit it does not round a value it is given, and a changed value fires OnChanged however
// it was set.
class TAVREL3D_CONTROLS_API TRVLFloatEdit : public TRVLCustomEdit {
  Q_OBJECT

public:
  explicit TRVLFloatEdit(QWidget *Parent = nullptr);
  ~TRVLFloatEdit() override;

  double Value() const { return FValue; }
  // Clamps X; when its text differs from Value's, stores X and fires OnChanged. Numbers that are
  // not finite are ignored.
  void SetValue(double X);
  double Max() const { return FMax; }
  double Min() const { return FMin; }
  void SetMax(double X);
  void SetMin(double X);
  int DecimalPlaces() const { return FDecimalPlaces; }
  // Clamped into 1 to 10; shows Value in the new pattern.
  void SetDecimalPlaces(int DecimalPlaces);

  bool ValidateInput() override;

private:
  double FMax;
  double FMin;
  double FValue;
  int FDecimalPlaces;
  std::string FPattern;
};

} // namespace RVL
