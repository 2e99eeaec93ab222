/*
 * Groups lights and objects into one POV-Ray light_group, whose faces are the union of its
 * children placed by one transform. FChildren does the work on the children: evaluating, drawing,
 * counting, cloning and exporting pass through it, and the interface class forwards to the group.
 * LoadFaces evaluates on demand and then applies the transform; Unevaluate drops the evaluated
 * state. The group owns its children and one optional ik property, attached and detached through
 * SetIk. Save and Load must keep the same field order.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGOperations.h"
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
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <memory>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PLightGroup::PInterface

PLightGroup::PInterface::PInterface(PLightGroup &AOwner, const PObjectInterfaceInfo &AInfo)
    : PCustomShape::PInterface(AInfo), FOwner(AOwner) {}

PLightGroup::PInterface::PInterface(PLightGroup &AOwner, const PInterface &rhs)
    : PCustomShape::PInterface(rhs), FOwner(AOwner) {}

PLightGroup::PInterface::~PInterface() = default;

PLightGroup *PLightGroup::PInterface::Owner() const { return &FOwner; }

// Direct children alone are asked, and the search stops once both kinds are found. At most one
// message is added here: an empty group lacks both kinds, but the light is tested first, so the
// missing light source is what it reports.
void PLightGroup::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  bool Light = false, Object = false;
  for (int i = 0; i < FOwner.ChildCount() && !(Light && Object); ++i) {
    if (FOwner.Children(i)->Interface().IsLightSource())
      Light = true;
    else
      Object = true;
  }
  if (!Light || !Object) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = !Light ? "no light sources in light group" : "no objects in light group";
    Report.Add(Entry);
  }
  PItem::PInterface::LoadScriptReport(Report, false);
}

// The order is fixed by Groups: rotate axis, scaling, rotation, translation, each as X, Y, Z, so
// twelve parameters precede those of the base.
void PLightGroup::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PSolidTransform &T = FOwner.Transform();
  PTransform::PCustomParameters *Groups[] = {&T.RotateAxis(), &T.Scaling(), &T.Rotation(),
                                             &T.Translation()};
  for (PTransform::PCustomParameters *Group : Groups) {
    Parameters.push_back(Group->X());
    Parameters.push_back(Group->Y());
    Parameters.push_back(Group->Z());
  }
  PSceneItem::PInterface::GetParameters(Parameters);
}

void PLightGroup::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.PropertyVerbs.push_back(PVerb("ik", idIk));
  PCustomShape::PInterface::LoadVerbs(Verbs);
}

// The verb is on offer while the group has no ik. The text must stay the same as in LoadVerbs, or
// the question falls through to the base.
bool PLightGroup::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "ik")
    return FOwner.Ik() == nullptr;
  return PCustomShape::PInterface::GetVerbStatus(Verb);
}

void PLightGroup::PInterface::Unevaluate() {
  if (!FOwner.Evaluated())
    return;
  FOwner.Unevaluate();
  PCustomShape::PInterface::Unevaluate();
}

bool PLightGroup::PInterface::IsEvaluationParticipant(PObject *Object) const {
  return FOwner.IsEvaluationParticipant(Object);
}

bool PLightGroup::PInterface::Evaluated() const { return FOwner.Evaluated(); }

void PLightGroup::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertLightGroup(Index, FOwner);
}

InsertResult PLightGroup::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertLightGroup(Index, FOwner);
}

PTransform *PLightGroup::PInterface::Transform() { return &FOwner.Transform(); }

RVL_EVALUATED_CHILD_KINDS(PLightGroup::PInterface)

PModel *PLightGroup::PInterface::Children(int Index) const { return FOwner.Children(Index); }

int PLightGroup::PInterface::ChildCount() const { return FOwner.ChildCount(); }

// A second ik would displace one that the group owns, so it throws; CanInsertIk makes the same
// test, and a caller can ask it first. On success ownership passes to the group, whose destructor
// deletes the property.
void PLightGroup::PInterface::InsertIk(PIk &rhs) {
  if (FOwner.Ik() != nullptr)
    RVL_THROW("property overwrite attempt");
  FOwner.SetIk(&rhs);
}

Insert_Result PLightGroup::PInterface::CanInsertIk(PIk &) {
  return FOwner.Ik() != nullptr ? irOccupied : irOk;
}

void PLightGroup::PInterface::GetProperties(std::vector<PObjectProperty *> &Properties) const {
  if (FOwner.Ik() != nullptr)
    Properties.push_back(FOwner.Ik());
  PCustomShape::PInterface::GetProperties(Properties);
}

bool PLightGroup::PInterface::FiniteParametricSolidAsActor() const { return true; }
bool PLightGroup::PInterface::FiniteImplicitSolidAsActor() const { return true; }
bool PLightGroup::PInterface::InfiniteParametricSolidAsActor() const { return true; }
bool PLightGroup::PInterface::InfiniteImplicitSolidAsActor() const { return true; }
bool PLightGroup::PInterface::CSGAsActor() const { return true; }
bool PLightGroup::PInterface::LightGroupAsActor() const { return true; }
bool PLightGroup::PInterface::UseOverrideColor() const { return true; }

void PLightGroup::PInterface::SetOverrideChildrenColor(bool rhs) {
  FOwner.SetOverrideChildrenColor(rhs);
}

bool PLightGroup::PInterface::OverrideChildrenColor() { return FOwner.OverrideChildrenColor(); }

// The answer comes from Object, not from this group. If Object is itself a light group, its
// LightGroupAsActor returns true, so a nested light group is an actor of the outer one. The cast
// is needed because Interface() is not const.
bool PLightGroup::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_TEXT(Object != nullptr, "rhs != NULL");
  return const_cast<PObject *>(Object)->Interface().LightGroupAsActor();
}

void PLightGroup::PInterface::CountSceneElements(unsigned int &Lights, unsigned int &Objects,
                                                 int Frame) const {
  FOwner.FChildren.CountSceneElements(
      Lights, Objects, Frame, [this, Frame](unsigned int &OwnLights, unsigned int &OwnObjects) {
        // Counts the group itself. The call names the base class, because a virtual call would
        // come back to this method and never end.
        PCustomShape::PInterface::CountSceneElements(OwnLights, OwnObjects, Frame);
      });
}

// ---------------------------------------------------------------------------------------------
// PLightGroup

PLightGroup::PLightGroup(const PObjectInterfaceInfo &Info)
    : FIk(nullptr), FGlobalLights(true), FTransform("", PParameter::PInterface::pkGeometric),
      FChildren(*this, __FILE__), FInterface(*this, Info) {}

// The ik starts as null and is cloned in CloneData; sharing the pointer of rhs would make both
// groups delete it. The map serves this one copy and is dropped afterwards.
PLightGroup::PLightGroup(const PLightGroup &rhs)
    : PCustomShape(rhs), FIk(nullptr), FGlobalLights(rhs.FGlobalLights), FTransform(rhs.FTransform),
      FChildren(*this, __FILE__, rhs.FChildren), FInterface(*this, rhs.FInterface) {
  std::map<const PModel *, PModel *> Map;
  CloneData(rhs, Map);
}

PLightGroup::PLightGroup(const PLightGroup &rhs, std::map<const PModel *, PModel *> &Map)
    : PCustomShape(rhs), FIk(nullptr), FGlobalLights(rhs.FGlobalLights), FTransform(rhs.FTransform),
      FChildren(*this, __FILE__, rhs.FChildren), FInterface(*this, rhs.FInterface) {
  CloneData(rhs, Map);
  Map[&rhs] = this;
}

PLightGroup::~PLightGroup() noexcept(false) {
  FChildren.DeleteAll();
  // Old keeps the pointer, since SetIk(nullptr) clears FIk. Detaching happens in the destructor
  // body, while FTransform, which SetIk works with, still exists.
  if (PIk *Old = FIk) {
    SetIk(nullptr);
    delete Old;
  }
}

void PLightGroup::SetIk(PIk *rhs) { IkSupport::SetIk(*this, FIk, rhs, FTransform); }

void PLightGroup::DoRemoveProperty(PObjectProperty *rhs) {
  // The null test matters while FIk is null, when a null rhs would otherwise match. The property
  // is detached but not deleted, so from here on the group no longer owns it.
  if (rhs != nullptr && rhs == FIk) {
    SetIk(nullptr);
    return;
  }
  PCustomShape::DoRemoveProperty(rhs);
}

void PLightGroup::CloneData(const PLightGroup &rhs, std::map<const PModel *, PModel *> &Map) {
  // The order counts: cloning the children pairs old models with new ones in Map, remapping needs
  // those pairs to point the copied faces at the new children, and sorting comes last.
  FChildren.CloneChildren(rhs.FChildren, Map);
  FChildren.RemapFacesModel(Map);
  FChildren.SortFaces();
  FGlobalLights = rhs.FGlobalLights;
  if (rhs.FIk != nullptr) {
    // Copy holds the clone until SetIk has returned, so an exception there deletes it; release()
    // then leaves it to the group.
    std::unique_ptr<PIk> Copy(static_cast<PIk *>(rhs.FIk->Clone()));
    SetIk(Copy.get());
    Copy.release();
  }
}

std::uint32_t PLightGroup::Identifier() const { return idLightGroup; }

PModel *PLightGroup::Clone() const { return new PLightGroup(*this); }

PModel *PLightGroup::CloneAndAddClonedModelsToMap(std::map<const PModel *, PModel *> &Map) const {
  return new PLightGroup(*this, Map);
}

void PLightGroup::AddChild(PModel *rhs) { FChildren.Add(rhs); }

void PLightGroup::InsertChild(int Index, PModel *rhs) { FChildren.Insert(Index, rhs); }

void PLightGroup::DoRemoveChild(PModel *rhs) { FChildren.Remove(rhs); }

PModel *PLightGroup::Children(int Index) const { return FChildren.Children(Index); }

int PLightGroup::ChildCount() const { return FChildren.Count(); }

int PLightGroup::TotalChildCount() const { return FChildren.TotalChildCount(); }

bool PLightGroup::IsEvaluationParticipant(PObject *rhs) const {
  return FChildren.IsEvaluationParticipant(rhs);
}

bool PLightGroup::HasNonEvaluationParticipants() const { return true; }

void PLightGroup::Unevaluate() { FChildren.Unevaluate(); }

void PLightGroup::Evaluate(PProgressReporter &Reporter, int Frame) {
  FChildren.Evaluate(PCSGOperations::boUnion, Reporter, Frame);
}

void PLightGroup::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  if (!FChildren.Evaluated())
    Evaluate(Reporter, Frame);
  // Tested again because an evaluation can end without a result; Faces then gets nothing from this
  // group.
  if (!FChildren.Evaluated())
    return;
  Matrix4D M(1.0);
  FTransform.LoadMatrix(M, Frame);
  FChildren.LoadPlacedFaces(Faces, M, false);
}

void PLightGroup::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  FChildren.GetBoundingBox(Box, Frame, false, [this, Frame](PBoundingBox &Box) {
    for (int i = 0; i < FChildren.Count(); ++i) {
      // S and M are made anew for each child, since the matrix is built up from identity.
      // LoadModelViewMatrix gets this group as its reference, so the boxes are joined in the
      // group's own space.
      PBoundingBox S;
      Matrix4D M(1.0);
      PModel *Member = FChildren.Children(i);
      Member->GetUntransformedBoundingBox(S, Frame);
      Member->LoadModelViewMatrix(this, M, Frame);
      S.Transform(M);
      // The first child replaces Box instead of joining it, so earlier contents do not widen the
      // result: x ranges 1 to 2 and 4 to 5 give 1 to 5, without 0 being drawn in. With no children
      // this loop leaves Box as it was.
      if (i == 0)
        Box = S;
      else
        Box += S;
    }
  });
}

void PLightGroup::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  FChildren.Draw(Info, Relative, Name, PEvaluatedChildren::dmChildren);
}

void PLightGroup::DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                                int &Name) const {
  FChildren.Draw(Info, Relative, Name, PEvaluatedChildren::dmNonParticipants);
}

const PModelColor &PLightGroup::GetMeshColor(const PModel *Requester) const {
  return FChildren.GetMeshColor(Requester);
}

void PLightGroup::SetScene(PScene *NewScene) {
  // The return type is written out because a deduced one would drop the reference and return a
  // copy of the scene's collection.
  MoveModelBetweenScenes(*this, NewScene, [](PScene &Scene) -> PModelCollection<PLightGroup> & {
    return Scene.LightGroups();
  });
}

void PLightGroup::Save(PFiler &filer) const {
  PCustomShape::Save(filer);
  filer << FTransform;
  filer << FGlobalLights;
  FChildren.SaveNames(filer);
  IkSupport::SaveIk(filer, FIk);
  filer << FChildren.OverrideChildrenColor();
}

void PLightGroup::Load(PFiler &filer) {
  PCustomShape::Load(filer);
  filer >> FTransform;
  filer >> FGlobalLights;
  FChildren.LoadNames(filer);
  IkSupport::LoadIk(filer, *this, FIk, FTransform);
  // Files below version 10080 hold no override flag. Reading it there would take bytes that belong
  // to whatever comes next, so the flag keeps the value it had.
  if (filer.FileVersion() >= 10080)
    FChildren.LoadOverrideChildrenColor(filer);
}

void PLightGroup::DoExportPov(PPovStream &S) const {
  S.Indent() << kwLightGroup << " "
             << "{";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  // Children come first, then global_lights and the transform, since POV-Ray expects the contents
  // of a light_group before its modifiers. The transform thus acts on the whole group.
  FChildren.ExportPov(S);
  S.Indent() << kwGlobalLights << " " << (FGlobalLights ? kwOn : kwOff) << "\n";
  FTransform.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
