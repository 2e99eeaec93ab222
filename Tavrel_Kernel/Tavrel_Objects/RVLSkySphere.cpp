/*
 * Keeps an ordered list of pigment layers and two transforms, and turns them into a saved chunk, a
 * parameter list or a POV-Ray block. Layers enter through InsertPigment and leave through
 * RemovePigment or DoRemoveSubject, and each entry in the list is matched by one subject
 * registration. Saving stores pigments by name, so loading looks them up in the scene, which must
 * already hold them. The nested interface keeps no data of its own beyond a reference to its
 * owner, and reads or passes on the owner's state.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSkySphere.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <string>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

void SkySphereAppendTriple(std::vector<PParameter *> &Parameters,
                           PTransform::PCustomParameters &Triple) {
  Parameters.push_back(Triple.X());
  Parameters.push_back(Triple.Y());
  Parameters.push_back(Triple.Z());
}

// Appends twelve entries in a fixed order: rotate axis, scaling, rotation, translation, each as X,
// Y, Z. Starting from an empty list, the translation's X lands at place 9.
void AppendTransform(std::vector<PParameter *> &Parameters, PSolidTransform &Transform) {
  SkySphereAppendTriple(Parameters, Transform.RotateAxis());
  SkySphereAppendTriple(Parameters, Transform.Scaling());
  SkySphereAppendTriple(Parameters, Transform.Rotation());
  SkySphereAppendTriple(Parameters, Transform.Translation());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PSkySphere::PInterface

PSkySphere::PInterface::PInterface(PSkySphere &AOwner, const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo), FOwner(AOwner) {}

// The new owner is passed in because FOwner is a reference: taken from rhs, it would keep pointing
// at the object copied from.
PSkySphere::PInterface::PInterface(PSkySphere &AOwner, const PInterface &rhs)
    : PModel::PInterface(rhs), FOwner(AOwner) {}

PSkySphere::PInterface::~PInterface() {}

PSkySphere *PSkySphere::PInterface::Owner() const { return &FOwner; }

// With an empty list on entry, places 0 to 11 are the own transform, 12 to 23 the texture axis,
// and the base class's parameters follow from 24.
void PSkySphere::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  AppendTransform(Parameters, FOwner.FTransform);
  AppendTransform(Parameters, FOwner.FTextureAxisTransform);
  PModel::PInterface::GetParameters(Parameters);
}

// Asks the layers in list order and stops at the first that answers. False means there are no
// layers or none of them gave a colour.
bool PSkySphere::PInterface::GetAttributeColor(PModelColor &Color) {
  for (PPigment *Pigment : FOwner.FPigmentLayers)
    if (Pigment->Interface().GetColor(Color))
      return true;
  return false;
}

// The parent picks the behaviour through its own InsertSkySphere, so this class needs no knowledge
// of parent kinds. CanInsertTo asks the matching question in the same way.
void PSkySphere::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertSkySphere(Index, FOwner);
}

InsertResult PSkySphere::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertSkySphere(Index, FOwner);
}

PTransform *PSkySphere::PInterface::Transform() { return &FOwner.Transform(); }

PSolidTransform *PSkySphere::PInterface::TextureAxisTransform() {
  return &FOwner.FTextureAxisTransform;
}

// One more than the stored enum value: asLocal (0) gives 1 and asWorld (1) gives 2.
int PSkySphere::PInterface::AttributeSpace() const {
  return FOwner.FAttributeSpace == asLocal ? 1 : 2;
}

// ---------------------------------------------------------------------------------------------
// PSkySphere

PSkySphere::PSkySphere(const PObjectInterfaceInfo &Info)
    : FAttributeSpace(asLocal), FTransform("", Kind::pkGeometric),
      FTextureAxisTransform("texture_axis.", Kind::pkTexture), FInterface(*this, Info) {}

PSkySphere::PSkySphere(const PSkySphere &rhs)
    : PModel(rhs), FAttributeSpace(rhs.FAttributeSpace), FTransform(rhs.FTransform),
      FTextureAxisTransform(rhs.FTextureAxisTransform), FInterface(*this, rhs.FInterface) {
  // Layers are added one by one instead of copying the vector, so that this copy registers with
  // each pigment itself and its destructor has a registration to undo for every layer.
  for (PPigment *Pigment : rhs.FPigmentLayers)
    AddPigment(Pigment);
}

PSkySphere::~PSkySphere() noexcept(false) {
  // Each pass shortens the list by one, so place 0 is valid until the list is empty.
  while (!FPigmentLayers.empty())
    RemovePigment(0);
}

std::uint32_t PSkySphere::Identifier() const { return idSkySphere; }

PModel *PSkySphere::Clone() const { return new PSkySphere(*this); }

void PSkySphere::SetScene(PScene *NewScene) {
  // The lambda tells the shared move routine which collection of a scene holds sky spheres.
  MoveModelBetweenScenes(*this, NewScene, [](PScene &Scene) -> PModelCollection<PSkySphere> & {
    return Scene.SkySpheres();
  });
}

void PSkySphere::SetAttributeSpace(Attribute_Space rhs) {
  RVL_CHECK(rhs >= asLocal && rhs <= asWorld);
  FAttributeSpace = rhs;
}

PPigment *PSkySphere::Pigment(int Index) const {
  RVL_CHECK(Index >= 0 && Index < PigmentCount());
  return FPigmentLayers[static_cast<std::size_t>(Index)];
}

void PSkySphere::AddPigment(PPigment *Pigment) { InsertPigment(PigmentCount(), Pigment); }

void PSkySphere::InsertPigment(int index, PPigment *Pigment) {
  // An index equal to the count is valid here, unlike in Pigment(): with two layers, 2 appends,
  // and that is how AddPigment works.
  RVL_CHECK_TEXT(index >= 0 && index <= static_cast<int>(FPigmentLayers.size()),
                 "index >= 0 && index <= FPigmentLayers.Count()");
  RVL_CHECK_TEXT(Pigment != nullptr, "rhs != NULL");
  // Runs once per layer, even for a pigment already in the list; RemovePigment undoes exactly one.
  RegisterSubject(Pigment);
  FPigmentLayers.insert(FPigmentLayers.begin() + index, Pigment);
}

void PSkySphere::RemovePigment(int Index) {
  // Fetched before the erase, both to check the index and because the pointer is still needed for
  // unregistering afterwards.
  PPigment *Layer = Pigment(Index);
  FPigmentLayers.erase(FPigmentLayers.begin() + Index);
  UnregisterSubject(Layer);
}

void PSkySphere::DoRemoveSubject(PItem *Subject) {
  // The search restarts after every erase, since erasing invalidates the iterator. With layers A,
  // B, A and subject A, two passes leave only B and unregister A twice, once per layer.
  for (auto It = std::find(FPigmentLayers.begin(), FPigmentLayers.end(), Subject);
       It != FPigmentLayers.end();
       It = std::find(FPigmentLayers.begin(), FPigmentLayers.end(), Subject)) {
    PPigment *Layer = *It;
    FPigmentLayers.erase(It);
    UnregisterSubject(Layer);
  }
  PModel::DoRemoveSubject(Subject);
}

void PSkySphere::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  PModel::LoadModelViewMatrix(Relative, M, Frame);
  FTransform.LoadMatrix(M, Frame);
}

void PSkySphere::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted,
                                           int Frame) const {
  PModel::LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
  FTransform.LoadTransform(Inverted, Frame);
}

void PSkySphere::Save(PFiler &filer) const {
  PModel::Save(filer);
  // Load reads in this same order, so a change here needs the same change there. The count goes
  // before the names because Load uses it to know how many to read.
  filer << static_cast<int>(FAttributeSpace) << FTransform << FTextureAxisTransform;
  filer << PigmentCount();
  for (const PPigment *Pigment : FPigmentLayers)
    filer << Pigment->Name();
}

void PSkySphere::Load(PFiler &filer) {
  PModel::Load(filer);
  int Space = 0;
  filer >> Space;
  FAttributeSpace = static_cast<Attribute_Space>(Space & 0xFF);
  filer >> FTransform >> FTextureAxisTransform;
  int Count = 0;
  filer >> Count;
  for (int i = 0; i < Count; ++i) {
    std::string Name;
    filer >> Name;
    // Without a scene the lookup is skipped and the result is null, which fails the check below
    // just as an unknown name does.
    PPigment *MyPigment = Scene() != nullptr ? Scene()->Attributes.Pigments[Name] : nullptr;
    RVL_CHECK_TEXT(MyPigment != nullptr, "MyPigment != NULL");
    AddPigment(MyPigment);
  }
}

void PSkySphere::ExportPov(PPovStream &S) const {
  // Supplies two writers, the full block and a short one that only refers to the sky sphere by
  // name; ExportModelForms decides on their use.
  ExportModelForms(
      *this, S, [&] { DoExportPov(S); },
      [&] { S.Indent() << kwSkySphere << "{ " << Name() << " }\n"; });
}

void PSkySphere::DoExportPov(PPovStream &S) const {
  S.Indent() << kwSkySphere << " {";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  // The order of statements carries the meaning. With one pigment, local space writes texture
  // axis, pigment, inverse texture axis, own transform; world space moves the own transform to the
  // front.
  if (FAttributeSpace == asWorld)
    FTransform.ExportPov(S);
  if (!FPigmentLayers.empty())
    FTextureAxisTransform.ExportPov(S);
  for (const PPigment *Pigment : FPigmentLayers)
    S.Indent() << kwPigment << "{ " << Pigment->Name() << " }\n";
  // The inverse closes what the texture axis opened before the pigments, so both depend on the
  // same condition and are left out together when there are no layers.
  if (!FPigmentLayers.empty()) {
    S << "\n";
    FTextureAxisTransform.ExportPovInverse(S);
  }
  if (FAttributeSpace == asLocal)
    FTransform.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
