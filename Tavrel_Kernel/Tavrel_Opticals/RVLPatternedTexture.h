#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifierList.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTextureBody.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PTurbulence;

// A texture whose look changes over space by a pattern: a texture list or a texture map held by
// its body, moved and warped by its pattern modifiers, with an optional classical turbulence and
// UV mapping. Every part is owned and registered with the texture; a setter never deletes the
// part it replaces.
class TAVREL3D_KERNEL_API PPatternedTexture : public PCustomPatternedTexture {
public:
  class TAVREL3D_KERNEL_API PInterface : public PTexture::PInterface {
  public:
    PInterface(PPatternedTexture &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPatternedTexture &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPatternedTexture *Owner() const override;
    bool CanPreview() const override;
    // One line that uses the texture by name; the script must declare it before.
    void ExportForPreview(PPovStream &S) override;
    // The body's colour; false without a body.
    bool GetColor(PModelColor &Color) override;
    // The body, the turbulence, then the pattern modifiers in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // The base's properties, then the UV mapping.
    void GetProperties(std::vector<POpticalProperty *> &Properties) const override;
    // Through the target's custom patterned texture pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    void InsertPatternedTextureBody(int Index, PPatternedTextureBody &rhs) override;
    InsertResult CanInsertPatternedTextureBody(int Index, PPatternedTextureBody &rhs) override;
    void InsertTurbulence(int Index, PTurbulence &rhs) override;
    InsertResult CanInsertTurbulence(int Index, PTurbulence &rhs) override;
    void InsertPatternTransform(int Index, PPatternTransform &rhs) override;
    InsertResult CanInsertPatternTransform(int Index, PPatternTransform &rhs) override;
    void InsertWarpTurbulence(int Index, PWarpTurbulence &rhs) override;
    InsertResult CanInsertWarpTurbulence(int Index, PWarpTurbulence &rhs) override;
    void InsertWarpMapping(int Index, PWarpMapping &rhs) override;
    InsertResult CanInsertWarpMapping(int Index, PWarpMapping &rhs) override;
    void InsertWarpRepeat(int Index, PWarpRepeat &rhs) override;
    InsertResult CanInsertWarpRepeat(int Index, PWarpRepeat &rhs) override;
    void InsertWarpBlackHole(int Index, PWarpBlackHole &rhs) override;
    InsertResult CanInsertWarpBlackHole(int Index, PWarpBlackHole &rhs) override;
    void InsertUVMapping(PUVMapping &rhs) override;
    Insert_Result CanInsertUVMapping(PUVMapping &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // Checks "Owner().TextureBody() != NULL".
    POpticalAttribute *InvokeParserOnTextureBody(PAbstractParser &Parser) override;

  private:
    // irOk at Index brought into the range of the modifiers' positions.
    InsertResult CanInsertPatternModifier(int Index) const;
    // Inserts at the position that CanInsertPatternModifier answers for Index.
    void InsertPatternModifier(int Index, PPatternModifier &rhs);
    // The number of children before the modifiers.
    int ModifiersOffset() const;

    PPatternedTexture &FOwner;
  };

  // An empty texture: no body, turbulence, modifiers or UV mapping.
  explicit PPatternedTexture(const POpticalInterfaceInfo &AInfo);
  // A deep copy: the thumbnail is copied, every part cloned.
  PPatternedTexture(const PPatternedTexture &rhs);
  ~PPatternedTexture() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The texture part, the UV mapping and the body when set, the modifier count and the
  // modifiers, then the turbulence when set.
  void Save(PFiler &filer) const override;
  // Each part is attached before it is read. A stored modifier count that differs from the
  // modifier chunks found fails the check "FModifiers.Count() == c".
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  void DoRemoveProperty(POpticalProperty *rhs) override;
  PPatternedTexture *Clone() const override;
  // The texture block (interior_texture while the stream writes an interior texture), also
  // without a body.
  void DoExportPov(PPovStream &S) const override;

  PUVMapping *UVMapping() const override { return FUVMapping; }
  void SetUVMapping(PUVMapping *rhs) override;
  void AddPatternTransform(PPatternTransform *rhs) override;
  // UV mapping, body, modifiers and turbulence, each when present.
  void ExportPovTextureBody(PPovStream &S) const override;
  PPatternedTextureBody *TextureBody() const override { return FTextureBody; }

  // Takes a held modifier out without deleting it; "bad modifier" for any other.
  virtual void RemovePatternModifier(PPatternModifier *rhs);
  // Checks "index >= 0 && index <= FModifiers.Count()".
  virtual void InsertPatternModifier(int Index, PPatternModifier *rhs);
  virtual void AddPatternModifier(PPatternModifier *rhs);

  void SetTextureBody(PPatternedTextureBody *rhs);
  PTurbulence *Turbulence() const { return FTurbulence; }
  void SetTurbulence(PTurbulence *rhs);
  int PatternModifierCount() const { return FModifiers.Count(); }
  // "index out of bounds" outside 0 .. PatternModifierCount() - 1.
  PPatternModifier *PatternModifier(int Index) const { return FModifiers.Items(Index); }

private:
  PTurbulence *FTurbulence;
  PPatternedTextureBody *FTextureBody;
  PPatternModifierList FModifiers;
  PUVMapping *FUVMapping;
  PInterface FInterface;
};

} // namespace RVL
