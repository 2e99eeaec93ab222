#pragma once

#include "RVLPointListDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRevolutionSolid.h"

namespace RVL {

// What tells the profile editor of lathes and surfaces of revolution from the other point lists:
// points (x, y) in the solid's XY plane, drawn where they lie (z = 0), an open profile, and the
// solid's own minimum, which follows a lathe's spline type.
struct TRVLRevolutionSolidPointTraits {
  using TShape = PRevolutionSolid;
  using TPoint = PRevolutionSolid::PXYPoint;

  static constexpr const char *Unit = "RVLRevolutionSolidDialog";
  static constexpr const char *ShapeCheck = "MyRevolutionSolid != NULL";
  static constexpr const char *MinimumCheck =
      "MyRevolutionSolid->Count() - SelectionCount >= MyRevolutionSolid->MinPointCount()";
  static constexpr const char *RemoveCheck = "(*It) < MyRevolutionSolid->Count()";
  static constexpr const char *CommandShapeCheck = "RevolutionSolid != NULL";
  static constexpr const char *CommandIndexCheck = "(*It).Index < RevolutionSolid->Count()";
  static constexpr const char *CommandInsertCheck = "(*It).Index <= RevolutionSolid->Count()";
  static constexpr const char *DeleteCaption = "Delete Selected Points";
  static constexpr const char *InsertCaption = "Insert Point";
  static constexpr const char *InsertCaptionCheck = "Caption == \"Insert Point\"";
  static constexpr bool Closed = false;

  static std::string PointName(int Index) { return "Control Point " + std::to_string(Index); }
  static int Count(const PRevolutionSolid &Solid) { return Solid.Count(); }
  static TPoint Get(const PRevolutionSolid &Solid, int Index) { return Solid.Point(Index); }
  static void Set(PRevolutionSolid &Solid, int Index, const TPoint &P) { Solid.SetPoint(Index, P); }
  static void Insert(PRevolutionSolid &Solid, int Index, const TPoint &P) {
    Solid.InsertPoint(Index, P);
  }
  static void Remove(PRevolutionSolid &Solid, int Index) { Solid.RemovePoint(Index); }
  static int Minimum(const PRevolutionSolid &Solid) { return Solid.MinPointCount(); }

  template <class Snap>
  static TPoint Dragged(const TPoint &Start, float DX, float DY, float, const Snap &Snapped) {
    return TPoint(Snapped(Start.X(), DX), Snapped(Start.Y(), DY));
  }

  static Vector3D Placed(PRevolutionSolid &, const TPoint &P, int) {
    return Vector3D(P.X(), P.Y(), 0.0);
  }
  static TPoint Between(const TPoint &A, const TPoint &B, float T) {
    const auto AX = static_cast<float>(A.X()), AY = static_cast<float>(A.Y());
    return TPoint(AX + (static_cast<float>(B.X()) - AX) * T,
                  AY + (static_cast<float>(B.Y()) - AY) * T);
  }
  static void DrawOutline(PRevolutionSolid &Solid, int Frame);
  static TRVLCustomObjectDialogForm::TRVLCommand *NewInsertionCommand(PRevolutionSolid *Solid,
                                                                      int Index, const TPoint &P);
};

// The profile editor of both revolution solids ("Spline Control"): their points in the views and,
// on its form, their Sturm flag, slices, divisions and point list. A drag never takes a point
// across the axis, and on a surface of revolution never brings a height within 0.001 of a
// neighbour's, before the kernel applies its own limits.
class TRVLRevolutionSolidDialog : public TRVLPointListDialog<TRVLRevolutionSolidPointTraits> {
  Q_OBJECT

public:
  explicit TRVLRevolutionSolidDialog(QObject *Owner = nullptr);
  ~TRVLRevolutionSolidDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // The control-point glyph, added to the image list at the first call that finds one.
  int GetInnerObjectImageIndex(int Index) override;
  // The whole displacement (DX, DY) since the drag began, limited for the whole group: the point
  // nearest the axis stops on it, and on a surface of revolution the point nearest its neighbour
  // stops 0.001 short of it. DZ is not used.
  void DoOnMouseEdition(float DX, float DY, float DZ, int Frame) override;

  // The displacement that the limits leave of (DX, DY) for the records of Command.
  void LimitDrag(float &DX, float &DY);

  int FControlPointImageIndex = -1;
};

} // namespace RVL
