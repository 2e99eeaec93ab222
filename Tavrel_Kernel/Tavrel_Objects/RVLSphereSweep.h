#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

class PSharedTessellation;

class PScriptSanityCheckReport;

// The POV-Ray sphere_sweep: a tube swept by a sphere whose centre and radius follow a linear,
// Catmull-Rom or uniform b-spline through the control spheres. The spheres, the spline kind, the
// preview divisions and the render tolerance are plain members, not animatable. The preview mesh
// (rings of 12 points oriented by a moving frame that turns at most 30 degrees between rings,
// and two half-sphere caps) is built lazily and dropped by every change of spheres, kind or
// divisions.
//
// A ring whose frame cannot be computed (spheres that coincide or turn back in a way the frame
// cannot follow) is left out of the preview instead of failing the drawing; the script sanity
// report names the sweep then.
class TAVREL3D_KERNEL_API PSphereSweep : public PFiniteParametricSolid {
public:
  enum Spline_Type : std::int8_t { stLinear = 0, stCubic = 1, stB = 2 };

  // A control sphere: centre and radius as floats.
  class TAVREL3D_KERNEL_API PControlSphere {
  public:
    PControlSphere() : FX(0.0f), FY(0.0f), FZ(0.0f), FRadius(1.0f) {}
    // Stores the four values unchanged, the radius unclamped.
    PControlSphere(float x, float y, float z, float radius)
        : FX(x), FY(y), FZ(z), FRadius(radius) {}

    float X() const { return FX; }
    float Y() const { return FY; }
    float Z() const { return FZ; }
    float Radius() const { return FRadius; }
    void SetX(float Value) { FX = Value; }
    void SetY(float Value) { FY = Value; }
    void SetZ(float Value) { FZ = Value; }
    // Never below 0.001.
    void SetRadius(float Value);

  private:
    float FX, FY, FZ, FRadius;
  };

  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PSphereSweep &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSphereSweep &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSphereSweep *Owner() const override;
    // A sweep whose preview left rings out (an entry that names it, not an error), then the
    // shape's checks.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PSphereSweep &FOwner;
  };

  explicit PSphereSweep(const PObjectInterfaceInfo &Info);
  PSphereSweep(const PSphereSweep &rhs);
  ~PSphereSweep() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Tolerance, divisions, the sphere count and the spheres, the spline kind.
  void Save(PFiler &filer) const override;
  // Clamps tolerance, divisions and radii as the setters do; fails "c > 1" for fewer than two
  // spheres and throws PFilerException for a count larger than the chunk holds.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The body rings and the cap rings, without the poles; unchanged when there is no mesh.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // 24 K + 48 triangles and 96 quadrangles for K body rings.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  double Tolerance() const { return FTolerance; }
  // Clamped to 0.000001 .. 1 (a NaN gives 0.000001); keeps the mesh.
  void SetTolerance(double Value);
  int Divisions() const { return FDivisions; }
  // Clamped to 1 .. 32.
  void SetDivisions(int Value);
  Spline_Type SplineType() const { return FSplineType; }
  // Fails "rhs >= stLinear && rhs <= stB" for an unknown kind and "false" when the sweep has
  // fewer spheres than the kind needs.
  void SetSplineType(Spline_Type Value);
  virtual int MinSphereCount() const;
  // 2 for linear, 4 for cubic and b-spline sweeps; fails "false" for an unknown kind.
  virtual int MinSphereCount(Spline_Type Type) const;

  int Count() const { return static_cast<int>(FControlSpheres.size()); }
  PControlSphere Sphere(int Index) const;
  void SetSphere(int Index, const PControlSphere &Sphere) { DoSetSphere(Index, Sphere); }
  void AddSphere(const PControlSphere &Sphere) { DoAddSphere(Sphere); }
  void InsertSphere(int Index, const PControlSphere &Sphere) { DoInsertSphere(Index, Sphere); }
  // Fails "MinSphereCount() < Count()" at the kind's minimum.
  void RemoveSphere(int Index);

  virtual void DoSetSphere(int Index, const PControlSphere &Sphere);
  // PException "index out of bounds" outside 0 .. Count().
  virtual void DoInsertSphere(int Index, const PControlSphere &Sphere);
  virtual void DoAddSphere(const PControlSphere &Sphere);
  virtual void DoRemoveSphere(int Index);
  virtual void InvalidateMesh() const;

  // The preview mesh.
  void BuildMesh() const;
  void BuildTopCap(float Radius, const Vector3D &Position, const Vector3D &X, const Vector3D &Y,
                   const Vector3D &Z) const;
  void BuildBottomCap(float Radius, const Vector3D &Position, const Vector3D &X, const Vector3D &Y,
                      const Vector3D &Z) const;
  // The spline of Segment at t (clamped to 0 .. 1): radius (its absolute value) and position;
  // Tangent gets the unnormalised derivative only when it is longer than 0.001.
  void SetRadiusPositionAndTangent(int Segment, float t, float &Radius, Vector3D &Position,
                                   Vector3D &Tangent) const;
  // Turns the frame towards the spline at t within the turn limits; false when the caller must
  // add a ring where the frame now stands and call again with the same t.
  bool UpdateReferenceFrameAndRadius(bool Joint, int Segment, float t, float &Radius,
                                     Vector3D &Position, Vector3D &X, Vector3D &Y,
                                     Vector3D &Z) const;

  // What the preview holds, built first when it is invalid.
  int BodyRingCount() const;
  const std::vector<Vector3D> &BodyPoints() const;
  const std::vector<Vector3D> &BodyNormals() const;
  const Vector3D *BottomCapPoints() const;
  const Vector3D *TopCapPoints() const;
  Vector3D BottomCapApex() const;
  Vector3D TopCapApex() const;
  // The rings left out of the last preview because their frame could not be computed.
  int DegenerateRingCount() const;

private:
  void EnsureMesh() const;
  void CheckMesh() const;
  // The mesh as drawn: the body's strips, then each cap's strips and fan.
  std::shared_ptr<const PSharedTessellation> MakeDrawing() const;
  void DropMesh() const;

  mutable float FDeltat;
  int FDivisions;
  double FTolerance;
  Spline_Type FSplineType;
  mutable int FBodyRingCount;
  mutable bool FMeshInvalid;
  mutable std::vector<Vector3D> FPoints;
  mutable std::vector<Vector3D> FNormals;
  mutable Vector3D *FTopCapPoints;
  mutable Vector3D *FTopCapNormals;
  mutable Vector3D *FBottomCapPoints;
  mutable Vector3D *FBottomCapNormals;
  mutable Vector3D FTopCapApex;
  mutable Vector3D FTopCapApexNormal;
  mutable Vector3D FBottomCapApex;
  mutable Vector3D FBottomCapApexNormal;
  mutable int FDegenerateRings;
  // The mesh as drawn, made at its first drawing and let go with the mesh.
  mutable std::shared_ptr<const PSharedTessellation> FDrawing;
  std::vector<PControlSphere> FControlSpheres;
  PInterface FInterface;
};

} // namespace RVL
