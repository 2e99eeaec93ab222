#pragma once

namespace RVL {

// Snapping of dragged values, as the handle and transform dialogs see it; the settings of each
// kind of quantity belong to the implementation.
class TRVLCustomSnapper {
public:
  // The kind of quantity being snapped; each selects its own settings.
  enum PSnapType {
    stTranslate = 0,
    stRotate = 1,
    stScale = 2,
    stRotateScaleAxis = 3,
    stMultiVectorControlPoints = 4,
    stSingleVectorControlPoint = 5,
    stScalarControlPoint = 6
  };

  TRVLCustomSnapper() = default;
  TRVLCustomSnapper(const TRVLCustomSnapper &) = delete;
  TRVLCustomSnapper &operator=(const TRVLCustomSnapper &) = delete;
  virtual ~TRVLCustomSnapper();

  // Replaces the value by its snapped value; unchanged while snapping is off.
  virtual void Snap(PSnapType type, double &value) = 0;
  // Moves the initial value by the offset in quantized steps and snaps the result; with snapping
  // and quantizing off it only adds the offset.
  virtual void SnapQuantize(PSnapType type, double &initialValue, double offset) = 0;
};

} // namespace RVL
