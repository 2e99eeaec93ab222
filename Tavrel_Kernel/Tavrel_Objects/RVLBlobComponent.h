#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <vector>

namespace RVL {

class POpticalAttribute;
class PParameter;

// The base of the two kinds of blob component: a model that only a blob holds, with a solid
// transform, an optional texture in its own texture-axis space and a strength, whose field the
// blob sums. Before the blob samples its field it prepares every component for the frame, which
// caches the inverse transform and the strength; Eval then costs one matrix-vector product.
class TAVREL3D_KERNEL_API PBlobComponent : public PModel {
public:
  enum Attribute_Space : int { asLocal = 0, asWorld = 1 };

  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // The twelve placement parameters, the strength, then the twelve texture-axis parameters.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;
    PSolidTransform *TextureAxisTransform() override;
    // 1 for local, 2 for world.
    int AttributeSpace() const override;
    bool UseTexture() override;
    bool HasTexture() override;
    bool GetAttributeColor(PModelColor &Color) override;
    // An untextured component is reported unless an ancestor gives it a texture.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  protected:
    PBlobComponent &OwnerComponent() const;
  };

  PBlobComponent();
  // Takes over rhs's texture (registering with it) and attribute space; the cache starts fresh.
  PBlobComponent(const PBlobComponent &rhs);
  ~PBlobComponent() noexcept(false) override;

  // The model part, both transforms, the strength, the attribute space and the texture's name.
  void Save(PFiler &filer) const override;
  // The texture is looked up in the component's scene, which must be set first.
  void Load(PFiler &filer) override;
  void DoRemoveSubject(PItem *Subject) override;
  // The tail both kinds write after their geometry line: strength, texture block, transform.
  void ExportPov(PPovStream &S) const override;
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;
  void SetScene(PScene *Scene) override;
  PInterface &Interface() override = 0;

  // The field at a point of the component's own coordinates.
  virtual float DoEval(float x, float y, float z, float Strength) = 0;
  // Caches what Eval needs at Frame; the concrete kinds add their sizes.
  virtual void PrepareToEval(int Frame);
  virtual const PSolidTransform &Transform() const { return FTransform; }
  virtual PSolidTransform &Transform() { return FTransform; }

  // The field at a point of the blob's coordinates; valid after PrepareToEval.
  float Eval(float x, float y, float z);

  PSolidTransform &TextureAxisTransform() { return FTextureAxisTransform; }
  const PSolidTransform &TextureAxisTransform() const { return FTextureAxisTransform; }
  PFloatParameter &Strength() { return FStrength; }
  const PFloatParameter &Strength() const { return FStrength; }
  POpticalAttribute *Texture() const { return FTexture; }
  void SetTexture(POpticalAttribute *rhs);
  Attribute_Space AttributeSpace() const { return FAttributeSpace; }
  // Fails the check "rhs >= asLocal && rhs <= asWorld".
  void SetAttributeSpace(Attribute_Space rhs);

protected:
  // The frame around a kind's geometry line: the comment, the plug-in text before the item and
  // "<keyword> {" with its name comment, raising the indent level; then, after the geometry and
  // the tail, the closing line (lowering the level) and the plug-in text after the item.
  void BeginExport(PPovStream &S, Key_Word Keyword) const;
  void EndExport(PPovStream &S) const;

private:
  PSolidTransform FTransform;
  PSolidTransform FTextureAxisTransform;
  POpticalAttribute *FTexture;
  PFloatParameter FStrength;
  Attribute_Space FAttributeSpace;
  Matrix4D FInverse;
  Vector4D FPoint;
  float FCachedStrength;
};

} // namespace RVL
