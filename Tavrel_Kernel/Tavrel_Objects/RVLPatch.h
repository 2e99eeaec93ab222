#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

namespace RVL {

// The base of the surface shapes (triangles, smooth triangles, discs, polygons, bicubic
// patches, meshes and the plug-in patch shapes): they go under a parent as patches.
class TAVREL3D_KERNEL_API PPatch : public PShape {
public:
  class TAVREL3D_KERNEL_API PInterface : public PShape::PInterface {
  public:
    PInterface(PPatch &AOwner, const PObjectInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PPatch &AOwner, const PPatch::PInterface &rhs);
    ~PInterface() override;

    PPatch *Owner() const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // Fails the check "rhs != NULL" for a null object.
    bool IsActorOf(const PObject *rhs) const override;

  private:
    PPatch &FOwner;
  };

  PPatch();
  PPatch(const PPatch &rhs);
  ~PPatch() noexcept(false) override;

  // Moves the patch to Scene and between the scenes' indexes of patches; nothing when it is
  // already there.
  void SetScene(PScene *NewScene) override;
};

} // namespace RVL
