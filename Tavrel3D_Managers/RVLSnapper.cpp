#include "Tavrel3D_Managers/RVLSnapper.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>

namespace RVL {

namespace {

constexpr double KMinimum = 0.000001;

// NaN fails both comparisons and so becomes the minimum as well. A zero grid size or step is
// kept: it means no grid or no step, and the snapper then leaves the value as it is.
double Clamp(double Value, double Maximum) {
  if (Value == 0)
    return 0;
  if (!(Value >= KMinimum))
    return KMinimum;
  return Value > Maximum ? Maximum : Value;
}

// Value rounded down to a multiple of Size: the quotient and the floor in extended precision,
// the product stored as a double.
double Floor(double Value, double Size) {
  const long double Quotient = std::floor(static_cast<long double>(Value) / Size);
  return static_cast<double>(Quotient * Size);
}

} // namespace

void TRVLSnapper::TRVLData::SetStep(double rhs) { FStep = Clamp(rhs, 10); }

void TRVLSnapper::TRVLData::SetRadius(double rhs) { FRadius = rhs == 0 ? KMinimum : Clamp(rhs, 1); }

void TRVLSnapper::TRVLData::SetGridSize(double rhs) { FGridSize = Clamp(rhs, 10); }

void TRVLSnapper::TRVLData::DoSnap(double &Value) const {
  if (!FSnap || FGridSize == 0)
    return;
  const double Lower = Floor(Value, FGridSize);
  const double Distance = Value - Lower;
  const double Capture = FRadius * FGridSize * 0.5;
  // Strict comparisons: a value exactly on the edge of a zone stays where it is.
  if (Capture > Distance)
    Value = Lower;
  else if (Capture > FGridSize - Distance)
    Value = Lower + FGridSize;
}

void TRVLSnapper::TRVLData::DoSnapQuantize(double &Value, double Displacement) const {
  if (!FSnap && !FQuantize) {
    Value += Displacement;
    return;
  }
  if (FQuantize && FStep != 0)
    Displacement = Floor(Displacement, FStep);
  Value += Displacement;
  DoSnap(Value);
}

TRVLSnapper::TRVLSnapper() = default;

TRVLSnapper::~TRVLSnapper() = default;

const TRVLSnapper::TRVLData &TRVLSnapper::Data(PSnapType type) const {
  switch (type) {
  case stTranslate:
    return FTranslate;
  case stRotate:
    return FRotate;
  case stScale:
    return FScale;
  case stRotateScaleAxis:
    return FRotateScaleAxis;
  case stMultiVectorControlPoints:
    return FMultiVectorControlPoints;
  case stSingleVectorControlPoint:
    return FSingleVectorControlPoint;
  case stScalarControlPoint:
    return FScalarControlPoint;
  }
  RVL_ALL_CASES_HANDLED();
}

void TRVLSnapper::Snap(PSnapType type, double &value) {
  const TRVLData &Record = Data(type);
  if (FEnabled)
    Record.DoSnap(value);
}

void TRVLSnapper::SnapQuantize(PSnapType type, double &initialValue, double offset) {
  const TRVLData &Record = Data(type);
  if (FEnabled)
    Record.DoSnapQuantize(initialValue, offset);
  else
    initialValue += offset;
}

} // namespace RVL
