/*
 * Holds what shapes have in common: the placement, the texture axis, one optional texture or
 * material, and the render flags, together with their saving, loading and script export. A shape
 * observes its texture or material as a subject, so those pointers change through SetTexture and
 * SetMaterial, which keep the registration in step and let at most one of the two be set. The
 * texture axis is made on demand; until then reads fall back on one shared default. ExportPov
 * decides whether a shape is written as a declaration, in place or as a reference by name, and
 * DoExportPov writes the attribute and transform in the order that the attribute space requires.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstring>
#include <memory>

namespace RVL {

namespace {

// Shapes write their transforms with more decimals than the stream's default.
constexpr unsigned int TransformPrecision = 6;

// Appends twelve parameters, x, y and z of the four groups in the order of the array.
void ShapeAppendTransformParameters(PSolidTransform &T, std::vector<PParameter *> &Parameters) {
  PTransform::PCustomParameters *Groups[] = {&T.RotateAxis(), &T.Scaling(), &T.Rotation(),
                                             &T.Translation()};
  for (PTransform::PCustomParameters *Group : Groups) {
    Parameters.push_back(Group->X());
    Parameters.push_back(Group->Y());
    Parameters.push_back(Group->Z());
  }
}

// The texture-axis transform of a shape that has made none of its own: a new shape's.
PSolidTransform &DefaultTextureAxis() {
  // One instance, built on first use, serves as the axis of every shape that has none. It must
  // keep its initial values: a change would show in all those shapes and would also shift what
  // IsDefaultTextureAxis compares against.
  static PSolidTransform Default("texture_axis.", PParameter::PInterface::pkTexture);
  return Default;
}

// A copy of the default: its parameters share the captions the default looked up once, where
// making one anew looks each up again, for every shape a save writes or a walk lists.
std::unique_ptr<PSolidTransform> NewTextureAxis() {
  return std::make_unique<PSolidTransform>(DefaultTextureAxis());
}

// Whether T holds nothing but what a new shape's texture axis holds: no track, and every plain
// value the same to the bit (so that -0 or a NaN read from a file is kept and saved as read).
// Asks for no parameters, so that an axis read from a file keeps plain values alone.
bool IsDefaultTextureAxis(const PSolidTransform &T) {
  return T.HoldsPlainlyAs(DefaultTextureAxis());
}

// The flag tells the plugin text which side of the item it is written on. The former value is put
// back so that exporting one shape does not alter the setting for an enclosing one.
void ExportPluginText(const PShape &Shape, PPovStream &S, bool After) {
  const bool Saved = S.AfterItem;
  S.AfterItem = After;
  Shape.ExportPluginProperty(S);
  S.AfterItem = Saved;
}

void ExportBeforeProperties(const PShape &Shape, PPovStream &S) {
  if (PComment *Comment = Shape.Comment())
    Comment->ExportPov(S);
  ExportPluginText(Shape, S, false);
}

void ExportDeclarationLine(PPovStream &S, const std::string &Identifier) {
  S.Indent() << "#" << kwDeclare << " " << Identifier << " ="
             << "\n";
}

} // namespace

PShape::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : PCustomShape::PInterface(AInfo) {}

PShape::PInterface::PInterface(const PInterface &rhs) : PCustomShape::PInterface(rhs) {}

PShape::PInterface::~PInterface() = default;

// The cast is unchecked, so an interface of this class must belong to a PShape.
PShape &PShape::PInterface::OwnerShapeObject() const { return static_cast<PShape &>(*Owner()); }

void PShape::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) {
  PShape &Shape = OwnerShapeObject();
  if (CheckTexture && Shape.Texture() == nullptr && Shape.Material() == nullptr)
    Report.ReportUntexturedParentIfNeeded(&Shape);
  PItem::PInterface::LoadScriptReport(Report, true);
}

void PShape::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape &Shape = OwnerShapeObject();
  ShapeAppendTransformParameters(Shape.Transform(), Parameters);
  // Shape is not const here, so this picks the overload that makes the axis: listing the
  // parameters gives the shape a texture axis of its own.
  ShapeAppendTransformParameters(Shape.TextureAxisTransform(), Parameters);
  PSceneItem::PInterface::GetParameters(Parameters);
}

bool PShape::PInterface::GetAttributeColor(PModelColor &Color) {
  PShape &Shape = OwnerShapeObject();
  // Debt: the texture and material classes will answer their preview colour here; until they
  // exist a textured shape has none.
  if (Shape.Material() != nullptr || Shape.Texture() != nullptr)
    return false;
  // A shape with no attribute takes the answer of its parent, so the walk climbs until some
  // ancestor answers, and gives false at a root. A textured ancestor that is a plain PShape ends
  // it with false too.
  if (PObject *Parent = Shape.Parent())
    return Parent->Interface().GetAttributeColor(Color);
  return false;
}

PTransform *PShape::PInterface::Transform() { return &OwnerShapeObject().Transform(); }

PSolidTransform *PShape::PInterface::TextureAxisTransform() {
  return &OwnerShapeObject().TextureAxisTransform();
}

int PShape::PInterface::AttributeSpace() const {
  return OwnerShapeObject().AttributeSpace() == asLocal ? 1 : 2;
}

bool PShape::PInterface::UseTexture() { return true; }

bool PShape::PInterface::HasTexture() { return OwnerShapeObject().IsTexturized(); }

PShape::PShape()
    : FTransform("", PParameter::PInterface::pkGeometric), FAttributeSpace(asLocal),
      FTexture(nullptr), FMaterial(nullptr), FNoShadow(false), FNoImage(false),
      FNoReflection(false), FDoubleIlluminate(false), FInverse(false), FHollow(false),
      FUVMapping(false) {}

PShape::PShape(const PShape &rhs)
    : PCustomShape(rhs), FTransform(rhs.FTransform), FTextureAxis(rhs.FTextureAxis),
      FAttributeSpace(rhs.FAttributeSpace), FTexture(nullptr), FMaterial(nullptr),
      FNoShadow(rhs.FNoShadow), FNoImage(rhs.FNoImage), FNoReflection(rhs.FNoReflection),
      FDoubleIlluminate(rhs.FDoubleIlluminate), FInverse(rhs.FInverse), FHollow(rhs.FHollow),
      FUVMapping(rhs.FUVMapping) {
  // Both pointers start as null and are set through the setters, so that the copy registers itself
  // with the attribute; a copied pointer alone would leave it unregistered. The else is enough
  // because the source never holds both.
  if (rhs.FTexture != nullptr)
    SetTexture(rhs.FTexture);
  else if (rhs.FMaterial != nullptr)
    SetMaterial(rhs.FMaterial);
}

// Ends the registration before the object goes, so that the attribute keeps no observer that no
// longer exists. With a material set, the first call returns at once, as the texture is already
// null, and the second releases the material.
PShape::~PShape() noexcept(false) {
  SetTexture(nullptr);
  SetMaterial(nullptr);
}

void PShape::Save(PFiler &filer) const {
  PCustomShape::Save(filer);
  // A shape without an axis of its own writes the default's values, so the layout of the file is
  // the same either way, and saving does not make an axis.
  WithTextureAxis([&filer](const PSolidTransform &Axis) { filer << Axis; });
  filer << static_cast<int>(FAttributeSpace);
  filer << FNoShadow << FNoImage << FNoReflection << FDoubleIlluminate << FInverse << FHollow
        << FUVMapping;
  // The attribute is stored by name, with an empty string for none; nothing in the record says
  // whether it names a texture or a material.
  std::string Name;
  if (FTexture != nullptr)
    Name = FTexture->Name();
  else if (FMaterial != nullptr)
    Name = FMaterial->Name();
  filer << Name;
  filer << FTransform;
}

void PShape::Load(PFiler &filer) {
  PCustomShape::Load(filer);
  // Read over whole: a held matrix is dropped, not decomposed first.
  PSolidTransform &Axis = FTextureAxis.MadeWithoutMatrix(NewTextureAxis);
  filer >> Axis;
  // An axis equal to the default is dropped again, so that the shape returns to sharing it. Axis
  // refers to the dropped object from here on and must not be used below.
  if (IsDefaultTextureAxis(Axis))
    FTextureAxis.Clear();
  int Space = 0;
  filer >> Space;
  FAttributeSpace = static_cast<Attribute_Space>(Space);
  filer >> FNoShadow >> FNoImage >> FNoReflection >> FDoubleIlluminate >> FInverse >> FHollow >>
      FUVMapping;
  std::string Name;
  filer >> Name;
  if (!Name.empty()) {
    // Without a scene nothing can be found, which fails the check below rather than crashing.
    PScene *Owner = Scene();
    POpticalAttribute *Found = Owner == nullptr ? nullptr : Owner->Attributes.Textures[Name];
    // The file gives only a name, so the textures are searched first and the materials when that
    // finds nothing.
    if (Found != nullptr) {
      SetTexture(Found);
    } else {
      if (Owner != nullptr)
        SetMaterial(Owner->Attributes.Materials[Name]);
      RVL_CHECK_TEXT(Material() != nullptr, "Material() != NULL");
    }
  }
  // The placement comes last in the record, after the attribute name, just as Save writes it.
  filer >> FTransform;
}

// Lets go of an attribute that is being removed, before the base class handles the removal. The
// null test keeps a null subject from matching an empty pointer.
void PShape::DoRemoveSubject(PItem *Subject) {
  if (Subject != nullptr && Subject == FTexture)
    SetTexture(nullptr);
  else if (Subject != nullptr && Subject == FMaterial)
    SetMaterial(nullptr);
  PCustomShape::DoRemoveSubject(Subject);
}

// While declaring, a shape listed in TexturedReferenceTargets gets two declarations and any other
// shape gets one. Otherwise a shape that nobody observes and that needs no declaration is written
// in place, and the rest are written as a reference to the declared name.
void PShape::ExportPov(PPovStream &S) const {
  const std::string Name = this->Name();
  if (S.Declaring && S.TexturedReferenceTargets != nullptr &&
      S.TexturedReferenceTargets->count(this) != 0) {
    // A textured reference uses the shape without its texture: the untextured declaration
    // first, then the shape itself as that declaration with the texture added.
    const std::string Untextured = S.TexturedReferenceTargets->at(this);
    ExportBeforeProperties(*this, S);
    S.Indent() << "//non-texturized " << Name << "\n";
    ExportDeclarationLine(S, Untextured);
    const bool Saved = S.NonTexturized;
    // DoExportPov reads this flag and then leaves out the attribute, uv mapping included. The
    // placement and the modifiers go into the untextured declaration, so the textured one below
    // does not repeat them.
    S.NonTexturized = true;
    DoExportPov(S);
    S.NonTexturized = Saved;
    S << "\n";
    ExportDeclarationLine(S, Name);
    S.Indent() << kwObject << " "
               << "{"
               << "\n";
    ++S.IndentLevel;
    S.Indent() << Untextured << "\n";
    // The untextured object is already placed. In world space the attribute can simply follow. In
    // local space it has to come before the placement, which is therefore undone and repeated: a
    // shape moved by 5 along x goes back to 0, takes its texture there, and moves by 5 together
    // with it.
    if (FAttributeSpace == asWorld) {
      ExportAttribute(S);
    } else {
      FTransform.ExportPovInverse(S);
      ExportAttribute(S);
      FTransform.ExportPov(S);
    }
    --S.IndentLevel;
    S.Indent() << "}"
               << "\n\n";
    ExportPluginText(*this, S, true);
  } else if (S.Declaring) {
    ExportBeforeProperties(*this, S);
    ExportDeclarationLine(S, Name);
    DoExportPov(S);
    S << "\n";
    ExportPluginText(*this, S, true);
  } else if (IsObserversRecordEmpty() && !ForceDeclaration()) {
    ExportBeforeProperties(*this, S);
    DoExportPov(S);
    S << "\n";
    ExportPluginText(*this, S, true);
  } else {
    S.Indent() << kwObject << "{"
               << " " << Name << " "
               << "}"
               << "\n\n";
  }
}

bool PShape::IsTexturized() const { return FTexture != nullptr || FMaterial != nullptr; }

void PShape::ExportTransform(PPovStream &S) const {
  const unsigned int Previous = S.Precision(TransformPrecision);
  FTransform.ExportPov(S);
  S.Precision(Previous);
}

PSolidTransform &PShape::MadeTextureAxis() const { return FTextureAxis.Made(NewTextureAxis); }

// Reads the axis without giving the shape one. As a template defined in this source file, it
// serves callers here and not in other files.
template <class F> void PShape::WithTextureAxis(F Use) const {
  if (FTextureAxis.IsEmpty())
    Use(DefaultTextureAxis());
  else
    FTextureAxis.With(NewTextureAxis, Use);
}

PSolidTransform &PShape::TextureAxisTransform() { return MadeTextureAxis(); }

// Reading through a const shape does not create an axis. A reference obtained while there is none
// is the shared default, and it will not follow an axis made later.
const PSolidTransform &PShape::TextureAxisTransform() const {
  if (FTextureAxis.IsEmpty())
    return DefaultTextureAxis();
  return MadeTextureAxis();
}

void PShape::SetTextureAxisMatrixWhenAsked(const Matrix4D &m) {
  FTextureAxis.SetMatrixWhenAsked(m, NewTextureAxis);
}

void PShape::ExportTextureAxis(PPovStream &S, bool Inverse) const {
  const unsigned int Previous = S.Precision(TransformPrecision);
  WithTextureAxis([&S, Inverse](const PSolidTransform &Axis) {
    if (Inverse)
      Axis.ExportPovInverse(S);
    else
      Axis.ExportPov(S);
  });
  S.Precision(Previous);
}

// In the script a transform also moves a texture written before it. World space thus writes the
// placement first, and the pattern stays put when the shape moves; local space writes the
// attribute first, and the pattern travels with the shape.
void PShape::DoExportPov(PPovStream &S) const {
  if (S.NonTexturized) {
    ExportTransform(S);
  } else if (FAttributeSpace == asWorld) {
    ExportTransform(S);
    ExportAttribute(S);
  } else {
    ExportAttribute(S);
    ExportTransform(S);
  }
  const std::pair<bool, Key_Word> Modifiers[] = {
      {FNoShadow, kwNoShadow},         {FNoImage, kwNoImage},
      {FNoReflection, kwNoReflection}, {FDoubleIlluminate, kwDoubleIlluminate},
      {FInverse, kwInverse},           {FHollow, kwHollow}};
  for (const auto &Modifier : Modifiers)
    if (Modifier.first)
      S.Indent() << Modifier.second << "\n";
  PCustomShape::DoExportPov(S);
}

// The inverse axis before the attribute and the axis after it cancel out for the shape but not for
// the pattern. With an axis translation of 2 along x, the shape moves to -2, takes the texture,
// and returns to 0 with the pattern shifted by 2. With no attribute the axis has nothing to act
// on, and uv mapping is written alone.
void PShape::ExportAttribute(PPovStream &S) const {
  const POpticalAttribute *Attribute = FMaterial != nullptr ? FMaterial : FTexture;
  if (Attribute != nullptr) {
    ExportTextureAxis(S, true);
    S.Indent();
    if (FUVMapping)
      S << kwUvMapping << " ";
    S << (FMaterial != nullptr ? kwMaterial : kwTexture) << "{"
      << " " << Attribute->Name() << " "
      << "}"
      << "\n";
    ExportTextureAxis(S, false);
  } else if (FUVMapping) {
    S.Indent() << kwUvMapping << "\n";
  }
}

void PShape::SetAttributeSpace(Attribute_Space rhs) {
  RVL_CHECK(rhs >= asLocal && rhs <= asWorld);
  FAttributeSpace = rhs;
}

// The new texture is registered before the old one is released, so if registering throws, the
// shape still holds its old texture, properly registered. Setting a texture drops the material.
// Passing null to a shape that has a material and no texture returns early and leaves the material
// in place.
void PShape::SetTexture(POpticalAttribute *rhs) {
  if (rhs == FTexture)
    return;
  if (rhs != nullptr)
    RegisterSubject(rhs);
  if (FTexture != nullptr)
    UnregisterSubject(FTexture);
  FTexture = rhs;
  if (FMaterial != nullptr) {
    UnregisterSubject(FMaterial);
    FMaterial = nullptr;
  }
}

// The mirror of SetTexture: a new material drops the texture, and null leaves a texture alone when
// no material is set.
void PShape::SetMaterial(POpticalAttribute *rhs) {
  if (rhs == FMaterial)
    return;
  if (rhs != nullptr)
    RegisterSubject(rhs);
  if (FMaterial != nullptr)
    UnregisterSubject(FMaterial);
  FMaterial = rhs;
  if (FTexture != nullptr) {
    UnregisterSubject(FTexture);
    FTexture = nullptr;
  }
}

PSolid::PInterface::PInterface(const PObjectInterfaceInfo &AInfo) : PShape::PInterface(AInfo) {}

PSolid::PInterface::PInterface(const PInterface &rhs) : PShape::PInterface(rhs) {}

PSolid::PInterface::~PInterface() = default;

PSolid::PSolid() = default;

// The defaulted copy goes through PShape's copy constructor, so a copied solid registers with its
// texture or material as well.
PSolid::PSolid(const PSolid &rhs) = default;

PSolid::~PSolid() noexcept(false) = default;

} // namespace RVL
