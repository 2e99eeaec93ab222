/*
 * Holds what the blob's components share: a geometric transform, a texture transform, an optional
 * texture and a strength. For sampling, PrepareToEval caches the inverse matrix and the strength
 * for one frame, and Eval then carries each point into the component's own space and passes it to
 * DoEval. The texture is a registered subject, stored by name and looked up in the scene on
 * loading. BeginExport raises the indent that EndExport lowers, so the two must be called in
 * pairs.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlobComponent.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// Appends twelve pointers, x, y and z of each group in this order. GetParameters therefore adds
// 25, with the strength at place 12 of them, counted from 0.
void AppendTransformParameters(PSolidTransform &T, std::vector<PParameter *> &Parameters) {
  PTransform::PCustomParameters *Groups[] = {&T.RotateAxis(), &T.Scaling(), &T.Rotation(),
                                             &T.Translation()};
  for (PTransform::PCustomParameters *Group : Groups) {
    Parameters.push_back(Group->X());
    Parameters.push_back(Group->Y());
    Parameters.push_back(Group->Z());
  }
}

// Sets AfterItem just for this call: BeginExport passes false and EndExport true.
void ExportPluginText(const PBlobComponent &Component, PPovStream &S, bool After) {
  const bool Saved = S.AfterItem;
  S.AfterItem = After;
  Component.ExportPluginProperty(S);
  S.AfterItem = Saved;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PBlobComponent::PInterface

PBlobComponent::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo) {}

PBlobComponent::PInterface::PInterface(const PInterface &rhs) : PModel::PInterface(rhs) {}

PBlobComponent::PInterface::~PInterface() = default;

// The cast is unchecked, so this interface may serve only classes derived from PBlobComponent.
PBlobComponent &PBlobComponent::PInterface::OwnerComponent() const {
  return static_cast<PBlobComponent &>(*Owner());
}

void PBlobComponent::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PBlobComponent &Component = OwnerComponent();
  AppendTransformParameters(Component.Transform(), Parameters);
  Parameters.push_back(&Component.Strength());
  AppendTransformParameters(Component.TextureAxisTransform(), Parameters);
}

void PBlobComponent::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertBlobComponent(Index, OwnerComponent());
}

InsertResult PBlobComponent::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertBlobComponent(Index, OwnerComponent());
}

PTransform *PBlobComponent::PInterface::Transform() { return &OwnerComponent().Transform(); }

PSolidTransform *PBlobComponent::PInterface::TextureAxisTransform() {
  return &OwnerComponent().TextureAxisTransform();
}

int PBlobComponent::PInterface::AttributeSpace() const {
  return OwnerComponent().AttributeSpace() == asLocal ? 1 : 2;
}

bool PBlobComponent::PInterface::UseTexture() { return true; }

bool PBlobComponent::PInterface::HasTexture() { return OwnerComponent().Texture() != nullptr; }

// A texture of its own settles the answer, even when it yields no color; only an untextured
// component asks its parent. With neither, the result is false and Color is left alone.
bool PBlobComponent::PInterface::GetAttributeColor(PModelColor &Color) {
  PBlobComponent &Component = OwnerComponent();
  if (POpticalAttribute *Texture = Component.Texture()) {
    auto *Textured = dynamic_cast<PTexture *>(Texture);
    return Textured != nullptr && Textured->Interface().GetColor(Color);
  }
  if (PObject *Parent = Component.Parent())
    return Parent->Interface().GetAttributeColor(Color);
  return false;
}

void PBlobComponent::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                  bool CheckTexture) {
  PBlobComponent &Component = OwnerComponent();
  if (CheckTexture && Component.Texture() == nullptr)
    Report.ReportUntexturedParentIfNeeded(&Component);
  PItem::PInterface::LoadScriptReport(Report, true);
}

// ---------------------------------------------------------------------------------------------
// PBlobComponent

PBlobComponent::PBlobComponent()
    : FTransform("", PParameter::PInterface::pkGeometric),
      FTextureAxisTransform("texture_axis.", PParameter::PInterface::pkTexture), FTexture(nullptr),
      FStrength("strength", 1.0, PParameter::PInterface::pkShape), FAttributeSpace(asLocal),
      FInverse(1.0), FCachedStrength(0.0f) {}

PBlobComponent::PBlobComponent(const PBlobComponent &rhs)
    : PModel(rhs), FTransform(rhs.FTransform), FTextureAxisTransform(rhs.FTextureAxisTransform),
      FTexture(nullptr), FStrength(rhs.FStrength), FAttributeSpace(rhs.FAttributeSpace),
      FInverse(1.0), FCachedStrength(0.0f) {
  // Copying the pointer alone would leave the copy unregistered with the texture, so the member
  // starts null and SetTexture makes the link.
  SetTexture(rhs.FTexture);
}

PBlobComponent::~PBlobComponent() noexcept(false) { SetTexture(nullptr); }

void PBlobComponent::SetScene(PScene *NewScene) {
  if (NewScene == Scene())
    return;
  DoSetScene(NewScene);
}

// Setting the same texture again returns early, which avoids a second registration. The new
// texture is registered before the old one is let go.
void PBlobComponent::SetTexture(POpticalAttribute *rhs) {
  if (rhs == FTexture)
    return;
  if (rhs != nullptr)
    RegisterSubject(rhs);
  if (FTexture != nullptr)
    UnregisterSubject(FTexture);
  FTexture = rhs;
}

// The texture reference is cleared before the base class handles the subject, so FTexture does not
// keep pointing at it.
void PBlobComponent::DoRemoveSubject(PItem *Subject) {
  if (Subject != nullptr && Subject == FTexture)
    SetTexture(nullptr);
  PModel::DoRemoveSubject(Subject);
}

void PBlobComponent::SetAttributeSpace(Attribute_Space rhs) {
  RVL_CHECK_TEXT(rhs >= asLocal && rhs <= asWorld, "rhs >= asLocal && rhs <= asWorld");
  FAttributeSpace = rhs;
}

void PBlobComponent::Save(PFiler &filer) const {
  PModel::Save(filer);
  filer << FTransform << FTextureAxisTransform << FStrength;
  filer << static_cast<int>(FAttributeSpace);
  filer << (FTexture != nullptr ? FTexture->Name() : std::string());
}

void PBlobComponent::Load(PFiler &filer) {
  PModel::Load(filer);
  filer >> FTransform >> FTextureAxisTransform >> FStrength;
  int Space = 0;
  filer >> Space;
  FAttributeSpace = static_cast<Attribute_Space>(Space);
  std::string Name;
  filer >> Name;
  if (!Name.empty()) {
    PScene *Owner = Scene();
    if (Owner != nullptr)
      SetTexture(Owner->Attributes.Textures[Name]);
    // A component without a scene cannot find its texture, and a stored name that leads to no
    // texture fails this check.
    RVL_CHECK_TEXT(Texture() != nullptr, "Texture() != NULL");
  }
}

void PBlobComponent::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  PModel::LoadModelViewMatrix(Relative, M, Frame);
  Transform().LoadMatrix(M, Frame);
}

void PBlobComponent::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted,
                                               int Frame) const {
  PModel::LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
  Transform().LoadTransform(Inverted, Frame);
}

// Call again after a change of frame, transform or strength, since Eval reads only these cached
// values. The inverse is built up from the identity, so nothing of an earlier frame remains.
void PBlobComponent::PrepareToEval(int Frame) {
  FInverse = Matrix4D(1.0);
  Transform().LoadInverseMatrix(FInverse, Frame);
  FCachedStrength = static_cast<float>(FStrength.Value(Frame));
}

// For a component moved by 2 along x, the blob point (3, 0, 0) becomes (1, 0, 0). FPoint is a
// member used as scratch space, so calls on one component must not overlap.
float PBlobComponent::Eval(float x, float y, float z) {
  FPoint = Vector4D(x, y, z, 1.0);
  FPoint = FInverse * FPoint;
  return DoEval(static_cast<float>(FPoint[0] / FPoint[3]),
                static_cast<float>(FPoint[1] / FPoint[3]),
                static_cast<float>(FPoint[2] / FPoint[3]), FCachedStrength);
}

void PBlobComponent::ExportPov(PPovStream &S) const {
  const unsigned int Previous = S.Precision(6);
  S.Indent() << kwStrength << " " << FStrength.Value(S.Frame) << "\n";
  const auto ExportTexture = [this, &S] {
    if (FTexture == nullptr)
      return;
    // In POV-Ray a transform moves the shape and the textures given so far. The inverse goes
    // first, before the texture is there, and the transform after it: the shape ends where it was
    // and only the texture is moved.
    FTextureAxisTransform.ExportPovInverse(S);
    ++S.IndentLevel;
    S.Indent() << kwTexture << " "
               << "{"
               << " " << FTexture->Name() << " "
               << "}"
               << "\n";
    --S.IndentLevel;
    FTextureAxisTransform.ExportPov(S);
  };
  // With asLocal the texture comes first, so the component's transform carries it along; otherwise
  // it comes after and keeps its place when the component moves.
  if (FAttributeSpace == asLocal) {
    ExportTexture();
    FTransform.ExportPov(S);
  } else {
    FTransform.ExportPov(S);
    ExportTexture();
  }
  S.Precision(Previous);
}

// The comment and the first plugin text go before the keyword, outside the braces; EndExport
// writes its plugin text after the closing one.
void PBlobComponent::BeginExport(PPovStream &S, Key_Word Keyword) const {
  if (PComment *Note = Comment())
    Note->ExportPov(S);
  ExportPluginText(*this, S, false);
  S.Indent() << Keyword << " "
             << "{";
  if (S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
}

void PBlobComponent::EndExport(PPovStream &S) const {
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
  ExportPluginText(*this, S, true);
}

} // namespace RVL
