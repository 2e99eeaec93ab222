/*
 * Sends a field-function solid to the operations for its kind by double dispatch. A caller that
 * knows only the base interface calls InsertTo, CanInsertTo or IsActorOf, and these call the
 * method for this kind on the parent or group, which gives the answer. Scene moves go through
 * MoveModelBetweenScenes, which is told which collection lists this kind.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PFiniteImplicitSolid::PInterface

PFiniteImplicitSolid::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : PSolid::PInterface(AInfo) {}

PFiniteImplicitSolid::PInterface::PInterface(const PInterface &rhs) : PSolid::PInterface(rhs) {}

PFiniteImplicitSolid::PInterface::~PInterface() = default;

PFiniteImplicitSolid &PFiniteImplicitSolid::PInterface::OwnerSolid() const {
  // The cast is unchecked: it holds only while the derived interface returns a
  // PFiniteImplicitSolid from Owner().
  return static_cast<PFiniteImplicitSolid &>(*Owner());
}

void PFiniteImplicitSolid::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertFiniteImplicitSolid(Index, OwnerSolid());
}

InsertResult PFiniteImplicitSolid::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertFiniteImplicitSolid(Index, OwnerSolid());
}

bool PFiniteImplicitSolid::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_AT(Object != nullptr, "rhs != NULL", 73);
  // Interface() is not const, hence the cast. The question carries no solid, so the answer is
  // about the kind and not about this owner.
  return const_cast<PObject *>(Object)->Interface().FiniteImplicitSolidAsActor();
}

// ---------------------------------------------------------------------------------------------
// PFiniteImplicitSolid

PFiniteImplicitSolid::PFiniteImplicitSolid() = default;

PFiniteImplicitSolid::PFiniteImplicitSolid(const PFiniteImplicitSolid &rhs) : PFiniteSolid(rhs) {}

PFiniteImplicitSolid::~PFiniteImplicitSolid() noexcept(false) = default;

void PFiniteImplicitSolid::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PFiniteImplicitSolid> & {
                           return Scene.Solids().FiniteImplicitSolids();
                         });
}

} // namespace RVL
