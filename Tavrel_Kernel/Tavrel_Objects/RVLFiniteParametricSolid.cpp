/*
 * Connects parametric solids to parents, groups and scenes by double dispatch: the interface
 * forwards insertions and actor questions to the method for this kind on the other object and
 * hands back its answer. The owner is a reference set at construction, so reaching it needs no
 * cast and it cannot be rebound later. Scene moves name the FiniteParametricSolids collection of
 * the scene's solids.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PFiniteParametricSolid::PInterface

PFiniteParametricSolid::PInterface::PInterface(PFiniteParametricSolid &AOwner,
                                               const PObjectInterfaceInfo &AInfo)
    : PSolid::PInterface(AInfo), FOwner(AOwner) {}

// A copied solid must pass itself as AOwner; with the owner taken from rhs, the copy's interface
// would insert the original.
PFiniteParametricSolid::PInterface::PInterface(PFiniteParametricSolid &AOwner,
                                               const PInterface &rhs)
    : PSolid::PInterface(rhs), FOwner(AOwner) {}

PFiniteParametricSolid::PInterface::~PInterface() = default;

PFiniteParametricSolid *PFiniteParametricSolid::PInterface::Owner() const { return &FOwner; }

void PFiniteParametricSolid::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertFiniteParametricSolid(Index, FOwner);
}

InsertResult PFiniteParametricSolid::PInterface::CanInsertTo(int Index,
                                                             PObject::PInterface &Parent) {
  return Parent.CanInsertFiniteParametricSolid(Index, FOwner);
}

bool PFiniteParametricSolid::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_AT(Object != nullptr, "rhs != NULL", 76);
  // FOwner plays no part in the question, so a box and a torus get the same answer here from one
  // Object.
  return const_cast<PObject *>(Object)->Interface().FiniteParametricSolidAsActor();
}

// ---------------------------------------------------------------------------------------------
// PFiniteParametricSolid

PFiniteParametricSolid::PFiniteParametricSolid() = default;

PFiniteParametricSolid::PFiniteParametricSolid(const PFiniteParametricSolid &rhs)
    : PFiniteSolid(rhs) {}

PFiniteParametricSolid::~PFiniteParametricSolid() noexcept(false) = default;

void PFiniteParametricSolid::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PFiniteParametricSolid> & {
                           return Scene.Solids().FiniteParametricSolids();
                         });
}

} // namespace RVL
