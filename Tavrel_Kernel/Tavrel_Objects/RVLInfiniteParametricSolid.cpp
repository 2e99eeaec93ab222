/*
 * Connects the parametric infinite solids to the code that treats solids by kind. Inserting,
 * asking whether insertion is possible and asking about actors each end in a method of the other
 * object's interface that is specific to this kind. SetScene leaves the move to a shared routine
 * and supplies just the choice of scene index.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PInfiniteParametricSolid::PInterface

PInfiniteParametricSolid::PInterface::PInterface(PInfiniteParametricSolid &AOwner,
                                                 const PObjectInterfaceInfo &AInfo)
    : PInfiniteSolid::PInterface(AInfo), FOwner(AOwner) {}

// The new interface refers to AOwner, so a solid that copies another one's interface has to pass
// itself, or Owner() would lead to the wrong solid.
PInfiniteParametricSolid::PInterface::PInterface(PInfiniteParametricSolid &AOwner,
                                                 const PInterface &rhs)
    : PInfiniteSolid::PInterface(rhs), FOwner(AOwner) {}

PInfiniteParametricSolid::PInterface::~PInterface() = default;

PInfiniteParametricSolid *PInfiniteParametricSolid::PInterface::Owner() const { return &FOwner; }

void PInfiniteParametricSolid::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertInfiniteParametricSolid(Index, FOwner);
}

InsertResult PInfiniteParametricSolid::PInterface::CanInsertTo(int Index,
                                                               PObject::PInterface &Parent) {
  return Parent.CanInsertInfiniteParametricSolid(Index, FOwner);
}

bool PInfiniteParametricSolid::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_AT(Object != nullptr, "rhs != NULL", 76);
  // The cast is there because Interface() is not const; the null check above protects this
  // dereference.
  return const_cast<PObject *>(Object)->Interface().InfiniteParametricSolidAsActor();
}

// ---------------------------------------------------------------------------------------------
// PInfiniteParametricSolid

PInfiniteParametricSolid::PInfiniteParametricSolid() = default;

PInfiniteParametricSolid::PInfiniteParametricSolid(const PInfiniteParametricSolid &rhs)
    : PInfiniteSolid(rhs) {}

PInfiniteParametricSolid::~PInfiniteParametricSolid() noexcept(false) = default;

void PInfiniteParametricSolid::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PInfiniteParametricSolid> & {
                           // Has to be returned by reference, so that the move works on the
                           // scene's own index and not on a copy.
                           return Scene.Solids().InfiniteParametricSolids();
                         });
}

} // namespace RVL
