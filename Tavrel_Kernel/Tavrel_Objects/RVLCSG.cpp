/*
 * Implements a group that combines its child models by union, merge, difference or intersection.
 * The child list, the evaluated mesh and the drawing live in FChildren, to which most methods here
 * pass their work, while the group itself keeps the operation, two script flags and an optional ik
 * property. The nested interface forwards to its owner and answers what may be inserted or
 * evaluated. Changing the operation discards the evaluated result, and LoadFaces evaluates again
 * on demand. Save and Load must handle the same fields in the same order.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <memory>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PCSG::PInterface

PCSG::PInterface::PInterface(PCSG &AOwner, const PObjectInterfaceInfo &AInfo)
    : PShape::PInterface(AInfo), FOwner(AOwner) {}

// The copy is bound to the new owner; taking rhs.FOwner instead would make the clone's interface
// act on the original group.
PCSG::PInterface::PInterface(PCSG &AOwner, const PInterface &rhs)
    : PShape::PInterface(rhs), FOwner(AOwner) {}

PCSG::PInterface::~PInterface() = default;

PCSG *PCSG::PInterface::Owner() const { return &FOwner; }

// Adds its own entry for a group with no child or a single one, then lets the base report too. The
// base gets false whatever the caller passed for the texture check.
void PCSG::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  if (FOwner.ChildCount() < 2) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = "csg objects should have at least two children objects";
    Report.Add(Entry);
  }
  PShape::PInterface::LoadScriptReport(Report, false);
}

void PCSG::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.PropertyVerbs.push_back(PVerb("ik", idIk));
  PShape::PInterface::LoadVerbs(Verbs);
}

// The verb is available only while the ik slot is free, the same condition that CanInsertIk and
// InsertIk apply.
bool PCSG::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "ik")
    return FOwner.Ik() == nullptr;
  return PShape::PInterface::GetVerbStatus(Verb);
}

// The base is called only if there was an evaluated result, so repeated calls on an unevaluated
// group do nothing.
void PCSG::PInterface::Unevaluate() {
  if (!FOwner.Evaluated())
    return;
  FOwner.Unevaluate();
  PShape::PInterface::Unevaluate();
}

bool PCSG::PInterface::IsEvaluationParticipant(PObject *Object) const {
  return FOwner.IsEvaluationParticipant(Object);
}

bool PCSG::PInterface::Evaluated() const { return FOwner.Evaluated(); }

// The parent receives the group through the method for its kind, so the parent decides how a CSG
// is inserted without testing types.
void PCSG::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertCSG(Index, FOwner);
}

InsertResult PCSG::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertCSG(Index, FOwner);
}

RVL_EVALUATED_CHILD_KINDS(PCSG::PInterface)

PModel *PCSG::PInterface::Children(int Index) const { return FOwner.Children(Index); }

int PCSG::PInterface::ChildCount() const { return FOwner.ChildCount(); }

// An existing ik is never replaced silently: callers should ask CanInsertIk first, since a second
// insertion throws.
void PCSG::PInterface::InsertIk(PIk &rhs) {
  if (FOwner.Ik() != nullptr)
    RVL_THROW("property overwrite attempt");
  FOwner.SetIk(&rhs);
}

Insert_Result PCSG::PInterface::CanInsertIk(PIk &) {
  return FOwner.Ik() != nullptr ? irOccupied : irOk;
}

void PCSG::PInterface::GetProperties(std::vector<PObjectProperty *> &Properties) const {
  if (FOwner.Ik() != nullptr)
    Properties.push_back(FOwner.Ik());
  PShape::PInterface::GetProperties(Properties);
}

void PCSG::PInterface::UpdateReferences(const std::map<const PModel *, PModel *> &Map) {
  PShape::PInterface::UpdateReferences(Map);
  FOwner.UpdateFacesModel(Map);
}

bool PCSG::PInterface::FiniteParametricSolidAsActor() const { return true; }
bool PCSG::PInterface::FiniteImplicitSolidAsActor() const { return true; }
bool PCSG::PInterface::InfiniteParametricSolidAsActor() const { return true; }
bool PCSG::PInterface::InfiniteImplicitSolidAsActor() const { return true; }
bool PCSG::PInterface::CSGAsActor() const { return true; }
bool PCSG::PInterface::LightGroupAsActor() const { return true; }
bool PCSG::PInterface::UseOverrideColor() const { return true; }

void PCSG::PInterface::SetOverrideChildrenColor(bool rhs) { FOwner.SetOverrideChildrenColor(rhs); }

bool PCSG::PInterface::OverrideChildrenColor() { return FOwner.OverrideChildrenColor(); }

// With SkipUnions a union or merge is left unevaluated. LoadFaces calls the owner's Evaluate
// directly and so does not skip them.
void PCSG::PInterface::Evaluate(PProgressReporter &Reporter, int Frame, bool SkipUnions) {
  if (SkipUnions && (FOwner.Operation() == boUnion || FOwner.Operation() == boMerge))
    return;
  FOwner.Evaluate(Reporter, Frame);
}

// The question is turned round: the other object says whether it accepts a CSG as actor. The cast
// is needed because Interface() is not const.
bool PCSG::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_TEXT(Object != nullptr, "rhs != NULL");
  return const_cast<PObject *>(Object)->Interface().CSGAsActor();
}

void PCSG::PInterface::CountSceneElements(unsigned int &Lights, unsigned int &Objects,
                                          int Frame) const {
  // The base count is handed over as a callback, leaving FChildren to decide how it combines with
  // the children's counts.
  FOwner.FChildren.CountSceneElements(
      Lights, Objects, Frame, [this, Frame](unsigned int &OwnLights, unsigned int &OwnObjects) {
        PShape::PInterface::CountSceneElements(OwnLights, OwnObjects, Frame);
      });
}

// ---------------------------------------------------------------------------------------------
// PCSG

PCSG::PCSG(const PObjectInterfaceInfo &Info)
    : FIk(nullptr), FSplitUnion(true), FCutawayTextures(false), FOperation(boUnion),
      FChildren(*this, __FILE__), FInterface(*this, Info) {}

// Copies a group on its own: the map from originals to copies is needed only during CloneData and
// then dropped. FIk starts null so that SetIk in CloneData does not see an indeterminate pointer.
PCSG::PCSG(const PCSG &rhs)
    : PShape(rhs), FIk(nullptr), FSplitUnion(true), FCutawayTextures(false), FOperation(boUnion),
      FChildren(*this, __FILE__, rhs.FChildren), FInterface(*this, rhs.FInterface) {
  std::map<const PModel *, PModel *> Map;
  CloneData(rhs, Map);
}

// Used when a larger tree is cloned: the caller's map gathers the pairs of all copied models, and
// this group adds itself so that references to rhs can be redirected to the copy.
PCSG::PCSG(const PCSG &rhs, std::map<const PModel *, PModel *> &Map)
    : PShape(rhs), FIk(nullptr), FSplitUnion(true), FCutawayTextures(false), FOperation(boUnion),
      FChildren(*this, __FILE__, rhs.FChildren), FInterface(*this, rhs.FInterface) {
  CloneData(rhs, Map);
  Map[&rhs] = this;
}

PCSG::~PCSG() noexcept(false) {
  FChildren.DeleteAll();
  // The ik is detached before it is deleted, so the group no longer points to it while its
  // destructor runs. Old keeps the address, since SetIk(nullptr) clears the slot.
  if (PIk *Old = FIk) {
    SetIk(nullptr);
    delete Old;
  }
}

void PCSG::SetIk(PIk *rhs) { IkSupport::SetIk(*this, FIk, rhs, Transform()); }

// Only detaches the ik and does not delete it; any other property, or null, goes to the base.
void PCSG::DoRemoveProperty(PObjectProperty *rhs) {
  if (rhs != nullptr && rhs == FIk) {
    SetIk(nullptr);
    return;
  }
  PShape::DoRemoveProperty(rhs);
}

// Fills a freshly constructed group. The children come first because cloning them fills Map, which
// UpdateFacesModel needs at the end to point faces at the copies.
void PCSG::CloneData(const PCSG &rhs, std::map<const PModel *, PModel *> &Map) {
  FChildren.CloneChildren(rhs.FChildren, Map);
  FChildren.SortFaces();
  // Assigned directly, because SetOperation would discard the evaluated result whenever rhs is not
  // a union.
  FOperation = rhs.FOperation;
  FSplitUnion = rhs.FSplitUnion;
  FCutawayTextures = rhs.FCutawayTextures;
  if (rhs.FIk != nullptr) {
    // The unique_ptr frees the copy if SetIk throws. It is released only after SetIk returns, when
    // the group's destructor has become responsible for it.
    std::unique_ptr<PIk> Copy(static_cast<PIk *>(rhs.FIk->Clone()));
    SetIk(Copy.get());
    Copy.release();
  }
  UpdateFacesModel(Map);
}

std::uint32_t PCSG::Identifier() const { return idCSG; }

PModel *PCSG::Clone() const { return new PCSG(*this); }

PModel *PCSG::CloneAndAddClonedModelsToMap(std::map<const PModel *, PModel *> &Map) const {
  return new PCSG(*this, Map);
}

void PCSG::SetOperation(Boolean_Operation rhs) {
  RVL_CHECK_TEXT(rhs >= boUnion && rhs <= boIntersection,
                 "rhs >= boUnion && rhs <= boIntersection");
  // Setting the same operation again keeps the evaluated mesh, which can be costly to rebuild. A
  // real change goes through the interface, so that the base's part of Unevaluate runs as well.
  if (rhs == FOperation)
    return;
  FOperation = rhs;
  FInterface.Unevaluate();
}

void PCSG::AddChild(PModel *rhs) { FChildren.Add(rhs); }

void PCSG::InsertChild(int Index, PModel *rhs) { FChildren.Insert(Index, rhs); }

void PCSG::DoRemoveChild(PModel *rhs) { FChildren.Remove(rhs); }

PModel *PCSG::Children(int Index) const { return FChildren.Children(Index); }

int PCSG::ChildCount() const { return FChildren.Count(); }

int PCSG::TotalChildCount() const { return FChildren.TotalChildCount(); }

bool PCSG::IsEvaluationParticipant(PObject *rhs) const {
  return FChildren.IsEvaluationParticipant(rhs);
}

bool PCSG::HasNonEvaluationParticipants() const { return true; }

void PCSG::Unevaluate() { FChildren.Unevaluate(); }

void PCSG::UpdateFacesModel(const std::map<const PModel *, PModel *> &Map) {
  FChildren.UpdateFacesModel(Map);
}

void PCSG::Evaluate(PProgressReporter &Reporter, int Frame) {
  FChildren.Evaluate(FOperation, Reporter, Frame);
}

// An existing result is reused and Frame then affects only the placement matrix.
void PCSG::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  if (!FChildren.Evaluated())
    Evaluate(Reporter, Frame);
  // Evaluation can end without a result; in that case no faces are added.
  if (!FChildren.Evaluated())
    return;
  Matrix4D M(1.0);
  Transform().LoadMatrix(M, Frame);
  FChildren.LoadPlacedFaces(Faces, M, Inverse());
}

void PCSG::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const bool Evaluated = FChildren.Evaluated();
  FChildren.GetBoundingBox(Box, Frame, Evaluated, [this, Evaluated, Frame](PBoundingBox &Box) {
    PBoundingBox S;
    if (Evaluated)
      FChildren.Evaluator().GetBoundingBox(S, Frame);
    for (int i = 0; i < FChildren.Count(); ++i) {
      Matrix4D M(1.0);
      PModel *Child = FChildren.Children(i);
      Child->GetUntransformedBoundingBox(S, Frame);
      // The child reports its box in its own coordinates; this matrix takes it into the group's,
      // where the boxes can be united.
      Child->LoadModelViewMatrix(this, M, Frame);
      S.Transform(M);
      if (Evaluated || i > 0)
        Box += S;
      else
        Box = S;
      // S is reused for each child. Clearing the flag lets a child that fills its box with +=
      // start afresh instead of extending the previous child's box.
      S.SetInitialized(false);
    }
  });
}

void PCSG::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  FChildren.Draw(Info, Relative, Name, PEvaluatedChildren::dmMesh);
}

void PCSG::DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                         int &Name) const {
  FChildren.Draw(Info, Relative, Name, PEvaluatedChildren::dmNonParticipants);
}

const PModelColor &PCSG::GetMeshColor(const PModel *Requester) const {
  return FChildren.GetMeshColor(Requester);
}

void PCSG::SetScene(PScene *NewScene) {
  // The lambda names the collection of the scene that holds groups of this kind; the shared helper
  // does the move.
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PCSG> & { return Scene.CSGs(); });
}

void PCSG::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << static_cast<int>(FOperation) << FSplitUnion << FCutawayTextures;
  FChildren.SaveNames(filer);
  IkSupport::SaveIk(filer, FIk);
  // The flag is written even when no mesh follows, so that Load knows whether to read faces. A
  // mesh is saved only if it exists and the filer's options ask for it.
  const bool Mesh = FChildren.Evaluated() && filer.Options().SaveEvaluatedCSGMesh();
  filer << Mesh;
  if (Mesh)
    FChildren.Evaluator().SaveFaces(filer);
  filer << FChildren.OverrideChildrenColor();
}

void PCSG::Load(PFiler &filer) {
  PShape::Load(filer);
  int c = 0;
  filer >> c;
  // The number is checked before the cast, so a damaged file cannot bring in an operation that
  // DoExportPov has no keyword for.
  RVL_CHECK_TEXT(c >= boUnion && c <= boIntersection, "c >= boUnion && c <= boIntersection");
  FOperation = static_cast<Boolean_Operation>(c);
  filer >> FSplitUnion;
  // Older files lack some fields, and reading them anyway would shift everything after. A file of
  // version 10200, for example, has no cutaway flag, which keeps its present value, but does have
  // the override colour flag read at the end.
  if (filer.FileVersion() >= 10341)
    filer >> FCutawayTextures;
  FChildren.LoadNames(filer);
  IkSupport::LoadIk(filer, *this, FIk, Transform());
  bool Mesh = false;
  filer >> Mesh;
  if (Mesh)
    FChildren.LoadMesh(filer);
  if (filer.FileVersion() >= 10080)
    FChildren.LoadOverrideChildrenColor(filer);
}

void PCSG::DoExportPov(PPovStream &S) const {
  Key_Word Keyword = kwUnion;
  switch (FOperation) {
  case boUnion:
    Keyword = kwUnion;
    break;
  case boMerge:
    Keyword = kwMerge;
    break;
  case boDifference:
    Keyword = kwDifference;
    break;
  case boIntersection:
    Keyword = kwIntersection;
    break;
  default:
    RVL_UNREACHABLE();
  }
  ShapeSupport::BeginStatement(*this, S, Keyword);
  FChildren.ExportPov(S);
  // POV-Ray splits unions by default, so only the switched-off state needs writing, and only for a
  // union.
  if (FOperation == boUnion && !FSplitUnion)
    S.Indent() << kwSplitUnion << " " << kwOff << "\n";
  // The flag survives a change of operation, so it is tested together with the two operations that
  // cut surfaces; a union or merge leaves it out.
  if (FCutawayTextures && (FOperation == boDifference || FOperation == boIntersection))
    S.Indent() << kwCutawayTextures << "\n";
  ShapeSupport::EndStatement(*this, S);
}

} // namespace RVL
