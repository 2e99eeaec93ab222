#pragma once

#include "RVLKeyedPointsDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSmoothTriangle.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTriangle.h"

namespace RVL {

// The corner editors of triangles and smooth triangles: three corners V0, V1, V2 without a net,
// drags that start even without a selected corner (recording nothing). Shape is the kernel class.
template <class Shape> struct TRVLCornerPointTraits {
  using TShape = Shape;

  static constexpr int Count = 3;
  static constexpr bool EmptyDrags = true;

  // "vertice 0" to "vertice 2"; another index fails "false", reported from Unit.
  static std::string CornerName(int Index, const char *Unit) {
    if (Index < 0 || Index > 2)
      FailCheck("false", Unit, __LINE__);
    return "vertice " + std::to_string(Index);
  }
  static PVectorParameter &Point(Shape &Triangle, int Index) {
    switch (Index) {
    case 0:
      return Triangle.V0();
    case 1:
      return Triangle.V1();
    default:
      return Triangle.V2();
    }
  }
  static void DrawNet(Shape &, int) {}
};

struct TRVLTrianglePointTraits : TRVLCornerPointTraits<PTriangle> {
  static constexpr const char *Unit = "RVLTriangleDialog";
  static constexpr const char *ShapeCheck = "MyTriangle != NULL";
  static constexpr const char *VerbShapeCheck = "MyTriangle != NULL";
  static constexpr const char *CommandShapeCheck = "Command->Triangle != NULL";
  static std::string PointName(int Index) { return CornerName(Index, Unit); }
};

// The triangle's three corners in the views: picked, selected and dragged, each drag one undo
// step that may create keys at the frame it writes. Its form shows the nine coordinates.
class TRVLTriangleDialog : public TRVLKeyedPointsDialog<TRVLTrianglePointTraits> {
  Q_OBJECT

public:
  explicit TRVLTriangleDialog(QObject *Owner = nullptr);
  ~TRVLTriangleDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
