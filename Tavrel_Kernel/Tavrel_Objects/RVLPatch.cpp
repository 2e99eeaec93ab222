/*
 * Connects patches to their parents and scenes: the interface hands its owner to the parent's
 * InsertPatch and CanInsertPatch, so the parent decides what happens to a patch, and SetScene
 * moves it between the scenes' patch collections.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PPatch::PInterface::PInterface(PPatch &AOwner, const PObjectInterfaceInfo &AInfo)
    : PShape::PInterface(AInfo), FOwner(AOwner) {}

PPatch::PInterface::PInterface(PPatch &AOwner, const PPatch::PInterface &rhs)
    : PShape::PInterface(rhs), FOwner(AOwner) {}

PPatch::PInterface::~PInterface() = default;

PPatch *PPatch::PInterface::Owner() const { return &FOwner; }

void PPatch::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertPatch(Index, FOwner);
}

InsertResult PPatch::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertPatch(Index, FOwner);
}

bool PPatch::PInterface::IsActorOf(const PObject *rhs) const {
  RVL_CHECK(rhs != NULL);
  // Interface() is a non-const method, so the const is cast away just to ask the question.
  return const_cast<PObject *>(rhs)->Interface().PatchAsActor();
}

PPatch::PPatch() = default;

PPatch::PPatch(const PPatch &rhs) = default;

PPatch::~PPatch() noexcept(false) = default;

void PPatch::SetScene(PScene *NewScene) {
  // The lambda tells the shared move which collection of a scene to work on.
  MoveModelBetweenScenes(
      *this, NewScene, [](PScene &Scene) -> PModelCollection<PPatch> & { return Scene.Patches(); });
}

} // namespace RVL
