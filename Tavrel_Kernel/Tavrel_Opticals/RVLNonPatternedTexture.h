#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// A texture made of a plain body (pigment, normal, finish) or of a layered body (textures laid
// over each other), with its own pattern transforms and an optional UV mapping. The scene's
// default texture is one of these; it never carries a UV mapping or a layered body, and a layer
// of a layered body never carries a UV mapping. Every part is owned and registered with the
// texture; a setter never deletes the part it replaces.
class TAVREL3D_KERNEL_API PNonPatternedTexture : public PTexture {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTexture::PInterface {
  public:
    PInterface(PNonPatternedTexture &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PNonPatternedTexture &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PNonPatternedTexture *Owner() const override;
    bool CanPreview() const override;
    // One line that uses the texture by name; the script must declare it before.
    void ExportForPreview(PPovStream &S) override;
    // Through the target's non-patterned texture pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The body, then the transforms in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // The base's properties, then the UV mapping.
    void GetProperties(std::vector<POpticalProperty *> &Properties) const override;
    void InsertNonPatternedTextureBody(int Index, PNonPatternedTextureBody &rhs) override;
    InsertResult CanInsertNonPatternedTextureBody(int Index,
                                                  PNonPatternedTextureBody &rhs) override;
    void InsertPatternTransform(int Index, PPatternTransform &rhs) override;
    InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs) override;
    void InsertUVMapping(PUVMapping &rhs) override;
    Insert_Result CanInsertUVMapping(PUVMapping &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // The body's report; a named texture without a body adds an error, since its declaration
    // would stand empty.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // Checks "Owner().TextureBody() != NULL".
    POpticalAttribute *InvokeParserOnTextureBody(PAbstractParser &Parser) override;
    // The body's colour; false without a body.
    bool GetColor(PModelColor &Color) override;

  private:
    // Whether the owner is its scene's default texture.
    bool IsDefaultTexture() const;
    // Whether the owner's parent lets it have a UV mapping (true without parent).
    bool ParentAllowsUVMapping() const;
    // The number of children before the transforms.
    int TransformsOffset() const;

    PNonPatternedTexture &FOwner;
  };

  // An empty texture: no body, no transforms, no UV mapping.
  explicit PNonPatternedTexture(const POpticalInterfaceInfo &AInfo);
  // A deep copy: the thumbnail is copied, every part cloned.
  PNonPatternedTexture(const PNonPatternedTexture &rhs);
  ~PNonPatternedTexture() noexcept(false) override;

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
  PNonPatternedTexture *Clone() const override;
  // Nothing without a body; a layered body is declared under a temporary identifier inside the
  // block, which the UV mapping and the transforms then follow.
  void DoExportPov(PPovStream &S) const override;

  PUVMapping *UVMapping() const override { return FUVMapping; }
  // Refuses any change, null included, on the scene's default texture ("error - can't assign
  // uv_mapping to the scene default texture") and on a texture whose parent forbids it a UV
  // mapping ("error - can't assign uv_mapping to a texture layer").
  void SetUVMapping(PUVMapping *rhs) override;
  void AddPatternTransform(PPatternTransform *rhs) override;
  // UV mapping, body and transforms, each when present.
  void ExportPovTextureBody(PPovStream &S) const override;
  PNonPatternedTextureBody *TextureBody() const override { return FTextureBody; }
  void SetTextureBody(PNonPatternedTextureBody *rhs);

  // Takes a held transform out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternTransform(PPatternTransform *rhs);
  // Checks "index >= 0 && index <= FTransforms.Count()".
  virtual void InsertPatternTransform(int Index, PPatternTransform *rhs);
  // The texture written as one layer of a layered body: Inherited holds the transforms of the
  // enclosing layered textures. Checks "S.Declaring == false", "S.InteriorTexture == false" and
  // "FUVMapping == NULL".
  virtual void DoExportPov(PPovStream &S, std::vector<PPatternTransform *> &Inherited) const;

  int PatternTransformCount() const { return FTransforms.Count(); }
  // "index out of bounds" outside 0 .. PatternTransformCount() - 1.
  PPatternTransform *PatternTransform(int Index) const { return FTransforms[Index]; }

private:
  // Writes the header line, "interior_texture" or "texture" (checks "S.Declaring == false" for
  // the former).
  void ExportPovHeader(PPovStream &S) const;

  PNonPatternedTextureBody *FTextureBody;
  PVector<PPatternTransform> FTransforms;
  PUVMapping *FUVMapping;
  PInterface FInterface;
};

} // namespace RVL
