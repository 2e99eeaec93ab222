#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PModelColor;
class PTexture;

// POV-Ray's texture_map: textures of any kind at positions along the unit interval, between which
// a pattern's value blends. Up to 256 entries, each texture owned and registered by the map. An
// entry whose texture lays layers over each other is declared before it and named in its place.
class TAVREL3D_KERNEL_API PTextureMap : public POpticalMap {
public:
  using PTextureMapEntry = POpticalMap::PMapEntry;

  class TAVREL3D_KERNEL_API PInterface : public POpticalMap::PInterface {
  public:
    PInterface(PTextureMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PTextureMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PTextureMap *Owner() const override;
    // Through the target's texture map pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // Every texture kind ends in InsertTexture / CanInsertTexture.
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    // The model colour of the first entry whose texture has one; false for an empty map.
    bool GetColor(PModelColor &Color);

    // The map's InsertTexture at Index.
    virtual void InsertTexture(int Index, PTexture &rhs);
    // irForbidden at 256 entries, irNotAllowed when the registration rules refuse rhs, else
    // irOk at Index brought into 0 .. TextureCount().
    virtual InsertResult CanInsertTexture(int Index, PTexture &rhs);

  private:
    PTextureMap &FOwner;
  };

  // An empty map.
  explicit PTextureMap(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every entry's texture is cloned.
  PTextureMap(const PTextureMap &rhs);
  ~PTextureMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  PInterface &Interface() override { return FInterface; }
  PTextureMap *Clone() const override;

  // Takes the entry of rhs out; rhs is detached, not deleted. Check "rhs != NULL"; PException
  // "bad modifier" for a texture of no entry.
  virtual void RemoveTexture(PTexture *rhs);
  // Before entry Index, at 0 in front, at the midpoint of its neighbours between them; at the
  // end through AddTexture.
  virtual void InsertTexture(int Index, PTexture *rhs);
  // Appends at position 1.
  virtual void AddTexture(PTexture *rhs);

  int TextureCount() const { return EntryCount(); }
  // Throws PException "index out of bounds" outside 0 .. TextureCount() - 1.
  PTexture *Texture(int Index) const;

  bool AcceptsEntryId(std::uint32_t Id) const override;
  std::string EmptyMapMessage() const override;
  void LoadEntryVerbs(std::vector<PVerb> &Verbs) const override;
  bool IsEntryVerb(const std::string &Verb) const override;

protected:
  void AddEntryOptical(POpticalAttribute *rhs) override;
  POpticalAttribute *CreateEntryOptical(std::uint32_t Id) const override;
  Key_Word MapKeyWord() const override;
  // A texture with a layered body is declared under a temporary identifier that the entry then
  // names; every other entry is written as the maps write theirs.
  void ExportEntry(PPovStream &S, const PMapEntry &Entry) const override;
  void ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const override;

private:
  PInterface FInterface;
};

// The order of Sort() and Sorted(): the smaller position first.
TAVREL3D_KERNEL_API bool TextureMapEntriesCompare(const PTextureMap::PTextureMapEntry &lhs,
                                                  const PTextureMap::PTextureMapEntry &rhs);

} // namespace RVL
