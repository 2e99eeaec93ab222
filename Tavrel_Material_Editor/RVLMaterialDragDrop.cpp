/*
 * Decides whether a node dragged over the material tree may be dropped where it hovers, and turns
 * a drop beside a node into an index among its siblings. These tests only ask the kernel and
 * change nothing. The nesting guard is a separate gate for an edit to pass first, and it shows a
 * message box when it refuses.
 */
#include "Tavrel_Material_Editor/RVLMaterialDragDrop.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalProperty.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

bool OpticalNestingAllowsEdit(const POptical &Parent, const PItem &Part) {
  if (POptical::NestingFits(Parent, Part))
    return true;
  TellOpticalsTooDeeplyNested(Part, POptical::ChunkLevelUnder(Parent, Part));
  return false;
}

void TellOpticalsTooDeeplyNested(const PItem &Part, int Levels) {
  ShowMessageBox(POptical::TooDeeplyNestedText(Part, Levels), PScene::TooDeeplyNestedCaption,
                 TRVLPromptIcon::Error);
}

bool EditorOpticalDropAccepted(POptical *Dragged, const TRVLDropTarget &Target, TRVLDropMode Mode) {
  if (Dragged == nullptr || Target.Interface == nullptr)
    return false;
  POptical::PInterface &Moving = Dragged->Interface();
  switch (Mode) {
  case dmOnNode:
    return Target.Interface->Optical() == Dragged ||
           Moving.CanInsertTo(0, *Target.Interface).Result == irOk;
  case dmNowhere:
    return false;
  case dmAbove:
  case dmBelow: {
    const bool Beside = Mode == dmAbove ? Target.PreviousIsDragged : Target.NextIsDragged;
    if (Beside || Target.IsDragged)
      return true;
    if (Target.ParentInterface == nullptr)
      return false;
    const int I = Target.Index + (Mode == dmBelow ? 1 : 0);
    const InsertResult R = Moving.CanInsertTo(I, *Target.ParentInterface);
    // An irOk for another index than the one asked is refused too, since the optical would land
    // elsewhere than the drop mark shows.
    return R.Result == irOk && R.Index == I;
  }
  }
  return false;
}

bool EditorPropertyDropAccepted(POpticalProperty *Dragged, POptical *Owner,
                                const TRVLDropTarget &Target, TRVLDropMode Mode) {
  if (Dragged == nullptr || Target.Interface == nullptr || Mode != dmOnNode)
    return false;
  return Target.Interface->Optical() == Owner ||
         static_cast<POpticalProperty::PInterface &>(Dragged->Interface())
                 .CanInsertTo(*Target.Interface) == irOk;
}

int EditorSiblingDropIndex(const TRVLDropTarget &Target, TRVLDropMode Mode, int DraggedIndex) {
  if (Mode != dmAbove && Mode != dmBelow)
    return -1;
  if ((Mode == dmBelow && Target.NextIsDragged) || (Mode == dmAbove && Target.PreviousIsDragged))
    return -1;
  int I = Target.Index + (Mode == dmBelow ? 1 : 0);
  // When the dragged node leaves, later siblings move up by one: dragging index 1 above index 3
  // gives 3, then 2. Dropping index 3 below itself gives 4, then 3, its own place, hence -1.
  if (DraggedIndex >= 0) {
    if (DraggedIndex < I)
      --I;
    if (DraggedIndex == I)
      return -1;
  }
  return I;
}

} // namespace RVL
