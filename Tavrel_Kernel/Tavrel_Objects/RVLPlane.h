#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// The POV-Ray plane: the half-space below its own XZ plane, normal +Y; the transform places it.
// The views show it as a square of plain, non-animatable half-sizes, never below 1.
class TAVREL3D_KERNEL_API PPlane : public PInfiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PInfiniteParametricSolid::PInterface {
  public:
    PInterface(PPlane &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PPlane &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPlane *Owner() const override;
    // Only the shape's parameters: the plane has none of its own.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // The verbs of every shape, unchanged.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;

  private:
    PPlane &FOwner;
  };

  explicit PPlane(const PObjectInterfaceInfo &Info);
  PPlane(const PPlane &rhs);
  ~PPlane() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The Z extent, then the X extent; loaded as stored, without the setters' limit.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // One quadrangle; the face set is marked unbounded and never inverted, the inverse flag turning
  // the quadrangle over instead.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  float XExtents() const { return FXExtents; }
  float ZExtents() const { return FZExtents; }
  // Store values above 1.0, else 1.0.
  void SetXExtents(float rhs);
  void SetZExtents(float rhs);

private:
  float FZExtents;
  float FXExtents;
  PInterface FInterface;
};

} // namespace RVL
