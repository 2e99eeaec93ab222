#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include <cstdint>
#include <string>

namespace RVL {

class PInterior;
class PInteriorTexture;
class PModelColor;
class PTexture;

// POV-Ray's "material { ... }" block: a texture, an interior texture and an interior kept
// together, with transforms of the whole. A material stands by name in the scene's material
// collection, from which objects refer to it, and keeps its rendered preview in its thumbnail.
// It owns its parts; a part that leaves goes back to the caller undeleted.
class TAVREL3D_KERNEL_API PMaterial : public POpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PMaterial &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PMaterial &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertMaterial / CanInsertMaterial.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    bool CanPreview() const override;
    // One line that names the material; the script must declare it before.
    void ExportForPreview(PPovStream &S) override;
    PThumbnail *Thumbnail() override;
    // Whether the thumbnail holds an image.
    bool Evaluated() const override;
    // Drops the thumbnail, then the preview of every optical that shows this material.
    void Unevaluate() override;
    // The texture's colour; false without a texture.
    bool GetColor(PModelColor &Color);
    // The texture, the interior texture, the interior (each when held), then the transforms.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // A different texture held: irOccupied; one that may not come here: irNotAllowed.
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    // A different texture held: PException "modifier overwrite attempt".
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    InsertResult CanInsertInteriorTexture(int Index, PInteriorTexture &rhs) override;
    void InsertInteriorTexture(int Index, PInteriorTexture &rhs) override;
    InsertResult CanInsertInterior(int Index, PInterior &rhs) override;
    void InsertInterior(int Index, PInterior &rhs) override;
    // Always irOk, at Index brought into the range of the transforms' positions.
    InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs) override;
    void InsertPatternTransform(int Index, PPatternTransform &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // The texture's report or the warning "no texture given", the interior texture's (with the
    // error "material with interior texture must have also a texture" without a texture), then
    // the interior's.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    // The number of held texture, interior texture and interior: the first transform's position.
    int TransformsOffset() const;
    InsertResult CanInsertAnyTexture(PTexture &rhs);
    void InsertAnyTexture(PTexture &rhs);

    PMaterial &FOwner;
  };

  explicit PMaterial(const POpticalInterfaceInfo &AInfo);
  // Copies the attribute part and the thumbnail; clones every part.
  PMaterial(const PMaterial &rhs);
  // Detaches and deletes the texture, the interior texture, the interior and the transforms.
  ~PMaterial() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // A stored transform count that differs from the transform chunks found fails
  // "FTransforms.Count() == c"; the parts read stay attached.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PMaterial *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  // Takes a held transform out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternTransform(PPatternTransform *rhs);
  // Checks "index >= 0 && index <= FTransforms.Count()".
  virtual void InsertPatternTransform(int Index, PPatternTransform *rhs);
  virtual void AddPatternTransform(PPatternTransform *rhs);

  PTexture *Texture() const { return FTexture; }
  // Each setter lets the old part go without deleting it.
  void SetTexture(PTexture *rhs);
  PInteriorTexture *InteriorTexture() const { return FInteriorTexture; }
  void SetInteriorTexture(PInteriorTexture *rhs);
  PInterior *Interior() const { return FInterior; }
  void SetInterior(PInterior *rhs);
  PThumbnail &Thumbnail() { return FThumbnail; }
  const PThumbnail &Thumbnail() const { return FThumbnail; }
  int PatternTransformCount() const { return FTransforms.Count(); }
  PPatternTransform *PatternTransform(int Index) const { return FTransforms[Index]; }

private:
  PVector<PPatternTransform> FTransforms;
  PTexture *FTexture;
  PInteriorTexture *FInteriorTexture;
  PInterior *FInterior;
  PThumbnail FThumbnail;
  PInterface FInterface;
};

} // namespace RVL
