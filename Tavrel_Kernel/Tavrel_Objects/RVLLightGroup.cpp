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

#include <GL/gl.h>

#include <algorithm>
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

InsertResult PLightGroup::PInterface::CanInsertChild(int Index, PModel &rhs) const {
  if (!FOwner.OkToReferTo(&rhs))
    return InsertResult(irDependencyViolation, -1);
  return InsertResult(irOk, std::max(0, std::min(Index, FOwner.ChildCount())));
}

#define RVL_LIGHT_GROUP_MEMBER_KIND(Kind, Type)                                                    \
  void PLightGroup::PInterface::Insert##Kind(int Index, Type &rhs) {                               \
    FOwner.InsertChild(Index, &rhs);                                                               \
  }                                                                                                \
  InsertResult PLightGroup::PInterface::CanInsert##Kind(int Index, Type &rhs) {                    \
    return CanInsertChild(Index, rhs);                                                             \
  }

RVL_LIGHT_GROUP_MEMBER_KIND(Light, PLight)
RVL_LIGHT_GROUP_MEMBER_KIND(LightGroup, PLightGroup)
RVL_LIGHT_GROUP_MEMBER_KIND(FiniteParametricSolid, PFiniteParametricSolid)
RVL_LIGHT_GROUP_MEMBER_KIND(FiniteImplicitSolid, PFiniteImplicitSolid)
RVL_LIGHT_GROUP_MEMBER_KIND(InfiniteParametricSolid, PInfiniteParametricSolid)
RVL_LIGHT_GROUP_MEMBER_KIND(InfiniteImplicitSolid, PInfiniteImplicitSolid)
RVL_LIGHT_GROUP_MEMBER_KIND(Patch, PPatch)
RVL_LIGHT_GROUP_MEMBER_KIND(CustomReference, PCustomReference)
RVL_LIGHT_GROUP_MEMBER_KIND(CSG, PCSG)

#undef RVL_LIGHT_GROUP_MEMBER_KIND

PModel *PLightGroup::PInterface::Children(int Index) const { return FOwner.Children(Index); }

int PLightGroup::PInterface::ChildCount() const { return FOwner.ChildCount(); }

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

bool PLightGroup::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_TEXT(Object != nullptr, "rhs != NULL");
  return const_cast<PObject *>(Object)->Interface().LightGroupAsActor();
}

// ---------------------------------------------------------------------------------------------
// PLightGroup

PLightGroup::PLightGroup(const PObjectInterfaceInfo &Info)
    : FIk(nullptr), FEvaluated(false), FOverrideChildrenColor(false), FGlobalLights(true),
      FTransform("", PParameter::PInterface::pkGeometric), FInterface(*this, Info) {}

PLightGroup::PLightGroup(const PLightGroup &rhs)
    : PCustomShape(rhs), FIk(nullptr), FEvaluated(false), FOverrideChildrenColor(rhs.FOverrideChildrenColor),
      FGlobalLights(rhs.FGlobalLights), FTransform(rhs.FTransform), FEvaluator(rhs.FEvaluator),
      FInterface(*this, rhs.FInterface) {
  std::map<const PModel *, PModel *> Map;
  CloneData(rhs, Map);
}

PLightGroup::PLightGroup(const PLightGroup &rhs, std::map<const PModel *, PModel *> &Map)
    : PCustomShape(rhs), FIk(nullptr), FEvaluated(false), FOverrideChildrenColor(rhs.FOverrideChildrenColor),
      FGlobalLights(rhs.FGlobalLights), FTransform(rhs.FTransform), FEvaluator(rhs.FEvaluator),
      FInterface(*this, rhs.FInterface) {
  CloneData(rhs, Map);
  Map[&rhs] = this;
}

PLightGroup::~PLightGroup() noexcept(false) {
  while (FModels.Count() > 0) {
    PModel *temp = FModels[0];
    RemoveChild(temp);
    RVL_CHECK_TEXT(temp->Parent() == nullptr, "temp->Parent() == NULL");
    delete temp;
  }
  if (PIk *Old = FIk) {
    SetIk(nullptr);
    delete Old;
  }
}

void PLightGroup::SetIk(PIk *rhs) { IkSupport::SetIk(*this, FIk, rhs, FTransform); }

void PLightGroup::DoRemoveProperty(PObjectProperty *rhs) {
  if (rhs != nullptr && rhs == FIk) {
    SetIk(nullptr);
    return;
  }
  PCustomShape::DoRemoveProperty(rhs);
}

void PLightGroup::CloneData(const PLightGroup &rhs, std::map<const PModel *, PModel *> &Map) {
  for (int i = 0; i < rhs.FModels.Count(); ++i) {
    std::unique_ptr<PModel> Copy(rhs.FModels[i]->CloneAndAddClonedModelsToMap(Map));
    RegisterChild(Copy.get());
    FModels.Add(Copy.release());
  }
  const auto Remap = [&Map](auto &Faces) {
    for (PFace *F : Faces) {
      const auto It = Map.find(F->Model);
      RVL_CHECK_TEXT(It != Map.end(), "Map.find( (*It)->Model ) != Map.end()");
      F->Model = It->second;
    }
  };
  Remap(FEvaluator.TriangularFaces);
  Remap(FEvaluator.QuadrangularFaces);
  FEvaluator.Sort();
  FEvaluated = rhs.FEvaluated;
  FGlobalLights = rhs.FGlobalLights;
  if (rhs.FIk != nullptr) {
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

void PLightGroup::AddChild(PModel *rhs) {
  RegisterChild(rhs);
  FModels.Add(rhs);
  if (IsEvaluationParticipant(rhs))
    FInterface.Unevaluate();
}

void PLightGroup::InsertChild(int Index, PModel *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FModels.Count(), "index >= 0 && index <= FModels.Count()");
  RegisterChild(rhs);
  FModels.Insert(Index, rhs);
  if (IsEvaluationParticipant(rhs))
    FInterface.Unevaluate();
}

void PLightGroup::DoRemoveChild(PModel *rhs) {
  if (IsEvaluationParticipant(rhs))
    FInterface.Unevaluate();
  RVL_CHECK_TEXT(FModels.IndexOf(rhs) >= 0, "FModels.IndexOf( rhs ) >= 0");
  UnregisterChild(rhs);
  FModels.Remove(rhs);
}

PModel *PLightGroup::Children(int Index) const { return FModels[Index]; }

int PLightGroup::ChildCount() const { return FModels.Count(); }

int PLightGroup::TotalChildCount() const {
  int Total = FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    Total += FModels[i]->TotalChildCount();
  return Total;
}

bool PLightGroup::IsEvaluationParticipant(PObject *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  const int i = FModels.IndexOf(rhs);
  RVL_CHECK_TEXT(i >= 0, "i >= 0");
  return FModels[i]->Interface().IsActorOf(this);
}

bool PLightGroup::HasNonEvaluationParticipants() const { return true; }

void PLightGroup::Unevaluate() {
  FEvaluator.Clear();
  FEvaluator.Complemented = FEvaluator.OpenMesh = false;
  FEvaluated = false;
}

void PLightGroup::Evaluate(PProgressReporter &Reporter, int Frame) {
  if (FEvaluated)
    return;
  std::vector<PModel *> Models;
  int Participants = 0;
  for (int i = 0; i < FModels.Count(); ++i) {
    Models.push_back(FModels[i]);
    if (IsEvaluationParticipant(FModels[i]))
      ++Participants;
  }
  if (Participants == 0)
    return;
  FEvaluated = PCSGOperations::EvaluateModels(PCSGOperations::boUnion, Models, Participants,
                                              Name(), Reporter, Frame, FEvaluator);
}

void PLightGroup::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  if (!FEvaluated)
    Evaluate(Reporter, Frame);
  if (!FEvaluated)
    return;
  Matrix4D M(1.0);
  FTransform.LoadMatrix(M, Frame);
  PCSGOperations::LoadPlacedFaces(FEvaluator, M, false, Faces);
  Faces.Complemented = FEvaluator.Complemented;
  Faces.OpenMesh = FEvaluator.OpenMesh;
}

void PLightGroup::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  for (int i = 0; i < FModels.Count(); ++i) {
    PBoundingBox S;
    Matrix4D M(1.0);
    FModels[i]->GetUntransformedBoundingBox(S, Frame);
    FModels[i]->LoadModelViewMatrix(this, M, Frame);
    S.Transform(M);
    if (i == 0)
      Box = S;
    else
      Box += S;
  }
}

void PLightGroup::DrawMembers(const PRenderInfo &Info, int &Name, bool OnlyNonParticipants) const {
  const PPolygonWinding Winding = Info.Winding();
  for (int i = 0; i < FModels.Count(); ++i) {
    PModel *Member = FModels[i];
    bool Draw = Member->IsVisibleInEditor();
    bool Nested = false;
    if (Draw && OnlyNonParticipants && IsEvaluationParticipant(Member)) {
      Nested = Member->HasNonEvaluationParticipants();
      Draw = Nested;
    }
    if (!Draw) {
      if (Name >= 0)
        Name += Member->TotalChildCount() + 1;
      continue;
    }
    Info.PushMatrix();
    if (Name >= 0)
      glPushName(static_cast<GLuint>(Name++));
    if (Nested)
      Member->DrawNonEvaluationParticipants(Info, this, Name);
    else
      Member->Draw(Info, this, Name);
    if (Name >= 0)
      glPopName();
    Info.PopMatrix();
    if (Info.Winding() != Winding)
      Info.InvertWinding();
  }
}

void PLightGroup::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Own = Name;
  if (Own >= 0)
    glPopName();
  DrawMembers(Info, Name, false);
  if (Name >= 0)
    glPushName(static_cast<GLuint>(Own - 1));
  Info.SetDrawInModelColor(InModelColor);
}

void PLightGroup::DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                                int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Own = Name;
  if (Own >= 0)
    glPopName();
  DrawMembers(Info, Name, true);
  if (Name >= 0)
    glPushName(static_cast<GLuint>(Own - 1));
  Info.SetDrawInModelColor(InModelColor);
}

const PModelColor &PLightGroup::GetMeshColor(const PModel *Requester) const {
  if (FOverrideChildrenColor)
    Requester = this;
  if (PObject *Up = Parent())
    return Up->GetMeshColor(Requester);
  return PObject::GetMeshColor(Requester);
}

void PLightGroup::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene, [](PScene &Scene) -> PModelCollection<PLightGroup> & {
    return Scene.LightGroups();
  });
}

void PLightGroup::Save(PFiler &filer) const {
  PCustomShape::Save(filer);
  filer << FTransform;
  filer << FGlobalLights << FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    filer << FModels[i]->Name();
  IkSupport::SaveIk(filer, FIk);
  filer << FOverrideChildrenColor;
}

void PLightGroup::Load(PFiler &filer) {
  PCustomShape::Load(filer);
  filer >> FTransform;
  filer >> FGlobalLights;
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    std::string MemberName;
    filer >> MemberName;
    if (filer.FileVersion() < 10351) {
      bool Dropped = false;
      filer >> Dropped;
    }
    if (PModel *Member = filer.GetModel(MemberName))
      AddChild(Member);
  }
  IkSupport::LoadIk(filer, *this, FIk, FTransform);
  if (filer.FileVersion() >= 10080)
    filer >> FOverrideChildrenColor;
}

void PLightGroup::DoExportPov(PPovStream &S) const {
  S.Indent() << kwLightGroup << " "
             << "{";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  const bool Declaring = S.Declaring, NonTexturized = S.NonTexturized;
  S.Declaring = false;
  S.NonTexturized = false;
  for (int i = 0; i < FModels.Count(); ++i)
    if (FModels[i]->IsVisibleInRender())
      FModels[i]->ExportPov(S);
  S.Declaring = Declaring;
  S.NonTexturized = NonTexturized;
  S.Indent() << kwGlobalLights << " " << (FGlobalLights ? kwOn : kwOff) << "\n";
  FTransform.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
