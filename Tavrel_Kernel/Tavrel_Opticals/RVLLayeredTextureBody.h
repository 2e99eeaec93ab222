#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTextureBody.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// The body of a layered texture: non-patterned textures written one after the other, each laid
// over the previous ones. The layers are owned and registered with the body; none of them may
// carry a UV mapping. The texture that holds the body writes the declaration frame around the
// layers.
class TAVREL3D_KERNEL_API PLayeredTextureBody : public PNonPatternedTextureBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PNonPatternedTextureBody::PInterface {
  public:
    PInterface(PLayeredTextureBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PLayeredTextureBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PLayeredTextureBody *Owner() const override;
    // The layers in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    // irForbidden for a UV-mapped texture; otherwise irOk at Index brought into 0 .. layers.
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    POpticalAttribute *InvokeParser(PNonPatternedTexture *Parent, PAbstractParser &Parser) override;
    // The colour of the first layer that has one.
    bool GetColor(PModelColor &Color) override;
    // Every layer's report; a body without layers adds an error, since the texture would
    // declare its layers as nothing.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PLayeredTextureBody &FOwner;
  };

  // A body without layers.
  explicit PLayeredTextureBody(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every layer is cloned.
  PLayeredTextureBody(const PLayeredTextureBody &rhs);
  ~PLayeredTextureBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the layer count and the layers.
  void Save(PFiler &filer) const override;
  // Each layer is attached before it is read. A stored count that differs from the layer chunks
  // found fails the check "FNonPatternedTextureLayers.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // Every layer as a whole texture block, none of them declared.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  // False for every child (checks "AChild != NULL").
  bool OkToChildHaveUvMapping(POptical *AChild) override;
  PLayeredTextureBody *Clone() const override;
  bool IsLayered() const override;
  // Every layer in the layer form, first to last, each given Inherited. Checks
  // "S.Declaring == false" and "S.InteriorTexture == false".
  void DoExportPov(PPovStream &S, std::vector<PPatternTransform *> &Inherited) const override;

  // Takes a held layer out without deleting it; "bad modifier" for any other.
  virtual void RemoveNonPatternedTexture(PNonPatternedTexture *rhs);
  // Checks "index >= 0 && index <= FNonPatternedTextureLayers.Count()"; a UV-mapped texture
  // throws "registration failed - uv_mapped subject".
  virtual void InsertNonPatternedTexture(int Index, PNonPatternedTexture *rhs);
  // Checks "rhs != NULL"; a UV-mapped texture throws "registration failed - uv_mapped subject".
  virtual void AddNonPatternedTexture(PNonPatternedTexture *rhs);

  int NonPatternedTextureCount() const { return FNonPatternedTextureLayers.Count(); }
  // "index out of bounds" outside 0 .. NonPatternedTextureCount() - 1.
  PNonPatternedTexture *NonPatternedTexture(int Index) const {
    return FNonPatternedTextureLayers[Index];
  }

private:
  PVector<PNonPatternedTexture> FNonPatternedTextureLayers;
  PInterface FInterface;
};

} // namespace RVL
