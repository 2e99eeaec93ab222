#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteSolid.h"

namespace RVL {

class PScene;

// The base of the finite solids given by a field function: the blob.
//
// The kind decides the scene index that lists the solid, the operation of a parent that takes
// it in (InsertFiniteImplicitSolid) and the question put to an evaluated group about its actors
// (FiniteImplicitSolidAsActor).
class TAVREL3D_KERNEL_API PFiniteImplicitSolid : public PFiniteSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PSolid::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    // Asks Parent to take the owner in at Index.
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    // Parent's answer, unchanged.
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // Whether Object takes solids of this kind as actors; a null Object fails the check
    // "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;

  private:
    // The owner, which the derived interface supplies through Owner().
    PFiniteImplicitSolid &OwnerSolid() const;
  };

  PFiniteImplicitSolid();
  PFiniteImplicitSolid(const PFiniteImplicitSolid &rhs);
  ~PFiniteImplicitSolid() noexcept(false) override;

  PInterface &Interface() override = 0;
  // Moves the solid between scenes and their indexes of this kind. A name already used in Scene
  // throws PException "identifier conflict: <name>" with nothing changed.
  void SetScene(PScene *Scene) override;
  // The value of the solid's field function at (x, y, z).
  virtual float Eval(float x, float y, float z) = 0;
};

} // namespace RVL
