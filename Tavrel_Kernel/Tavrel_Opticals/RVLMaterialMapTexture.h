#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// POV-Ray's material_map texture: an image that picks, point by point, one texture of its body's
// list. It holds the body, pattern transforms and an optional UV mapping; no turbulence and no
// warps. Every part is owned and registered with the texture; a setter never deletes the part it
// replaces.
class TAVREL3D_KERNEL_API PMaterialMapTexture : public PCustomPatternedTexture {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTexture::PInterface {
  public:
    PInterface(PMaterialMapTexture &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PMaterialMapTexture &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PMaterialMapTexture *Owner() const override;
    bool CanPreview() const override;
    // One line that uses the texture by name; the script must declare it before.
    void ExportForPreview(PPovStream &S) override;
    // A material map gives no model colour: always false.
    bool GetColor(PModelColor &Color) override;
    // The body, then the transforms in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // The base's properties, then the UV mapping.
    void GetProperties(std::vector<POpticalProperty *> &Properties) const override;
    // Through the target's custom patterned texture pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    void InsertMaterialMapTextureBody(int Index, PMaterialMapTextureBody &rhs) override;
    InsertResult CanInsertMaterialMapTextureBody(int Index, PMaterialMapTextureBody &rhs) override;
    void InsertPatternTransform(int Index, PPatternTransform &rhs) override;
    InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs) override;
    void InsertUVMapping(PUVMapping &rhs) override;
    Insert_Result CanInsertUVMapping(PUVMapping &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // Checks "Owner().TextureBody() != NULL".
    POpticalAttribute *InvokeParserOnTextureBody(PAbstractParser &Parser) override;

  private:
    // The number of children before the transforms.
    int TransformsOffset() const;

    PMaterialMapTexture &FOwner;
  };

  // An empty texture: no body, no transforms, no UV mapping.
  explicit PMaterialMapTexture(const POpticalInterfaceInfo &AInfo);
  // A deep copy: the thumbnail is copied, every part cloned.
  PMaterialMapTexture(const PMaterialMapTexture &rhs);
  ~PMaterialMapTexture() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The texture part, the UV mapping and the body when set, the transform count and the
  // transforms.
  void Save(PFiler &filer) const override;
  // Each part is attached before it is read. A stored transform count that differs from the
  // transform chunks found fails the check "FTransforms.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  void DoRemoveProperty(POpticalProperty *rhs) override;
  PMaterialMapTexture *Clone() const override;
  // Nothing without a body; else the texture block (interior_texture while the stream writes an
  // interior texture).
  void DoExportPov(PPovStream &S) const override;

  PUVMapping *UVMapping() const override { return FUVMapping; }
  // Refuses any change, null included, when the parent forbids its child a UV mapping ("error -
  // can't assign uv_mapping to a texture layer").
  void SetUVMapping(PUVMapping *rhs) override;
  void AddPatternTransform(PPatternTransform *rhs) override;
  // UV mapping, body and transforms, each when present.
  void ExportPovTextureBody(PPovStream &S) const override;
  PMaterialMapTextureBody *TextureBody() const override { return FTextureBody; }
  void SetTextureBody(PMaterialMapTextureBody *rhs);

  // Takes a held transform out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternTransform(PPatternTransform *rhs);
  // Checks "index >= 0 && index <= FTransforms.Count()".
  virtual void InsertPatternTransform(int Index, PPatternTransform *rhs);

  int PatternTransformCount() const { return FTransforms.Count(); }
  // "index out of bounds" outside 0 .. PatternTransformCount() - 1.
  PPatternTransform *PatternTransform(int Index) const { return FTransforms[Index]; }

private:
  PMaterialMapTextureBody *FTextureBody;
  PVector<PPatternTransform> FTransforms;
  PUVMapping *FUVMapping;
  PInterface FInterface;
};

} // namespace RVL
