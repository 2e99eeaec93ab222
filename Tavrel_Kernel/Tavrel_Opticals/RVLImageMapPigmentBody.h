#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"

#include <cstdint>
#include <set>
#include <string>

namespace RVL {

class PFiler;
class PPovStream;

// POV-Ray's image_map: the colours of an image file projected onto the surface, with filter and
// transmit amounts for the whole image and for single palette indexes. The kernel never opens
// the image: it names it for the renderer, lists it as a dependency and checks that it exists.
class TAVREL3D_KERNEL_API PImageMapPigmentBody : public PPigmentBody {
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

  // A palette index and its amount.
  class TAVREL3D_KERNEL_API PIndexListEntry {
  public:
    // Index 0, amount 0.
    PIndexListEntry();
    // A negative index is stored as 0; the amount is clamped into 0 .. 1.
    PIndexListEntry(int AIndex, float AAmount);

    int Index() const { return FIndex; }
    float Amount() const { return FAmount; }
    // Clamped into 0 .. 1.
    void SetAmount(float rhs);
    // By index.
    bool operator<(const PIndexListEntry &rhs) const { return FIndex < rhs.FIndex; }

  private:
    int FIndex;
    float FAmount;
  };

  // Amounts by palette index, at most one per index, always in ascending index order. Part of
  // the body's chunk, not a chunk of its own.
  class TAVREL3D_KERNEL_API PIndexList {
  public:
    PIndexList();
    PIndexList(const PIndexList &rhs);
    PIndexList &operator=(const PIndexList &rhs);
    virtual ~PIndexList();

    // The count, then per entry the index as an int and the amount as a float.
    virtual void Save(PFiler &filer) const;
    // Adds what the file holds to the entries; an index already held keeps its amount.
    virtual void Load(PFiler &filer);

    // Replaces the amount of the entry with that index, or adds the entry.
    void SetEntry(const PIndexListEntry &Entry);
    void SetEntry(int Index, float Amount);
    int Count() const { return static_cast<int>(FEntries.size()); }
    // False for a negative index.
    bool IsEntry(int Index) const;
    // Checks "Position < (int) FEntries.size()".
    PIndexListEntry GetEntryFromPosition(int Position) const;
    // Checks "It != FEntries.end()".
    PIndexListEntry GetEntryFromIndex(int Index) const;
    // Checks "It != FEntries.end()".
    void RemoveEntryFromIndex(int Index);
    // Checks "false" for an index without entry.
    int GetPositionFromIndex(int Index) const;
    void Clear() { FEntries.clear(); }
    // One line per entry: Keyword, the index, ", " and the amount.
    void ExportPov(PPovStream &S, const std::string &Keyword) const;

  private:
    std::set<PIndexListEntry> FEntries;
  };

  class TAVREL3D_KERNEL_API PInterface : public PPigmentBody::PInterface {
  public:
    PInterface(PImageMapPigmentBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PImageMapPigmentBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PImageMapPigmentBody *Owner() const override;
    // "no image file given" or "could not locate image file", both errors. A relative name is
    // looked for in the working folder and in the folder of the scene's file.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The image file, then what the children need.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;
    // "wave modifier", enabled while the body has none.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The wave modifier, when there is one.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PPigment *Parent, PAbstractParser &Parser) override;
    // An image gives no model colour: always false.
    bool GetColor(PModelColor &Color) override;

  private:
    PImageMapPigmentBody &FOwner;
  };

  // A planar sys image without name.
  explicit PImageMapPigmentBody(const POpticalInterfaceInfo &AInfo);
  // Copies every field and both lists; clones the wave modifier.
  PImageMapPigmentBody(const PImageMapPigmentBody &rhs);
  ~PImageMapPigmentBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the three types as ints, the three switches, the two amounts, the name, the wave
  // modifier when set, then the transmit list and the filter list.
  void Save(PFiler &filer) const override;
  // Reads the settings as stored, without the setters' checks.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The image_map block, then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PImageMapPigmentBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

  bool FilterAll() const { return FFilterAll; }
  void SetFilterAll(bool rhs) { FFilterAll = rhs; }
  bool TransmitAll() const { return FTransmitAll; }
  void SetTransmitAll(bool rhs) { FTransmitAll = rhs; }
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
  float FilterAmount() const { return FFilterAmount; }
  // Clamped into 0 .. 1.
  void SetFilterAmount(float rhs);
  float TransmitAmount() const { return FTransmitAmount; }
  // Clamped into 0 .. 1.
  void SetTransmitAmount(float rhs);

private:
  bool FFilterAll;
  bool FTransmitAll;
  bool FOnce;
  Map_Type FMapType;
  Bitmap_Type FBitmapType;
  Interpolate_Type FInterpolateType;
  std::string FImageFileName;
  float FFilterAmount;
  float FTransmitAmount;
  PWaveModifier *FWaveModifier;
  PInterface FInterface;

public:
  PIndexList TransmitIndexList;
  PIndexList FilterIndexList;
};

} // namespace RVL
