#pragma once

#include "RVLKeyedPointsDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBicubicBezierPatch.h"

namespace RVL {

// What tells the patch's control-point editor from the other keyed point editors: sixteen points
// in a 4 x 4 grid, the net of grid neighbours drawn in the views, no drag without a selection.
struct TRVLBicubicBezierPatchPointTraits {
  using TShape = PBicubicBezierPatch;

  static constexpr const char *Unit = "RVLBicubicBezierPatchDialog";
  static constexpr int Count = 16;
  static constexpr const char *ShapeCheck = "MyBicubicBezierPatch != NULL";
  static constexpr const char *VerbShapeCheck = "MyPatch != NULL";
  static constexpr const char *CommandShapeCheck = "Command->BicubicBezierPatch != NULL";
  static constexpr bool EmptyDrags = false;

  static std::string PointName(int Index) { return "Control Point " + std::to_string(Index); }
  static PVectorParameter &Point(PBicubicBezierPatch &Patch, int Index) {
    return *Patch.Points(Index);
  }
  // The 24 edges between grid neighbours, as one batch of lines without a GL name.
  static void DrawNet(PBicubicBezierPatch &Patch, int Frame);
};

// The pairs of point indexes that the patch's net draws, in drawing order: for each of the first
// three rows, the four segments down to the next row, the three along the row and the three along
// the next row. 30 segments; those along the middle rows come twice.
const std::vector<std::pair<int, int>> &BicubicBezierPatchNetSegments();

// The patch's sixteen control points in the views: picked, selected and dragged, each drag one
// undo step that may create keys at the frame it writes. Its form lists the points and holds
// the patch's settings.
class TRVLBicubicBezierPatchDialog
    : public TRVLKeyedPointsDialog<TRVLBicubicBezierPatchPointTraits> {
  Q_OBJECT

public:
  explicit TRVLBicubicBezierPatchDialog(QObject *Owner = nullptr);
  ~TRVLBicubicBezierPatchDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;

  // V becomes (x, y, z) of P at frame.
  static void VectorParameterToVector(Vector3D &V, const PVectorParameter &P, int Frame);
};

} // namespace RVL
