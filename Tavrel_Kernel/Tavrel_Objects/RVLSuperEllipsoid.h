#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLGeometryCache.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

// The POV-Ray superellipsoid: a solid inside the cube from -1 to 1 of its own coordinates,
// rounded or squared off by an east-west exponent (the cross-sections around Z) and a
// north-south exponent (the profile from pole to pole). Its preview grid of 19 rings of 20
// points, which its exponents alone decide, is shared by the superellipsoids of the same
// exponents; it is found from construction on and again when an exponent read at the frame in
// use changes by 0.001 or more. Where a view shows it a few pixels across, it is a point or a
// coarser drawing that keeps within half a pixel of the full one.
class TAVREL3D_KERNEL_API PSuperEllipsoid : public PFiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PSuperEllipsoid &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSuperEllipsoid &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSuperEllipsoid *Owner() const override;
    // The shape's parameters, then east_west_exponent, north_south_exponent.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PSuperEllipsoid &FOwner;
  };

  explicit PSuperEllipsoid(const PObjectInterfaceInfo &Info);
  PSuperEllipsoid(const PSuperEllipsoid &rhs);
  ~PSuperEllipsoid() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The north-south exponent, then the east-west exponent.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // 40 cap triangles and 360 band quadrangles.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PConstrainedFloatParameter &NorthSouthExponent() { return FNorthSouthExponent; }
  const PConstrainedFloatParameter &NorthSouthExponent() const { return FNorthSouthExponent; }
  PConstrainedFloatParameter &EastWestExponent() { return FEastWestExponent; }
  const PConstrainedFloatParameter &EastWestExponent() const { return FEastWestExponent; }

  // Takes the exponents at the frame into use when none are or they differ from those in use, with
  // their grid, which the superellipsoids of the same exponents share; the drawings of the
  // exponents before are let go.
  void CreateSuperEllipsoid(int Frame) const;

  // The grid, ring i (south to north) and point j at index 20 i + j; for tests and tools.
  const Vector3D *Points() const { return FPoints; }
  const Vector3D *Normals() const { return FNormals; }

  // The points and normals of a grid, made in the unit.
  struct PGrid;
  // The coarser drawings a view draws where the superellipsoid covers a few pixels.
  struct PCoarseLevels;

private:
  mutable float FCachedNorthSouth;
  mutable float FCachedEastWest;
  PConstrainedFloatParameter FNorthSouthExponent;
  PConstrainedFloatParameter FEastWestExponent;
  mutable std::shared_ptr<const PGrid> FGrid;
  mutable const Vector3D *FPoints;
  mutable const Vector3D *FNormals;
  mutable PShadedDrawings FDrawings;
  // Those of the exponents in use, found when a view first draws the superellipsoid.
  mutable std::shared_ptr<const PCoarseLevels> FCoarse;
  PInterface FInterface;
};

} // namespace RVL
