#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>
#include <string>

namespace RVL {

class PTexture;

// POV-Ray's "interior_texture { ... }" statement: a wrapper that holds one texture of any kind and
// makes it write itself as an interior texture. It stands in a material between the texture and
// the interior, and owns its texture.
class TAVREL3D_KERNEL_API PInteriorTexture : public POpticalAttributeModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PInteriorTexture &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PInteriorTexture &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertInteriorTexture / CanInsertInteriorTexture.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    // Through CanInsertTexture / InsertTexture; a different texture already held throws
    // PException "modifier overwrite attempt", since these calls cannot hand it back.
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    // The texture when held.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    // The three texture verbs while no texture is held.
    bool GetVerbStatus(const std::string &Verb) const override;
    // The texture's report, or the error "no texture given".
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

    // Puts rhs in place of the held texture, which is returned detached and alive: the caller
    // owns it (null when there was none).
    virtual PTexture *InsertTexture(int Index, PTexture &rhs);
    // irNotAllowed when rhs may not come here, irOccupied when another texture is held, else irOk
    // at 0.
    virtual InsertResult CanInsertTexture(int Index, PTexture &rhs);

  private:
    PInteriorTexture &FOwner;
  };

  explicit PInteriorTexture(const POpticalInterfaceInfo &AInfo);
  // Clones the texture.
  PInteriorTexture(const PInteriorTexture &rhs);
  // Detaches and deletes the texture.
  ~PInteriorTexture() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Only the texture's chunk, when held: an interior texture keeps no name in the file.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The texture as an interior_texture block, or an empty interior_texture block.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PInteriorTexture *Clone() const override;

  PTexture *Texture() const { return FTexture; }
  // The old texture is let go, not deleted.
  void SetTexture(PTexture *rhs);

private:
  PTexture *FTexture;
  PInterface FInterface;
};

} // namespace RVL
