#include "Tavrel_Kernel/Tavrel_Objects/RVLEvaluatedChildren.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLViewVolume.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

// A check of RVL_CHECK_TEXT's form in the owner's unit.
#define RVL_OWNER_CHECK(condition, text)                                                           \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, FUnit, __LINE__);                                                     \
  } while (0)

PEvaluatedChildren::PEvaluatedChildren(PModel &AOwner, const char *AUnit)
    : FOwner(AOwner), FUnit(AUnit), FEvaluated(false), FOverrideChildrenColor(false) {}

PEvaluatedChildren::PEvaluatedChildren(PModel &AOwner, const char *AUnit,
                                       const PEvaluatedChildren &rhs)
    : FOwner(AOwner), FUnit(AUnit), FEvaluated(false),
      FOverrideChildrenColor(rhs.FOverrideChildrenColor), FEvaluator(rhs.FEvaluator) {}

PEvaluatedChildren::~PEvaluatedChildren() = default;

int PEvaluatedChildren::TotalChildCount() const {
  int Total = FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    Total += FModels[i]->TotalChildCount();
  return Total;
}

void PEvaluatedChildren::Add(PModel *rhs) { Insert(FModels.Count(), rhs); }

void PEvaluatedChildren::Insert(int Index, PModel *rhs) {
  RVL_OWNER_CHECK(Index >= 0 && Index <= FModels.Count(), "index >= 0 && index <= FModels.Count()");
  FOwner.RegisterChild(rhs);
  FModels.Insert(Index, rhs);
  if (IsEvaluationParticipant(rhs))
    FOwner.Interface().Unevaluate();
}

void PEvaluatedChildren::Remove(PModel *rhs) {
  if (IsEvaluationParticipant(rhs))
    FOwner.Interface().Unevaluate();
  RVL_OWNER_CHECK(FModels.IndexOf(rhs) >= 0, "FModels.IndexOf( rhs ) >= 0");
  FOwner.UnregisterChild(rhs);
  FModels.Remove(rhs);
}

void PEvaluatedChildren::DeleteAll() {
  // The owner is going: its children leave it all at once rather than one by one, each removal
  // searching the lists and dropping the mesh again, and are deleted in the order they stood. A
  // union of a million boxes that an import cancelled goes within a second.
  // The mesh, which only participants build, goes once.
  std::vector<PModel *> Children = FModels.TakeAll();
  if (Children.empty())
    return;
  FOwner.UnregisterAllChildren();
  FOwner.Interface().Unevaluate();
  for (PModel *Child : Children)
    delete Child;
}

InsertResult PEvaluatedChildren::CanInsert(int Index, PModel &rhs) const {
  if (!FOwner.OkToReferTo(&rhs))
    return InsertResult(irDependencyViolation, -1);
  return InsertResult(irOk, std::max(0, std::min(Index, FModels.Count())));
}

bool PEvaluatedChildren::IsEvaluationParticipant(PObject *rhs) const {
  RVL_OWNER_CHECK(rhs != nullptr, "rhs != NULL");
  const int i = FModels.IndexOf(rhs);
  RVL_OWNER_CHECK(i >= 0, "i >= 0");
  return FModels[i]->Interface().IsActorOf(&FOwner);
}

void PEvaluatedChildren::Unevaluate() {
  FEvaluator.Clear();
  FEvaluator.Complemented = FEvaluator.OpenMesh = false;
  FEvaluated = false;
}

void PEvaluatedChildren::Evaluate(PCSGOperations::Boolean_Operation Operation,
                                  PProgressReporter &Reporter, int Frame) {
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
  FEvaluator.ForgetDrawings();
  FEvaluated = PCSGOperations::EvaluateModels(Operation, Models, Participants, FOwner.Name(),
                                              Reporter, Frame, FEvaluator);
}

void PEvaluatedChildren::LoadPlacedFaces(PFaces &Faces, const Matrix4D &M, bool Inverse) const {
  PCSGOperations::LoadPlacedFaces(FEvaluator, M, Inverse, Faces);
  Faces.Complemented = FEvaluator.Complemented != Inverse;
  Faces.OpenMesh = FEvaluator.OpenMesh;
}

void PEvaluatedChildren::CloneChildren(const PEvaluatedChildren &rhs,
                                       std::map<const PModel *, PModel *> &Map) {
  for (int i = 0; i < rhs.FModels.Count(); ++i) {
    std::unique_ptr<PModel> Copy(rhs.FModels[i]->CloneAndAddClonedModelsToMap(Map));
    FOwner.RegisterChild(Copy.get());
    FModels.Add(Copy.release());
  }
  FEvaluated = rhs.FEvaluated;
}

void PEvaluatedChildren::UpdateFacesModel(const std::map<const PModel *, PModel *> &Map) {
  const auto Update = [&Map](auto &Faces) {
    for (PFace *F : Faces) {
      const auto It = Map.find(F->Model);
      if (It != Map.end())
        F->Model = It->second;
    }
  };
  FEvaluator.ForgetDrawings();
  Update(FEvaluator.TriangularFaces);
  Update(FEvaluator.QuadrangularFaces);
}

void PEvaluatedChildren::RemapFacesModel(const std::map<const PModel *, PModel *> &Map) {
  const auto Remap = [this, &Map](auto &Faces) {
    for (PFace *F : Faces) {
      const auto It = Map.find(F->Model);
      RVL_OWNER_CHECK(It != Map.end(), "Map.find( (*It)->Model ) != Map.end()");
      F->Model = It->second;
    }
  };
  FEvaluator.ForgetDrawings();
  Remap(FEvaluator.TriangularFaces);
  Remap(FEvaluator.QuadrangularFaces);
}

void PEvaluatedChildren::LoadMesh(PFiler &filer) {
  FEvaluator.LoadFaces(filer);
  FEvaluated = true;
}

void PEvaluatedChildren::LoadOverrideChildrenColor(PFiler &filer) {
  filer >> FOverrideChildrenColor;
}

const PModelColor &PEvaluatedChildren::GetMeshColor(const PModel *Requester) const {
  if (FOverrideChildrenColor)
    Requester = &FOwner;
  if (PObject *Up = FOwner.Parent())
    return Up->GetMeshColor(Requester);
  return FOwner.PObject::GetMeshColor(Requester);
}

void PEvaluatedChildren::DrawChildren(const PRenderInfo &Info, int &Name,
                                      bool OnlyNonParticipants) const {
  const PPolygonWinding Winding = Info.Winding();
  // The owner's place is loaded: its children are tested against the view in its frame, as the
  // scene tests its own models; a union of thousands of shapes is drawn as they would be alone.
  const PViewVolume View = PViewVolume::Current();
  for (int i = 0; i < FModels.Count(); ++i) {
    PModel *Child = FModels[i];
    bool Draw = Child->IsVisibleInEditor();
    bool Nested = false;
    if (Draw && OnlyNonParticipants && IsEvaluationParticipant(Child)) {
      Nested = Child->HasNonEvaluationParticipants();
      Draw = Nested;
    }
    if (Draw && !Nested && View.Excludes(*Child, &FOwner, Info.Frame))
      Draw = false;
    if (!Draw) {
      if (Name >= 0)
        Name += Child->TotalChildCount() + 1;
      continue;
    }
    Info.PushMatrix();
    if (Name >= 0)
      glPushName(static_cast<GLuint>(Name++));
    if (Nested)
      Child->DrawNonEvaluationParticipants(Info, &FOwner, Name);
    else
      Child->Draw(Info, &FOwner, Name);
    if (Name >= 0)
      glPopName();
    Info.PopMatrix();
    if (Info.Winding() != Winding)
      Info.InvertWinding();
  }
}

void PEvaluatedChildren::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name,
                              Draw_Mode Mode) const {
  FOwner.PModel::Draw(Info, Relative, Name);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Entry = Name;
  const bool Mesh = Mode == dmMesh && FEvaluated;
  if (Mesh) {
    if (Info.CullBackFaces)
      glEnable(GL_CULL_FACE);
    FEvaluator.Draw(Info);
    if (Info.CullBackFaces)
      glDisable(GL_CULL_FACE);
  }
  if (Entry >= 0)
    glPopName();
  DrawChildren(Info, Name, Mesh || Mode == dmNonParticipants);
  if (Name >= 0)
    glPushName(static_cast<GLuint>(Entry - 1));
  Info.SetDrawInModelColor(InModelColor);
}

void PEvaluatedChildren::SaveNames(PFiler &filer) const {
  filer << FModels.Count();
  for (int i = 0; i < FModels.Count(); ++i)
    filer << FModels[i]->Name();
}

void PEvaluatedChildren::LoadNames(PFiler &filer) {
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
      Add(Child);
  }
}

void PEvaluatedChildren::ExportPov(PPovStream &S) const {
  const bool Declaring = S.Declaring, NonTexturized = S.NonTexturized;
  S.Declaring = false;
  S.NonTexturized = false;
  for (int i = 0; i < FModels.Count(); ++i)
    if (FModels[i]->IsVisibleInRender())
      FModels[i]->ExportPov(S);
  S.Declaring = Declaring;
  S.NonTexturized = NonTexturized;
}

#undef RVL_OWNER_CHECK

} // namespace RVL
