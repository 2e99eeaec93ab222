#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGOperations.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLDrawBudget.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace RVL {

class PBoundingBox;
class PFiler;
class PModelColor;
class PPovStream;
class PProgressReporter;
class PRenderInfo;

// Where a drawing in parts stopped inside a group: for each group walked into, the outermost
// first, the index of its next child to draw and the selection name that its children's walk
// began with (the group's own name plus one). A walk that stopped inside a blob among a group's
// children ends with the blob's place (PBlob::DrawPart): the index of its next component and
// the blob's own name plus one, the blob being the child before the group's next.
using PDrawPlace = std::vector<std::array<int, 2>>;

// The ordered children of a model that shows the result of a boolean operation on its
// children's meshes (CSG objects and light groups), with that mesh and the switch that makes the
// owner's colour its subtree's. The owner keeps one as a member and forwards its child list,
// evaluation, drawing, colour, saving and export here; only the operation, the placement of the
// mesh and how the box is made stay the owner's (the walk that asks the groups below for theirs
// is here).
//
// A child takes part in the evaluation when its interface says it is an actor of the owner.
// Adding or removing a participant drops the mesh through the owner's interface, so the owner's
// parent and observers hear of it. Failed checks name the owner's unit (AUnit, its __FILE__), so
// that they read as the owner's own.
class TAVREL3D_KERNEL_API PEvaluatedChildren {
public:
  PEvaluatedChildren(PModel &AOwner, const char *AUnit);
  // Bound to AOwner with a copy of rhs's mesh and colour switch, no children and unevaluated:
  // the owner's copy clones the children (CloneChildren) and the evaluated state after it.
  PEvaluatedChildren(PModel &AOwner, const char *AUnit, const PEvaluatedChildren &rhs);
  PEvaluatedChildren(const PEvaluatedChildren &) = delete;
  PEvaluatedChildren &operator=(const PEvaluatedChildren &) = delete;
  ~PEvaluatedChildren();

  PModel *Children(int Index) const { return FModels[Index]; }
  int Count() const { return FModels.Count(); }
  int IndexOf(PModel *rhs) const { return FModels.IndexOf(rhs); }
  // The children and all their descendants.
  int TotalChildCount() const;

  // Registration failures throw PException before the child enters the list.
  void Add(PModel *rhs);
  // Fails the check "index >= 0 && index <= FModels.Count()".
  void Insert(int Index, PModel *rhs);
  // The owner's DoRemoveChild: a participant drops the mesh first; a stranger fails the check
  // "FModels.IndexOf( rhs ) >= 0". The caller owns the child from then on.
  void Remove(PModel *rhs);
  // Removes and deletes every child, the first one first; used by the owner's destructor.
  void DeleteAll();
  // irOk at Index clamped to 0 .. Count() when the owner may refer to rhs, else
  // irDependencyViolation at -1.
  InsertResult CanInsert(int Index, PModel &rhs) const;
  // Fails the checks "rhs != NULL" and "i >= 0" (not a child).
  bool IsEvaluationParticipant(PObject *rhs) const;

  bool Evaluated() const { return FEvaluated; }
  const PCSGEvaluator &Evaluator() const { return FEvaluator; }
  // Drops the mesh without telling anyone.
  void Unevaluate();
  // Builds the mesh with Operation unless it is there or no child takes part. A cancelled or
  // failed evaluation leaves it unevaluated and the reporter's count, done and description as
  // they were. The groups below that the evaluation reaches unevaluated, through children and
  // references, are evaluated first, the deepest first: a chain of groups each holding a
  // reference to the one before is evaluated link after link, not with a stack frame per link.
  void Evaluate(PCSGOperations::Boolean_Operation Operation, PProgressReporter &Reporter,
                int Frame);
  // Copies of the mesh's faces placed by M (turned over with Inverse); the face set is
  // complemented when exactly one of the mesh's complement and Inverse holds.
  void LoadPlacedFaces(PFaces &Faces, const Matrix4D &M, bool Inverse) const;

  // Clones rhs's children into this list, recording every clone under its source in Map, and
  // takes over rhs's evaluated state; the faces still name rhs's children.
  void CloneChildren(const PEvaluatedChildren &rhs, std::map<const PModel *, PModel *> &Map);
  // Points the faces at the clones in Map; faces whose model Map lacks are left as they are.
  void UpdateFacesModel(const std::map<const PModel *, PModel *> &Map);
  // The same where every face's model must be in Map: fails the check
  // "Map.find( (*It)->Model ) != Map.end()" otherwise.
  void RemapFacesModel(const std::map<const PModel *, PModel *> &Map);
  // Reads a mesh that the evaluator's SaveFaces wrote and takes it as evaluated.
  void LoadMesh(PFiler &filer);
  // Orders the faces by their model.
  void SortFaces() { FEvaluator.Sort(); }

  bool OverrideChildrenColor() const { return FOverrideChildrenColor; }
  void SetOverrideChildrenColor(bool rhs) { FOverrideChildrenColor = rhs; }
  // Reads the switch as the owner's chunk stores it.
  void LoadOverrideChildrenColor(PFiler &filer);
  // The colour of the outermost overriding owner above Requester, or Requester's own.
  const PModelColor &GetMeshColor(const PModel *Requester) const;

  // The owner's box as Own makes it into the box it is handed (adding to it when Adds says so,
  // else replacing it), and the owner's count of lights and objects as Own adds it. Along a
  // chain of groups each holding a reference to the one before, each group's own walk over its
  // children would call the next group's: the outermost call first takes the groups it reaches,
  // through children and references, the deepest first, and keeps each one's answer for the
  // groups above it, so that no walk takes a stack frame per link.
  void GetBoundingBox(PBoundingBox &Box, int Frame, bool Adds,
                      const std::function<void(PBoundingBox &)> &Own) const;
  void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame,
                          const std::function<void(unsigned int &, unsigned int &)> &Own) const;

  // What the owner draws: with dmMesh the mesh while evaluated and then the children it does not
  // show (every child while unevaluated), with dmNonParticipants only what the mesh does not
  // show, with dmChildren every child visible in the editor. The owner's own frame (model colour
  // and matrix) comes first; the owner's selection name is popped around the children, who take
  // the names after it. The groups among the children, and the groups that the plain references
  // among them show, are drawn in the same walk, on a stack of its own: a chain of groups each
  // holding a reference to the one before takes no stack frame per link.
  enum Draw_Mode { dmMesh, dmNonParticipants, dmChildren };
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name, Draw_Mode Mode) const;
  // The same drawing in parts, so that a group of many children does not hold its caller for
  // the whole drawing: once Budget is spent after at least one child, the walk stops before
  // the next child of a group that it reached through groups alone, or before the next
  // component of an unevaluated blob among such a group's children, records in Place where it
  // stopped and answers false; true once everything is drawn. Called again under the same
  // matrices with that Place and Name, it sets the owner's frame up again (without drawing the
  // mesh a second time) and goes on, so that the parts together draw what one Draw draws. A
  // Place that no longer fits the tree (its children, or the components of the blob it ends in,
  // changed meanwhile, or that blob was evaluated) is dropped and nothing more is drawn of the
  // owner. The caller pushes the owner's name as it does for Draw (the
  // group's own name, Place's first entry less one, when resuming).
  bool DrawPart(const PRenderInfo &Info, const PObject *Relative, int &Name, Draw_Mode Mode,
                const PDrawBudget &Budget, PDrawPlace &Place) const;
  // The children that Model draws through the walk above, and how, for the groups that keep
  // theirs here (CSG objects and light groups); null for any other model.
  static const PEvaluatedChildren *OfModel(const PModel &Model, Draw_Mode &Mode);

  // The number of children, then each child's name.
  void SaveNames(PFiler &filer) const;
  // Reads what SaveNames writes (files before 10351 carry a flag after each name) and adds the
  // children the filer knows by name.
  void LoadNames(PFiler &filer);
  // The children visible in renders, written as plain statements inside the owner's.
  void ExportPov(PPovStream &S) const;

private:
  struct PDrawStep;
  // The owner's own frame, mesh and name as Draw begins them, and the step that walks its
  // children pushed onto Steps; Name is the counter the walk goes on with.
  // Resuming leaves the mesh, drawn by an earlier part, undrawn.
  void BeginDraw(std::deque<PDrawStep> &Steps, const PRenderInfo &Info, const PObject *Relative,
                 int *Name, Draw_Mode Mode, bool Resuming = false) const;
  // Whether Place leads through groups among this owner's children as the walk would.
  bool Fits(Draw_Mode Mode, const PDrawPlace &Place) const;
  // Evaluates the unevaluated groups below the owner that its evaluation reaches, the deepest
  // first, until the reporter cancels.
  void EvaluateBelow(PProgressReporter &Reporter, int Frame) const;

  PModel &FOwner;
  const char *FUnit;
  bool FEvaluated;
  bool FOverrideChildrenColor;
  PModelVector<PModel> FModels;
  PCSGEvaluator FEvaluator;
};

} // namespace RVL

// Defines the nine child-kind overrides of Interface (an interface class whose FOwner keeps its
// children in a PEvaluatedChildren reached as FChildren): each Insert<Kind> goes to the owner's
// InsertChild, each CanInsert<Kind> asks PEvaluatedChildren::CanInsert.
#define RVL_EVALUATED_CHILD_KIND(Interface, Kind, Type)                                            \
  void Interface::Insert##Kind(int Index, Type &rhs) { FOwner.InsertChild(Index, &rhs); }          \
  InsertResult Interface::CanInsert##Kind(int Index, Type &rhs) {                                  \
    return FOwner.FChildren.CanInsert(Index, rhs);                                                 \
  }

#define RVL_EVALUATED_CHILD_KINDS(Interface)                                                       \
  RVL_EVALUATED_CHILD_KIND(Interface, Light, PLight)                                               \
  RVL_EVALUATED_CHILD_KIND(Interface, LightGroup, PLightGroup)                                     \
  RVL_EVALUATED_CHILD_KIND(Interface, FiniteParametricSolid, PFiniteParametricSolid)               \
  RVL_EVALUATED_CHILD_KIND(Interface, FiniteImplicitSolid, PFiniteImplicitSolid)                   \
  RVL_EVALUATED_CHILD_KIND(Interface, InfiniteParametricSolid, PInfiniteParametricSolid)           \
  RVL_EVALUATED_CHILD_KIND(Interface, InfiniteImplicitSolid, PInfiniteImplicitSolid)               \
  RVL_EVALUATED_CHILD_KIND(Interface, Patch, PPatch)                                               \
  RVL_EVALUATED_CHILD_KIND(Interface, CSG, PCSG)                                                   \
  RVL_EVALUATED_CHILD_KIND(Interface, CustomReference, PCustomReference)
