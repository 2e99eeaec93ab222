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

// The POV-Ray torus: a ring in its own XZ plane around its Y axis, with an animatable major
// radius (axis to tube centre) and minor radius (tube), and the renderer's sturm flag. Its preview
// is a grid of 10 by 20 points, which its radii alone decide: tori of the same radii draw one
// shared drawing of it, found again when a radius read at the frame in use changes by 0.000001
// or more. Where a view shows it a few pixels across, it is a point or a coarser torus.
class TAVREL3D_KERNEL_API PTorus : public PFiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PTorus &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PTorus &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PTorus *Owner() const override;
    // The shape's parameters, then major_radius, minor_radius.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PTorus &FOwner;
  };

  explicit PTorus(const PObjectInterfaceInfo &Info);
  PTorus(const PTorus &rhs);
  ~PTorus() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The sturm flag, then the minor and the major radius.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // 200 quadrangles.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PLowerLimitedParameter &MinorRadius() { return FMinorRadius; }
  const PLowerLimitedParameter &MinorRadius() const { return FMinorRadius; }
  PLowerLimitedParameter &MajorRadius() { return FMajorRadius; }
  const PLowerLimitedParameter &MajorRadius() const { return FMajorRadius; }
  bool Sturm() const { return FSturm; }
  void SetSturm(bool rhs) { FSturm = rhs; }

  // Takes the radii at the frame into use when none are or they differ from those in use; the
  // drawings of the radii before are let go.
  void CreateTorus(int Frame) const;

private:
  mutable float FCachedMinorRadius;
  mutable float FCachedMajorRadius;
  PLowerLimitedParameter FMinorRadius;
  PLowerLimitedParameter FMajorRadius;
  bool FSturm;
  mutable bool FBuilt;
  mutable PShadedDrawings FDrawings;
  // The coarse drawing a view last drew the torus with where it covers a few pixels, and its
  // segments around the axis and around the tube.
  mutable std::shared_ptr<const PSharedTessellation> FCoarse;
  mutable int FCoarseAround;
  mutable int FCoarseAcross;
  PInterface FInterface;
};

} // namespace RVL
