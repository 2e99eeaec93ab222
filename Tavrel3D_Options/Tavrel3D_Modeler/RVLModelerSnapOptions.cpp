/*
 * Holds the snap settings for seven kinds of edit plus a master switch, and moves them between
 * memory and the registry. The constructor fills everything through Reset. Load and Save handle
 * the switch in the key that is open and pass each tool to an overload, which works in that tool's
 * own sub-key through InSubKey. The three numbers enter through the setters whether they come from
 * Reset, the registry or a caller, so a stored value obeys the same limits as one set in code.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerSnapOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

namespace RVL {
namespace {

// A NaN compares with nothing and so becomes 0.
double Limit(double value, double upper) {
  // The test is negated because value < 0 is false for a NaN, which would then pass both
  // comparisons and be returned as it is.
  if (!(value >= 0))
    return 0;
  return value > upper ? upper : value;
}

// Opens the tool's sub-key for the action and opens the key open before again.
template <class Action>
void InSubKey(TRVLCustomRegistry &registry, const std::string &key, const Action &action) {
  // Both are noted before OpenKey, since afterwards they would describe the sub-key.
  const bool wasOpen = registry.IsKeyOpen();
  const std::string path = registry.CurrentPath();
  // A key that cannot be opened is skipped, so that no value lands in the set's own key.
  if (registry.OpenKey(key))
    action();
  registry.CloseKey();
  // If no key was open at the start, none is opened here.
  if (wasOpen)
    registry.OpenKey(path);
}

} // namespace

void TRVLModelerSnapOptions::TRVLSnapperData::SetGridSize(double value) {
  FGridSize = Limit(value, 10);
}

void TRVLModelerSnapOptions::TRVLSnapperData::SetRadius(double value) { FRadius = Limit(value, 1); }

void TRVLModelerSnapOptions::TRVLSnapperData::SetStep(double value) { FStep = Limit(value, 10); }

TRVLModelerSnapOptions::TRVLModelerSnapOptions() : TRVLCustomOptions("Snap") {
  TRVLModelerSnapOptions::Reset();
}

void TRVLModelerSnapOptions::Reset() {
  FEnabled = true;
  for (TRVLSnapperData *data :
       {&FTranslate, &FScale, &FRotate, &FSingleVectorControlPoint, &FMultiVectorControlPoints,
        &FRotateScaleAxis, &FScalarControlPoint}) {
    data->SetQuantize(true);
    // The address tells the tools apart: &FTranslate gives true, &FMultiVectorControlPoints gives
    // false.
    data->SetSnap(data != &FMultiVectorControlPoints);
    data->SetGridSize(0.1);
    data->SetRadius(0.25);
    data->SetStep(0.001);
  }
  TRVLCustomOptions::Reset();
}

void TRVLModelerSnapOptions::Load(TRVLCustomRegistry &registry) {
  FEnabled = registry.ReadBool("Enabled", true);
  Load(registry, FTranslate, "Translate");
  Load(registry, FScale, "Scale");
  Load(registry, FRotate, "Rotate");
  Load(registry, FSingleVectorControlPoint, "Single vector control point");
  Load(registry, FMultiVectorControlPoints, "Multi vector control points");
  Load(registry, FRotateScaleAxis, "Rotate scale axis");
  Load(registry, FScalarControlPoint, "Scalar control point");
}

// Each name must match the one in Load, or the setting is written but not found again.
void TRVLModelerSnapOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Enabled", FEnabled);
  Save(registry, FTranslate, "Translate");
  Save(registry, FScale, "Scale");
  Save(registry, FRotate, "Rotate");
  Save(registry, FSingleVectorControlPoint, "Single vector control point");
  Save(registry, FMultiVectorControlPoints, "Multi vector control points");
  Save(registry, FRotateScaleAxis, "Rotate scale axis");
  Save(registry, FScalarControlPoint, "Scalar control point");
}

void TRVLModelerSnapOptions::Load(TRVLCustomRegistry &registry, TRVLSnapperData &data,
                                  const std::string &key) {
  // The tool's current value is passed as the default for each entry, whereas the master switch
  // defaults to true. The setters limit what is read: a stored radius of 3 becomes 1.
  InSubKey(registry, key, [&] {
    data.SetSnap(registry.ReadBool("Snap", data.Snap()));
    data.SetQuantize(registry.ReadBool("Quantize", data.Quantize()));
    data.SetGridSize(registry.ReadFloat("Grid size", data.GridSize()));
    data.SetRadius(registry.ReadFloat("Radius", data.Radius()));
    data.SetStep(registry.ReadFloat("Step", data.Step()));
  });
}

void TRVLModelerSnapOptions::Save(TRVLCustomRegistry &registry, const TRVLSnapperData &data,
                                  const std::string &key) const {
  InSubKey(registry, key, [&] {
    registry.WriteBool("Snap", data.Snap());
    registry.WriteBool("Quantize", data.Quantize());
    registry.WriteFloat("Grid size", data.GridSize());
    registry.WriteFloat("Radius", data.Radius());
    registry.WriteFloat("Step", data.Step());
  });
}

} // namespace RVL
