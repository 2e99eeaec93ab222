/*
 * Connects the implicit infinite solids to the code that treats solids by kind. A call on a
 * solid's interface is passed to the interface of the other object, through the method meant for
 * this kind, so neither side has to test types. SetScene gives the shared moving routine the scene
 * index of this kind.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteImplicitSolid.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PInfiniteImplicitSolid::PInterface

PInfiniteImplicitSolid::PInterface::PInterface(PInfiniteImplicitSolid &AOwner,
                                               const PObjectInterfaceInfo &AInfo)
    : PInfiniteSolid::PInterface(AInfo), FOwner(AOwner) {}

// FOwner comes from AOwner and not from rhs, whose reference belongs to another solid.
PInfiniteImplicitSolid::PInterface::PInterface(PInfiniteImplicitSolid &AOwner,
                                               const PInterface &rhs)
    : PInfiniteSolid::PInterface(rhs), FOwner(AOwner) {}

PInfiniteImplicitSolid::PInterface::~PInterface() = default;

PInfiniteImplicitSolid *PInfiniteImplicitSolid::PInterface::Owner() const { return &FOwner; }

void PInfiniteImplicitSolid::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertInfiniteImplicitSolid(Index, FOwner);
}

InsertResult PInfiniteImplicitSolid::PInterface::CanInsertTo(int Index,
                                                             PObject::PInterface &Parent) {
  return Parent.CanInsertInfiniteImplicitSolid(Index, FOwner);
}

bool PInfiniteImplicitSolid::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_AT(Object != nullptr, "rhs != NULL", 76);
  // Interface() is not a const method, hence the cast. The null check must come first because
  // Object is dereferenced here.
  return const_cast<PObject *>(Object)->Interface().InfiniteImplicitSolidAsActor();
}

// ---------------------------------------------------------------------------------------------
// PInfiniteImplicitSolid

PInfiniteImplicitSolid::PInfiniteImplicitSolid() = default;

PInfiniteImplicitSolid::PInfiniteImplicitSolid(const PInfiniteImplicitSolid &rhs)
    : PInfiniteSolid(rhs) {}

PInfiniteImplicitSolid::~PInfiniteImplicitSolid() noexcept(false) = default;

void PInfiniteImplicitSolid::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PInfiniteImplicitSolid> & {
                           // The lambda spells out its reference return type; a deduced one would
                           // return a copy of the index.
                           return Scene.Solids().InfiniteImplicitSolids();
                         });
}

} // namespace RVL
