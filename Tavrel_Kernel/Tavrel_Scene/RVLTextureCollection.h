#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributeCollection.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iterator>

#include <set>
#include <string>

namespace RVL {

// The scene's named textures: one ordered, owning sequence that behaves as a template attribute
// collection, and two views that file each texture by kind, patterned (patterned and material-map
// textures) or not. The view is chosen by the operation the texture came in through. The
// collection has no class id of its own: its chunk id is 0.
class TAVREL3D_KERNEL_API PTextureCollection : public PAttributeCollection {
public:
  // The textures of one kind, in address order; the view owns nothing.
  template <class T> class PTextureView {
  public:
    int Count() const { return static_cast<int>(FTextures.size()); }
    // Checks "index>=0 && index< (int) FTextures.size()".
    T *operator[](int Index) const {
      RVL_CHECK_TEXT(Index >= 0 && Index < (int)FTextures.size(),
                     "index>=0 && index< (int) FTextures.size()");
      return *std::next(FTextures.begin(), Index);
    }
    // The first texture in address order named Name exactly, or null.
    T *operator[](const std::string &Name) const {
      for (T *Texture : FTextures)
        if (Texture->Name() == Name)
          return Texture;
      return nullptr;
    }

  private:
    friend class PTextureCollection;
    std::set<T *> FTextures;
  };
  class TAVREL3D_KERNEL_API PPatternedTextureCollection
      : public PTextureView<PCustomPatternedTexture> {};
  class TAVREL3D_KERNEL_API PNonPatternedTextureCollection
      : public PTextureView<PNonPatternedTexture> {};

  class TAVREL3D_KERNEL_API PInterface : public PAttributeCollection::PInterface {
  public:
    PInterface(PTextureCollection &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PTextureCollection &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // "new non-patterned texture", "new patterned texture" and "new material_map".
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // Throws PException "attempt reparent an attribute collection".
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    // irOk at Index brought into 0 .. ChildCount(); the texture is not examined.
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    // The naming rule, then the owner's Insert at Index (not brought into range).
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;

  private:
    // Checks "rhs.Parent() == NULL", then gives rhs a name that is free in the scene.
    void GiveFreeName(POpticalAttribute &rhs);

  public:
  private:
    PTextureCollection &FOwner;
  };

  PTextureCollection(PScene &AScene, const POpticalInterfaceInfo &AInfo);
  // An empty collection of AScene with a copy of rhs's interface state.
  PTextureCollection(PScene &AScene, const PTextureCollection &rhs);
  ~PTextureCollection() noexcept(false) override;

  // The count, then each texture's name, in collection order.
  void Save(PFiler &filer) const override;
  // Restores the order from version 10141 on; older files hold an empty body. The names must
  // name each texture exactly once; a texture named twice throws PFilerException.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  POpticalAttribute *operator[](int Index) const override;
  POpticalAttribute *operator[](const std::string &Name) const override;
  int Count() const override;
  void Clear() override;
  void MemberRenamed(POpticalAttribute &Member, const std::string &OldName) override;

  // Fails the check "false" when rhs is the scene's default texture and has a UV mapping.
  void Add(PNonPatternedTexture *rhs);
  // Checks the index first.
  void Insert(int Index, PNonPatternedTexture *rhs);
  void Add(PCustomPatternedTexture *rhs);
  // Checks the index first.
  void Insert(int Index, PCustomPatternedTexture *rhs);

  const PPatternedTextureCollection &PatternedTextures() const { return FPatterned; }
  const PNonPatternedTextureCollection &NonPatternedTextures() const { return FNonPatterned; }
  PTextureCollection *Clone() const { return nullptr; }

private:
  PAttributeVector<POpticalAttribute> FAttributes;
  PPatternedTextureCollection FPatterned;
  PNonPatternedTextureCollection FNonPatterned;
  PInterface FInterface;
};

} // namespace RVL
