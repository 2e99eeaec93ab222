#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>

namespace RVL {

// "Snap": the master switch and, for each of seven kinds of mouse edit, whether the value snaps
// to a grid and whether a drag's change is quantized. Each tool lives in a sub-key of its own.
class TRVLModelerSnapOptions : public TRVLCustomOptions {
public:
  // The settings of one kind of edit. The setters keep the grid size and the step within 0 to
  // 10 and the radius within 0 to 1; below 0, and a NaN, become 0.
  class TRVLSnapperData {
  public:
    bool Snap() const { return FSnap; }
    void SetSnap(bool value) { FSnap = value; }
    bool Quantize() const { return FQuantize; }
    void SetQuantize(bool value) { FQuantize = value; }
    double GridSize() const { return FGridSize; }
    void SetGridSize(double value);
    // The capture zone as a share of the grid spacing.
    double Radius() const { return FRadius; }
    void SetRadius(double value);
    double Step() const { return FStep; }
    void SetStep(double value);

  private:
    bool FSnap = true;
    bool FQuantize = true;
    double FGridSize = 0.1;
    double FRadius = 0.25;
    double FStep = 0.001;
  };

  TRVLModelerSnapOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  // Enabled, every tool snapping and quantizing at the default sizes, except that the multi
  // vector control points do not snap.
  void Reset() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }

  TRVLSnapperData &Translate() { return FTranslate; }
  const TRVLSnapperData &Translate() const { return FTranslate; }
  TRVLSnapperData &Scale() { return FScale; }
  const TRVLSnapperData &Scale() const { return FScale; }
  TRVLSnapperData &Rotate() { return FRotate; }
  const TRVLSnapperData &Rotate() const { return FRotate; }
  TRVLSnapperData &SingleVectorControlPoint() { return FSingleVectorControlPoint; }
  const TRVLSnapperData &SingleVectorControlPoint() const { return FSingleVectorControlPoint; }
  TRVLSnapperData &MultiVectorControlPoints() { return FMultiVectorControlPoints; }
  const TRVLSnapperData &MultiVectorControlPoints() const { return FMultiVectorControlPoints; }
  TRVLSnapperData &RotateScaleAxis() { return FRotateScaleAxis; }
  const TRVLSnapperData &RotateScaleAxis() const { return FRotateScaleAxis; }
  TRVLSnapperData &ScalarControlPoint() { return FScalarControlPoint; }
  const TRVLSnapperData &ScalarControlPoint() const { return FScalarControlPoint; }

  // One tool in the sub-key of the given name below the open key, which is open again afterwards.
  void Load(TRVLCustomRegistry &registry, TRVLSnapperData &data, const std::string &key);
  void Save(TRVLCustomRegistry &registry, const TRVLSnapperData &data,
            const std::string &key) const;

private:
  bool FEnabled = true;
  TRVLSnapperData FTranslate;
  TRVLSnapperData FScale;
  TRVLSnapperData FRotate;
  TRVLSnapperData FSingleVectorControlPoint;
  TRVLSnapperData FMultiVectorControlPoints;
  TRVLSnapperData FRotateScaleAxis;
  TRVLSnapperData FScalarControlPoint;
};

} // namespace RVL
