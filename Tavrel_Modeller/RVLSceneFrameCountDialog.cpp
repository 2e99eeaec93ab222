#include "Tavrel_Modeller/RVLSceneFrameCountDialog.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <algorithm>
#include <vector>

namespace RVL {
namespace {

int HighestKeyOfParameters(const PSceneItem::PInterface &Interface) {
  std::vector<PParameter *> Parameters;
  Interface.GetParameters(Parameters);
  int Highest = 0;
  for (PParameter *Parameter : Parameters)
    if (Parameter != nullptr)
      Highest = std::max(Highest, Parameter->Interface().HighestFrame());
  return Highest;
}

int HighestKeyOfSubtree(PObject *Object) {
  PObject::PInterface &Interface = Object->Interface();
  int Highest = HighestKeyOfParameters(Interface);
  for (int I = 0; I < Interface.ChildCount(); ++I)
    Highest = std::max(Highest, HighestKeyOfSubtree(Interface.Children(I)));
  return Highest;
}

} // namespace

int TRVLSceneFrameCountDialog::GetSceneHighestFrame(PScene *Scene) {
  if (Scene == nullptr)
    return 0;
  int Highest = HighestKeyOfSubtree(Scene);
  for (int I = 0; I < Scene->Attributes.Count(); ++I)
    Highest = std::max(Highest, HighestKeyOfParameters(Scene->Attributes[I]->Interface()));
  return Highest;
}

} // namespace RVL
