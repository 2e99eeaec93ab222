#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomSnapper.h"

namespace RVL {

// The main window's snapper: it rounds the displacement of a drag to a step (quantizing) and
// pulls the resulting value onto a grid line when it lies within the capture zone (snapping),
// with one set of settings per kind of manipulation. The dialogs compute the values; the snapper
// only changes the number it is handed.
class TRVLSnapper : public TRVLCustomSnapper {
public:
  // The settings of one kind. The setters keep GridSize and Step in 0.000001 .. 10 and Radius in
  // 0.000001 .. 1 (a value below the minimum, or not a number, becomes the minimum), except that
  // a GridSize or Step of exactly 0 is kept and means none: no snapping, no quantizing.
  class TRVLData {
  public:
    TRVLData() = default;
    TRVLData(const TRVLData &rhs) = default;
    TRVLData &operator=(const TRVLData &rhs) = default;

    // When Snap is on, moves the value to the grid line whose capture zone (Radius of a cell,
    // half on each side of the line) holds it; a value on the edge of a zone stays.
    void DoSnap(double &Value) const;
    // Adds the displacement, rounded down to a multiple of Step when Quantize is on, then snaps.
    void DoSnapQuantize(double &Value, double Displacement) const;

    double Step() const { return FStep; }
    double Radius() const { return FRadius; }
    double GridSize() const { return FGridSize; }
    bool Quantize() const { return FQuantize; }
    bool Snap() const { return FSnap; }
    void SetStep(double rhs);
    void SetRadius(double rhs);
    void SetGridSize(double rhs);
    void SetQuantize(bool rhs) { FQuantize = rhs; }
    void SetSnap(bool rhs) { FSnap = rhs; }

    // Takes a record of the modeler's snap options through the setters (so its values are
    // clamped): anything with Step(), Radius(), GridSize(), Quantize() and Snap().
    template <class TOptionsData> void Assign(const TOptionsData &Data) {
      SetStep(Data.Step());
      SetRadius(Data.Radius());
      SetGridSize(Data.GridSize());
      SetQuantize(Data.Quantize());
      SetSnap(Data.Snap());
    }

  private:
    bool FQuantize = false;
    bool FSnap = true;
    double FGridSize = 0.001;
    double FRadius = 0.5;
    double FStep = 0.001;
  };

  TRVLSnapper();
  ~TRVLSnapper() override;

  // Unchanged while disabled. A kind outside the enumeration fails the all-cases check.
  void Snap(PSnapType type, double &value) override;
  // While disabled only adds the offset.
  void SnapQuantize(PSnapType type, double &initialValue, double offset) override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool rhs) { FEnabled = rhs; }

  const TRVLData &Translate() const { return FTranslate; }
  TRVLData &Translate() { return FTranslate; }
  const TRVLData &Scale() const { return FScale; }
  TRVLData &Scale() { return FScale; }
  const TRVLData &Rotate() const { return FRotate; }
  TRVLData &Rotate() { return FRotate; }
  const TRVLData &SingleVectorControlPoint() const { return FSingleVectorControlPoint; }
  TRVLData &SingleVectorControlPoint() { return FSingleVectorControlPoint; }
  const TRVLData &MultiVectorControlPoints() const { return FMultiVectorControlPoints; }
  TRVLData &MultiVectorControlPoints() { return FMultiVectorControlPoints; }
  const TRVLData &RotateScaleAxis() const { return FRotateScaleAxis; }
  TRVLData &RotateScaleAxis() { return FRotateScaleAxis; }
  const TRVLData &ScalarControlPoint() const { return FScalarControlPoint; }
  TRVLData &ScalarControlPoint() { return FScalarControlPoint; }

  // Takes the modeler's snap options: Enabled() and the seven records of the same names.
  template <class TOptions> void Assign(const TOptions &Options) {
    SetEnabled(Options.Enabled());
    FTranslate.Assign(Options.Translate());
    FScale.Assign(Options.Scale());
    FRotate.Assign(Options.Rotate());
    FSingleVectorControlPoint.Assign(Options.SingleVectorControlPoint());
    FMultiVectorControlPoints.Assign(Options.MultiVectorControlPoints());
    FRotateScaleAxis.Assign(Options.RotateScaleAxis());
    FScalarControlPoint.Assign(Options.ScalarControlPoint());
  }

private:
  // The record of the kind.
  const TRVLData &Data(PSnapType type) const;

  TRVLData FTranslate;
  TRVLData FScale;
  TRVLData FRotate;
  TRVLData FSingleVectorControlPoint;
  TRVLData FMultiVectorControlPoints;
  TRVLData FRotateScaleAxis;
  TRVLData FScalarControlPoint;
  bool FEnabled = true;
};

} // namespace RVL
