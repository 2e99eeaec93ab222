#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalBody.h"

#include <cstdint>
#include <string>

namespace RVL {

// POV-Ray's bump_map: the bumps come from an image file that the renderer reads. The kernel only
// names the file, lists it as a dependency and checks that it exists.
class TAVREL3D_KERNEL_API PBumpMapNormalBody : public PNormalBody {
public:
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
  // The image mapping; written as map_type 0, 1, 2, 5 and 8.
  enum Map_Type : std::int8_t {
    mtPlanar = 0,
    mtSpherical = 1,
    mtCylindrical = 2,
    mtToroidal = 3,
    mtParametric = 4
  };
  // The image interpolation; written as nothing, 2 and 4.
  enum Interpolate_Type : std::int8_t { itNone = 0, itBilinear = 1, itNormalized = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PNormalBody::PInterface {
  public:
    PInterface(PBumpMapNormalBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PBumpMapNormalBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBumpMapNormalBody *Owner() const override;
    // "no image file given" or "could not locate image file", both errors. A relative name is
    // looked for in the working folder and in the folder of the scene's file.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The image file, then what the children need.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertNormalModifier(int Index, PNormalModifier &rhs) override;
    InsertResult CanInsertNormalModifier(int Index, PNormalModifier &rhs) override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The normal modifier, then the wave modifier.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PNormal *Parent, PAbstractParser &Parser) override;

  private:
    PBumpMapNormalBody &FOwner;
  };

  // A planar sys image without name, bump depth 0.5.
  explicit PBumpMapNormalBody(const POpticalInterfaceInfo &AInfo);
  // Copies every field and clones both modifiers.
  PBumpMapNormalBody(const PBumpMapNormalBody &rhs);
  ~PBumpMapNormalBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the bitmap, interpolate and map types as ints, once, use index, the bump depth, the
  // name, then the normal modifier and the wave modifier when set.
  void Save(PFiler &filer) const override;
  // Reads the settings as stored, without the setters' checks.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The bump_map block, the bump depth without line break, then the modifiers.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PBumpMapNormalBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  PNormalModifier *NormalModifier() const override { return FNormalModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;
  void SetNormalModifier(PNormalModifier *rhs) override;

  bool Once() const { return FOnce; }
  void SetOnce(bool rhs) { FOnce = rhs; }
  bool UseIndex() const { return FUseIndex; }
  void SetUseIndex(bool rhs) { FUseIndex = rhs; }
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
  float BumpDepth() const { return FBumpDepth; }
  void SetBumpDepth(float rhs) { FBumpDepth = rhs; }

private:
  bool FOnce;
  bool FUseIndex;
  Map_Type FMapType;
  Bitmap_Type FBitmapType;
  Interpolate_Type FInterpolateType;
  std::string FImageFileName;
  float FBumpDepth;
  PWaveModifier *FWaveModifier;
  PNormalModifier *FNormalModifier;
  PInterface FInterface;
};

} // namespace RVL
