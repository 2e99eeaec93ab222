#pragma once

#include "RVLPointListDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphereSweep.h"

namespace RVL {

// What tells the sphere sweep's editor from the other point lists: whole control spheres, of which
// drags move the centres only, an open polyline through the centres, insertion that interpolates
// the radius too, and the sweep's own minimum for its spline type.
struct TRVLSphereSweepPointTraits {
  using TShape = PSphereSweep;
  using TPoint = PSphereSweep::PControlSphere;

  static constexpr const char *Unit = "RVLSphereSweepDialog";
  static constexpr const char *ShapeCheck = "MySphereSweep != NULL";
  static constexpr const char *MinimumCheck =
      "MySphereSweep->Count() - SelectionCount >= MySphereSweep->MinSphereCount()";
  static constexpr const char *RemoveCheck = "(*It) < MySphereSweep->Count()";
  static constexpr const char *CommandShapeCheck = "SphereSweep != NULL";
  static constexpr const char *CommandIndexCheck = "(*It).Index < SphereSweep->Count()";
  static constexpr const char *CommandInsertCheck = "(*It).Index <= SphereSweep->Count()";
  static constexpr const char *DeleteCaption = "Delete Selected Spheres";
  static constexpr const char *InsertCaption = "Insert Sphere";
  static constexpr const char *InsertCaptionCheck = "Caption == \"Insert Sphere\"";
  static constexpr bool Closed = false;

  static std::string PointName(int Index) { return "Control Sphere " + std::to_string(Index); }
  static int Count(const PSphereSweep &Sweep) { return Sweep.Count(); }
  static TPoint Get(const PSphereSweep &Sweep, int Index) { return Sweep.Sphere(Index); }
  static void Set(PSphereSweep &Sweep, int Index, const TPoint &P) { Sweep.SetSphere(Index, P); }
  static void Insert(PSphereSweep &Sweep, int Index, const TPoint &P) {
    Sweep.InsertSphere(Index, P);
  }
  static void Remove(PSphereSweep &Sweep, int Index) { Sweep.RemoveSphere(Index); }
  static int Minimum(const PSphereSweep &Sweep) { return Sweep.MinSphereCount(); }

  // The centre follows the drag; the radius stays.
  template <class Snap>
  static TPoint Dragged(const TPoint &Start, float DX, float DY, float DZ, const Snap &Snapped) {
    return TPoint(static_cast<float>(Snapped(Start.X(), DX)),
                  static_cast<float>(Snapped(Start.Y(), DY)),
                  static_cast<float>(Snapped(Start.Z(), DZ)), Start.Radius());
  }

  static Vector3D Placed(PSphereSweep &, const TPoint &P, int) {
    return Vector3D(P.X(), P.Y(), P.Z());
  }
  // Centre and radius at T along A to B; the radius through the sphere's own floor.
  static TPoint Between(const TPoint &A, const TPoint &B, float T) {
    TPoint New(A.X() + (B.X() - A.X()) * T, A.Y() + (B.Y() - A.Y()) * T,
               A.Z() + (B.Z() - A.Z()) * T, 1.0f);
    New.SetRadius(A.Radius() + (B.Radius() - A.Radius()) * T);
    return New;
  }
  static void DrawOutline(PSphereSweep &Sweep, int Frame);
  static TRVLCustomObjectDialogForm::TRVLCommand *NewInsertionCommand(PSphereSweep *Sweep,
                                                                      int Index, const TPoint &P);
};

// The sphere sweep's editor in the views: the centres of its control spheres are picked, dragged,
// inserted on the polyline through them and deleted; its form lists every sphere and edits the
// sweep's interpolation, divisions and tolerance.
class TRVLSphereSweepDialog : public TRVLPointListDialog<TRVLSphereSweepPointTraits> {
  Q_OBJECT

public:
  explicit TRVLSphereSweepDialog(QObject *Owner = nullptr);
  ~TRVLSphereSweepDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // The control-point glyph, added to the image list at the first call that finds one.
  int GetInnerObjectImageIndex(int Index) override;
  // The selected spheres go in one undo step, as long as the sweep keeps its minimum.
  virtual void DeleteSelectedSpheres();

  int FControlPointImageIndex = -1;
};

} // namespace RVL
