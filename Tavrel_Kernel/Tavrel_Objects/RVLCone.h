#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

// The POV-Ray cone: a truncated cone on its own Y axis from the base (-height/2, base radius) to
// the top (height/2, top radius), optionally open. At least one radius stays 0.000001 or more.
// Its preview geometry, which its sizes alone decide, is shared by the cones of the same sizes
// and found again when a size read at the frame in use changes by 0.000001 or more.
class TAVREL3D_KERNEL_API PCone : public PFiniteParametricSolid {
public:
  // The base radius: never negative, and checked against the top radius by its cone.
  class TAVREL3D_KERNEL_API PCustomParameter : public PFloatParameter {
  public:
    PCustomParameter(PCone &AOwner, const std::string &Name, float Value, Parameter_Kind Kind);
    PCustomParameter(PCone &AOwner, const PCustomParameter &rhs);
    ~PCustomParameter() noexcept(false) override;

    double Validate(double Value, int Frame) const override;

  private:
    PCone &FOwner;
  };

  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PCone &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PCone &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PCone *Owner() const override;
    // The shape's parameters, then base_radius, top_radius, height.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PCone &FOwner;
  };

  explicit PCone(const PObjectInterfaceInfo &Info);
  PCone(const PCone &rhs);
  ~PCone() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The open flag, then the top radius, the base radius and the height.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // An open cone is drawn without its end caps; a cap of a radius not above 0.0009 is left out.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // 60 side quadrangles and 40 faces per cap whose radius is above 0.0000009, whether the cone
  // is open or not.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PLowerLimitedParameter &TopRadius() { return FTopRadius; }
  const PLowerLimitedParameter &TopRadius() const { return FTopRadius; }
  PCustomParameter &BaseRadius() { return FBaseRadius; }
  const PCustomParameter &BaseRadius() const { return FBaseRadius; }
  PLowerLimitedParameter &Height() { return FHeight; }
  const PLowerLimitedParameter &Height() const { return FHeight; }
  bool Open() const { return FOpen; }
  void SetOpen(bool rhs) { FOpen = rhs; }

  // Takes the sizes at the frame into use when none are or they differ from those in use; the
  // drawing of the sizes before is let go. Cones of the same sizes share one drawing.
  void CreateCone(int Frame) const;
  // The base radius check: a value below 0.000001 becomes 0.000001 while the top radius is below
  // 0.000001 as well. Fails the check "false" for another parameter.
  double Validate(double Value, int Frame, const PFloatParameter *Which) const;

private:
  PLowerLimitedParameter FTopRadius;
  PCustomParameter FBaseRadius;
  PLowerLimitedParameter FHeight;
  bool FOpen;
  mutable float FCachedTopRadius;
  mutable float FCachedHeight;
  mutable float FCachedBaseRadius;
  mutable bool FBuilt;
  mutable std::shared_ptr<const PSideAndCaps> FDrawing;
  // The coarse drawing the cone had last where a view showed it small, and its segments; shared
  // by the cones of its size through the kind's cache as the full drawing is.
  mutable std::shared_ptr<const PSideAndCaps> FCoarse;
  mutable int FCoarseSegments;
  PInterface FInterface;
};

} // namespace RVL
