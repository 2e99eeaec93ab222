/*
 * Finds the last keyed frame of an object or a whole scene by walking the object tree depth first
 * and taking the maximum over the animated parameters. One parameter vector is handed down the
 * whole walk as a shared buffer, so its contents do not survive a call.
 */
#include "Tavrel_Modeller/RVLSceneFrameCountDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <algorithm>
#include <vector>

namespace RVL {
namespace {

// Parameters is scratch space, reused from item to item: a scene holds many thousands.
int HighestKeyOfParameters(const PSceneItem::PInterface &Interface,
                           std::vector<PParameter *> &Parameters) {
  // Clearing keeps the capacity, so later items seldom allocate.
  Parameters.clear();
  Interface.GetParameters(Parameters);
  int Highest = 0;
  for (PParameter *Parameter : Parameters)
    if (Parameter != nullptr && Parameter->Track() != nullptr)
      Highest = std::max(Highest, Parameter->Interface().HighestFrame());
  return Highest;
}

// The object's own maximum is taken before descending, because each child overwrites Parameters.
int HighestKeyOfSubtree(PObject *Object, std::vector<PParameter *> &Parameters) {
  PObject::PInterface &Interface = Object->Interface();
  int Highest = HighestKeyOfParameters(Interface, Parameters);
  const int Count = Interface.ChildCount();
  for (int I = 0; I < Count; ++I)
    Highest = std::max(Highest, HighestKeyOfSubtree(Interface.Children(I), Parameters));
  return Highest;
}

} // namespace

int TRVLSceneFrameCountDialog::GetObjectHighestFrame(PObject *Object,
                                                     std::vector<PParameter *> &Parameters) {
  return Object == nullptr ? 0 : HighestKeyOfSubtree(Object, Parameters);
}

int TRVLSceneFrameCountDialog::GetSceneHighestFrame(PScene *Scene) {
  if (Scene == nullptr)
    return 0;
  std::vector<PParameter *> Parameters;
  Parameters.reserve(64);
  int Highest = HighestKeyOfSubtree(Scene, Parameters);
  // The tree walk does not visit the named attributes, so they are added here: a last key at 12 in
  // the tree and 30 in an attribute gives 30.
  for (int I = 0; I < Scene->Attributes.Count(); ++I)
    Highest = std::max(Highest,
                       HighestKeyOfParameters(Scene->Attributes[I]->Interface(), Parameters));
  return Highest;
}

} // namespace RVL
