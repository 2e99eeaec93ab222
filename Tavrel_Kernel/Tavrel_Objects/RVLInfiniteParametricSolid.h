#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteSolid.h"

namespace RVL {

class PScene;

// The base of the infinite solids with a parametric surface: the plane.
//
// The kind decides the scene index that lists the solid, the operation of a parent that takes
// it in (InsertInfiniteParametricSolid) and the question put to an evaluated group about its actors
// (InfiniteParametricSolidAsActor).
class TAVREL3D_KERNEL_API PInfiniteParametricSolid : public PInfiniteSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PInfiniteSolid::PInterface {
  public:
    PInterface(PInfiniteParametricSolid &AOwner, const PObjectInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PInfiniteParametricSolid &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PInfiniteParametricSolid *Owner() const override;
    // Asks Parent to take the owner in at Index.
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    // Parent's answer, unchanged.
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // Whether Object takes solids of this kind as actors; a null Object fails the check
    // "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;

  private:
    PInfiniteParametricSolid &FOwner;
  };

  PInfiniteParametricSolid();
  PInfiniteParametricSolid(const PInfiniteParametricSolid &rhs);
  ~PInfiniteParametricSolid() noexcept(false) override;

  PInterface &Interface() override = 0;
  // Moves the solid between scenes and their indexes of this kind. A name already used in Scene
  // throws PException "identifier conflict: <name>" with nothing changed.
  void SetScene(PScene *Scene) override;
};

} // namespace RVL
