#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteSolid.h"

namespace RVL {

class PScene;

// The base of the infinite solids given by a field function; no class of the kernel derives
// from it.
//
// The kind decides the scene index that lists the solid, the operation of a parent that takes
// it in (InsertInfiniteImplicitSolid) and the question put to an evaluated group about its actors
// (InfiniteImplicitSolidAsActor).
class TAVREL3D_KERNEL_API PInfiniteImplicitSolid : public PInfiniteSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PInfiniteSolid::PInterface {
  public:
    PInterface(PInfiniteImplicitSolid &AOwner, const PObjectInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PInfiniteImplicitSolid &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PInfiniteImplicitSolid *Owner() const override;
    // Asks Parent to take the owner in at Index.
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    // Parent's answer, unchanged.
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // Whether Object takes solids of this kind as actors; a null Object fails the check
    // "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;

  private:
    PInfiniteImplicitSolid &FOwner;
  };

  PInfiniteImplicitSolid();
  PInfiniteImplicitSolid(const PInfiniteImplicitSolid &rhs);
  ~PInfiniteImplicitSolid() noexcept(false) override;

  PInterface &Interface() override = 0;
  // Moves the solid between scenes and their indexes of this kind. A name already used in Scene
  // throws PException "identifier conflict: <name>" with nothing changed.
  void SetScene(PScene *Scene) override;
};

} // namespace RVL
