#pragma once

#include "RVLPointListDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPrism.h"

namespace RVL {

// What tells the prism's point editor from the other point lists: points (x, z) in the prism's
// plane, drawn and picked at the height where the views show the outline (Height1 of a linear
// sweep, 1 of a conic one), an open outline, and a minimum by spline type.
struct TRVLPrismPointTraits {
  using TShape = PPrism;
  using TPoint = PPrism::PXZPoint;

  static constexpr const char *Unit = "RVLPrismDialog";
  static constexpr const char *ShapeCheck = "MyPrism != NULL";
  static constexpr const char *MinimumCheck =
      "MyPrism->Count() - SelectionCount >= MyPrism->MinPointCount()";
  static constexpr const char *RemoveCheck = "(*It) < MyPrism->Count()";
  static constexpr const char *CommandShapeCheck = "Prism != NULL";
  static constexpr const char *CommandIndexCheck = "(*It).Index < Prism->Count()";
  static constexpr const char *CommandInsertCheck = "(*It).Index <= Prism->Count()";
  static constexpr const char *DeleteCaption = "Delete Selected Points";
  static constexpr const char *InsertCaption = "Insert Point";
  static constexpr const char *InsertCaptionCheck = "Caption == \"Insert Point\"";
  static constexpr bool Closed = false;

  static std::string PointName(int Index) { return "Control Point " + std::to_string(Index); }
  static int Count(const PPrism &Prism) { return Prism.Count(); }
  static TPoint Get(const PPrism &Prism, int Index) { return Prism.Point(Index); }
  static void Set(PPrism &Prism, int Index, const TPoint &P) { Prism.SetPoint(Index, P); }
  static void Insert(PPrism &Prism, int Index, const TPoint &P) { Prism.InsertPoint(Index, P); }
  static void Remove(PPrism &Prism, int Index) { Prism.RemovePoint(Index); }
  static int Minimum(const PPrism &Prism) { return Prism.MinPointCount(); }

  template <class Snap>
  static TPoint Dragged(const TPoint &Start, float DX, float, float DZ, const Snap &Snapped) {
    return TPoint(Snapped(Start.X(), DX), Snapped(Start.Z(), DZ));
  }

  // The height at which the views draw the points.
  static float DrawnHeight(PPrism &Prism, int Frame);
  static Vector3D Placed(PPrism &Prism, const TPoint &P, int Frame) {
    return Vector3D(P.X(), DrawnHeight(Prism, Frame), P.Z());
  }
  static TPoint Between(const TPoint &A, const TPoint &B, float T) {
    const auto AX = static_cast<float>(A.X()), AZ = static_cast<float>(A.Z());
    return TPoint(AX + (static_cast<float>(B.X()) - AX) * T,
                  AZ + (static_cast<float>(B.Z()) - AZ) * T);
  }
  static void DrawOutline(PPrism &Prism, int Frame);
  static TRVLCustomObjectDialogForm::TRVLCommand *NewInsertionCommand(PPrism *Prism, int Index,
                                                                      const TPoint &P);
};

// The prism's point editor in the views; its form edits the prism's other settings and lists the
// points.
class TRVLPrismDialog : public TRVLPointListDialog<TRVLPrismPointTraits> {
  Q_OBJECT

public:
  explicit TRVLPrismDialog(QObject *Owner = nullptr);
  ~TRVLPrismDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // The control-point glyph, added to the image list at the first call that finds one.
  int GetInnerObjectImageIndex(int Index) override;

  int FControlPointImageIndex = -1;
};

} // namespace RVL
