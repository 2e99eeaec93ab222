#pragma once

namespace RVL {

class PObject;
class PObjectProperty;

// Where a drop lands relative to the target node.
enum TRVLDropMode { dmNowhere = 0, dmAbove = 1, dmOnNode = 2, dmBelow = 3 };

// The decisions of a drag in a scene tree, asked of the kernel by double dispatch: an object
// goes into an object (as its first child) or beside it; a selected property goes onto another
// object. The scene is the object that is its own parent. The nesting limit that every structural
// edit (drops, paste, creation, and their undo and redo) asks is here too.

// Whether a drag may drop at Target in Mode: the dragged object, or, when Property is given and
// the drag is in the scene tree, the object's selected property.
bool SceneTreeDropAccepted(PObject *Dragged, PObjectProperty *Property, bool SceneTree,
                           PObject *Target, TRVLDropMode Mode);

// What a drop of an object does: nothing, or a move to Position under Parent (Into: as the
// target's first child).
struct TRVLObjectDrop {
  bool Move = false;
  bool Into = false;
  PObject *Parent = nullptr;
  int Position = -1;
};
TRVLObjectDrop PlanObjectDrop(PObject *Dragged, PObject *Target, TRVLDropMode Mode);

// Whether the selected property of a drag may move onto Target.
bool PropertyDropAccepted(PObjectProperty *Property, PObject *Target);

// Whether an edit may put Model's tree under Parent (or move it there): false, after telling the
// user through the prompt service ("Too Deeply Nested"), where the result would nest models deeper
// than scene files hold (PScene::NestingFits). Every edit that can deepen the scene asks this
// before it changes anything.
bool NestingAllowsEdit(const PObject &Parent, const PObject &Model);
// Tells the user that models would nest deeper than scene files hold, as the edits and saving
// refuse them.
void TellTooDeeplyNested();

} // namespace RVL
