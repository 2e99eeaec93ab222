#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteSolid.h"

namespace RVL {

class PScene;

// The base of the finite solids with a parametric surface: box, cone, cylinder, height field, NURBS
// sphere, prism, solids of revolution, sphere, sphere sweep, superellipsoid, text and torus.
//
// The kind decides the scene index that lists the solid, the operation of a parent that takes
// it in (InsertFiniteParametricSolid) and the question put to an evaluated group about its actors
// (FiniteParametricSolidAsActor).
class TAVREL3D_KERNEL_API PFiniteParametricSolid : public PFiniteSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PSolid::PInterface {
  public:
    PInterface(PFiniteParametricSolid &AOwner, const PObjectInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PFiniteParametricSolid &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PFiniteParametricSolid *Owner() const override;
    // Asks Parent to take the owner in at Index.
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    // Parent's answer, unchanged.
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // Whether Object takes solids of this kind as actors; a null Object fails the check
    // "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;

  private:
    PFiniteParametricSolid &FOwner;
  };

  PFiniteParametricSolid();
  PFiniteParametricSolid(const PFiniteParametricSolid &rhs);
  ~PFiniteParametricSolid() noexcept(false) override;

  PInterface &Interface() override = 0;
  // Moves the solid between scenes and their indexes of this kind. A name already used in Scene
  // throws PException "identifier conflict: <name>" with nothing changed.
  void SetScene(PScene *Scene) override;
};

} // namespace RVL
