#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"

#include <cstdint>
#include <string>

namespace RVL {

class PWaveModifier;

// POV-Ray's list patterns brick, checker and hexagon laid out with whole textures of any kind.
// The body holds at most three textures whatever the pattern, so that switching the pattern
// loses nothing; the pattern writes only as many as it uses. The brick size and mortar matter to
// the brick alone. Textures and the wave modifier are owned and registered with the body.
class TAVREL3D_KERNEL_API PTextureListTextureBody : public PPatternedTextureBody {
public:
  enum Pattern_Type : std::uint8_t { ptBrick = 0, ptChecker = 1, ptHexagon = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PPatternedTextureBody::PInterface {
  public:
    PInterface(PTextureListTextureBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PTextureListTextureBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PTextureListTextureBody *Owner() const override;
    // Through the target's patterned texture body pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The first texture that gives a colour, in list order; false when none does.
    bool GetColor(PModelColor &Color) override;
    // The textures in order, then the wave modifier when there is one.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    // irOccupied while another wave modifier is held, else irOk after the textures.
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    POpticalAttribute *InvokeParser(PPatternedTexture *Parent, PAbstractParser &Parser) override;
    // A warning when the number of textures is not the pattern's.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

    virtual void InsertTexture(int Index, PTexture &rhs);
    // irNotAllowed when the registration rules refuse rhs; irOk at Index brought into
    // 0 .. TextureCount() while the list holds fewer than 3 or rhs is one of its own (a move);
    // else irOccupied.
    virtual InsertResult CanInsertTexture(int Index, PTexture &rhs);

  private:
    PTextureListTextureBody &FOwner;
  };

  // A checker without textures; bricks 8 by 3 by 4.5, mortar 0.5.
  explicit PTextureListTextureBody(const POpticalInterfaceInfo &AInfo);
  // Copies the settings and clones the wave modifier and every texture.
  PTextureListTextureBody(const PTextureListTextureBody &rhs);
  ~PTextureListTextureBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the pattern, the brick sizes and mortar, the texture count, the textures, then the
  // wave modifier when set.
  void Save(PFiler &filer) const override;
  // Reads the settings as stored, without the setters' checks. A stored count above 3, or a
  // chunk that is not a texture where a texture stands, throws PFilerException.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The pattern keyword with the textures it uses, written as plain texture blocks (a pattern
  // outside the enumeration writes none), then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PTextureListTextureBody *Clone() const override;

  // Takes a held texture out without deleting it; "bad modifier" for any other.
  virtual void RemoveTexture(PTexture *rhs);
  // Checks "index >= 0 && index <= FTextures.Count() && FTextures.Count() < 3".
  virtual void InsertTexture(int Index, PTexture *rhs);
  // Checks "FTextures.Count() < 3".
  virtual void AddTexture(PTexture *rhs);

  Pattern_Type PatternType() const { return FPatternType; }
  // Stores any value; one outside the enumeration writes no pattern.
  void SetPatternType(Pattern_Type rhs) { FPatternType = rhs; }
  float BrickSizeX() const { return FBrickSizeX; }
  float BrickSizeY() const { return FBrickSizeY; }
  float BrickSizeZ() const { return FBrickSizeZ; }
  float Mortar() const { return FMortar; }
  // Each stores 0.001 for anything smaller, and for a value that is not a number.
  void SetBrickSizeX(float rhs);
  void SetBrickSizeY(float rhs);
  void SetBrickSizeZ(float rhs);
  void SetMortar(float rhs);
  PWaveModifier *WaveModifier() const { return FWaveModifier; }
  // Registers the new modifier and unregisters the old one, which is not deleted.
  void SetWaveModifier(PWaveModifier *rhs);

  int TextureCount() const { return FTextures.Count(); }
  // "index out of bounds" outside 0 .. TextureCount() - 1.
  PTexture *Texture(int Index) const { return FTextures[Index]; }

private:
  PWaveModifier *FWaveModifier;
  Pattern_Type FPatternType;
  float FBrickSizeX;
  float FBrickSizeY;
  float FBrickSizeZ;
  float FMortar;
  PVector<PTexture> FTextures;
  PInterface FInterface;
};

} // namespace RVL
