#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"

#include <cstdint>

namespace RVL {

// A sphere that only previews itself with a GLU quadric: a plain radius, saved and loaded, but
// no script, no faces and no bounding box of its own. It answers the sphere's class id and has
// no factory, so a chunk of that id is always read as a sphere.
class TAVREL3D_KERNEL_API PNurbsSphere : public PFiniteParametricSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PNurbsSphere &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PNurbsSphere &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PNurbsSphere *Owner() const override;

  private:
    PNurbsSphere &FOwner;
  };

  explicit PNurbsSphere(const PObjectInterfaceInfo &Info);
  PNurbsSphere(const PNurbsSphere &rhs);
  ~PNurbsSphere() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The radius as a float.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // Writes nothing.
  void DoExportPov(PPovStream &S) const override;

  float Radius() const { return FRadius; }
  // Stores |r| when it exceeds 0.00001; leaves the radius otherwise.
  void SetRadius(float r);

private:
  float FRadius;
  PInterface FInterface;
};

} // namespace RVL
