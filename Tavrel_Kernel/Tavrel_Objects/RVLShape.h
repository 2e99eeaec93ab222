#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransformWhenAsked.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

class Matrix4D;
class POpticalAttribute;

// The common base of every visible POV-Ray object: a solid transform, a second one that places
// the texture, a texture or a material of the scene (at most one of them), the attribute space
// (whether the texture moves with the object or stays in world space) and the object modifiers.
// It saves these in every shape's chunk and writes the common part of every shape's statement.
//
// Debt: until the texture and material classes exist, both are held as the named optical
// attributes they derive from; the scene's texture and material collections hand out the same.
class TAVREL3D_KERNEL_API PShape : public PCustomShape {
public:
  enum Attribute_Space : std::uint8_t { asLocal = 0, asWorld = 1 };

  class TAVREL3D_KERNEL_API PInterface : public PCustomShape::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // Reports the shape as untextured when asked to and it has neither texture nor material.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The twelve parameters of the transform, then those of the texture-axis transform (each in
    // the order rotate-scale axis, scale, rotation, translation), then the scene item's.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // The nearest textured ancestor's colour while the shape has no texture of its own.
    bool GetAttributeColor(PModelColor &Color) override;
    PTransform *Transform() override;
    PSolidTransform *TextureAxisTransform() override;
    // 1 local, 2 world.
    int AttributeSpace() const override;
    bool UseTexture() override;
    bool HasTexture() override;

  protected:
    PShape &OwnerShapeObject() const;
  };

  PShape();
  // Both transforms, the attribute space, the flags and the texture or material, which the
  // copy refers to as well.
  PShape(const PShape &rhs);
  ~PShape() noexcept(false) override;

  // The custom-shape part, the texture-axis transform, the attribute space, the seven flags,
  // the texture's or material's name ("" without either) and the transform.
  void Save(PFiler &filer) const override;
  // The name is looked up among the scene's textures, then its materials; a name found in
  // neither fails the check "Material() != NULL".
  void Load(PFiler &filer) override;
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override = 0;
  // The four statement cases: the untextured declaration pair for a textured reference's
  // target, the declaration, the inline statement, the reference to the declaration.
  void ExportPov(PPovStream &S) const override;
  bool IsTexturized() const override;
  PSolidTransform &Transform() override { return FTransform; }
  const PSolidTransform &Transform() const override { return FTransform; }
  // The common part inside every shape's block: transform and texture (their order by the
  // attribute space), the modifiers, the photons.
  void DoExportPov(PPovStream &S) const override;
  // The texture or material between the inverse and forward texture-axis statements, or
  // uv_mapping alone.
  virtual void ExportAttribute(PPovStream &S) const;

  // Most shapes never move their texture: a shape holds no texture-axis transform of its own
  // until one is asked for to be changed or walked (this call, the interface's, the parameter
  // walk), and reads as an identity with default parameters until then. Saves, scripts and
  // copies are the same either way.
  PSolidTransform &TextureAxisTransform();
  const PSolidTransform &TextureAxisTransform() const;
  // Sets the texture axis to m as PSolidTransform::SetMatrix at frame -1 does. An import gives
  // every textured shape it has moved an axis that nothing looks at until the scene is saved,
  // written or edited, so while the shape holds no axis of its own it keeps the matrix alone
  // (a fraction of the parameters' memory) and decomposes it when the axis is first asked for;
  // saves and scripts decompose it for the call only. A shape that holds an axis or a matrix
  // already takes m at once, so the result never depends on when it is decomposed. The caller
  // makes sure that m decomposes into finite values.
  void SetTextureAxisMatrixWhenAsked(const Matrix4D &m);
  Attribute_Space AttributeSpace() const { return FAttributeSpace; }
  // Fails the check "rhs >= asLocal && rhs <= asWorld" for another value.
  void SetAttributeSpace(Attribute_Space rhs);

  // Setting either clears the other; the shape refers to the one it holds.
  POpticalAttribute *Texture() const { return FTexture; }
  void SetTexture(POpticalAttribute *rhs);
  POpticalAttribute *Material() const { return FMaterial; }
  void SetMaterial(POpticalAttribute *rhs);

  bool NoShadow() const { return FNoShadow; }
  void SetNoShadow(bool rhs) { FNoShadow = rhs; }
  bool NoImage() const { return FNoImage; }
  void SetNoImage(bool rhs) { FNoImage = rhs; }
  bool NoReflection() const { return FNoReflection; }
  void SetNoReflection(bool rhs) { FNoReflection = rhs; }
  bool DoubleIlluminate() const { return FDoubleIlluminate; }
  void SetDoubleIlluminate(bool rhs) { FDoubleIlluminate = rhs; }
  bool Inverse() const { return FInverse; }
  void SetInverse(bool rhs) { FInverse = rhs; }
  bool Hollow() const { return FHollow; }
  void SetHollow(bool rhs) { FHollow = rhs; }
  bool UVMapping() const { return FUVMapping; }
  void SetUVMapping(bool rhs) { FUVMapping = rhs; }

private:
  void ExportTransform(PPovStream &S) const;
  void ExportTextureAxis(PPovStream &S, bool Inverse) const;

  // The texture axis, made (and the held matrix decomposed into it) on the first call.
  PSolidTransform &MadeTextureAxis() const;
  // Calls Use with the texture axis; while it is not made, with one made for the call alone,
  // or with the default axis while there is nothing to decompose.
  template <class F> void WithTextureAxis(F Use) const;

  PSolidTransform FTransform;
  // Empty while the axis is the default identity.
  PSolidTransformWhenAsked FTextureAxis;
  Attribute_Space FAttributeSpace;
  POpticalAttribute *FTexture;
  POpticalAttribute *FMaterial;
  bool FNoShadow;
  bool FNoImage;
  bool FNoReflection;
  bool FDoubleIlluminate;
  bool FInverse;
  bool FHollow;
  bool FUVMapping;
};

// The base of the four solid kinds.
class TAVREL3D_KERNEL_API PSolid : public PShape {
public:
  class TAVREL3D_KERNEL_API PInterface : public PShape::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;
  };

  PSolid();
  PSolid(const PSolid &rhs);
  ~PSolid() noexcept(false) override;
};

} // namespace RVL
