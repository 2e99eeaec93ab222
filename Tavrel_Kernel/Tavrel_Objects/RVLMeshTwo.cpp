#include "Tavrel_Kernel/Tavrel_Objects/RVLMeshTwo.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace RVL {

namespace {

const char *const Unit = "RVLMeshTwo";

static_assert(sizeof(PMeshTwo::EuclideanVector) == 12, "vectors are stored as three floats");
static_assert(sizeof(PMeshTwo::UVVector) == 8, "uv vectors are stored as two floats");
static_assert(sizeof(PMeshTwo::IndicesTriple) == 12, "index triples are stored as three ints");

// The checks pin the line of the SetData check and of the Load check.
struct PCheckLines {
  int Set;
  int Load;
};

void Check(bool Condition, const char *Text, PCheckLines Lines, bool Loading) {
  if (!Condition)
    FailCheck(Text, Unit, Loading ? Lines.Load : Lines.Set);
}

// A per-corner check over a list of triples: each index below Limit and not below Lowest. The
// lower bound has no line of its own; it reports the line of its upper check.
void CheckTriples(const std::vector<PMeshTwo::IndicesTriple> &List, int Limit, int Lowest,
                  const char *const (&Upper)[3], const char *const (&Lower)[3],
                  const PCheckLines (&Lines)[3], bool Loading) {
  for (const PMeshTwo::IndicesTriple &Triple : List)
    for (int k = 0; k < 3; ++k) {
      Check(Triple.V[k] < Limit, Upper[k], Lines[k], Loading);
      Check(Triple.V[k] >= Lowest, Lower[k], Lines[k], Loading);
    }
}

// Raw little-endian blocks: the elements are written back to back, which is what one write per
// element gives as every element has an even size, but in blocks of many elements.
template <class T> void WriteList(PFiler &filer, const std::vector<T> &List) {
  filer << static_cast<unsigned int>(List.size());
  constexpr std::size_t Block = (1u << 20) / sizeof(T);
  for (std::size_t First = 0; First < List.size(); First += Block) {
    const std::size_t Count = std::min(Block, List.size() - First);
    filer.Write(reinterpret_cast<const char *>(List.data() + First),
                static_cast<unsigned long>(Count * sizeof(T)));
  }
}

// The count is bounded by what the chunk still holds before anything is allocated.
unsigned int ReadCount(PFiler &filer, std::size_t ElementBytes) {
  unsigned int Count = 0;
  filer >> Count;
  if (static_cast<std::uint64_t>(Count) * ElementBytes > filer.BytesLeftInChunk())
    RVL_THROW_FILER("mesh2 list longer than its chunk", idMeshTwo, idMeshTwo, idMeshTwo);
  return Count;
}

template <class T> void ReadList(PFiler &filer, std::vector<T> &List) {
  const unsigned int Count = ReadCount(filer, sizeof(T));
  const std::size_t First = List.size();
  List.resize(First + Count);
  if (Count > 0)
    filer.Read(reinterpret_cast<char *>(List.data() + First),
               static_cast<unsigned long>(Count * sizeof(T)));
}

// The corners of a mesh as the viewer hands them to OpenGL, a point and a normal each: every
// distinct corner once (Points, Normals) and the faces' corners in drawing order as indices into
// them (Indices). A corner of a smooth mesh is shared by some six triangles, and OpenGL lights
// each distinct corner once instead of each time a face names it: Mesa's software renderer then
// draws a frame of 100 000 triangles in about three quarters of the time. A mesh with texture
// indices also keeps the corners in drawing order (CornerPoints, CornerNormals) for the draws
// that give each corner its own colour, which may differ between faces sharing the corner.
// They depend on the geometry alone, which changes only in SetData and Load, so they are made at
// a mesh's first drawing and kept until its geometry changes or it dies: building them anew cost
// every view about a millisecond a frame for 100 000 triangles. Kept here rather than in the
// mesh, by the mesh's address; each mesh forgets its own entry in SetData, Load and its
// destructor.
struct PCornerArrays {
  std::vector<GLfloat> Points;
  std::vector<GLfloat> Normals;
  std::vector<GLuint> Indices;
  std::vector<GLfloat> CornerPoints;
  std::vector<GLfloat> CornerNormals;
};

class PCornerArraysCache {
public:
  std::shared_ptr<const PCornerArrays> Find(const PMeshTwo *Mesh) {
    std::lock_guard<std::mutex> Lock(FMutex);
    const auto Found = FEntries.find(Mesh);
    return Found != FEntries.end() ? Found->second : nullptr;
  }
  void Keep(const PMeshTwo *Mesh, std::shared_ptr<const PCornerArrays> Arrays) {
    std::lock_guard<std::mutex> Lock(FMutex);
    FEntries[Mesh] = std::move(Arrays);
  }
  void Forget(const PMeshTwo *Mesh) {
    std::lock_guard<std::mutex> Lock(FMutex);
    FEntries.erase(Mesh);
  }

private:
  std::mutex FMutex;
  std::unordered_map<const PMeshTwo *, std::shared_ptr<const PCornerArrays>> FEntries;
};

// Never destroyed: meshes held by other statics may still forget their entries at exit.
PCornerArraysCache &CornerArraysCache() {
  static PCornerArraysCache *const Cache = new PCornerArraysCache;
  return *Cache;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PMeshTwo::PInterface

PMeshTwo::PInterface::PInterface(PMeshTwo &AOwner, const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner), FParseAsMesh(false) {}

PMeshTwo::PInterface::PInterface(PMeshTwo &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner), FParseAsMesh(rhs.FParseAsMesh) {}

PMeshTwo::PInterface::~PInterface() = default;

PMeshTwo *PMeshTwo::PInterface::Owner() const { return &FOwner; }

bool PMeshTwo::PInterface::UseOverrideColor() const { return true; }

void PMeshTwo::PInterface::SetOverrideChildrenColor(bool Value) {
  FOwner.SetOverrideChildrenColor(Value);
}

bool PMeshTwo::PInterface::OverrideChildrenColor() { return FOwner.OverrideChildrenColor(); }

// ---------------------------------------------------------------------------------------------
// PMeshTwo

PMeshTwo::PMeshTwo(const PObjectInterfaceInfo &Info)
    : FOverrideChildrenColor(false), FDrawBoundingBoxOnly(false), FInterface(*this, Info),
      FInsideVector(0.0, 0.0, 0.0), FUseInsideVector(false) {}

PMeshTwo::PMeshTwo(const PMeshTwo &rhs)
    : PPatch(rhs), FOverrideChildrenColor(rhs.FOverrideChildrenColor),
      FDrawBoundingBoxOnly(rhs.FDrawBoundingBoxOnly), FInterface(*this, rhs.FInterface),
      FInvertedNormalFlags(rhs.FInvertedNormalFlags), FVertices(rhs.FVertices),
      FNormals(rhs.FNormals), FFlatTrianglesNormals(rhs.FFlatTrianglesNormals), FUVs(rhs.FUVs),
      FFaceVerticesIndices(rhs.FFaceVerticesIndices), FFaceNormalsIndices(rhs.FFaceNormalsIndices),
      FUVIndices(rhs.FUVIndices), FTextureIndices(rhs.FTextureIndices), FTextures(rhs.FTextures),
      FColors(rhs.FColors), FInsideVector(rhs.FInsideVector),
      FUseInsideVector(rhs.FUseInsideVector) {
  RegisterTextures();
}

PMeshTwo::~PMeshTwo() noexcept(false) {
  CornerArraysCache().Forget(this);
  UnregisterTextures();
}

std::uint32_t PMeshTwo::Identifier() const { return idMeshTwo; }

PModel *PMeshTwo::Clone() const { return new PMeshTwo(*this); }

void PMeshTwo::RegisterTextures() {
  // A texture that refuses the link (one outside every collection) leaves the list without any
  // link, so that no entry is held unregistered.
  std::size_t i = 0;
  try {
    for (; i < FTextures.size(); ++i)
      if (FTextures[i] != nullptr)
        RegisterSubject(FTextures[i]);
  } catch (...) {
    for (std::size_t j = 0; j < i; ++j)
      if (FTextures[j] != nullptr)
        UnregisterSubject(FTextures[j]);
    std::fill(FTextures.begin(), FTextures.end(), nullptr);
    throw;
  }
}

void PMeshTwo::UnregisterTextures() {
  for (PTexture *&Texture : FTextures)
    if (Texture != nullptr) {
      UnregisterSubject(Texture);
      Texture = nullptr;
    }
}

int PMeshTwo::SmoothFaceCount() const {
  if (!FFaceNormalsIndices.empty())
    return static_cast<int>(FFaceNormalsIndices.size());
  if (!FNormals.empty() && FNormals.size() == FVertices.size())
    return static_cast<int>(FFaceVerticesIndices.size());
  return 0;
}

void PMeshTwo::CheckData(bool Loading) const {
  const int Faces = static_cast<int>(FFaceVerticesIndices.size());
  Check(FFaceNormalsIndices.size() <= FFaceVerticesIndices.size(),
        "FFaceNormalsIndices.size() <= FFaceVerticesIndices.size()", {105, 489}, Loading);
  if (!FUVIndices.empty())
    Check(FUVIndices.size() == FFaceVerticesIndices.size(),
          "FUVIndices.size() == 0 || FUVIndices.size() == FFaceVerticesIndices.size()", {106, 490},
          Loading);
  Check(FColors.size() == FTextures.size(), "FColors.size() == FTextures.size()", {107, 491},
        Loading);
  if (!FTextureIndices.empty())
    Check(FTextureIndices.size() == FFaceVerticesIndices.size(),
          "FTextureIndices.size() == 0 || FTextureIndices.size() == FFaceVerticesIndices.size()",
          {108, 492}, Loading);
  if (!FFaceNormalsIndices.empty())
    Check(FFaceNormalsIndices.size() == FInvertedNormalFlags.size(),
          "FFaceNormalsIndices.size() == FInvertedNormalFlags.size()", {113, 498}, Loading);
  else if (FNormals.size() == FVertices.size())
    Check(FFaceVerticesIndices.size() == FInvertedNormalFlags.size(),
          "FFaceVerticesIndices.size() == FInvertedNormalFlags.size()", {117, 502}, Loading);

  // Only a texture index may be -1 ("none"); a negative vertex, normal or uv index has no
  // meaning and would be read before the start of its list when drawing.
  const char *const VertexUpper[3] = {"FFaceVerticesIndices[i].V[0] < (int)FVertices.size()",
                                      "FFaceVerticesIndices[i].V[1] < (int)FVertices.size()",
                                      "FFaceVerticesIndices[i].V[2] < (int)FVertices.size()"};
  const char *const VertexLower[3] = {"FFaceVerticesIndices[i].V[0] >= 0",
                                      "FFaceVerticesIndices[i].V[1] >= 0",
                                      "FFaceVerticesIndices[i].V[2] >= 0"};
  CheckTriples(FFaceVerticesIndices, static_cast<int>(FVertices.size()), 0, VertexUpper,
               VertexLower, {{123, 508}, {124, 509}, {125, 510}}, Loading);

  if (!FFaceNormalsIndices.empty()) {
    const char *const Upper[3] = {"FFaceNormalsIndices[i].V[0] < (int)FNormals.size()",
                                  "FFaceNormalsIndices[i].V[1] < (int)FNormals.size()",
                                  "FFaceNormalsIndices[i].V[2] < (int)FNormals.size()"};
    const char *const Lower[3] = {"FFaceNormalsIndices[i].V[0] >= 0",
                                  "FFaceNormalsIndices[i].V[1] >= 0",
                                  "FFaceNormalsIndices[i].V[2] >= 0"};
    CheckTriples(FFaceNormalsIndices, static_cast<int>(FNormals.size()), 0, Upper, Lower,
                 {{132, 517}, {133, 518}, {134, 519}}, Loading);
  } else if (!FNormals.empty()) {
    const char *const Upper[3] = {"FFaceVerticesIndices[i].V[0] < (int)FNormals.size()",
                                  "FFaceVerticesIndices[i].V[1] < (int)FNormals.size()",
                                  "FFaceVerticesIndices[i].V[2] < (int)FNormals.size()"};
    CheckTriples(FFaceVerticesIndices, static_cast<int>(FNormals.size()), 0, Upper, VertexLower,
                 {{142, 527}, {143, 528}, {144, 529}}, Loading);
  }

  if (!FUVIndices.empty()) {
    const char *const Upper[3] = {"FUVIndices[i].V[0] < (int)FUVs.size()",
                                  "FUVIndices[i].V[1] < (int)FUVs.size()",
                                  "FUVIndices[i].V[2] < (int)FUVs.size()"};
    const char *const Lower[3] = {"FUVIndices[i].V[0] >= 0", "FUVIndices[i].V[1] >= 0",
                                  "FUVIndices[i].V[2] >= 0"};
    CheckTriples(FUVIndices, static_cast<int>(FUVs.size()), 0, Upper, Lower,
                 {{157, 542}, {158, 543}, {159, 544}}, Loading);
  } else if (!FUVs.empty()) {
    const char *const Upper[3] = {"FFaceVerticesIndices[i].V[0] < (int)FUVs.size()",
                                  "FFaceVerticesIndices[i].V[1] < (int)FUVs.size()",
                                  "FFaceVerticesIndices[i].V[2] < (int)FUVs.size()"};
    CheckTriples(FFaceVerticesIndices, static_cast<int>(FUVs.size()), 0, Upper, VertexLower,
                 {{167, 552}, {168, 553}, {169, 554}}, Loading);
  }

  const char *const TextureUpper[3] = {"FTextureIndices[i].V[0] < (int)FTextures.size()",
                                       "FTextureIndices[i].V[1] < (int)FTextures.size()",
                                       "FTextureIndices[i].V[2] < (int)FTextures.size()"};
  const char *const TextureLower[3] = {"FTextureIndices[i].V[0] >= -1",
                                       "FTextureIndices[i].V[1] >= -1",
                                       "FTextureIndices[i].V[2] >= -1"};
  CheckTriples(FTextureIndices, static_cast<int>(FTextures.size()), -1, TextureUpper, TextureLower,
               {{179, 564}, {180, 565}, {181, 566}}, Loading);

  // Every flat face needs its drawing normal; checked here, before any drawing relies on it.
  Check(FFlatTrianglesNormals.size() >=
            static_cast<std::size_t>(Faces - std::min(SmoothFaceCount(), Faces)),
        "FlatTriangleNormalIndex < FFlatTrianglesNormals.size()", {1057, 1057}, Loading);
}

void PMeshTwo::SetData(const MeshTwoData &Data) {
  CornerArraysCache().Forget(this);
  UnregisterTextures();
  FVertices = Data.FVertices;
  FNormals = Data.FNormals;
  FInvertedNormalFlags = Data.FInvertedNormalFlags;
  FUVs = Data.FUVs;
  FFaceVerticesIndices = Data.FFaceVerticesIndices;
  FFaceNormalsIndices = Data.FFaceNormalsIndices;
  FTextureIndices = Data.FTextureIndices;
  FInsideVector = Data.FInsideVector;
  FUseInsideVector = Data.FUseInsideVector;
  FUVIndices = Data.FUVIndices;
  FFlatTrianglesNormals = Data.FFlatTrianglesNormals;
  FTextures = Data.FTextures;
  FColors = Data.FColors;
  RegisterTextures();
  CheckData(false);
}

void PMeshTwo::SetTexture(PTexture *Texture, const PModelColor &Color, int Index) {
  if (Index < 0 || Index >= TextureCount())
    throw PException(Unit, 257, "index out of bounds");
  PTexture *Previous = FTextures[static_cast<std::size_t>(Index)];
  if (Texture == Previous)
    return;
  EuclideanVector &Entry = FColors[static_cast<std::size_t>(Index)];
  if (Texture != nullptr) {
    RegisterSubject(Texture);
    Entry = {Color.Red(), Color.Green(), Color.Blue()};
  } else {
    Entry = {-1.0f, -1.0f, -1.0f};
  }
  FTextures[static_cast<std::size_t>(Index)] = Texture;
  if (Previous != nullptr)
    UnregisterSubject(Previous);
}

PTexture *PMeshTwo::Texture(int Index) const {
  if (Index < 0 || Index >= TextureCount())
    throw PException(Unit, 284, "index out of bounds");
  return FTextures[static_cast<std::size_t>(Index)];
}

void PMeshTwo::DoRemoveSubject(PItem *Subject) {
  for (PTexture *&Texture : FTextures)
    if (Texture != nullptr && Texture == Subject) {
      UnregisterSubject(Texture);
      Texture = nullptr;
    }
  PShape::DoRemoveSubject(Subject);
}

void PMeshTwo::Save(PFiler &filer) const {
  PShape::Save(filer);
  WriteList(filer, FVertices);
  WriteList(filer, FNormals);
  WriteList(filer, FFlatTrianglesNormals);
  WriteList(filer, FColors);
  // Three one-byte flags and a pad byte per entry.
  std::vector<unsigned char> Flags;
  Flags.reserve(FInvertedNormalFlags.size() * 4);
  for (const BooleanVector &Entry : FInvertedNormalFlags) {
    for (bool Flag : Entry.V)
      Flags.push_back(Flag ? 1 : 0);
    Flags.push_back(0);
  }
  filer << static_cast<unsigned int>(FInvertedNormalFlags.size());
  if (!Flags.empty())
    filer.Write(reinterpret_cast<const char *>(Flags.data()),
                static_cast<unsigned long>(Flags.size()));
  WriteList(filer, FUVs);
  WriteList(filer, FFaceVerticesIndices);
  WriteList(filer, FFaceNormalsIndices);
  WriteList(filer, FUVIndices);
  WriteList(filer, FTextureIndices);
  filer << static_cast<unsigned int>(FTextures.size());
  for (const PTexture *Texture : FTextures)
    filer << (Texture != nullptr ? Texture->Name() : std::string());
  filer << FInsideVector[0] << FInsideVector[1] << FInsideVector[2];
  filer << FUseInsideVector;
  filer << FOverrideChildrenColor;
  filer << FDrawBoundingBoxOnly;
}

void PMeshTwo::Load(PFiler &filer) {
  CornerArraysCache().Forget(this);
  PShape::Load(filer);
  ReadList(filer, FVertices);
  ReadList(filer, FNormals);
  ReadList(filer, FFlatTrianglesNormals);
  ReadList(filer, FColors);
  {
    const unsigned int Count = ReadCount(filer, 4);
    std::vector<unsigned char> Flags(static_cast<std::size_t>(Count) * 4);
    if (Count > 0)
      filer.Read(reinterpret_cast<char *>(Flags.data()), static_cast<unsigned long>(Flags.size()));
    FInvertedNormalFlags.reserve(FInvertedNormalFlags.size() + Count);
    for (unsigned int i = 0; i < Count; ++i)
      FInvertedNormalFlags.push_back(
          {{Flags[4 * i] != 0, Flags[4 * i + 1] != 0, Flags[4 * i + 2] != 0}});
  }
  ReadList(filer, FUVs);
  ReadList(filer, FFaceVerticesIndices);
  ReadList(filer, FFaceNormalsIndices);
  ReadList(filer, FUVIndices);
  ReadList(filer, FTextureIndices);
  // Every name takes at least its 4-byte length.
  const unsigned int Textures = ReadCount(filer, 4);
  for (unsigned int i = 0; i < Textures; ++i) {
    std::string Name;
    filer >> Name;
    if (Name.empty()) {
      FTextures.push_back(nullptr);
      continue;
    }
    PTexture *MyTexture =
        Scene() != nullptr ? dynamic_cast<PTexture *>(Scene()->Attributes.Textures[Name]) : nullptr;
    RVL_CHECK_AT(MyTexture != nullptr, "MyTexture != NULL", 475);
    RegisterSubject(MyTexture);
    FTextures.push_back(MyTexture);
  }
  double x = 0.0, y = 0.0, z = 0.0;
  filer >> x >> y >> z;
  FInsideVector = Vector3D(x, y, z);
  filer >> FUseInsideVector;
  CheckData(true);
  if (filer.FileVersion() >= 10080)
    filer >> FOverrideChildrenColor;
  if (filer.FileVersion() >= 10291)
    filer >> FDrawBoundingBoxOnly;
}

void PMeshTwo::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  if (FFaceVerticesIndices.empty())
    return;
  const EuclideanVector &Seed =
      FVertices[static_cast<std::size_t>(FFaceVerticesIndices.front().V[0])];
  float Min[3] = {Seed.x, Seed.y, Seed.z};
  float Max[3] = {Seed.x, Seed.y, Seed.z};
  for (const IndicesTriple &Face : FFaceVerticesIndices)
    for (int k = 0; k < 3; ++k) {
      const EuclideanVector &V = FVertices[static_cast<std::size_t>(Face.V[k])];
      const float P[3] = {V.x, V.y, V.z};
      for (int i = 0; i < 3; ++i) {
        Min[i] = std::min(Min[i], P[i]);
        Max[i] = std::max(Max[i], P[i]);
      }
    }
  Box.SetBounds(Vector3D(Min[0], Min[1], Min[2]), Vector3D(Max[0], Max[1], Max[2]));
}

namespace {

// Writes a vector list two to a line, an odd last one alone.
template <class T, class F> void WritePairs(PPovStream &S, const std::vector<T> &List, F Write) {
  for (std::size_t i = 0; i < List.size(); i += 2) {
    S.Indent();
    Write(List[i]);
    if (i + 1 < List.size()) {
      S << ", ";
      Write(List[i + 1]);
    }
    S << "\n";
  }
}

void BeginBlock(PPovStream &S, Key_Word Keyword, std::size_t Count) {
  S.Indent() << Keyword << "{"
             << "\n";
  ++S.IndentLevel;
  S.Indent() << static_cast<unsigned int>(Count) << "\n";
}

void EndBlock(PPovStream &S) {
  --S.IndentLevel;
  S.Indent() << "}"
             << "\n";
}

} // namespace

void PMeshTwo::DoExportPov(PPovStream &S) const {
  const unsigned int Previous = S.Precision(8);
  ShapeSupport::BeginStatement(*this, S, kwMesh2);
  const auto Vector = [&S](const EuclideanVector &V) {
    S << "<" << V.x << ", " << V.y << ", " << V.z << ">";
  };
  const auto Triple = [&S](const IndicesTriple &T) {
    S << "<" << T.V[0] << ", " << T.V[1] << ", " << T.V[2] << ">";
  };
  BeginBlock(S, kwVertexVectors, FVertices.size());
  WritePairs(S, FVertices, Vector);
  EndBlock(S);
  if (!FNormals.empty()) {
    BeginBlock(S, kwNormalVectors, FNormals.size());
    WritePairs(S, FNormals, Vector);
    EndBlock(S);
  }
  if (!FUVs.empty()) {
    BeginBlock(S, kwUvVectors, FUVs.size());
    WritePairs(S, FUVs, [&S](const UVVector &V) { S << "<" << V.u << ", " << V.v << ">"; });
    EndBlock(S);
  }
  if (!FTextures.empty()) {
    BeginBlock(S, kwTextureList, FTextures.size());
    for (const PTexture *Texture : FTextures) {
      S.Indent() << kwTexture << "{";
      if (Texture != nullptr)
        S << " " << Texture->Name() << " ";
      else
        S << "/* default texture */";
      S << "}"
        << "\n";
    }
    EndBlock(S);
  }
  BeginBlock(S, kwFaceIndices, FFaceVerticesIndices.size());
  for (std::size_t i = 0; i < FFaceVerticesIndices.size(); ++i) {
    S.Indent();
    Triple(FFaceVerticesIndices[i]);
    if (!FTextureIndices.empty())
      for (int k = 0; k < 3 && FTextureIndices[i].V[k] >= 0; ++k)
        S << ", " << FTextureIndices[i].V[k];
    S << "\n";
  }
  EndBlock(S);
  if (!FFaceNormalsIndices.empty()) {
    BeginBlock(S, kwNormalIndices, FFaceNormalsIndices.size());
    WritePairs(S, FFaceNormalsIndices, Triple);
    EndBlock(S);
  }
  if (!FUVIndices.empty()) {
    BeginBlock(S, kwUvIndices, FUVIndices.size());
    WritePairs(S, FUVIndices, Triple);
    EndBlock(S);
  }
  S.Precision(Previous);
  if (FUseInsideVector)
    S.Indent() << kwInsideVector << " " << FInsideVector << "\n";
  ShapeSupport::EndStatement(*this, S);
}

void PMeshTwo::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  if (Info.FullyDrawnModel == this || !FDrawBoundingBoxOnly)
    DrawTriangles(Info);
  else
    DrawBox(Info);
}

void PMeshTwo::DrawTriangles(const PRenderInfo &Info) const {
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  const int Faces = static_cast<int>(FFaceVerticesIndices.size());
  const int Smooth = SmoothFaceCount();
  RVL_CHECK_AT(Smooth <= Faces, "NormalIndicesCount <= VerticesIndicesCount", 959);
  RVL_CHECK_AT(FFlatTrianglesNormals.size() >= static_cast<std::size_t>(Faces - Smooth),
               "FlatTriangleNormalIndex < FFlatTrianglesNormals.size()", 1057);
  const bool Colored = Info.DrawInModelColor();
  // Only corners that name a texture entry change the colour: without them every corner takes
  // the colour in force, which OpenGL keeps without a colour array to fetch and light.
  const bool CornerColors = Colored && !FTextureIndices.empty();

  // The corners go to OpenGL as vertex arrays, a block at a time, so that a large mesh costs a
  // few calls per block instead of several per corner. They hold what immediate mode would send
  // corner by corner: the normal in force and, with corner colours, the colour in force at each
  // corner (a corner without texture keeps the colour before it). Two corners are one where
  // their point and normal are the same to the bit, so the picture is immediate mode's.
  std::shared_ptr<const PCornerArrays> Corners = CornerArraysCache().Find(this);
  if (Corners == nullptr) {
    auto Made = std::make_shared<PCornerArrays>();
    const bool InDrawingOrder = !FTextureIndices.empty();
    Made->Indices.reserve(3 * static_cast<std::size_t>(Faces));
    if (InDrawingOrder) {
      Made->CornerPoints.reserve(9 * static_cast<std::size_t>(Faces));
      Made->CornerNormals.reserve(9 * static_cast<std::size_t>(Faces));
    }
    // The distinct corners of each vertex, chained: the first by vertex, the next by corner.
    constexpr GLuint NoCorner = ~GLuint(0);
    std::vector<GLuint> FirstCorner(FVertices.size(), NoCorner);
    std::vector<GLuint> NextCorner;
    const std::vector<IndicesTriple> &NormalIndices =
        FFaceNormalsIndices.empty() ? FFaceVerticesIndices : FFaceNormalsIndices;
    GLfloat Normal[3] = {0.0f, 0.0f, 1.0f};
    for (int i = 0; i < Faces; ++i) {
      const IndicesTriple &Face = FFaceVerticesIndices[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) {
        if (i < Smooth) {
          const EuclideanVector &N =
              FNormals[static_cast<std::size_t>(NormalIndices[static_cast<std::size_t>(i)].V[k])];
          const float Sign = FInvertedNormalFlags[static_cast<std::size_t>(i)].V[k] ? -1.0f : 1.0f;
          Normal[0] = Sign * N.x;
          Normal[1] = Sign * N.y;
          Normal[2] = Sign * N.z;
        } else if (k == 0) {
          const EuclideanVector &N = FFlatTrianglesNormals[static_cast<std::size_t>(i - Smooth)];
          Normal[0] = N.x;
          Normal[1] = N.y;
          Normal[2] = N.z;
        }
        const auto Vertex = static_cast<std::size_t>(Face.V[k]);
        const EuclideanVector &V = FVertices[Vertex];
        GLuint Corner = FirstCorner[Vertex];
        while (Corner != NoCorner && std::memcmp(Made->Normals.data() + 3 * std::size_t{Corner},
                                                 Normal, sizeof Normal) != 0)
          Corner = NextCorner[Corner];
        if (Corner == NoCorner) {
          Corner = static_cast<GLuint>(NextCorner.size());
          NextCorner.push_back(FirstCorner[Vertex]);
          FirstCorner[Vertex] = Corner;
          Made->Points.insert(Made->Points.end(), {V.x, V.y, V.z});
          Made->Normals.insert(Made->Normals.end(), Normal, Normal + 3);
        }
        Made->Indices.push_back(Corner);
        if (InDrawingOrder) {
          Made->CornerPoints.insert(Made->CornerPoints.end(), {V.x, V.y, V.z});
          Made->CornerNormals.insert(Made->CornerNormals.end(), Normal, Normal + 3);
        }
      }
    }
    CornerArraysCache().Keep(this, Made);
    Corners = std::move(Made);
  }

  GLfloat Color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (Colored)
    glGetFloatv(GL_CURRENT_COLOR, Color);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (CornerColors) {
    const std::vector<GLfloat> &Points = Corners->CornerPoints;
    const std::vector<GLfloat> &Normals = Corners->CornerNormals;
    const GLfloat Model[3] = {ModelColor().Red(), ModelColor().Green(), ModelColor().Blue()};
    std::vector<GLfloat> Colors;
    Colors.reserve(Points.size());
    for (int i = 0; i < Faces; ++i) {
      const IndicesTriple &Textures = FTextureIndices[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) {
        if (Textures.V[k] != -1) {
          const EuclideanVector &Entry = FColors[static_cast<std::size_t>(Textures.V[k])];
          if (Entry.x >= 0.0f) {
            Color[0] = Entry.x;
            Color[1] = Entry.y;
            Color[2] = Entry.z;
          } else {
            std::copy(Model, Model + 3, Color);
          }
        }
        Colors.insert(Colors.end(), Color, Color + 3);
      }
    }
    glEnableClientState(GL_COLOR_ARRAY);
    constexpr std::size_t Block = 9 * 8192;
    for (std::size_t First = 0; First < Points.size(); First += Block) {
      glVertexPointer(3, GL_FLOAT, 0, Points.data() + First);
      glNormalPointer(GL_FLOAT, 0, Normals.data() + First);
      glColorPointer(3, GL_FLOAT, 0, Colors.data() + First);
      glDrawArrays(GL_TRIANGLES, 0,
                   static_cast<GLsizei>(std::min(Block, Points.size() - First) / 3));
    }
  } else {
    const std::vector<GLuint> &Indices = Corners->Indices;
    glVertexPointer(3, GL_FLOAT, 0, Corners->Points.data());
    glNormalPointer(GL_FLOAT, 0, Corners->Normals.data());
    // A block of a million triangles keeps each call's count within GLsizei.
    constexpr std::size_t Block = 3 * 1024 * 1024;
    for (std::size_t First = 0; First < Indices.size(); First += Block)
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(std::min(Block, Indices.size() - First)),
                     GL_UNSIGNED_INT, Indices.data() + First);
  }
  glPopClientAttrib();
  // After the arrays OpenGL's current normal and colour are undefined; leave those that the last
  // corner set, as immediate mode would.
  if (!Corners->Indices.empty())
    glNormal3fv(Corners->Normals.data() + 3 * std::size_t{Corners->Indices.back()});
  if (Colored)
    glColor3fv(Color);
  Info.SetDrawInModelColor(InModelColor);
}

void PMeshTwo::DrawBox(const PRenderInfo &Info) const {
  if (!FBoundingBox.Initialized())
    GetUntransformedBoundingBox(FBoundingBox, Info.Frame);
  const bool InModelColor = Info.DrawInModelColor();
  if (FOverrideChildrenColor)
    Info.SetDrawInModelColor(false);
  if (Info.Lighting)
    glDisable(GL_LIGHTING);
  if (Info.Filled)
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  FBoundingBox.Draw();
  if (Info.Lighting)
    glEnable(GL_LIGHTING);
  if (Info.Filled)
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  Info.SetDrawInModelColor(InModelColor);
}

} // namespace RVL
