#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

class PSharedTessellation;

// The POV-Ray height_field: a surface over the unit square whose heights come from an image
// file. It keeps the file's name and kind, the water level, the smooth and hierarchy flags and
// the resolution of its preview grid, which its mesh samples from the image. A missing or
// unreadable image never raises: it shows in ModelStatus() and the scene's reports.
class TAVREL3D_KERNEL_API PHeightField : public PFiniteParametricSolid {
public:
  // The image kinds, chosen by the file's extension; each but btUnknown has the keyword that
  // the script writes before the file name.
  enum Bitmap_Type : std::uint8_t {
    btGif = 0,
    btTga = 1,
    btPpm = 2,
    btPgm = 3,
    btPng = 4,
    btJpeg = 5,
    btTiff = 6,
    btPot = 7,
    btSys = 8,
    btUnknown = 9
  };

  // ModelStatus(): how the last attempt to build the mesh ended.
  enum Model_Status : std::uint8_t {
    msLoaded = 0,       // mesh built from the image
    msPotFile = 1,      // pot files are not previewed
    msNoFile = 2,       // no image file given yet
    msFileNotFound = 3, // the file does not exist
    msLoadFailed = 4,   // the image loader could not read the file
    msUnknownType = 5   // the file's kind is not known
  };

  // The preview grid: rows x columns points over the unit square, row after row; x grows with
  // the image column, z falls from 1 at the image's top row to 0 at its bottom row, y is the
  // sampled height in 0 .. 1. The decoded heights of the last image read are kept, so that a
  // new resolution resamples them instead of reading the file again.
  class TAVREL3D_KERNEL_API PMesh {
  public:
    PMesh();
    // Copies the grid (an empty grid stays empty without a validity check).
    PMesh(const PMesh &rhs);
    PMesh &operator=(const PMesh &) = delete;
    ~PMesh();

    // Rebuilds the grid from the image file; returns msLoaded, msFileNotFound or msLoadFailed.
    // The file is decoded again only when FileName differs from the last one decoded.
    std::uint8_t Load(int XDivisions, int ZDivisions, std::string FileName);
    // Fails the check "ValidMesh() == true" without a grid.
    void GenerateNormals();
    void Delete();
    bool ValidMesh() const;
    void Draw() const;

    int Rows() const { return FRows; }
    int Columns() const { return FColumns; }
    const Vector3D *Vertices() const { return FVertices; }
    const Vector3D *Normals() const { return FNormals; }

  private:
    // Reads and decodes the file into the kept heights; the status code.
    std::uint8_t Decode(const std::string &FileName);

    Vector3D *FVertices;
    Vector3D *FNormals;
    int FRows;
    int FColumns;
    // The decoded image: width x height heights, top row first.
    std::string FDecodedFile;
    int FImageWidth;
    int FImageHeight;
    std::vector<float> FHeights;
    // The grid as drawn, made at its first drawing and let go when the grid changes.
    mutable std::shared_ptr<const PSharedTessellation> FDrawing;
  };

  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PHeightField &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PHeightField &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PHeightField *Owner() const override;
    // The shape's parameters, then water_level.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // One entry for any status but a loaded image, then the shape's own entries.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The image file, unless none was ever given.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;

  private:
    PHeightField &FOwner;
  };

  explicit PHeightField(const PObjectInterfaceInfo &Info);
  PHeightField(const PHeightField &rhs);
  ~PHeightField() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The water level, hierarchy, smooth, the two divisions and the file name; then the kind, only
  // where the name does not give it (a name without an extension, with the script's kind).
  void Save(PFiler &filer) const override;
  // Files before 10090 hold the water level and the two flags only. A kind after the file name
  // replaces the one the name gives.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // Always the unit cube.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

  PConstrainedFloatParameter &WaterLevel() { return FWaterLevel; }
  const PConstrainedFloatParameter &WaterLevel() const { return FWaterLevel; }
  bool Hierarchy() const { return FHierarchy; }
  void SetHierarchy(bool rhs) { FHierarchy = rhs; }
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool rhs) { FSmooth = rhs; }
  int XDivisions() const { return FXDivisions; }
  // Kept within 1 .. 256; a new value rebuilds the mesh.
  void SetXDivisions(int rhs);
  int ZDivisions() const { return FZDivisions; }
  void SetZDivisions(int rhs);
  std::string FileName() const { return FFileName; }
  // A new name sets the kind from its extension and rebuilds the mesh where the kind allows.
  void SetFileName(const std::string &rhs);
  Bitmap_Type BitmapType() const { return FBitmapType; }
  // Fails the check "rhs >= btGif && rhs <= btUnknown" for another value.
  void SetBitmapType(Bitmap_Type rhs);
  Bitmap_Type ExtractBitmapTypeFromImageFileName() const;
  std::uint8_t ModelStatus() const { return FStatus; }
  const PMesh &Mesh() const { return FMesh; }

private:
  PConstrainedFloatParameter FWaterLevel;
  std::uint8_t FStatus;
  int FXDivisions;
  int FZDivisions;
  std::string FFileName;
  bool FHierarchy;
  bool FSmooth;
  Bitmap_Type FBitmapType;
  PMesh FMesh;
  PInterface FInterface;
};

} // namespace RVL
