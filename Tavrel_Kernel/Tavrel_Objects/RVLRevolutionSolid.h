#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <vector>

namespace RVL {

class PSharedTessellation;
struct PSideAndCaps;

namespace ShapeSupport {
class PMeshPlacement;
}

// The base of the solids made by turning a profile in the x-y plane about the y axis: the lathe
// and the surface of revolution. It holds the profile points, the renderer's sturm flag and the
// preview resolution (slices around the axis, divisions of each profile segment), and fixes the
// editing protocol: the public point operations forward to virtual hooks, which the derived
// classes override to apply their own rules and drop their preview mesh.
class TAVREL3D_KERNEL_API PRevolutionSolid : public PFiniteParametricSolid {
public:
  // One profile point: its distance from the y axis and its height.
  class TAVREL3D_KERNEL_API PXYPoint {
  public:
    PXYPoint() : FX(0.0), FY(0.0) {}
    // A negative x is stored as 0.
    PXYPoint(double x, double y) : FX(x < 0.0 ? 0.0 : x), FY(y) {}
    double X() const { return FX; }
    double Y() const { return FY; }
    // Store any value; the solids' hooks keep x non-negative when the point is stored.
    void SetX(double rhs) { FX = rhs; }
    void SetY(double rhs) { FY = rhs; }

  private:
    double FX;
    double FY;
  };

  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PRevolutionSolid &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PRevolutionSolid &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PRevolutionSolid *Owner() const override = 0;
  };

  PRevolutionSolid();
  PRevolutionSolid(const PRevolutionSolid &rhs);
  ~PRevolutionSolid() noexcept(false) override;

  PInterface &Interface() override = 0;
  // After the shape's fields: sturm, divisions, slices, the point count and the points (x, y as
  // doubles). Loading keeps counts as read and passes every point to AddPoint. A point count
  // that the chunk cannot hold, or a division or slice count that no mesh can be built from,
  // throws PFilerException.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // Leaves the box unchanged; the derived classes measure their meshes.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // The tail of the statement: "sturm" when set, then the shape's common modifiers.
  void DoExportPov(PPovStream &S) const override;

  bool Sturm() const { return FSturm; }
  void SetSturm(bool rhs) { FSturm = rhs; }
  int Slices() const { return FSlices; }
  // Clamped to 8..32; a changed value drops the mesh.
  void SetSlices(int rhs);
  int Divisions() const { return FDivisions; }
  // Clamped to 1..32; a changed value drops the mesh.
  void SetDivisions(int rhs);

  int Count() const { return static_cast<int>(FPoints.size()); }
  // Checks "index >= 0 && index < Count()".
  PXYPoint Point(int index) const;
  void SetPoint(int index, const PXYPoint &p) { DoSetPoint(index, p); }
  void AddPoint(const PXYPoint &p) { DoAddPoint(p); }
  void InsertPoint(int index, const PXYPoint &p) { DoInsertPoint(index, p); }
  // Checks "MinPointCount() < Count()" first.
  void RemovePoint(int index);

  virtual void DoSetPoint(int index, const PXYPoint &p);
  // index == Count() appends; outside 0..Count() throws PException "index out of bounds".
  virtual void DoInsertPoint(int index, const PXYPoint &p);
  virtual void DoAddPoint(const PXYPoint &p);
  virtual void DoRemovePoint(int index);
  virtual void InvalidateMesh() const = 0;
  virtual int MinPointCount() const = 0;

protected:
  // The first Count points written as "< x, y >" lines at precision 6, so that close heights
  // stay apart in the script.
  void ExportPoints(PPovStream &S, int Count) const;

  // What the two solids' ring meshes share. Points and Normals hold Slices values per ring,
  // ring-major; a band joins ring r and r + 1 for FirstRing <= r < LastRing.
  //
  // The cosine and sine of slice j of Slices (0 on +x, advancing toward -z).
  static double SliceCos(int j, int Slices);
  static double SliceSin(int j, int Slices);
  // One ring of a profile sample (Radius, Height) with derivative (dRadius, dHeight): vertices
  // and the smooth normals, not normalized, that point toward the axis for a rising profile.
  static void AddRing(std::vector<Vector3D> &Points, std::vector<Vector3D> &Normals, int Slices,
                      double Radius, double Height, double dRadius, double dHeight);
  // One quad strip per band, each vertex with its own normal, closed by slice 0 again, added to
  // the drawing.
  static void RecordBands(PSharedTessellation &Drawing, const std::vector<Vector3D> &Points,
                          const std::vector<Vector3D> &Normals, int Slices, int FirstRing,
                          int LastRing);
  // One quadrangle per band and slice: ring r+1 at j, ring r at j, ring r at j', ring r+1 at j';
  // the stored normals negated, so that a rising profile's faces look away from the axis.
  static void AddBandFaces(PFaces &Faces, const ShapeSupport::PMeshPlacement &Placement,
                           const std::vector<Vector3D> &Points,
                           const std::vector<Vector3D> &Normals, int Slices, int FirstRing,
                           int LastRing);
  // The box of the mesh vertices; unchanged when there are none.
  static void MeasureRings(PBoundingBox &Box, const std::vector<Vector3D> &Points);

private:
  bool FSturm;
  int FDivisions;
  int FSlices;
  std::vector<PXYPoint> FPoints;
};

} // namespace RVL
