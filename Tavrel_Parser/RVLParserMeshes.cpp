/*
 * Turns the mesh and mesh2 statements of a scene script into PMeshTwo models. ParseMesh reads
 * loose triangles and merges their vectors into shared lists, while ParseMesh2 reads lists and
 * indices that the script supplies ready-made. Both fill a local record, let CompleteMeshData
 * derive colours, flat normals and inversion flags from it, and hand it over with SetData before
 * ParseMesh2Modifiers reads the rest of the block. The per-face lists are matched by position, and
 * faces with vertex normals must stand before the flat ones, because CompleteMeshData tells the
 * two kinds apart by count alone.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace RVL {

namespace {

using PMeshRecord = PMeshTwo::MeshTwoData;
using PMeshTextureData = PTemplateSymbolData<PTexture *, tkTextureId>;

// The charge comes before the creation, so that a charge that throws leaves no model behind.
// Returns null when the factory yields no PMeshTwo, which both callers check before they use the
// result.
PMeshTwo *CreateMeshModel() {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(idMeshTwo);
  PMeshTwo *Result = dynamic_cast<PMeshTwo *>(Made);
  // After a failed cast Made is the one pointer left to the object, so it has to be deleted here.
  // If the factory itself returned null, the delete does nothing.
  if (Result == nullptr)
    delete Made;
  return Result;
}

// Narrows to the single precision of the kernel lists. Merging compares the vectors before this
// step, so rounding to float does not decide which values share an index.
PMeshTwo::EuclideanVector MeshToEuclidean(const Vector3D &v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Vector3D MeshFromEuclidean(const PMeshTwo::EuclideanVector &v) { return Vector3D(v.x, v.y, v.z); }

// Values closer than the tolerance share one index. Each value is filed under the cell of a grid
// as fine as the tolerance, so that a lookup looks at the 27 cells around its own, and the value
// entered first among those within the tolerance wins: an exact ordering, whatever the order in
// which values come.
class PMeshVectorMerger {
public:
  // The index of Value: an entered one within the tolerance, else Next, which is entered.
  int Find(const Vector3D &Value, int Next, bool &Added) {
    // A neighbour within the tolerance can lie across a cell border: values at 0.9 and 1.1
    // tolerances fall in cells 0 and 1 although they are 0.2 apart. Searching the value's own cell
    // alone would miss it.
    const Cell Own = CellOf(Value);
    int Found = -1;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          // Uses find rather than the subscript operator, which would insert an empty cell for
          // each neighbour that is merely looked at.
          const auto It = FCells.find({Own[0] + dx, Own[1] + dy, Own[2] + dz});
          if (It == FCells.end())
            continue;
          for (const std::pair<Vector3D, int> &Entry : It->second) {
            const Vector3D d = Entry.first - Value;
            // Squares are compared to avoid a root, and strictly, so values exactly one tolerance
            // apart stay separate. Indices grow as values are entered, hence the smallest matching
            // index is the earliest entry.
            if (d.SqrLength() < PMeshVector::Tolerance * PMeshVector::Tolerance &&
                (Found < 0 || Entry.second < Found))
              Found = Entry.second;
          }
        }
    Added = Found < 0;
    // A merged value is not entered, so matches do not chain. With entries tried at 0, 0.8 and 1.6
    // tolerances, the second takes the index of the first, and the third, 1.6 away from the first,
    // gets its own.
    if (Added) {
      FCells[Own].emplace_back(Value, Next);
      Found = Next;
    }
    return Found;
  }

private:
  using Cell = std::array<std::int64_t, 3>;
  static std::int64_t Coordinate(double v) {
    // Far coordinates share the outermost cells, which stay exact but grow; NaN shares one.
    constexpr double Limit = 1e15;
    // Rounding down keeps cells one tolerance wide across zero: -0.5 tolerances gives cell -1 and
    // 0.5 gives cell 0.
    const double Scaled = std::floor(v / PMeshVector::Tolerance);
    // Written as a negation so that NaN, for which every comparison is false, enters this branch
    // and ends at 0. Clamping before the cast matters because converting a double beyond the range
    // of the integer is undefined; the limit also leaves room for the step of one to neighbouring
    // cells.
    if (!(Scaled > -Limit))
      return Scaled < 0 ? static_cast<std::int64_t>(-Limit) : 0;
    if (Scaled > Limit)
      return static_cast<std::int64_t>(Limit);
    return static_cast<std::int64_t>(Scaled);
  }
  static Cell CellOf(const Vector3D &v) {
    return {Coordinate(v[0]), Coordinate(v[1]), Coordinate(v[2])};
  }
  std::map<Cell, std::vector<std::pair<Vector3D, int>>> FCells;
};

// The three merged lists of a mesh statement.
struct PMeshReading {
  // Kept apart because each merger hands out indices into a different list: vertices, normals or
  // uv coordinates.
  PMeshVectorMerger VertexMap, NormalMap, UVMap;
  // Keyed by pointer, so two textures with equal contents but separate objects keep separate
  // indices.
  std::map<PTexture *, int> TextureMap;
};

int MergeMeshVertex(PMeshVectorMerger &map, std::vector<PMeshTwo::EuclideanVector> &list,
                    const Vector3D &value) {
  // The list size serves as the next index, so the map and the list must grow together. Pass the
  // same pair on every call, and append to the list nowhere else while the map is in use.
  bool Added = false;
  const int Index = map.Find(value, static_cast<int>(list.size()), Added);
  if (Added)
    list.push_back(MeshToEuclidean(value));
  return Index;
}

// A 2D value of a mesh: a float f stands for (f, f).
void ParseMeshUV(PPovParser &Parser, double &u, double &v) {
  const PPovVector Value = Parser.ParseExpression(true, false);
  if (Value.Dimension() == 1) {
    u = v = Value[0];
    return;
  }
  // RaiseError throws, so the two reads below are reached with exactly two components.
  if (Value.Dimension() != 2)
    Parser.RaiseError("2D vector expected but higher dimension vector found instead");
  u = Value[0];
  v = Value[1];
}

// A declared texture named by its identifier.
PTexture *ParseMeshTextureIdentifier(PPovParser &Parser) {
  Parser.ExpectToken(tkTextureId);
  // A symbol of another class makes the cast null, which the first check catches. The target
  // pointer itself is returned, not a copy, and this lets TextureMap recognise a texture that
  // several faces name.
  PMeshTextureData *MyTextureData = dynamic_cast<PMeshTextureData *>(Parser.LastParsedSymbolData());
  RVL_PARSER_CHECK(MyTextureData != nullptr, "MyTextureData != NULL");
  RVL_PARSER_CHECK(MyTextureData->Target != nullptr, "MyTextureData->Target != NULL");
  return MyTextureData->Target;
}

// An index of a face list: truncated toward zero, within 0 .. Size - 1, else Message.
int MeshIndex(PPovParser &Parser, double value, int size, const char *message) {
  // The range is tested on the double, before the cast, so huge values cannot overflow and NaN
  // fails the negated test. With size 3, 2.9 gives 2, -0.5 gives 0, and 3 or -1 raises the
  // message. With size 0 every value is refused.
  const double Truncated = std::trunc(value);
  if (!(Truncated >= 0 && Truncated < size))
    Parser.RaiseError(message);
  return static_cast<int>(Truncated);
}

// Reads one vector such as <0, 1, 2> and checks each component against the same list size, so the
// triple can later be used as subscripts without another test.
PMeshTwo::IndicesTriple ParseMeshIndexTriple(PPovParser &Parser, int size, const char *message) {
  Vector3D Value;
  Parser.ToVector3D(Value, Parser.ParseExpression(true, false));
  return {{MeshIndex(Parser, Value[0], size, message), MeshIndex(Parser, Value[1], size, message),
           MeshIndex(Parser, Value[2], size, message)}};
}

// Declared here because both parse methods call it, while its body stands in the second unnamed
// namespace at the end, which is the same namespace within one translation unit.
void CompleteMeshData(PMeshTwo::MeshTwoData &MyData);

} // namespace

// Works in stages: the loop collects faces and merges their vectors, the flat faces are appended
// behind the smooth ones, and the completed record goes to the model. An error at any stage leaves
// by exception before release, so the caller receives no half-filled mesh.
PMeshTwo *PPovParser::ParseMesh() {
  Warning(pwMeshConvertedToMesh2);
  PAutoPointer<PMeshTwo> MeshTwo(CreateMeshModel());
  RVL_PARSER_CHECK(MeshTwo.get() != nullptr, "MeshTwo.get() != NULL");
  // Both statements produce the same class of model; this setting, which ParseMesh2 does not make,
  // tells them apart.
  MeshTwo->Interface().SetParseAsMesh(true);
  ExpectToken(tkMesh);
  ExpectOpeningBrace("mesh");

  PMeshRecord MyData;
  PMeshReading Maps;
  // Flat triangles wait in lists of their own because the script may mix the two kinds. Flat A,
  // smooth B, flat C must end up as B, A, C.
  std::vector<PMeshTwo::IndicesTriple> FlatVertices, FlatUVs, FlatTextures;
  bool HasUV = false;

  const auto ReadVertex = [&]() {
    Vector3D Vertex;
    ToVector3D(Vertex, ParseExpression(true, false));
    return MergeMeshVertex(Maps.VertexMap, MyData.FVertices, Vertex);
  };
  const auto ReadUVPart = [&]() {
    // A face without uv_vectors still returns a triple, which keeps the uv list in step with the
    // faces. The zeros gain a meaning only if some other face supplies uv coordinates.
    PMeshTwo::IndicesTriple UV = {{0, 0, 0}};
    GetToken();
    if (FTokenizer.FToken != tkUvVectors) {
      UngetToken();
      return UV;
    }
    for (int j = 0; j < 3; ++j) {
      double u = 0, v = 0;
      ParseMeshUV(*this, u, v);
      bool Added = false;
      // Reuses the three-dimensional merger with a constant third coordinate, so the distance
      // depends on u and v alone.
      UV.V[j] = Maps.UVMap.Find(Vector3D(u, v, 0), static_cast<int>(MyData.FUVs.size()), Added);
      if (Added)
        MyData.FUVs.push_back({static_cast<float>(u), static_cast<float>(v)});
      if (j < 2)
        ParseOptionalComma();
    }
    HasUV = true;
    return UV;
  };
  const auto TextureIndex = [&](PTexture *Texture) {
    const auto It = Maps.TextureMap.find(Texture);
    if (It != Maps.TextureMap.end())
      return It->second;
    // The index is taken before the push, when the size equals the position that the new texture
    // will occupy.
    const int Index = static_cast<int>(MyData.FTextures.size());
    MyData.FTextures.push_back(Texture);
    Maps.TextureMap.emplace(Texture, Index);
    return Index;
  };
  // Smooth triangles take the same form as triangles: texture identifiers only, so that every
  // texture a face names lies in the scene's collection.
  const auto ReadTexturePart = [&]() {
    // The value -1 marks a corner without a texture. A single texture sets the first entry and
    // leaves the other two as they are, whereas a texture_list sets all three.
    PMeshTwo::IndicesTriple Texture = {{-1, -1, -1}};
    // Repeats until a token of another kind appears, so a later texture overwrites the entries it
    // sets.
    for (;;) {
      GetToken();
      if (FTokenizer.FToken == tkTexture) {
        ExpectOpeningBrace("texture");
        Texture.V[0] = TextureIndex(ParseMeshTextureIdentifier(*this));
        ExpectClosingBrace("texture");
      } else if (FTokenizer.FToken == tkTextureList) {
        ExpectOpeningBrace("texture_list");
        for (int j = 0; j < 3; ++j) {
          Texture.V[j] = TextureIndex(ParseMeshTextureIdentifier(*this));
          if (j < 2)
            ParseOptionalComma();
        }
        ExpectClosingBrace("texture_list");
      } else {
        UngetToken();
        return Texture;
      }
    }
  };

  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkTriangle) {
      PPovBuildCharge::Charge(PPovMemoryBudget::FaceBytes);
      ExpectOpeningBrace("triangle");
      PMeshTwo::IndicesTriple Face;
      for (int j = 0; j < 3; ++j) {
        Face.V[j] = ReadVertex();
        if (j < 2)
          ParseOptionalComma();
      }
      // Each of the three lists gains exactly one entry per triangle, whether or not uv or texture
      // is present. The calls also follow the script's order, uv_vectors before texture, because
      // each one consumes tokens.
      FlatVertices.push_back(Face);
      FlatUVs.push_back(ReadUVPart());
      FlatTextures.push_back(ReadTexturePart());
      ExpectClosingBrace("triangle");
    } else if (FTokenizer.FToken == tkSmoothTriangle) {
      PPovBuildCharge::Charge(PPovMemoryBudget::FaceBytes);
      ExpectOpeningBrace("smooth_triangle");
      PMeshTwo::IndicesTriple Face, Normals;
      for (int j = 0; j < 3; ++j) {
        Face.V[j] = ReadVertex();
        ParseOptionalComma();
        Vector3D Normal;
        ToVector3D(Normal, ParseExpression(true, false));
        // Normals have their own merger and list, so a corner's normal index is independent of its
        // vertex index.
        Normals.V[j] = MergeMeshVertex(Maps.NormalMap, MyData.FNormals, Normal);
        if (j < 2)
          ParseOptionalComma();
      }
      // Smooth faces go straight into the final lists, which puts them ahead of the flat faces
      // appended after the loop.
      MyData.FFaceVerticesIndices.push_back(Face);
      MyData.FFaceNormalsIndices.push_back(Normals);
      MyData.FUVIndices.push_back(ReadUVPart());
      MyData.FTextureIndices.push_back(ReadTexturePart());
      ExpectClosingBrace("smooth_triangle");
    } else if (FTokenizer.FToken == tkInsideVector) {
      // Among the triangles, as povray reads it: without it a mesh has no inside, and a CSG
      // of it would cut nothing.
      MyData.FUseInsideVector = true;
      ToVector3D(MyData.FInsideVector, ParseExpression(true, true));
    } else {
      // The token that ends the triangles is given back, since it belongs to the modifiers or is
      // the closing brace.
      UngetToken();
      break;
    }
  }

  // The kernel's faces: every smooth triangle first, then every triangle, each in script order.
  MyData.FFaceVerticesIndices.insert(MyData.FFaceVerticesIndices.end(), FlatVertices.begin(),
                                     FlatVertices.end());
  // One face with uv coordinates is enough to require a triple for all of them. Faces that gave
  // none keep 0, 0, 0 and so refer to the first uv entry.
  if (HasUV) {
    MyData.FUVIndices.insert(MyData.FUVIndices.end(), FlatUVs.begin(), FlatUVs.end());
    RVL_PARSER_CHECK(MyData.FUVIndices.size() == MyData.FFaceVerticesIndices.size(),
                     "MyData.UVIndices.size() == MyData.FaceVerticesIndices.size()");
  } else {
    // With no uv coordinates read, the zero triples of the smooth faces would point into an empty
    // list, so they are dropped.
    MyData.FUVs.clear();
    MyData.FUVIndices.clear();
  }
  // Appended in the same order as the flat vertex triples, so position f means the same face in
  // both lists.
  MyData.FTextureIndices.insert(MyData.FTextureIndices.end(), FlatTextures.begin(),
                                FlatTextures.end());
  // Must wait until the flat faces are appended: the number of normal triples is compared with the
  // total number of faces.
  CompleteMeshData(MyData);
  MeshTwo->SetData(MyData);
  ParseMesh2Modifiers(MeshTwo.get());
  ExpectClosingBrace("mesh");
  return MeshTwo.release();
}

// The sections come in a fixed order: vectors, texture lists, face indices, then normal and uv
// indices, then the inside vector and modifiers. Each index is checked against the size of a list
// when it is read, so the lists have to be complete first.
PMeshTwo *PPovParser::ParseMesh2() {
  PAutoPointer<PMeshTwo> MeshTwo(CreateMeshModel());
  RVL_PARSER_CHECK(MeshTwo.get() != nullptr, "MeshTwo.get() != NULL");
  ExpectToken(tkMesh2);
  ExpectOpeningBrace("mesh2");
  PMeshRecord MyData;

  // The vector sections, in any order; a repeated one replaces the earlier.
  for (bool Reading = true; Reading;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkVertexVectors:
    case tkNormalVectors: {
      // Noted before the opening brace is read, because that call replaces the current token.
      const bool Vertices = FTokenizer.FToken == tkVertexVectors;
      const char *Where = Vertices ? "vertex_vectors" : "normal_vectors";
      std::vector<PMeshTwo::EuclideanVector> &List = Vertices ? MyData.FVertices : MyData.FNormals;
      List.clear();
      ExpectOpeningBrace(Where);
      const int Count = ParseExpression(true, false).ToInt();
      if (Vertices && Count == 0)
        RaiseError("no vertices in mesh");
      ParseOptionalComma();
      for (int i = 0; i < Count; ++i) {
        Vector3D Value;
        ToVector3D(Value, ParseExpression(true, false));
        // Charged for each entry as it is read rather than for the announced count, so a large
        // count costs nothing until its vectors really appear.
        PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
        List.push_back(MeshToEuclidean(Value));
        // povray passes a ',' after the last vector too (a loop writing "<...>," produces one).
        ParseOptionalComma();
      }
      ExpectClosingBrace(Where);
      break;
    }
    case tkUvVectors: {
      MyData.FUVs.clear();
      ExpectOpeningBrace("uv_vectors");
      const int Count = ParseExpression(true, false).ToInt();
      ParseOptionalComma();
      for (int i = 0; i < Count; ++i) {
        double u = 0, v = 0;
        ParseMeshUV(*this, u, v);
        PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
        MyData.FUVs.push_back({static_cast<float>(u), static_cast<float>(v)});
        ParseOptionalComma();
      }
      ExpectClosingBrace("uv_vectors");
      break;
    }
    default:
      UngetToken();
      Reading = false;
      break;
    }
  }
  // Catches a missing vertex section, and also a negative count, which passes the zero test above
  // but leaves the list empty.
  if (MyData.FVertices.empty())
    RaiseError("vertices_vectors not found");

  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkTextureList) {
      UngetToken();
      break;
    }
    // A further texture_list replaces the one before it, so indices refer to the last list.
    MyData.FTextures.clear();
    ExpectOpeningBrace("texture_list");
    const int Count = ParseExpression(true, false).ToInt();
    ParseOptionalComma();
    for (int i = 0; i < Count; ++i) {
      // Only checks that a texture follows; the token is given back because ParseTextureListEntry
      // starts from it.
      ExpectToken(tkTexture);
      UngetToken();
      PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
      MyData.FTextures.push_back(ParseTextureListEntry());
      ParseOptionalComma();
    }
    ExpectClosingBrace("texture_list");
  }

  ExpectToken(tkFaceIndices);
  // Both limits are taken once the vector and texture sections are closed. Without a texture list
  // T is 0, and any texture index on a face is refused.
  const int V = static_cast<int>(MyData.FVertices.size());
  const int T = static_cast<int>(MyData.FTextures.size());
  MyData.FFaceVerticesIndices.clear();
  MyData.FTextureIndices.clear();
  ExpectOpeningBrace("face_indices");
  const int FaceCount = ParseExpression(true, false).ToInt();
  if (FaceCount == 0)
    RaiseError("no vertices in mesh");
  ParseOptionalComma();

  // After a face's vertex indices, up to three texture indices may follow; a value that is not a
  // single float is already the next face's vector.
  PPovVector Pending;
  // An expression must be parsed before it shows whether it is a float or a vector, and one
  // already parsed cannot be given back like a token. In <0,1,2>, 0, <1,2,3> the 0 becomes the
  // texture of the first face, and the vector read after it waits here as the second face.
  bool HasPending = false;
  const auto SingleFloat = [](const PPovVector &Value) { return Value.Dimension() == 1; };
  for (int m = 0; m < FaceCount; ++m) {
    Vector3D Face;
    if (HasPending) {
      ToVector3D(Face, Pending);
      HasPending = false;
    } else {
      ToVector3D(Face, ParseExpression(true, false));
    }
    PPovBuildCharge::Charge(PPovMemoryBudget::FaceBytes);
    MyData.FFaceVerticesIndices.push_back(
        {{MeshIndex(*this, Face[0], V, "face index of of range"),
          MeshIndex(*this, Face[1], V, "face index of of range"),
          MeshIndex(*this, Face[2], V, "face index of of range")}});
    ParseOptionalComma();

    const bool Last = m == FaceCount - 1;
    PMeshTwo::IndicesTriple Texture = {{-1, -1, -1}};
    // Before the last face something must follow, at least the next vector, so it is parsed
    // without looking. After the last face the closing brace may come at once, hence the test.
    if (!Last || NextTokenStartsExpression()) {
      const PPovVector First = ParseExpression(true, false);
      if (!SingleFloat(First)) {
        Pending = First;
        HasPending = true;
      } else {
        const int t = MeshIndex(*this, First[0], T, "texture index of of range");
        // A lone index stands for all three corners: 2 gives 2, 2, 2. A second one replaces this
        // triple further down.
        Texture = {{t, t, t}};
        ParseOptionalComma();
        if (!Last || NextTokenStartsExpression()) {
          const PPovVector Second = ParseExpression(true, false);
          if (!SingleFloat(Second)) {
            Pending = Second;
            HasPending = true;
          } else {
            const int t1 = MeshIndex(*this, Second[0], T, "texture index of of range");
            ParseOptionalComma();
            const PPovVector Third = ParseExpression(true, false);
            if (SingleFloat(Third)) {
              Texture = {{t, t1, MeshIndex(*this, Third[0], T, "texture index of of range")}};
              ParseOptionalComma();
            } else {
              // Two indices followed by a vector leave the third corner at -1, without a texture.
              Texture = {{t, t1, -1}};
              Pending = Third;
              HasPending = true;
            }
          }
        }
      }
    }
    // Pushed for untextured faces too, so that texture triples and faces stay matched by position.
    MyData.FTextureIndices.push_back(Texture);
  }
  ExpectClosingBrace("face_indices");

  const int F = static_cast<int>(MyData.FFaceVerticesIndices.size());
  for (bool Reading = true; Reading;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkNormalIndices: {
      if (!MyData.FFaceNormalsIndices.empty())
        RaiseError("only one normal_indices section allower per mesh2 object");
      const int N = static_cast<int>(MyData.FNormals.size());
      ExpectOpeningBrace("normal_indices");
      const int Count = ParseExpression(true, false).ToInt();
      // Fewer triples than faces are allowed. With 5 faces and 3 triples, faces 0 to 2 use the
      // given normals and CompleteMeshData computes flat ones for faces 3 and 4.
      if (F < Count)
        RaiseError("Number of normal indices cannot be greater the the number of faces");
      ParseOptionalComma();
      for (int i = 0; i < Count; ++i) {
        PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
        MyData.FFaceNormalsIndices.push_back(
            ParseMeshIndexTriple(*this, N, "normal index of of range"));
        ParseOptionalComma();
      }
      ExpectClosingBrace("normal_indices");
      break;
    }
    case tkUvIndices: {
      if (!MyData.FUVIndices.empty())
        RaiseError("only one uv_indices section allower per mesh2 object");
      const int U = static_cast<int>(MyData.FUVs.size());
      ExpectOpeningBrace("uv_indices");
      const int Count = ParseExpression(true, false).ToInt();
      // Unlike normals, uv coordinates have no computed substitute for the remaining faces, so the
      // count must match exactly.
      if (Count != F)
        RaiseError("Number of uv indices must be equal to the number of faces");
      ParseOptionalComma();
      for (int i = 0; i < Count; ++i) {
        PPovBuildCharge::Charge(PPovMemoryBudget::PointBytes);
        MyData.FUVIndices.push_back(ParseMeshIndexTriple(*this, U, "uv index of of range"));
        ParseOptionalComma();
      }
      ExpectClosingBrace("uv_indices");
      break;
    }
    default:
      UngetToken();
      Reading = false;
      break;
    }
  }
  // Without uv indices, the uv coordinates belong to the vertices.
  if (MyData.FUVIndices.empty() && !MyData.FUVs.empty() &&
      MyData.FUVs.size() != MyData.FVertices.size())
    RaiseError("uv_indices not found");

  // Runs after normal_indices, whose size decides which faces are flat. It does not touch the
  // inside vector, which may therefore be read afterwards.
  CompleteMeshData(MyData);

  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkInsideVector) {
      UngetToken();
      break;
    }
    MyData.FUseInsideVector = true;
    ToVector3D(MyData.FInsideVector, ParseExpression(true, true));
  }
  // Comes after the inside vector, so that the record handed over includes it.
  MeshTwo->SetData(MyData);
  ParseMesh2Modifiers(MeshTwo.get());
  ExpectClosingBrace("mesh2");
  return MeshTwo.release();
}

namespace {

// What the kernel derives from the lists: the textures' colours, the normal of every flat face
// and, for the faces with vertex normals, which normals point against the face.
void CompleteMeshData(PMeshTwo::MeshTwoData &MyData) {
  MyData.FColors.clear();
  // Each texture yields one colour, available or not, so the same index serves both lists. Three
  // components of -1 stand for a texture without a colour.
  for (PTexture *Texture : MyData.FTextures) {
    PModelColor Color(0);
    if (Texture != nullptr && Texture->Interface().GetColor(Color))
      MyData.FColors.push_back({Color.Red(), Color.Green(), Color.Blue()});
    else
      MyData.FColors.push_back({-1.0f, -1.0f, -1.0f});
  }

  const std::size_t FacesVerticesSize = MyData.FFaceVerticesIndices.size();
  // From here on this is the number of leading faces that have vertex normals; the faces from that
  // position to the end are flat.
  std::size_t NormalsIndicesSize = MyData.FFaceNormalsIndices.size();
  // Normals as many as the vertices, without indices of their own, belong to the vertices.
  const bool PerVertex = NormalsIndicesSize == 0 && !MyData.FNormals.empty() &&
                         MyData.FNormals.size() == MyData.FVertices.size();
  // All faces then count as having vertex normals, and each face's vertex indices double as its
  // normal indices.
  if (PerVertex)
    NormalsIndicesSize = FacesVerticesSize;
  // Normals that no face uses (fewer than the vertices, without indices) are not handed over:
  // the kernel would take them for vertex normals and refuse them.
  if (NormalsIndicesSize == 0)
    MyData.FNormals.clear();

  const auto FaceNormal = [&](std::size_t f) {
    // The cross product of two edges, not scaled to unit length; its direction follows the corner
    // order. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and swapping the last two gives
    // (0,0,-1). The indices must already have been range-checked.
    const PMeshTwo::IndicesTriple &Face = MyData.FFaceVerticesIndices[f];
    const Vector3D P0 = MeshFromEuclidean(MyData.FVertices[static_cast<std::size_t>(Face.V[0])]);
    const Vector3D P1 = MeshFromEuclidean(MyData.FVertices[static_cast<std::size_t>(Face.V[1])]);
    const Vector3D P2 = MeshFromEuclidean(MyData.FVertices[static_cast<std::size_t>(Face.V[2])]);
    return (P1 - P0) ^ (P2 - P0);
  };

  MyData.FFlatTrianglesNormals.clear();
  // Entry k of the flat list belongs to face NormalsIndicesSize + k, so the list must not be
  // indexed by the face number directly.
  for (std::size_t f = NormalsIndicesSize; f < FacesVerticesSize; ++f)
    MyData.FFlatTrianglesNormals.push_back(MeshToEuclidean(FaceNormal(f)));
  // Fails if there were more normal triples than faces, since the loop would then add nothing and
  // the sum would be too large.
  RVL_PARSER_CHECK(NormalsIndicesSize + MyData.FFlatTrianglesNormals.size() == FacesVerticesSize,
                   "NormalsIndicesSize + MyData.FlatTrianglesNormals.size() == FacesVerticesSize");

  MyData.FInvertedNormalFlags.clear();
  for (std::size_t f = 0; f < NormalsIndicesSize; ++f) {
    const Vector3D g = FaceNormal(f);
    // The normal of corner j is looked up through the vertex triple or the normal triple,
    // depending on where the normals belong.
    const PMeshTwo::IndicesTriple &Indices =
        PerVertex ? MyData.FFaceVerticesIndices[f] : MyData.FFaceNormalsIndices[f];
    PMeshTwo::BooleanVector Flags;
    // A negative dot product means that the normal points away from the face's side: (0,0,-1)
    // against (0,0,1) gives -1 and sets the flag. A product of zero leaves it unset.
    for (int j = 0; j < 3; ++j)
      Flags.V[j] =
          MeshFromEuclidean(MyData.FNormals[static_cast<std::size_t>(Indices.V[j])]) * g < 0;
    MyData.FInvertedNormalFlags.push_back(Flags);
  }
  RVL_PARSER_CHECK(MyData.FInvertedNormalFlags.size() == NormalsIndicesSize,
                   "MyData.InvertedNormalFlags.size() == NormalsIndicesSize");
}

} // namespace

} // namespace RVL
