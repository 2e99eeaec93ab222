/*
 * Decides where a dragged object or property may land and which move a drop stands for, without
 * changing the scene. SceneTreeDropAccepted answers the question of a drag under way, while
 * PlanObjectDrop works out the final parent and position. Both put the question to the kernel
 * through CanInsertTo, but the plan also turns down drops that would leave the object where it is.
 */
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

namespace {

bool IsScene(PObject *Object) { return Object->Interface().Parent() == Object; }

// The object's position among its parent's children; 0 for the scene.
int PositionOf(PObject *Object) {
  // A result of -1 means that the parent does not list the object, which PlanObjectDrop takes as
  // no drop.
  PObject *Parent = Object->Interface().Parent();
  if (Parent == nullptr || Parent == Object)
    return 0;
  for (int I = 0; I < Parent->Interface().ChildCount(); ++I)
    if (Parent->Interface().Children(I) == Object)
      return I;
  return -1;
}

// The child of Parent at Index, or null.
PObject *ChildAt(PObject *Parent, int Index) {
  if (Index < 0 || Index >= Parent->Interface().ChildCount())
    return nullptr;
  return Parent->Interface().Children(Index);
}

// Looks at the kernel's verdict alone; PlanObjectDrop also compares the index that comes back.
bool Accepts(PObject *Dragged, int Index, PObject *Parent) {
  return Dragged->Interface().CanInsertTo(Index, Parent->Interface()).Result == irOk;
}

} // namespace

bool NestingAllowsEdit(const PObject &Parent, const PObject &Model) {
  if (PScene::NestingFits(Parent, Model))
    return true;
  TellTooDeeplyNested();
  return false;
}

void TellTooDeeplyNested() {
  ShowMessageBox(PScene::TooDeeplyNestedText(), PScene::TooDeeplyNestedCaption,
                 TRVLPromptIcon::Error);
}

bool PropertyDropAccepted(PObjectProperty *Property, PObject *Target) {
  if (Property == nullptr || Target == nullptr)
    return false;
  // The property's own object counts as a valid target without asking the kernel.
  if (Property->Parent() == Target)
    return true;
  return Property->Interface().CanInsertTo(Target->Interface()) == irOk;
}

bool SceneTreeDropAccepted(PObject *Dragged, PObjectProperty *Property, bool SceneTree,
                           PObject *Target, TRVLDropMode Mode) {
  if (Dragged == nullptr || Target == nullptr)
    return false;
  if (Property != nullptr && SceneTree)
    return Mode == dmOnNode && PropertyDropAccepted(Property, Target);
  PObject *Parent = Target->Interface().Parent();
  switch (Mode) {
  case dmOnNode:
    // Hovering over the dragged object itself is accepted, though PlanObjectDrop then plans no
    // move.
    return Target == Dragged || Accepts(Dragged, 0, Target);
  case dmAbove:
    return !IsScene(Target) && Parent != nullptr && Accepts(Dragged, PositionOf(Target), Parent);
  case dmBelow:
    return Parent != nullptr && Accepts(Dragged, PositionOf(Target) + 1, Parent);
  case dmNowhere:
    return false;
  }
  return false;
}

TRVLObjectDrop PlanObjectDrop(PObject *Dragged, PObject *Target, TRVLDropMode Mode) {
  TRVLObjectDrop Drop;
  if (Dragged == nullptr || Target == nullptr || Dragged == Target || IsScene(Dragged) ||
      Mode == dmNowhere)
    return Drop;
  // The scene has no siblings, so a drop below it goes inside, as its first child.
  if (Mode == dmOnNode || (Mode == dmBelow && IsScene(Target))) {
    if (ChildAt(Target, 0) == Dragged)
      return Drop;
    const InsertResult R = Dragged->Interface().CanInsertTo(0, Target->Interface());
    // The kernel answers with an index of its own; a place other than the one asked for means no
    // move.
    if (R.Result == irOk && R.Index == 0) {
      Drop.Move = Drop.Into = true;
      Drop.Parent = Target;
      Drop.Position = 0;
    }
    return Drop;
  }
  PObject *Parent = Target->Interface().Parent();
  const int TargetIndex = PositionOf(Target);
  if (Parent == nullptr || TargetIndex < 0)
    return Drop;
  // The object already stands right after the target, or in the next test right before it, so
  // nothing would change.
  if (Mode == dmBelow && ChildAt(Parent, TargetIndex + 1) == Dragged)
    return Drop;
  if (Mode == dmAbove && (IsScene(Target) || ChildAt(Parent, TargetIndex - 1) == Dragged))
    return Drop;
  // Position counts the places after the object has left its old one. With children A B C D,
  // dropping A below C first wants 3; A stood at 0, before that, so it becomes 2 and the result is
  // B C A D. Dropping D above B wants 1 and keeps it, as D stood behind.
  int Wanted = TargetIndex + (Mode == dmBelow ? 1 : 0);
  if (Dragged->Interface().Parent() == Parent) {
    // The object's own removal shifts the places after it.
    const int Current = PositionOf(Dragged);
    if (Current < Wanted)
      --Wanted;
    if (Current == Wanted)
      return Drop;
  }
  const InsertResult R = Dragged->Interface().CanInsertTo(Wanted, Parent->Interface());
  if (R.Result == irOk && R.Index == Wanted) {
    Drop.Move = true;
    Drop.Parent = Parent;
    Drop.Position = Wanted;
  }
  return Drop;
}

} // namespace RVL
