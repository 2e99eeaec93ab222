#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"

#include <cstdint>
#include <string>

namespace RVL {

class PAbstractParser;
class PMaterialMapTexture;
class PModelColor;

// The body of a material-map texture: the image file, how it is mapped, and the textures that its
// pixels pick, at most 256. Every texture is owned and registered with the body.
class TAVREL3D_KERNEL_API PMaterialMapTextureBody : public PTextureBody {
public:
  // The image mapping; written as map_type 0, 1, 2, 5 and 8.
  enum Map_Type : std::int8_t {
    mtPlanar = 0,
    mtSpherical = 1,
    mtCylindrical = 2,
    mtToroidal = 3,
    mtParametric = 4
  };
  // The image file format, written as its keyword.
  enum Bitmap_Type : std::int8_t {
    btGif = 0,
    btTga = 1,
    btIff = 2,
    btPpm = 3,
    btPgm = 4,
    btPng = 5,
    btJpeg = 6,
    btTiff = 7,
    btSys = 8
  };
  // The image interpolation; written as nothing, 2 and 4.
  enum Interpolate_Type : std::int8_t { itNone = 0, itBilinear = 1, itNormalized = 2 };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PMaterialMapTextureBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PMaterialMapTextureBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PMaterialMapTextureBody *Owner() const override;
    // Through the target's material-map body pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;
    // The textures in order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    void InsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    InsertResult CanInsertNonPatternedTexture(int Index, PNonPatternedTexture &rhs) override;
    void InsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    InsertResult CanInsertCustomPatternedTexture(int Index, PCustomPatternedTexture &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // "no image file given" or "could not locate image file", and "texture list is empty", all
    // errors.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The image file, then what the textures need.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;

    virtual void InsertTexture(int Index, PTexture &rhs);
    // irForbidden at 256 textures, irNotAllowed when the registration rules refuse rhs, else
    // irOk at Index brought into 0 .. TextureCount().
    virtual InsertResult CanInsertTexture(int Index, PTexture &rhs);
    virtual void InsertMaterialMapTexture(int Index, PMaterialMapTexture &rhs);
    virtual InsertResult CanInsertMaterialMapTexture(int Index, PMaterialMapTexture &rhs);
    // Checks "Parent != NULL" and "Owner().Parent() == Parent".
    virtual POpticalAttribute *InvokeParser(PMaterialMapTexture *Parent, PAbstractParser &Parser);
    // A material map gives no model colour: always false.
    virtual bool GetColor(PModelColor &Color);

  private:
    PMaterialMapTextureBody &FOwner;
  };

  explicit PMaterialMapTextureBody(const POpticalInterfaceInfo &AInfo);
  // Copies the settings and clones every texture.
  PMaterialMapTextureBody(const PMaterialMapTextureBody &rhs);
  ~PMaterialMapTextureBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, map, bitmap and interpolate types as ints, once, the file name, the texture count
  // and the textures.
  void Save(PFiler &filer) const override;
  // Reads the settings as stored, without the setters' checks. A stored texture count that
  // differs from the texture chunks found fails the check "FTextures.Count() == temp".
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The material_map block; its textures are written as plain texture blocks.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PMaterialMapTextureBody *Clone() const override;

  // Takes a held texture out without deleting it; "bad modifier" for any other.
  virtual void RemoveTexture(PTexture *rhs);
  // Checks "FTextures.Count() < 256", then "index >= 0 && index <= FTextures.Count()".
  virtual void InsertTexture(int Index, PTexture *rhs);
  // Checks "FTextures.Count() < 256".
  virtual void AddTexture(PTexture *rhs);

  bool Once() const { return FOnce; }
  void SetOnce(bool rhs) { FOnce = rhs; }
  Map_Type MapType() const { return FMapType; }
  // Checks "rhs >= mtPlanar && rhs <= mtParametric".
  void SetMapType(Map_Type rhs);
  Bitmap_Type BitmapType() const { return FBitmapType; }
  // Checks "rhs >= btGif && rhs <= btSys".
  void SetBitmapType(Bitmap_Type rhs);
  Interpolate_Type InterpolateType() const { return FInterpolateType; }
  // Checks "rhs >= itNone && rhs <= itNormalized".
  void SetInterpolateType(Interpolate_Type rhs);
  std::string ImageFileName() const { return FImageFileName; }
  // Stores the name and sets the bitmap type that its extension implies.
  void SetImageFileName(std::string rhs);
  // By the last extension, case aside; btSys for every other name.
  Bitmap_Type ExtractBitmapTypeFromImageFileName() const;

  int TextureCount() const { return FTextures.Count(); }
  // "index out of bounds" outside 0 .. TextureCount() - 1.
  PTexture *Texture(int Index) const { return FTextures[Index]; }

private:
  bool FOnce;
  Map_Type FMapType;
  Bitmap_Type FBitmapType;
  Interpolate_Type FInterpolateType;
  std::string FImageFileName;
  PVector<PTexture> FTextures;
  PInterface FInterface;
};

} // namespace RVL
