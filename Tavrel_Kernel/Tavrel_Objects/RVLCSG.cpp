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

#include <GL/gl.h>

#include <algorithm>
#include <memory>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PCSG::PInterface

PCSG::PInterface::PInterface(PCSG &AOwner, const PObjectInterfaceInfo &AInfo)
    : PShape::PInterface(AInfo), FOwner(AOwner) {}

PCSG::PInterface::PInterface(PCSG &AOwner, const PInterface &rhs)
    : PShape::PInterface(rhs), FOwner(AOwner) {}

PCSG::PInterface::~PInterface() = default;

PCSG *PCSG::PInterface::Owner() const { return &FOwner; }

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

bool PCSG::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "ik")
    return FOwner.Ik() == nullptr;
  return PShape::PInterface::GetVerbStatus(Verb);
}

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

void PCSG::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertCSG(Index, FOwner);
}

InsertResult PCSG::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertCSG(Index, FOwner);
}

InsertResult PCSG::PInterface::CanInsertChild(int Index, PModel &rhs) const {
  if (!FOwner.OkToReferTo(&rhs))
    return InsertResult(irDependencyViolation, -1);
  return InsertResult(irOk, std::max(0, std::min(Index, FOwner.ChildCount())));
}

#define RVL_CSG_CHILD_KIND(Kind, Type)                                                             \
  void PCSG::PInterface::Insert##Kind(int Index, Type &rhs) { FOwner.InsertChild(Index, &rhs); }  \
  InsertResult PCSG::PInterface::CanInsert##Kind(int Index, Type &rhs) {                          \
    return CanInsertChild(Index, rhs);                                                             \
  }

RVL_CSG_CHILD_KIND(Light, PLight)
RVL_CSG_CHILD_KIND(LightGroup, PLightGroup)
RVL_CSG_CHILD_KIND(FiniteParametricSolid, PFiniteParametricSolid)
RVL_CSG_CHILD_KIND(FiniteImplicitSolid, PFiniteImplicitSolid)
RVL_CSG_CHILD_KIND(InfiniteParametricSolid, PInfiniteParametricSolid)
RVL_CSG_CHILD_KIND(InfiniteImplicitSolid, PInfiniteImplicitSolid)
RVL_CSG_CHILD_KIND(Patch, PPatch)
RVL_CSG_CHILD_KIND(CSG, PCSG)
RVL_CSG_CHILD_KIND(CustomReference, PCustomReference)

#undef RVL_CSG_CHILD_KIND

PModel *PCSG::PInterface::Children(int Index) const { return FOwner.Children(Index); }

int PCSG::PInterface::ChildCount() const { return FOwner.ChildCount(); }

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

void PCSG::PInterface::Evaluate(PProgressReporter &Reporter, int Frame, bool SkipUnions) {
  if (SkipUnions && (FOwner.Operation() == boUnion || FOwner.Operation() == boMerge))
    return;
  FOwner.Evaluate(Reporter, Frame);
}

bool PCSG::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_TEXT(Object != nullptr, "rhs != NULL");
  return const_cast<PObject *>(Object)->Interface().CSGAsActor();
}

// ---------------------------------------------------------------------------------------------
// PCSG

PCSG::PCSG(const PObjectInterfaceInfo &Info)
    : FIk(nullptr), FEvaluated(false), FOverrideChildrenColor(false), FSplitUnion(true),
      FCutawayTextures(false), FOperation(boUnion), FInterface(*this, Info) {}

PCSG::PCSG(const PCSG &rhs)
    : PShape(rhs), FIk(nullptr), FEvaluated(false), FOverrideChildrenColor(rhs.FOverrideChildrenColor),
      FSplitUnion(true), FCutawayTextures(false), FOperation(boUnion),
      FEvaluator(rhs.FEvaluator), FInterface(*this, rhs.FInterface) {
  std::map<const PModel *, PModel *> Map;
  CloneData(rhs, Map);
}

PCSG::PCSG(const PCSG &rhs, std::map<const PModel *, PModel *> &Map)
    : PShape(rhs), FIk(nullptr), FEvaluated(false), FOverrideChildrenColor(rhs.FOverrideChildrenColor),
      FSplitUnion(true), FCutawayTextures(false), FOperation(boUnion),
      FEvaluator(rhs.FEvaluator), FInterface(*this, rhs.FInterface) {
  CloneData(rhs, Map);
  Map[&rhs] = this;
}

PCSG::~PCSG() noexcept(false) {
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

void PCSG::SetIk(PIk *rhs) { IkSupport::SetIk(*this, FIk, rhs, Transform()); }

void PCSG::DoRemoveProperty(PObjectProperty *rhs) {
  if (rhs != nullptr && rhs == FIk) {
    SetIk(nullptr);
    return;
  }
  PShape::DoRemoveProperty(rhs);
}

void PCSG::CloneData(const PCSG &rhs, std::map<const PModel *, PModel *> &Map) {
  for (int i = 0; i < rhs.FModels.Count(); ++i) {
    std::unique_ptr<PModel> Copy(rhs.FModels[i]->CloneAndAddClonedModelsToMap(Map));
    RegisterChild(Copy.get());
    FModels.Add(Copy.release());
  }
  FEvaluator.Sort();
  FEvaluated = rhs.FEvaluated;
  FOperation = rhs.FOperation;
  FSplitUnion = rhs.FSplitUnion;
  FCutawayTextures = rhs.FCutawayTextures;
  if (rhs.FIk != nullptr) {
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
  RVL_CHECK_TEXT(rhs >= boUnion && rhs <= boIntersection, "rhs >= boUnion && rhs <= boIntersection");
  if (rhs == FOperation)
    return;
  FOperation = rhs;
  FInterface.Unevaluate();
}

void PCSG::AddChild(PModel *rhs) { InsertChild(FModels.Count(), rhs); }

void PCSG::InsertChild(int Index, PModel *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FModels.Count(), "index >= 0 && index <= FModels.Count()");
  RegisterChild(rhs);
  FModels.Insert(Index, rhs);
  if (IsEvaluationParticipant(rhs))
    FInterface.Unevaluate();
}

void PCSG::DoRemoveChild(PModel *rhs) {
  if (IsEvaluationParticipant(rhs))
    FInterface.Unevaluate();
  RVL_CHECK_TEXT(FModels.IndexOf(rhs) >= 0, "FModels.IndexOf( rhs ) >= 0");
  UnregisterChild(rhs);
  FModels.Remove(rhs);
}

PModel *PCSG::Children(int Index) const { return FModels[Index]; }

int PCSG::ChildCount() const { return FModels.Count(); }

int PCSG::TotalChildCount() const {
  int Total = FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    Total += FModels[i]->TotalChildCount();
  return Total;
}

bool PCSG::IsEvaluationParticipant(PObject *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  const int i = FModels.IndexOf(rhs);
  RVL_CHECK_TEXT(i >= 0, "i >= 0");
  return FModels[i]->Interface().IsActorOf(this);
}

bool PCSG::HasNonEvaluationParticipants() const { return true; }

void PCSG::Unevaluate() {
  FEvaluator.Clear();
  FEvaluator.Complemented = FEvaluator.OpenMesh = false;
  FEvaluated = false;
}

void PCSG::UpdateFacesModel(const std::map<const PModel *, PModel *> &Map) {
  const auto Update = [&Map](auto &Faces) {
    for (PFace *F : Faces) {
      const auto It = Map.find(F->Model);
      if (It != Map.end())
        F->Model = It->second;
    }
  };
  Update(FEvaluator.TriangularFaces);
  Update(FEvaluator.QuadrangularFaces);
}

void PCSG::Evaluate(PProgressReporter &Reporter, int Frame) {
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
  FEvaluated = PCSGOperations::EvaluateModels(FOperation, Models, Participants, Name(), Reporter,
                                              Frame, FEvaluator);
}

void PCSG::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  if (!FEvaluated)
    Evaluate(Reporter, Frame);
  if (!FEvaluated)
    return;
  Matrix4D M(1.0);
  Transform().LoadMatrix(M, Frame);
  PCSGOperations::LoadPlacedFaces(FEvaluator, M, Inverse(), Faces);
  Faces.Complemented = FEvaluator.Complemented != Inverse();
  Faces.OpenMesh = FEvaluator.OpenMesh;
}

void PCSG::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  PBoundingBox S;
  if (FEvaluated)
    FEvaluator.GetBoundingBox(S, Frame);
  for (int i = 0; i < FModels.Count(); ++i) {
    Matrix4D M(1.0);
    FModels[i]->GetUntransformedBoundingBox(S, Frame);
    FModels[i]->LoadModelViewMatrix(this, M, Frame);
    S.Transform(M);
    if (FEvaluated || i > 0)
      Box += S;
    else
      Box = S;
    S.SetInitialized(false);
  }
}

void PCSG::DrawChildren(const PRenderInfo &Info, int &Name, bool OnlyNonParticipants) const {
  const PPolygonWinding Winding = Info.Winding();
  for (int i = 0; i < FModels.Count(); ++i) {
    PModel *Child = FModels[i];
    bool Draw = Child->IsVisibleInEditor();
    bool Nested = false;
    if (Draw && OnlyNonParticipants && IsEvaluationParticipant(Child)) {
      Nested = Child->HasNonEvaluationParticipants();
      Draw = Nested;
    }
    if (!Draw) {
      if (Name >= 0)
        Name += Child->TotalChildCount() + 1;
      continue;
    }
    Info.PushMatrix();
    if (Name >= 0)
      glPushName(static_cast<GLuint>(Name++));
    if (Nested)
      Child->DrawNonEvaluationParticipants(Info, this, Name);
    else
      Child->Draw(Info, this, Name);
    if (Name >= 0)
      glPopName();
    Info.PopMatrix();
    if (Info.Winding() != Winding)
      Info.InvertWinding();
  }
}

void PCSG::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Entry = Name;
  if (FEvaluated) {
    if (Info.CullBackFaces)
      glEnable(GL_CULL_FACE);
    FEvaluator.Draw(Info);
    if (Info.CullBackFaces)
      glDisable(GL_CULL_FACE);
  }
  if (Entry >= 0)
    glPopName();
  DrawChildren(Info, Name, FEvaluated);
  if (Name >= 0)
    glPushName(static_cast<GLuint>(Entry - 1));
  Info.SetDrawInModelColor(InModelColor);
}

void PCSG::DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                         int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Entry = Name;
  if (Entry >= 0)
    glPopName();
  DrawChildren(Info, Name, true);
  if (Name >= 0)
    glPushName(static_cast<GLuint>(Entry - 1));
  Info.SetDrawInModelColor(InModelColor);
}

const PModelColor &PCSG::GetMeshColor(const PModel *Requester) const {
  if (FOverrideChildrenColor)
    Requester = this;
  if (PObject *Up = Parent())
    return Up->GetMeshColor(Requester);
  return PObject::GetMeshColor(Requester);
}

void PCSG::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PCSG> & { return Scene.CSGs(); });
}

void PCSG::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << static_cast<int>(FOperation) << FSplitUnion << FCutawayTextures << FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    filer << FModels[i]->Name();
  IkSupport::SaveIk(filer, FIk);
  const bool Mesh = FEvaluated && filer.Options().SaveEvaluatedCSGMesh();
  filer << Mesh;
  if (Mesh)
    FEvaluator.SaveFaces(filer);
  filer << FOverrideChildrenColor;
}

void PCSG::Load(PFiler &filer) {
  PShape::Load(filer);
  int c = 0;
  filer >> c;
  RVL_CHECK_TEXT(c >= boUnion && c <= boIntersection, "c >= boUnion && c <= boIntersection");
  FOperation = static_cast<Boolean_Operation>(c);
  filer >> FSplitUnion;
  if (filer.FileVersion() >= 10341)
    filer >> FCutawayTextures;
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    std::string ChildName;
    filer >> ChildName;
    if (filer.FileVersion() < 10351) {
      bool Dropped = false;
      filer >> Dropped;
    }
    if (PModel *Child = filer.GetModel(ChildName))
      AddChild(Child);
  }
  IkSupport::LoadIk(filer, *this, FIk, Transform());
  bool Mesh = false;
  filer >> Mesh;
  if (Mesh) {
    FEvaluator.LoadFaces(filer);
    FEvaluated = true;
  }
  if (filer.FileVersion() >= 10080)
    filer >> FOverrideChildrenColor;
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
  const bool Declaring = S.Declaring, NonTexturized = S.NonTexturized;
  S.Declaring = false;
  S.NonTexturized = false;
  for (int i = 0; i < FModels.Count(); ++i)
    if (FModels[i]->IsVisibleInRender())
      FModels[i]->ExportPov(S);
  S.Declaring = Declaring;
  S.NonTexturized = NonTexturized;
  if (FOperation == boUnion && !FSplitUnion)
    S.Indent() << kwSplitUnion << " " << kwOff << "\n";
  if (FCutawayTextures && (FOperation == boDifference || FOperation == boIntersection))
    S.Indent() << kwCutawayTextures << "\n";
  ShapeSupport::EndStatement(*this, S);
}

} // namespace RVL
