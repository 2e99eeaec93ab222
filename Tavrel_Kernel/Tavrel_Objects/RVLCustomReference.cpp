#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <deque>
#include <string>
#include <vector>

namespace RVL {

namespace {

// The first version that stores a reference as a shape with the override flag.
constexpr unsigned int ShapeLayoutSinceVersion = 10080;

// Empties the tray's lists without deleting the faces, whichever way the caller leaves.
class PTrayGuard {
public:
  explicit PTrayGuard(PCSGEvaluator &ATray) : FTray(ATray) {}
  PTrayGuard(const PTrayGuard &) = delete;
  PTrayGuard &operator=(const PTrayGuard &) = delete;
  ~PTrayGuard() {
    FTray.TriangularFaces.clear();
    FTray.QuadrangularFaces.clear();
  }

private:
  PCSGEvaluator &FTray;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// PCustomReference::PInterface

PCustomReference::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : PShape::PInterface(AInfo) {}

PCustomReference::PInterface::PInterface(const PInterface &rhs) : PShape::PInterface(rhs) {}

PCustomReference::PInterface::~PInterface() = default;

PCustomReference &PCustomReference::PInterface::OwnerReference() const {
  return static_cast<PCustomReference &>(OwnerShapeObject());
}

void PCustomReference::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  PCustomReference &Owner = OwnerReference();
  if (Owner.Target() == nullptr) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &Owner;
    Entry.Model = &Owner;
    Entry.Message = "no reference target set";
    Entry.IsError = true;
    Report.Add(Entry);
  }
  PShape::PInterface::LoadScriptReport(Report, true);
}

bool PCustomReference::PInterface::IsEvaluationParticipant(PObject *Object) const {
  return Object != nullptr && Object == OwnerReference().Target();
}

void PCustomReference::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertCustomReference(Index, OwnerReference());
}

InsertResult PCustomReference::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertCustomReference(Index, OwnerReference());
}

void PCustomReference::PInterface::UpdateReferences(const std::map<const PModel *, PModel *> &Map) {
  PShape::PInterface::UpdateReferences(Map);
  PCustomReference &Owner = OwnerReference();
  if (Owner.Target() == nullptr)
    return;
  const auto It = Map.find(Owner.Target());
  if (It == Map.end())
    return;
  RVL_CHECK_AT(Owner.Target() != nullptr, "Owner().Target() != NULL", 454);
  auto *MyCustomShape = dynamic_cast<PCustomShape *>(It->second);
  RVL_CHECK_AT(MyCustomShape != nullptr, "MyCustomShape != NULL", 457);
  Owner.SetTarget(MyCustomShape);
  RVL_CHECK_AT(Owner.Target() != nullptr, "Owner().Target() != NULL", 459);
}

bool PCustomReference::PInterface::UseOverrideColor() const { return true; }

void PCustomReference::PInterface::SetOverrideChildrenColor(bool rhs) {
  OwnerReference().SetOverrideChildrenColor(rhs);
}

bool PCustomReference::PInterface::OverrideChildrenColor() {
  return OwnerReference().OverrideChildrenColor();
}

PModel *PCustomReference::PInterface::Target() const { return OwnerReference().Target(); }

bool PCustomReference::PInterface::IsActorOf(const PObject *Object) const {
  RVL_CHECK_AT(Object != nullptr, "rhs != NULL", 416);
  // A reference answers as its target does, so along a chain of references the answer is the
  // first target that is not one: found in a loop rather than a call per link.
  for (PCustomShape *Target = OwnerReference().Target(); Target != nullptr;) {
    auto *Link = dynamic_cast<PCustomReference *>(Target);
    if (Link == nullptr)
      return Target->Interface().IsActorOf(Object);
    Target = Link->Target();
  }
  return false;
}

void PCustomReference::PInterface::CountSceneElements(unsigned int &Lights, unsigned int &Objects,
                                                      int Frame) const {
  // Along a chain of references each link hands the count on to its target: followed in a loop,
  // with the copies of the links passed so far as the factor of what comes after them (counts
  // wrap as unsigned sums do, whatever the order).
  unsigned int Copies = 1;
  for (PCustomReference *Link = &OwnerReference();;) {
    unsigned int OwnLights = 0, OwnObjects = 0;
    Link->Interface().PObject::PInterface::CountSceneElements(OwnLights, OwnObjects, Frame);
    Lights += OwnLights * Copies;
    Objects += OwnObjects * Copies;
    PCustomShape *Target = Link->Target();
    if (Target == nullptr)
      return;
    Copies *= Link->TargetCopiesCounted();
    if (auto *Next = dynamic_cast<PCustomReference *>(Target)) {
      Link = Next;
      continue;
    }
    unsigned int TargetLights = 0, TargetObjects = 0;
    Target->Interface().CountSceneElements(TargetLights, TargetObjects, Frame);
    Lights += TargetLights * Copies;
    Objects += TargetObjects * Copies;
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// PCustomReference

PCustomReference::PCustomReference() : FTarget(nullptr), FOverrideChildrenColor(false) {}

PCustomReference::PCustomReference(const PCustomReference &rhs)
    : PShape(rhs), FTarget(nullptr), FOverrideChildrenColor(rhs.FOverrideChildrenColor) {
  SetTarget(rhs.FTarget);
}

PCustomReference::~PCustomReference() noexcept(false) { SetTarget(nullptr); }

void PCustomReference::SetTarget(PCustomShape *rhs) {
  if (rhs == FTarget)
    return;
  if (rhs != nullptr)
    RegisterSubject(static_cast<PModel *>(rhs));
  if (FTarget != nullptr)
    UnregisterSubject(static_cast<PModel *>(FTarget));
  FTarget = rhs;
}

void PCustomReference::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << (FTarget != nullptr ? FTarget->Name() : std::string());
  filer << FOverrideChildrenColor;
}

void PCustomReference::Load(PFiler &filer) {
  const bool ShapeLayout = filer.FileVersion() >= ShapeLayoutSinceVersion;
  if (ShapeLayout) {
    PShape::Load(filer);
  } else {
    PCustomShape::Load(filer);
    filer >> Transform();
  }
  std::string TargetName;
  filer >> TargetName;
  PCustomShape *NewTarget = nullptr;
  if (!TargetName.empty())
    NewTarget = dynamic_cast<PCustomShape *>(filer.GetModel(TargetName));
  SetTarget(NewTarget);
  if (ShapeLayout)
    filer >> FOverrideChildrenColor;
}

void PCustomReference::DoRemoveSubject(PItem *Subject) {
  if (Subject != nullptr && Subject == static_cast<PItem *>(FTarget))
    SetTarget(nullptr);
  PShape::DoRemoveSubject(Subject);
}

void PCustomReference::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PCustomReference> & {
                           return Scene.CustomReferences();
                         });
}

bool PCustomReference::IsTexturized() const {
  // Along a chain of references each link passes the question on to its target: walked in a
  // loop rather than a call per link.
  for (const PCustomReference *Link = this;;) {
    if (Link->PShape::IsTexturized())
      return true;
    const PCustomShape *Target = Link->FTarget;
    if (Target == nullptr)
      return false;
    const auto *Next = dynamic_cast<const PCustomReference *>(Target);
    if (Next == nullptr || !Next->TakesTargetTexture())
      return Target->IsTexturized();
    Link = Next;
  }
}

bool PCustomReference::TakesTargetTexture() const { return true; }

bool PCustomReference::PlacesTargetOnce() const { return true; }

void PCustomReference::AddTargetCopies(const PBoundingBox &, PBoundingBox &, int) const {}

unsigned int PCustomReference::TargetCopiesCounted() const { return 1; }

void PCustomReference::PushTargetForUntexturizedDeclaration(
    std::set<const PModel *> &Targets) const {
  if (FTarget != nullptr && PShape::IsTexturized() && FTarget->IsTexturized())
    Targets.insert(FTarget);
}

void PCustomReference::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  if (FTarget == nullptr)
    return;
  if (PlacesTargetOnce() && dynamic_cast<const PCustomReference *>(FTarget) == nullptr) {
    FTarget->GetUntransformedBoundingBox(Box, Frame);
    Matrix4D M(1.0);
    FTarget->LoadModelViewMatrix(FTarget->Parent(), M, Frame);
    Box.Transform(M);
    return;
  }
  // A reference's box is its target's, placed by the target's transform; an array's, the
  // copies of that placed box added to its own. Along a chain of references the targets are
  // followed in a loop to the first that is not a reference, whose box is then placed back
  // link by link. Each link fills the box that it was handed, but an array has its target's
  // box made in a box of its own, so every link keeps the box its target fills.
  struct PLink {
    const PCustomReference *Reference;
    PBoundingBox *Own;
    PBoundingBox *TargetBox;
  };
  std::vector<PLink> Links;
  std::deque<PBoundingBox> Made;
  PBoundingBox *Handed = &Box;
  for (const PCustomReference *Link = this; Link != nullptr && Link->FTarget != nullptr;) {
    PBoundingBox *TargetBox = Handed;
    if (!Link->PlacesTargetOnce()) {
      Made.emplace_back();
      TargetBox = &Made.back();
    }
    Links.push_back({Link, Handed, TargetBox});
    Handed = TargetBox;
    Link = dynamic_cast<const PCustomReference *>(Link->FTarget);
  }
  if (Links.empty())
    return;
  const PCustomShape *End = Links.back().Reference->FTarget;
  if (dynamic_cast<const PCustomReference *>(End) == nullptr)
    End->GetUntransformedBoundingBox(*Links.back().TargetBox, Frame);
  for (auto It = Links.rbegin(); It != Links.rend(); ++It) {
    const PCustomShape *Target = It->Reference->FTarget;
    Matrix4D M(1.0);
    Target->LoadModelViewMatrix(Target->Parent(), M, Frame);
    It->TargetBox->Transform(M);
    if (It->TargetBox != It->Own)
      It->Reference->AddTargetCopies(*It->TargetBox, *It->Own, Frame);
  }
}

void PCustomReference::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  if (FTarget == nullptr)
    return;
  // Each link of a chain of references restores the colour flag after its target: the whole
  // chain restores it once, however it ends.
  struct PRestoreColor {
    const PRenderInfo &Info;
    bool InModelColor;
    ~PRestoreColor() { Info.SetDrawInModelColor(InModelColor); }
  } Restore{Info, Info.DrawInModelColor()};
  // The drawing of the target keeps a counter of its own: its parts are picked as the reference.
  int TargetName = -1;
  if (const PCustomShape *Target = BeginDraw(Info, Relative, Name))
    Target->Draw(Info, Target, TargetName);
}

const PCustomShape *PCustomReference::BeginDraw(const PRenderInfo &Info, const PObject *Relative,
                                                int &Name) const {
  if (FTarget == nullptr)
    return nullptr;
  PModel::Draw(Info, Relative, Name);
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  // A target that is a reference placing its target once sets its colour and transform and
  // hands on to its own target: followed in a loop rather than a call per link.
  int LinkName = -1;
  for (const PCustomShape *Target = FTarget;;) {
    const auto *Link = dynamic_cast<const PCustomReference *>(Target);
    if (Link == nullptr || !Link->PlacesTargetOnce())
      return Target;
    if (Link->FTarget == nullptr)
      return nullptr;
    Link->PModel::Draw(Info, Link, LinkName);
    if (Link->FOverrideChildrenColor)
      Info.SetDrawInModelColor(false);
    Target = Link->FTarget;
  }
}

void PCustomReference::PlaceTrayFaces(PCSGEvaluator &Tray, const Matrix4D &M, bool Inverted,
                                      const PModel *Placed) const {
  PTrayGuard Guard(Tray);
  const Matrix3D L(M);
  const Vector3D T(M[0][3], M[1][3], M[2][3]);
  Matrix3D N(1.0);
  const bool Mirror = L.Det() < 0.0;
  try {
    N.LoadInverse(L);
    N.Transpose();
    if (Mirror)
      N *= -1.0;
  } catch (const char *) {
    // A transform that flattens everything has no inverse: the normals keep no direction.
    N = Matrix3D(0.0);
  }
  const bool Flip = Mirror != Inverted;
  PModel *Self = const_cast<PCustomReference *>(this);
  const auto Finish = [&](PFace &Face) {
    Face.Centre = L * Face.Centre + T;
    Face.Normal = N * Face.Normal;
    if (Flip)
      Face.InvertNormal();
    if (Face.Model == Placed)
      Face.Model = Self;
  };
  for (PTriangularFace *Face : Tray.TriangularFaces) {
    for (int i = 0; i < 3; ++i) {
      Face->Vertices[i] = L * Face->Vertices[i] + T;
      Face->VertexNormals[i] = N * Face->VertexNormals[i];
    }
    Finish(*Face);
  }
  for (PQuadrangularFace *Face : Tray.QuadrangularFaces) {
    for (int i = 0; i < 4; ++i) {
      Face->Vertices[i] = L * Face->Vertices[i] + T;
      Face->VertexNormals[i] = N * Face->VertexNormals[i];
    }
    Finish(*Face);
  }
}

void PCustomReference::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  if (FTarget == nullptr)
    return;
  RVL_CHECK_AT(Faces.Faces.empty(), "Faces.Faces.empty()", 172);
  // Each reference moves its target's faces by its own transform and turns them over when it is
  // inverse: along a chain of references placing their targets once, the faces of the first
  // target that is not one are moved once by the product of the links' transforms, turned over
  // by the parity of their inversions, instead of once per link.
  // A link that flattens everything mirrors nothing, though the product then does not tell how
  // many of the others mirror: their parity is kept apart.
  Matrix4D M(1.0);
  bool Inverted = false;
  bool Mirrors = false;
  PCustomShape *End = nullptr;
  for (PCustomReference *Link = this;;) {
    Matrix4D Own(1.0);
    Link->Transform().LoadMatrix(Own, Frame);
    Mirrors = Mirrors != (Matrix3D(Own).Det() < 0.0);
    M *= Own;
    Inverted = Inverted != Link->Inverse();
    End = Link->FTarget;
    auto *Next = dynamic_cast<PCustomReference *>(End);
    if (Next == nullptr || !Next->PlacesTargetOnce() || Next->FTarget == nullptr)
      break;
    Link = Next;
  }
  End->LoadFaces(Faces, Reporter, Frame);
  if (Faces.Faces.empty())
    return;
  PCSGEvaluator Tray;
  {
    PTrayGuard Guard(Tray);
    for (PFace *Face : Faces.Faces)
      Face->AddTo(Tray);
    const bool ProductMirrors = Matrix3D(M).Det() < 0.0;
    PlaceTrayFaces(Tray, M, (Inverted != Mirrors) != ProductMirrors, End);
  }
  Faces.Complemented = Faces.Complemented != Inverted;
}

void PCustomReference::DoExportPov(PPovStream &S) const {
  if (FTarget == nullptr)
    return;
  S.Indent() << kwObject << " "
             << "{";
  ++S.IndentLevel;
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  std::string TargetName = FTarget->Name();
  if (S.TexturedReferenceTargets != nullptr && (S.NonTexturized || PShape::IsTexturized())) {
    const auto It = S.TexturedReferenceTargets->find(FTarget);
    if (It != S.TexturedReferenceTargets->end())
      TargetName = It->second;
  }
  S.Indent() << TargetName << "\n";
  PShape::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
