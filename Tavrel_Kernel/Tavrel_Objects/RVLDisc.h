#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

// The POV-Ray disc: a flat ring patch in its own XZ plane facing +Y, with an animatable radius
// and hole radius. As a patch it gives no faces to CSG evaluation. Its preview of three rings,
// which its radii alone decide, is shared by the discs of the same radii and found again when a
// radius read at the frame in use changes by 0.000001 or more.
class TAVREL3D_KERNEL_API PDisc : public PPatch {
public:
  // The hole radius: never negative, never above the radius, checked by its disc.
  class TAVREL3D_KERNEL_API PCustomParameter : public PFloatParameter {
  public:
    PCustomParameter(PDisc &AOwner, const std::string &Name, float Value, Parameter_Kind Kind);
    PCustomParameter(PDisc &AOwner, const PCustomParameter &rhs);
    ~PCustomParameter() noexcept(false) override;

    double Validate(double Value, int Frame) const override;

  private:
    PDisc &FOwner;
  };

  class TAVREL3D_KERNEL_API PInterface : public PPatch::PInterface {
  public:
    PInterface(PDisc &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PDisc &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PDisc *Owner() const override;
    // The shape's parameters, then radius, hole_radius.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PDisc &FOwner;
  };

  explicit PDisc(const PObjectInterfaceInfo &Info);
  PDisc(const PDisc &rhs);
  ~PDisc() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The radius, then the hole radius.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The disc's square, given a fixed height of 1.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  PLowerLimitedParameter &Radius() { return FRadius; }
  const PLowerLimitedParameter &Radius() const { return FRadius; }
  PCustomParameter &HoleRadius() { return FHoleRadius; }
  const PCustomParameter &HoleRadius() const { return FHoleRadius; }

  // Takes the radii at the frame into use when none are or they differ from those in use; the
  // drawing of the radii before is let go.
  void CreateDisc(int Frame) const;
  // The hole radius check: a value within 0.000001 of the radius or above it becomes the radius.
  // Fails the check "false" for another parameter.
  double Validate(double Value, int Frame, const PFloatParameter *Which) const;

private:
  mutable float FCachedRadius;
  mutable float FCachedHoleRadius;
  PLowerLimitedParameter FRadius;
  PCustomParameter FHoleRadius;
  mutable bool FBuilt;
  mutable std::shared_ptr<const PSharedTessellation> FDrawing;
  // The disc of fewer segments a view last drew where the disc covers a few pixels, and its
  // segments.
  mutable std::shared_ptr<const PSharedTessellation> FCoarse;
  mutable int FCoarseSegments;
  PInterface FInterface;
};

} // namespace RVL
