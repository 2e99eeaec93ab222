#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPolygonTriangulator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

class PSharedTessellation;

// The POV-Ray prism: an outline in the x-z plane, made of one or more sub-contours of control
// points joined by one of four spline kinds, swept along y between two heights, straight up or
// as a cone whose apex is the origin.
//
// Its preview is one cached flat mesh: the triangulated outline at y = 0 with a boundary flag
// per triangle edge and, per corner, the normal of the wall over the edge that starts there.
// Drawing and faces lift it to the two heights as caps and raise walls over the flagged edges.
// The cache depends on the points, the spline type, the divisions and the sweep type only; the
// mesh as drawn is kept beside it for the heights and openness last drawn.
class TAVREL3D_KERNEL_API PPrism : public PFiniteParametricSolid {
public:
  // A point of the outline.
  class TAVREL3D_KERNEL_API PXZPoint {
  public:
    PXZPoint() : FX(0.0), FZ(0.0) {}
    PXZPoint(double x, double z) : FX(x), FZ(z) {}
    double X() const { return FX; }
    double Z() const { return FZ; }
    void SetX(double rhs) { FX = rhs; }
    void SetZ(double rhs) { FZ = rhs; }

  private:
    double FX;
    double FZ;
  };

  enum Spline_Type : unsigned char { stLinear = 0, stQuadratic = 1, stCubic = 2, stBezier = 3 };
  enum Sweep_Type : unsigned char { stLinearSweep = 0, stConicSweep = 1 };

  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PPrism &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PPrism &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPrism *Owner() const override;
    // The shape's parameters, then height1, height2.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // A warning when points after the last closed sub-contour are too few for the renderer and
    // are left out of the script, then the shape's own checks.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PPrism &FOwner;
  };

  // A hexagon of radius 1, linear spline, linear sweep from 0 to 1.
  explicit PPrism(const PObjectInterfaceInfo &Info);
  PPrism(const PPrism &rhs);
  ~PPrism() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // sturm, divisions, open, height1, height2, the point count, the points (x, z as doubles), the
  // spline type and the sweep type (ints). A count or type that cannot be right throws
  // PFilerException.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The box of the mesh corners at both heights (scaled by the height for a conic sweep);
  // unchanged when there is no mesh.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  bool Sturm() const { return FSturm; }
  void SetSturm(bool rhs) { FSturm = rhs; }
  bool Open() const { return FOpen; }
  void SetOpen(bool rhs) { FOpen = rhs; }
  int Divisions() const { return FDivisions; }
  // Clamped to 1..32; a changed value drops the mesh.
  void SetDivisions(int rhs);
  Spline_Type SplineType() const { return FSplineType; }
  // Checks the value and that the points are enough for the new type.
  void SetSplineType(Spline_Type rhs);
  Sweep_Type SweepType() const { return FSweepType; }
  void SetSweepType(Sweep_Type rhs);
  PFloatParameter &Height1() { return FHeight1; }
  const PFloatParameter &Height1() const { return FHeight1; }
  PFloatParameter &Height2() { return FHeight2; }
  const PFloatParameter &Height2() const { return FHeight2; }

  int Count() const { return static_cast<int>(FControlPoints.size()); }
  PXZPoint Point(int index) const;
  void SetPoint(int index, const PXZPoint &p) { DoSetPoint(index, p); }
  void AddPoint(const PXZPoint &p) { DoAddPoint(p); }
  void InsertPoint(int index, const PXZPoint &p) { DoInsertPoint(index, p); }
  // Checks "MinPointCount() < Count()" first.
  void RemovePoint(int index);

  virtual void DoSetPoint(int index, const PXZPoint &p);
  // index == Count() appends; outside 0..Count() throws PException "index out of bounds".
  virtual void DoInsertPoint(int index, const PXZPoint &p);
  virtual void DoAddPoint(const PXZPoint &p);
  virtual void DoRemovePoint(int index);
  virtual void InvalidateMesh() const;
  virtual int MinPointCount() const;
  virtual int MinPointCount(Spline_Type Type) const;

  // The point indices written to the script: every sub-contour closed by its own rule. Points
  // after the last closed quadratic or cubic sub-contour that are too few to form one are left
  // out (the renderer refuses them); RestLeftOut, when given, tells whether that happened.
  std::vector<int> ExportIndices(bool *RestLeftOut = nullptr) const;

  // Splits the points into sub-contours, samples and triangulates them into the cache.
  void BuildMesh() const;
  // Samples the points FirstIndex..LastIndex as one closed outline into the empty Contour.
  void LoadContour(int FirstIndex, int LastIndex, PPolygonTriangulator::PContour &Contour) const;
  // The first point of the last sub-contour that is not closed, Count() when all are.
  int GetLastCountourStartIndex() const;
  // Whether the points from the given start to the end close a sub-contour.
  bool IsLastContourClosed(int LastCountourStartIndex) const;

  // The cache, built when it is invalid: three corners per triangle in the plane y = 0, a wall
  // normal per corner and a boundary flag per corner's edge. MeshCount() is -1 without a mesh.
  int MeshCount() const;
  const std::vector<Vector3D> &MeshVertices() const { return FVertices; }
  const std::vector<Vector3D> &MeshNormals() const { return FNormals; }
  const std::vector<bool> &MeshEdgeFlags() const { return FEdgeFlags; }
  bool MeshInvalid() const { return FMeshInvalid; }

private:
  bool Same(int i, int j) const;
  // The point that a sub-contour starting at s closes on.
  int ReferenceIndex(int s) const;
  // Whether the sub-contour starting at s closes at u, by its kind's rule.
  bool ClosesAt(int s, int u) const;
  void EnsureMesh() const;
  double HeightAt(int Frame, bool Top) const;
  // The mesh as drawn between the heights, with the caps unless open.
  std::shared_ptr<const PSharedTessellation> MakeDrawing(double Top, double Bottom) const;

  bool FSturm;
  bool FOpen;
  int FDivisions;
  Spline_Type FSplineType;
  Sweep_Type FSweepType;
  mutable int FCount;
  mutable bool FMeshInvalid;
  mutable std::vector<Vector3D> FVertices;
  mutable std::vector<Vector3D> FNormals;
  mutable std::vector<bool> FEdgeFlags;
  // The mesh as drawn, with the heights and the openness it was made for; let go with the mesh.
  mutable std::shared_ptr<const PSharedTessellation> FDrawing;
  mutable double FDrawnTop;
  mutable double FDrawnBottom;
  mutable bool FDrawnOpen;
  PFloatParameter FHeight1;
  PFloatParameter FHeight2;
  std::vector<PXZPoint> FControlPoints;
  PInterface FInterface;
};

} // namespace RVL
