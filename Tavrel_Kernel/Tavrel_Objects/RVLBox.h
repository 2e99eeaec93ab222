#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"

#include <cstdint>
#include <vector>

namespace RVL {

// The POV-Ray box: axis-aligned in its own coordinates, centred on the origin, spanning minus to
// plus half of each of its three animatable edge lengths; the transform places it.
class TAVREL3D_KERNEL_API PBox : public PFiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PBox &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PBox &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBox *Owner() const override;
    // The shape's parameters, then length.x, length.y, length.z.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PBox &FOwner;
  };

  explicit PBox(const PObjectInterfaceInfo &Info);
  PBox(const PBox &rhs);
  ~PBox() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The lengths in the order Y, X, Z.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // Six quadrangles, one per side.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PLowerLimitedParameter &LengthX() { return FLengthX; }
  const PLowerLimitedParameter &LengthX() const { return FLengthX; }
  PLowerLimitedParameter &LengthY() { return FLengthY; }
  const PLowerLimitedParameter &LengthY() const { return FLengthY; }
  PLowerLimitedParameter &LengthZ() { return FLengthZ; }
  const PLowerLimitedParameter &LengthZ() const { return FLengthZ; }

private:
  PLowerLimitedParameter FLengthY;
  PLowerLimitedParameter FLengthX;
  PLowerLimitedParameter FLengthZ;
  PInterface FInterface;
};

} // namespace RVL
