/*
 * Keeps a list of components whose summed field forms one surface, and loads, saves, exports and
 * previews it. The list changes through AddChild, InsertChild and DoRemoveChild, which update the
 * parent link and then drop the mesh through Unevaluate. Evaluate lets the components cache their
 * values for a frame, then hands the blob to the polygonizer to sample through Eval. FEvaluated
 * decides the rest: Draw shows the mesh while it is set and the components otherwise, and
 * LoadFaces evaluates on demand.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlob.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace RVL {

namespace {

const char *const CylinderVerb = "cylinder component";
const char *const SphereVerb = "sphere component";

void AddBlobEntry(PScriptSanityCheckReport &Report, PBlob &Blob, const char *Message) {
  PScriptSanityCheckReportEntry Entry;
  Entry.Item = &Blob;
  Entry.Model = &Blob;
  Entry.Message = Message;
  Entry.IsError = true;
  Report.Add(Entry);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PBlob::PInterface

PBlob::PInterface::PInterface(PBlob &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteImplicitSolid::PInterface(AInfo), FOwner(AOwner) {}

PBlob::PInterface::PInterface(PBlob &AOwner, const PInterface &rhs)
    : PFiniteImplicitSolid::PInterface(rhs), FOwner(AOwner) {}

PBlob::PInterface::~PInterface() = default;

PBlob *PBlob::PInterface::Owner() const { return &FOwner; }

PModel *PBlob::PInterface::Children(int Index) const { return FOwner.Children(Index); }

int PBlob::PInterface::ChildCount() const { return FOwner.ChildCount(); }

void PBlob::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FThreshold);
}

void PBlob::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.ItemVerbs.push_back(PVerb(CylinderVerb, idCylindricalBlobComponent));
  Verbs.ItemVerbs.push_back(PVerb(SphereVerb, idSphericalBlobComponent));
  PFiniteImplicitSolid::PInterface::LoadVerbs(Verbs);
}

bool PBlob::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == CylinderVerb || Verb == SphereVerb)
    return true;
  return PFiniteImplicitSolid::PInterface::GetVerbStatus(Verb);
}

// The index goes on unclamped and InsertChild checks it, so pass the index that
// CanInsertBlobComponent returned.
void PBlob::PInterface::InsertBlobComponent(int Index, PBlobComponent &rhs) {
  FOwner.InsertChild(Index, &rhs);
}

// With three components an index of 7 becomes 3, which appends, and -2 becomes 0.
InsertResult PBlob::PInterface::CanInsertBlobComponent(int Index, PBlobComponent &rhs) {
  if (!FOwner.OkToReferTo(&rhs))
    return InsertResult(irDependencyViolation, -1);
  return InsertResult(irOk, std::max(0, std::min(Index, FOwner.ChildCount())));
}

bool PBlob::PInterface::UseOverrideColor() const { return true; }

void PBlob::PInterface::SetOverrideChildrenColor(bool rhs) { FOwner.SetOverrideChildrenColor(rhs); }

bool PBlob::PInterface::OverrideChildrenColor() { return FOwner.OverrideChildrenColor(); }

void PBlob::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  const int Count = FOwner.ChildCount();
  if (Count == 0) {
    AddBlobEntry(Report, FOwner, "blob object has no components");
  } else {
    bool Visible = false;
    for (int i = 0; i < Count && !Visible; ++i)
      Visible = FOwner.FComponents[i]->IsVisibleInRender();
    if (!Visible)
      AddBlobEntry(Report, FOwner, "blob object has no components visible in render");
  }
  // Components are asked to check their texture, while the shape's own report below is told not
  // to; the caller's flag is ignored.
  for (int i = 0; i < Count; ++i)
    FOwner.FComponents[i]->Interface().LoadScriptReport(Report, true);
  PShape::PInterface::LoadScriptReport(Report, false);
}

void PBlob::PInterface::Evaluate(PProgressReporter &Reporter, int Frame, bool) {
  FOwner.Evaluate(Reporter, Frame);
}

bool PBlob::PInterface::Evaluated() const { return FOwner.Evaluated(); }

// Unlike PBlob::Unevaluate, which the list changes call, this also runs the base interface's part;
// the early return skips that for an unevaluated blob.
void PBlob::PInterface::Unevaluate() {
  if (!FOwner.Evaluated())
    return;
  FOwner.Unevaluate();
  PModel::PInterface::Unevaluate();
}

bool PBlob::PInterface::IsEvaluationParticipant(PObject *Object) const {
  RVL_CHECK_TEXT(Object != nullptr, "rhs != NULL");
  return Object->Interface().Parent() == &FOwner;
}

// ---------------------------------------------------------------------------------------------
// PBlob

PBlob::PBlob(const PObjectInterfaceInfo &Info)
    : FSturm(false), FHierarchy(true), FEvaluated(false), FOverrideChildrenColor(false),
      FThreshold("threshold", 0.001, 1.0, PParameter::PInterface::pkShape), FGridResolution(4.0f),
      FInterface(*this, Info) {}

PBlob::PBlob(const PBlob &rhs)
    : PFiniteImplicitSolid(rhs), FSturm(rhs.FSturm), FHierarchy(rhs.FHierarchy), FEvaluated(false),
      FOverrideChildrenColor(rhs.FOverrideChildrenColor), FThreshold(rhs.FThreshold),
      FPolygonizer(rhs.FPolygonizer), FGridResolution(rhs.FGridResolution),
      FInterface(*this, rhs.FInterface) {
  for (int i = 0; i < rhs.FComponents.Count(); ++i) {
    // The unique_ptr holds the clone until its type is confirmed; release then gives it up because
    // AddChild makes the blob its owner.
    std::unique_ptr<PModel> Copy(rhs.FComponents[i]->Clone());
    auto *Component = dynamic_cast<PBlobComponent *>(Copy.get());
    RVL_CHECK_TEXT(Component != nullptr, "Component != NULL");
    Copy.release();
    AddChild(Component);
  }
  FEvaluated = false;
}

PBlob::~PBlob() noexcept(false) {
  // The components leave the blob all at once, rather than one by one, and are deleted first to
  // last.
  std::vector<PBlobComponent *> Components = FComponents.TakeAll();
  // The list is already empty here, so DoRemoveChild would fail its check for any component; the
  // parent links are cut in one step before the deletes.
  UnregisterAllChildren();
  for (PBlobComponent *Component : Components)
    delete Component;
}

std::uint32_t PBlob::Identifier() const { return idBlob; }

PModel *PBlob::Clone() const { return new PBlob(*this); }

// Takes ownership: the destructor deletes whatever the list holds.
void PBlob::AddChild(PBlobComponent *rhs) {
  RegisterChild(rhs);
  FComponents.Add(rhs);
  Unevaluate();
}

// An index equal to the count appends. The check comes before any change to the blob.
void PBlob::InsertChild(int Index, PBlobComponent *rhs) {
  RVL_CHECK_TEXT(Index >= 0 && Index <= FComponents.Count(),
                 "index >= 0 && index <= FComponents.Count()");
  RegisterChild(rhs);
  FComponents.Insert(Index, rhs);
  Unevaluate();
}

void PBlob::DoRemoveChild(PModel *rhs) {
  RVL_CHECK_TEXT(FComponents.IndexOf(rhs) >= 0, "FComponents.IndexOf( rhs ) >= 0");
  UnregisterChild(rhs);
  FComponents.Remove(rhs);
  Unevaluate();
}

PModel *PBlob::Children(int Index) const { return FComponents[Index]; }

int PBlob::ChildCount() const { return FComponents.Count(); }

int PBlob::TotalChildCount() const { return FComponents.Count(); }

// 25 becomes 10 and 0.5 becomes 1; a NaN also ends as 1, because std::max returns its first
// argument when the comparison is false.
void PBlob::SetGridResolution(float rhs) { FGridResolution = std::min(10.0f, std::max(1.0f, rhs)); }

void PBlob::PushSortSteps(PSortSteps &Steps) {
  Steps.CheckUnplaced(this, __FILE__, __LINE__);
  PushPropertiesReferencedSortSteps(Steps);
  PItem::PushSortSteps(Steps);
  Steps.Place(this);
}

// Load reads the fields in this same order; a new field needs a file version test there, as the
// override flag has.
void PBlob::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FSturm << FHierarchy << FGridResolution << FThreshold << FComponents.Count();
  for (int i = 0; i < FComponents.Count(); ++i)
    filer << *FComponents[i];
  filer << FOverrideChildrenColor;
}

void PBlob::Load(PFiler &filer) {
  PShape::Load(filer);
  float Resolution = 4.0f;
  filer >> FSturm >> FHierarchy >> Resolution;
  SetGridResolution(Resolution);
  filer >> FThreshold;
  int c = 0;
  filer >> c;
  for (;;) {
    // The chunk ids, not the stored count, end the loop. The count is compared afterwards: a count
    // of 3 followed by two component chunks fails the check.
    const std::uint32_t Id = filer.LookAheadNextChunkId();
    if (Id != idSphericalBlobComponent && Id != idCylindricalBlobComponent)
      break;
    std::unique_ptr<PModel> Made(PFactories::Factories().ModelFactories().Create(Id));
    auto *Component = dynamic_cast<PBlobComponent *>(Made.get());
    RVL_CHECK_TEXT(Component != nullptr, "Component != NULL");
    Made.release();
    // The scene has to be set before the component is read, since its Load looks the texture up by
    // name there.
    Component->SetScene(Scene());
    AddChild(Component);
    filer >> *Component;
  }
  RVL_CHECK_TEXT(FComponents.Count() == c, "FComponents.Count() == c");
  if (filer.FileVersion() >= 10080)
    filer >> FOverrideChildrenColor;
}

void PBlob::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwBlob);
  S.Indent() << kwThreshold << " " << FThreshold.Value(S.Frame) << "\n";
  const bool Declaring = S.Declaring;
  // Components are written inside the blob's statement, so the declaring state is switched off for
  // them and then put back.
  S.Declaring = false;
  for (int i = 0; i < FComponents.Count(); ++i)
    if (FComponents[i]->IsVisibleInRender())
      FComponents[i]->ExportPov(S);
  S.Declaring = Declaring;
  // Both switches are written only when they differ from POV-Ray's defaults, hierarchy on and
  // sturm off.
  if (!FHierarchy)
    S.Indent() << kwHierarchy << " " << kwOff << "\n";
  if (FSturm)
    S.Indent() << kwSturm << "\n";
  ShapeSupport::EndStatement(*this, S);
}

// Needs PrepareToEval on the components first, as Evaluate does. Contributions of 0.4 and 0.3 give
// 0.7, which is above a threshold of 0.6.
float PBlob::Eval(float x, float y, float z) {
  float Sum = 0.0f;
  for (int i = 0; i < FComponents.Count(); ++i)
    Sum += FComponents[i]->Eval(x, y, z);
  return Sum;
}

void PBlob::Evaluate(PProgressReporter &Reporter, int Frame) {
  if (FComponents.Count() == 0) {
    // No components, no box to sample: the mesh is empty.
    FPolygonizer.Reset();
    FEvaluated = !Reporter.Cancel();
    return;
  }
  for (int i = 0; i < FComponents.Count(); ++i)
    FComponents[i]->PrepareToEval(Frame);
  // The polygonizer keeps nothing of a cancelled or failed run, and a new run reuses the last
  // mesh's storage.
  FPolygonizer.Polygonize(Reporter, this, Frame, static_cast<float>(FThreshold.Value(Frame)),
                          FGridResolution);
  FEvaluated = !Reporter.Cancel();
}

void PBlob::Unevaluate() {
  FPolygonizer.Reset();
  FEvaluated = false;
}

void PBlob::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  std::vector<std::array<int, 2>> Place;
  DrawPart(Info, Relative, Name, PDrawBudget::Whole(), Place);
}

// A negative Name means that no selection names are in use, so the pushes, pops and counting are
// skipped.
bool PBlob::DrawPart(const PRenderInfo &Info, const PObject *Relative, int &Name,
                     const PDrawBudget &Budget, std::vector<std::array<int, 2>> &Place) const {
  int First = 0;
  // The blob's own name, which its caller pushed: one below the counter, or the one the part
  // that stopped recorded.
  int Own = Name - 1;
  // Suppose Name is 5 on entry, so Own is 4, and two components take names 5 and 6 before the
  // stop. Place then holds {2, 5}. Name is 7 on the next call, so Name - 1 would give 6; Own comes
  // from the entry instead, as 5 - 1 = 4.
  if (!Place.empty()) {
    if (Place.size() != 1 || !PlaceFits(Place[0])) {
      Place.clear();
      return true;
    }
    First = Place[0][0];
    Own = Place[0][1] - 1;
    Place.clear();
  }
  PModel::Draw(Info, Relative, Name);
  const PPolygonWinding Winding = Info.Winding();
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  bool Stopped = false;
  if (FEvaluated) {
    if (Info.CullBackFaces)
      glEnable(GL_CULL_FACE);
    FPolygonizer.Draw(Info);
    if (Info.CullBackFaces)
      glDisable(GL_CULL_FACE);
    // No component names are pushed for the mesh, but one is used up for each component, as in the
    // loop below, which counts hidden ones too.
    if (Name >= 0)
      Name += FComponents.Count();
  } else {
    // The blob's own name comes off the stack so that component names stand in its place rather
    // than beneath it; it is pushed again after the loop to match the caller's push.
    if (Name >= 0)
      glPopName();
    for (int i = First; i < FComponents.Count(); ++i) {
      // The test i > First lets each part get past at least one component, so repeated calls come
      // to an end.
      if (i > First && Budget.Timed() && Budget.Spent()) {
        Place.push_back({i, Own + 1});
        Stopped = true;
        break;
      }
      PBlobComponent *Component = FComponents[i];
      if (!Component->IsVisibleInEditor()) {
        if (Name >= 0)
          ++Name;
        continue;
      }
      Info.PushMatrix();
      if (Name >= 0)
        glPushName(static_cast<GLuint>(Name++));
      Component->Draw(Info, this, Name);
      if (Name >= 0)
        glPopName();
      Info.PopMatrix();
      // A component may have flipped the winding; it is put back so that the next one starts
      // alike.
      if (Info.Winding() != Winding)
        Info.InvertWinding();
    }
    if (Name >= 0)
      glPushName(static_cast<GLuint>(Own));
  }
  Info.SetDrawInModelColor(InModelColor);
  return !Stopped;
}

// With three components the indices 1 and 2 fit; 0 never does, because a part stops only after
// handling a component.
bool PBlob::PlaceFits(const std::array<int, 2> &Entry) const {
  return !FEvaluated && Entry[0] > 0 && Entry[0] < FComponents.Count();
}

const PBlob *PBlob::OfModel(const PModel &Model) {
  return Model.Identifier() == idBlob ? dynamic_cast<const PBlob *>(&Model) : nullptr;
}

// With the override on, the blob takes the component's place as requester, so the ancestors are
// asked on behalf of the blob.
const PModelColor &PBlob::GetMeshColor(const PModel *Requester) const {
  if (FOverrideChildrenColor)
    Requester = this;
  if (PObject *Up = Parent())
    return Up->GetMeshColor(Requester);
  return PObject::GetMeshColor(Requester);
}

void PBlob::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  if (!FEvaluated)
    Evaluate(Reporter, Frame);
  if (!FEvaluated)
    return;
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  std::list<PTriangularFace *> Triangles;
  FPolygonizer.LoadFaces(Triangles);
  for (PTriangularFace *Face : Triangles) {
    // Normals and positions go through separate mappings, because a translation must move
    // positions but not directions.
    for (int i = 0; i < 3; ++i) {
      Face->VertexNormals[i] = Placement.Normal(Face->VertexNormals[i]);
      Face->Vertices[i] = Placement.Point(Face->Vertices[i]);
    }
    Face->Normal = Placement.Normal(Face->Normal);
    Face->Centre = Placement.Point(Face->Centre);
    Placement.Append(Faces, Face);
  }
  Placement.Close(Faces);
}

void PBlob::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  PBoundingBox Work;
  for (int i = 0; i < FComponents.Count(); ++i) {
    Matrix4D M(1.0);
    FComponents[i]->GetUntransformedBoundingBox(Work, Frame);
    FComponents[i]->LoadModelViewMatrix(this, M, Frame);
    Work.Transform(M);
    if (i == 0)
      Box = Work;
    else
      Box += Work;
    // Work is reused, so it is marked empty to keep this component's box out of the next one.
    Work.SetInitialized(false);
  }
}

} // namespace RVL
