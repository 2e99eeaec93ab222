#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <vector>

namespace RVL {

class PModelColor;
class PTexture;

// The POV-Ray mesh2: the statement's flat lists (vertices, normals, uv coordinates, a texture
// list) and per-face index triples into them. It is filled in one step (SetData, Load) and
// checked there; only its texture entries and its two display flags change afterwards. The first
// S faces are smooth (S is the length of the normal index list, or the face count when the
// normals are indexed like the vertices, else 0), the others flat with one drawing normal each.
// Null texture entries stand for the scene's default texture. As a patch it gives no CSG faces.
class TAVREL3D_KERNEL_API PMeshTwo : public PPatch {
public:
  struct EuclideanVector {
    float x, y, z;
  };
  struct UVVector {
    float u, v;
  };
  struct IndicesTriple {
    std::int32_t V[3];
  };
  struct BooleanVector {
    bool V[3];
  };

  // What the builders hand to SetData: the thirteen mesh members.
  struct TAVREL3D_KERNEL_API MeshTwoData {
    std::vector<BooleanVector> FInvertedNormalFlags;
    std::vector<EuclideanVector> FVertices;
    std::vector<EuclideanVector> FNormals;
    std::vector<EuclideanVector> FFlatTrianglesNormals;
    std::vector<UVVector> FUVs;
    std::vector<IndicesTriple> FFaceVerticesIndices;
    std::vector<IndicesTriple> FFaceNormalsIndices;
    std::vector<IndicesTriple> FUVIndices;
    std::vector<IndicesTriple> FTextureIndices;
    std::vector<PTexture *> FTextures;
    std::vector<EuclideanVector> FColors;
    Vector3D FInsideVector;
    bool FUseInsideVector = false;
  };

  class TAVREL3D_KERNEL_API PInterface : public PPatch::PInterface {
  public:
    PInterface(PMeshTwo &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PMeshTwo &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PMeshTwo *Owner() const override;
    // The object dialogs offer the override-colour switch for a mesh2.
    bool UseOverrideColor() const override;
    void SetOverrideChildrenColor(bool Value) override;
    bool OverrideChildrenColor() override;
    // Set by the builder of a POV-Ray mesh statement; never saved.
    bool ParseAsMesh() const { return FParseAsMesh; }
    void SetParseAsMesh(bool Value) { FParseAsMesh = Value; }

  private:
    PMeshTwo &FOwner;
    bool FParseAsMesh;
  };

  explicit PMeshTwo(const PObjectInterfaceInfo &Info);
  PMeshTwo(const PMeshTwo &rhs);
  ~PMeshTwo() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The lists as raw little-endian blocks, the texture names, the inside vector and the two
  // display flags.
  void Save(PFiler &filer) const override;
  // Counts are bounded by what the chunk holds before anything is allocated; the data then
  // passes the checks of SetData. Fails "MyTexture != NULL" for a texture the scene lacks.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The vertices that faces use; unchanged when there are no faces.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void DoExportPov(PPovStream &S) const override;
  void DoRemoveSubject(PItem *Subject) override;

  // Replaces the whole mesh and checks it; a mesh whose data fails a check must be discarded.
  void SetData(const MeshTwoData &Data);
  // PException "index out of bounds" outside 0 .. TextureCount() - 1.
  void SetTexture(PTexture *Texture, const PModelColor &Color, int Index);
  int TextureCount() const { return static_cast<int>(FTextures.size()); }
  PTexture *Texture(int Index) const;

  bool OverrideChildrenColor() const { return FOverrideChildrenColor; }
  void SetOverrideChildrenColor(bool Value) { FOverrideChildrenColor = Value; }
  bool DrawBoundingBoxOnly() const { return FDrawBoundingBoxOnly; }
  void SetDrawBoundingBoxOnly(bool Value) { FDrawBoundingBoxOnly = Value; }

  // Read access for the dialogs, the exporters and the tests.
  const std::vector<EuclideanVector> &Vertices() const { return FVertices; }
  const std::vector<IndicesTriple> &FaceVerticesIndices() const { return FFaceVerticesIndices; }
  const std::vector<EuclideanVector> &Normals() const { return FNormals; }
  const std::vector<EuclideanVector> &FlatTrianglesNormals() const { return FFlatTrianglesNormals; }
  const std::vector<UVVector> &UVs() const { return FUVs; }
  const std::vector<IndicesTriple> &FaceNormalsIndices() const { return FFaceNormalsIndices; }
  const std::vector<IndicesTriple> &UVIndices() const { return FUVIndices; }
  const std::vector<IndicesTriple> &TextureIndices() const { return FTextureIndices; }
  const std::vector<BooleanVector> &InvertedNormalFlags() const { return FInvertedNormalFlags; }
  const std::vector<EuclideanVector> &Colors() const { return FColors; }
  const Vector3D &InsideVector() const { return FInsideVector; }
  bool UseInsideVector() const { return FUseInsideVector; }
  // The number of smooth faces.
  int SmoothFaceCount() const;

private:
  // The checks of SetData and Load; Loading picks the line numbers of Load.
  void CheckData(bool Loading) const;
  void RegisterTextures();
  void UnregisterTextures();
  void DrawTriangles(const PRenderInfo &Info) const;
  void DrawBox(const PRenderInfo &Info) const;

  bool FOverrideChildrenColor;
  bool FDrawBoundingBoxOnly;
  mutable PBoundingBox FBoundingBox;
  PInterface FInterface;
  std::vector<BooleanVector> FInvertedNormalFlags;
  std::vector<EuclideanVector> FVertices;
  std::vector<EuclideanVector> FNormals;
  std::vector<EuclideanVector> FFlatTrianglesNormals;
  std::vector<UVVector> FUVs;
  std::vector<IndicesTriple> FFaceVerticesIndices;
  std::vector<IndicesTriple> FFaceNormalsIndices;
  std::vector<IndicesTriple> FUVIndices;
  std::vector<IndicesTriple> FTextureIndices;
  std::vector<PTexture *> FTextures;
  std::vector<EuclideanVector> FColors;
  Vector3D FInsideVector;
  bool FUseInsideVector;
};

} // namespace RVL
