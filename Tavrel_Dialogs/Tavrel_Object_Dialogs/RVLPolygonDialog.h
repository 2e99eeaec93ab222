#pragma once

#include "RVLPointListDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPolygon.h"

namespace RVL {

// What tells the polygon's vertex editor from the other point lists: whole vertices (x, y, z), a
// closed outline whose closing edge takes insertions too, three vertices at least, and drags that
// keep the vertices in the plane y = 0.
struct TRVLPolygonPointTraits {
  using TShape = PPolygon;
  using TPoint = Vector3D;

  static constexpr const char *Unit = "RVLPolygonDialog";
  static constexpr const char *ShapeCheck = "MyPolygon != NULL";
  static constexpr const char *MinimumCheck = "MyPolygon->Count() - SelectionCount >= 3";
  static constexpr const char *RemoveCheck = "(*It) < MyPolygon->Count()";
  static constexpr const char *CommandShapeCheck = "Polygon != NULL";
  static constexpr const char *CommandIndexCheck = "(*It).Index < Polygon->Count()";
  static constexpr const char *CommandInsertCheck = "(*It).Index <= Polygon->Count()";
  static constexpr const char *DeleteCaption = "Delete Selected Points";
  static constexpr const char *InsertCaption = "Insert Point";
  static constexpr const char *InsertCaptionCheck = "Caption == \"Insert Point\"";
  static constexpr bool Closed = true;

  static std::string PointName(int Index) { return "Polygon Vertex " + std::to_string(Index); }
  static int Count(const PPolygon &Polygon) { return Polygon.Count(); }
  static TPoint Get(const PPolygon &Polygon, int Index) { return Polygon.Point(Index); }
  static void Set(PPolygon &Polygon, int Index, const TPoint &P) { Polygon.SetPoint(Index, P); }
  static void Insert(PPolygon &Polygon, int Index, const TPoint &P) {
    Polygon.InsertPoint(Index, P);
  }
  static void Remove(PPolygon &Polygon, int Index) { Polygon.RemovePoint(Index); }
  static int Minimum(const PPolygon &) { return 3; }

  template <class Snap>
  static TPoint Dragged(const TPoint &Start, float DX, float, float DZ, const Snap &Snapped) {
    return TPoint(Snapped(Start[0], DX), 0.0, Snapped(Start[2], DZ));
  }

  static Vector3D Placed(PPolygon &, const TPoint &P, int) { return P; }
  static TPoint Between(const TPoint &A, const TPoint &B, float T) {
    TPoint New;
    for (int I = 0; I < 3; ++I) {
      const auto From = static_cast<float>(A[I]);
      New[I] = From + (static_cast<float>(B[I]) - From) * T;
    }
    return New;
  }
  static void DrawOutline(PPolygon &Polygon, int Frame);
  static TRVLCustomObjectDialogForm::TRVLCommand *NewInsertionCommand(PPolygon *Polygon, int Index,
                                                                      const TPoint &P);
};

// The polygon's vertex editor in the views; its form lists the vertices.
class TRVLPolygonDialog : public TRVLPointListDialog<TRVLPolygonPointTraits> {
  Q_OBJECT

public:
  explicit TRVLPolygonDialog(QObject *Owner = nullptr);
  ~TRVLPolygonDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
