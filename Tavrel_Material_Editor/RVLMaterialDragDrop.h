#pragma once

#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Modeller/RVLSceneTreeDrop.h"

namespace RVL {

class POpticalProperty;

// What a drop needs to know of its target node and of the dragged node beside it.
struct TRVLDropTarget {
  // The target node's interface and its parent optical's (the attributes container for a
  // collection node).
  POptical::PInterface *Interface = nullptr;
  POptical::PInterface *ParentInterface = nullptr;
  // The target's index among its siblings.
  int Index = 0;
  bool IsDragged = false;
  bool PreviousIsDragged = false;
  bool NextIsDragged = false;
};

// Whether the tree shows a drop of the dragged optical as accepted. Drops that would change
// nothing (onto itself, above its next or below its previous sibling) are accepted.
bool EditorOpticalDropAccepted(POptical *Dragged, const TRVLDropTarget &Target, TRVLDropMode Mode);
// The same for a property of its owner: only onto a node, its own owner or one that takes it.
bool EditorPropertyDropAccepted(POpticalProperty *Dragged, POptical *Owner,
                                const TRVLDropTarget &Target, TRVLDropMode Mode);
// The index a drop above or below asks of the target's parent, corrected for the dragged
// optical leaving the same parent first (DraggedIndex, -1 for another parent); -1 when the drop
// changes nothing.
int EditorSiblingDropIndex(const TRVLDropTarget &Target, TRVLDropMode Mode, int DraggedIndex);

// Whether an edit may put Part's tree (an optical's or an optical property's) under Parent (or
// move it there): false, after telling the user through the prompt service ("Too Deeply
// Nested"), where the scene file would then nest deeper than the reader opens
// (POptical::NestingFits). Every edit that nests opticals asks this before it changes anything.
bool OpticalNestingAllowsEdit(const POptical &Parent, const PItem &Part);
// Tells the user that Part's tree would reach Levels of the scene file, past what the reader
// opens, as the edits and saving refuse it.
void TellOpticalsTooDeeplyNested(const PItem &Part, int Levels);

} // namespace RVL
