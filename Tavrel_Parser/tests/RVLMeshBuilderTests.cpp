// Meshes and mesh2: the merged lists of a mesh, the face order, uv and texture triples, the
// mesh2 sections with the texture look-ahead and their errors, and the record completion the
// kernel checks (flat normals, inverted-normal flags, colours).
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

#include <chrono>

namespace RVL {
namespace ParserTest {
namespace {

using Triple = std::array<int, 3>;

class Meshes : public ObjectFixture {
protected:
  // Imports Text after declaring the textures T0, T1 and T2 (kernel textures in the scene).
  PMeshTwo *Only(const std::string &Text) {
    Build(Text);
    EXPECT_EQ(Error, "<none>") << Text;
    PMeshTwo *Mesh = nullptr;
    for (int i = 0; i < Scene->ChildCount(); ++i)
      if (auto *M = dynamic_cast<PMeshTwo *>(Scene->Children(i)))
        Mesh = M;
    EXPECT_NE(Mesh, nullptr) << Text;
    return Mesh;
  }
  std::string FreshError(const std::string &Text) {
    Build(Text);
    bool Made = false;
    for (int i = 0; i < Scene->ChildCount(); ++i)
      Made = Made || dynamic_cast<PMeshTwo *>(Scene->Children(i)) != nullptr;
    EXPECT_FALSE(Made && Error != "<none>") << Text;
    return Error;
  }
  void ExpectErrors(const std::vector<std::pair<std::string, std::string>> &Cases) {
    for (const auto &C : Cases) {
      SCOPED_TRACE(C.first);
      EXPECT_EQ(FreshError(C.first), C.second);
    }
  }
  static std::vector<Triple> Triples(const std::vector<PMeshTwo::IndicesTriple> &List) {
    std::vector<Triple> Result;
    for (const PMeshTwo::IndicesTriple &T : List)
      Result.push_back({T.V[0], T.V[1], T.V[2]});
    return Result;
  }
  PTexture *Texture(int i) const { return Textures[static_cast<std::size_t>(i)]; }

  std::string Error;
  std::vector<PTexture *> Textures;

private:
  void Build(const std::string &Text) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Warnings.clear();
    MakeParser();
    OpenRun(Text);
    Textures.clear();
    for (int i = 0; i < 3; ++i) {
      auto *Data = new PTemplateSymbolData<PTexture *, tkTextureId>();
      Data->Target = dynamic_cast<PTexture *>(
          PFactories::Factories().OpticalFactories().Create(idNonPatternedTexture));
      const std::string Name = "T" + std::to_string(i);
      Data->SetName(Name);
      Textures.push_back(Data->Target);
      try {
        Data->InsertToScene(*Parser);
      } catch (...) {
        delete Data;
        throw;
      }
      Parser->AddGlobalSymbol(Name);
      Parser->BindSymbolData(new PPovSymbolDataHolder(Data), Name);
    }
    Error = RunScene();
  }
};

TEST_F(Meshes, MeshMergesVerticesWithinTheTolerance) {
  PMeshTwo *Mesh = Only("mesh { triangle { <0,0,0>, <1,0,0>, <0,1,0> } "
                        "triangle { <1,0,0> <0,1,0> <1,1,0> } }");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Mesh->Vertices().size(), 4u);
  EXPECT_EQ(Triples(Mesh->FaceVerticesIndices()), (std::vector<Triple>{{0, 1, 2}, {1, 2, 3}}));
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "mesh object converted to mesh2");
  EXPECT_TRUE(Mesh->Interface().ParseAsMesh());

  // 0.001 apart: three new vertices; 0.00005 apart: the same ones.
  Mesh = Only("mesh { triangle { <0,0,0>, <1,0,0>, <0,1,0> } "
              "triangle { <0.001,0,0>, <1.001,0,0>, <0,1.001,0> } "
              "triangle { <0.00005,0,0>, <1,0.00005,0>, <0,1,0.00005> } }");
  EXPECT_EQ(Mesh->Vertices().size(), 6u);
  EXPECT_EQ(Triples(Mesh->FaceVerticesIndices()),
            (std::vector<Triple>{{0, 1, 2}, {3, 4, 5}, {0, 1, 2}}));

  // Values on both sides of a cell border, and one near two entered values, take the first.
  Mesh = Only("mesh { triangle { <0.00019,0,0>, <0.00021,0,0>, <0.0002,1,0> } }");
  EXPECT_EQ(Mesh->Vertices().size(), 2u);
  EXPECT_EQ(Triples(Mesh->FaceVerticesIndices()), (std::vector<Triple>{{0, 0, 1}}));
}

TEST_F(Meshes, MeshPutsSmoothTrianglesFirst) {
  PMeshTwo *Mesh =
      Only("mesh { triangle { <0,0,0>, <2,0,0>, <0,0,1> } "
           "smooth_triangle { <0,0,0>, <0,1,0>, <1,0,0>, <0,1,0>, <0,0,1>, <0,-1,0> } }");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Triples(Mesh->FaceVerticesIndices()), (std::vector<Triple>{{0, 3, 2}, {0, 1, 2}}));
  EXPECT_EQ(Triples(Mesh->FaceNormalsIndices()), (std::vector<Triple>{{0, 0, 1}}));
  EXPECT_EQ(Mesh->Normals().size(), 2u);
  EXPECT_EQ(Mesh->SmoothFaceCount(), 1);
  ASSERT_EQ(Mesh->FlatTrianglesNormals().size(), 1u);
  // (P1 - P0) ^ (P2 - P0) of the triangle, not normalised.
  EXPECT_FLOAT_EQ(Mesh->FlatTrianglesNormals()[0].x, 0);
  EXPECT_FLOAT_EQ(Mesh->FlatTrianglesNormals()[0].y, -2);
  EXPECT_FLOAT_EQ(Mesh->FlatTrianglesNormals()[0].z, 0);
  // The smooth face's own normal is (1,0,0) ^ (0,0,1) = (0,-1,0): +y points against it.
  ASSERT_EQ(Mesh->InvertedNormalFlags().size(), 1u);
  EXPECT_TRUE(Mesh->InvertedNormalFlags()[0].V[0]);
  EXPECT_TRUE(Mesh->InvertedNormalFlags()[0].V[1]);
  EXPECT_FALSE(Mesh->InvertedNormalFlags()[0].V[2]);
  EXPECT_TRUE(Mesh->UVs().empty());
  EXPECT_TRUE(Mesh->UVIndices().empty());
  EXPECT_EQ(Triples(Mesh->TextureIndices()), (std::vector<Triple>{{-1, -1, -1}, {-1, -1, -1}}));

  Mesh = Only("mesh { }");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_TRUE(Mesh->Vertices().empty());
  EXPECT_TRUE(Mesh->FaceVerticesIndices().empty());
  EXPECT_FALSE(Mesh->UseInsideVector());
}

// A mesh's inside vector stands among its triangles; the last one given counts.
TEST_F(Meshes, MeshInsideVectorAmongTheTriangles) {
  PMeshTwo *Mesh = Only("mesh { triangle { <0,0,0>, <1,0,0>, <0,1,0> } inside_vector x "
                        "triangle { <1,0,0> <0,1,0> <1,1,0> } inside_vector <0, 0.5, 1> "
                        "translate y }");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Mesh->FaceVerticesIndices().size(), 2u);
  EXPECT_TRUE(Mesh->UseInsideVector());
  EXPECT_DOUBLE_EQ(Mesh->InsideVector()[0], 0);
  EXPECT_DOUBLE_EQ(Mesh->InsideVector()[1], 0.5);
  EXPECT_DOUBLE_EQ(Mesh->InsideVector()[2], 1);
  ExpectErrors({{"mesh { triangle { 0, x, y } translate y inside_vector z }",
                 "no closing brace in mesh, 'inside_vector' found instead"}});
}

TEST_F(Meshes, MeshUVsAndTextures) {
  PMeshTwo *Mesh = Only("mesh { triangle { 0, x, y } "
                        "triangle { 0, x, z uv_vectors <0,0>, 1, <0,0> texture { T1 } } "
                        "triangle { 0, y, z texture { T1 } texture_list { T0, T2 T1 } } "
                        "smooth_triangle { 0, y, x, y, z, y uv_vectors 0.5 <0,1> 0.5 "
                        "texture { T2 } } }");
  ASSERT_NE(Mesh, nullptr);
  // Smooth first, then the triangles in order; faces without uv vectors get (0, 0, 0).
  // The uv values are merged in script order: (0,0), (1,1), (0.5,0.5), (0,1).
  EXPECT_EQ(Triples(Mesh->UVIndices()),
            (std::vector<Triple>{{2, 3, 2}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
  ASSERT_EQ(Mesh->UVs().size(), 4u);
  EXPECT_FLOAT_EQ(Mesh->UVs()[1].u, 1.0f);
  EXPECT_FLOAT_EQ(Mesh->UVs()[2].v, 0.5f);
  EXPECT_FLOAT_EQ(Mesh->UVs()[3].v, 1.0f);
  // Each distinct texture once, in the order met; texture_list sets all three entries.
  EXPECT_EQ(Triples(Mesh->TextureIndices()),
            (std::vector<Triple>{{2, -1, -1}, {-1, -1, -1}, {0, -1, -1}, {1, 2, 0}}));
  ASSERT_EQ(Mesh->TextureCount(), 3);
  EXPECT_EQ(Mesh->Texture(0), Texture(1));
  EXPECT_EQ(Mesh->Texture(1), Texture(0));
  EXPECT_EQ(Mesh->Texture(2), Texture(2));
  EXPECT_EQ(Mesh->Colors().size(), 3u);

  ExpectErrors({
      {"mesh { triangle { 0, x, y uv_vectors <0,0,0>, 0, 0 } }",
       "2D vector expected but higher dimension vector found instead"},
      {"mesh { triangle { 0, x, y texture { pigment { rgb 1 } } } }",
       "texture identifier expected, but pigment keyword 'pigment' found instead"},
      {"mesh { triangle { 0, x, y } box { 0, 1 } }",
       "no closing brace in mesh, object keyword 'box' found instead"},
  });
}

TEST_F(Meshes, Mesh2SectionsAndTextureLookAhead) {
  PMeshTwo *Mesh = Only("mesh2 { vertex_vectors { 4, <0,0,0>, <1,0,0>, <1,1,0>, <0,1,0> } "
                        "texture_list { 3, texture { T0 } texture { T1 }, texture { T0 } } "
                        "face_indices { 3, <0,1,2>, 1, <1,2,3>, 0, 1, 2 <2,3,0> 2 } "
                        "inside_vector x inside_vector <0, 0, 1> }");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Triples(Mesh->FaceVerticesIndices()),
            (std::vector<Triple>{{0, 1, 2}, {1, 2, 3}, {2, 3, 0}}));
  EXPECT_EQ(Triples(Mesh->TextureIndices()),
            (std::vector<Triple>{{1, 1, 1}, {0, 1, 2}, {2, 2, 2}}));
  // A texture listed twice has two indices.
  ASSERT_EQ(Mesh->TextureCount(), 3);
  EXPECT_EQ(Mesh->Texture(0), Texture(0));
  EXPECT_EQ(Mesh->Texture(2), Texture(0));
  EXPECT_TRUE(Mesh->UseInsideVector());
  EXPECT_DOUBLE_EQ(Mesh->InsideVector()[2], 1);
  EXPECT_EQ(Mesh->FlatTrianglesNormals().size(), 3u);
  EXPECT_TRUE(Warnings.empty());

  // Two values, then the next face; no texture at all on the last face.
  Mesh = Only("mesh2 { vertex_vectors { 3, 0, x, y } texture_list { 2, texture { T0 } "
              "texture { T1 } } face_indices { 2, <0,1,2> 1, 0 <0,1,2> } }");
  EXPECT_EQ(Triples(Mesh->TextureIndices()), (std::vector<Triple>{{1, 0, -1}, {-1, -1, -1}}));

  // A repeated vector section replaces the earlier one.
  Mesh = Only("mesh2 { vertex_vectors { 1, 0 } vertex_vectors { 3, 0, x, y } "
              "face_indices { 1, <0,1,2> } }");
  EXPECT_EQ(Mesh->Vertices().size(), 3u);
}

// Textures declared in the script: each face's indices and the display colour of each texture.
TEST_F(Meshes, TexturesDeclaredInTheScript) {
  PMeshTwo *Mesh =
      Only("#declare Red = texture { pigment { rgb <1, 0, 0> } }\n"
           "#declare Blue = texture { pigment { rgb <0, 0, 1> } }\n"
           "mesh { triangle { 0, x, y texture { Red } } "
           "triangle { 0, x, z texture { Blue } } triangle { 0, y, z texture { Red } } }\n");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Triples(Mesh->TextureIndices()),
            (std::vector<Triple>{{0, -1, -1}, {1, -1, -1}, {0, -1, -1}}));
  ASSERT_EQ(Mesh->TextureCount(), 2);
  ASSERT_EQ(Mesh->Colors().size(), 2u);
  EXPECT_FLOAT_EQ(Mesh->Colors()[0].x, 1);
  EXPECT_FLOAT_EQ(Mesh->Colors()[0].z, 0);
  EXPECT_FLOAT_EQ(Mesh->Colors()[1].z, 1);

  Mesh = Only("#declare Red = texture { pigment { rgb <1, 0, 0> } }\n"
              "mesh2 { vertex_vectors { 3, 0, x, y } texture_list { 1, texture { Red } } "
              "face_indices { 1, <0, 1, 2>, 0 } }\n");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_EQ(Triples(Mesh->TextureIndices()), (std::vector<Triple>{{0, 0, 0}}));
  EXPECT_EQ(Mesh->Texture(0)->Name(), "Red");
}

TEST_F(Meshes, Mesh2NormalsAndUVs) {
  const std::string Vertices = "vertex_vectors { 4, <0,0,0>, <1,0,0>, <1,0,1>, <0,0,1> } ";
  const std::string Faces = "face_indices { 2, <0,1,2>, <0,2,3> } ";
  // As many normals as vertices and no indices: per vertex, which the kernel accepts.
  PMeshTwo *Mesh = Only("mesh2 { " + Vertices + "normal_vectors { 4, y, y, -y, y } " + Faces + "}");
  ASSERT_NE(Mesh, nullptr);
  EXPECT_TRUE(Mesh->FaceNormalsIndices().empty());
  EXPECT_TRUE(Mesh->FlatTrianglesNormals().empty());
  ASSERT_EQ(Mesh->InvertedNormalFlags().size(), 2u);
  // The faces' own normals point down (-y).
  EXPECT_TRUE(Mesh->InvertedNormalFlags()[0].V[0]);
  EXPECT_FALSE(Mesh->InvertedNormalFlags()[0].V[2]);

  // Fewer normals than vertices without indices: every face flat, and the unused normals are
  // left out, so that the kernel does not take them for vertex normals.
  Mesh = Only("mesh2 { " + Vertices + "normal_vectors { 3, y, y, y } " + Faces + "}");
  EXPECT_EQ(Mesh->FlatTrianglesNormals().size(), 2u);
  EXPECT_TRUE(Mesh->InvertedNormalFlags().empty());
  EXPECT_TRUE(Mesh->Normals().empty());

  // Normal indices for the first face only.
  Mesh = Only("mesh2 { " + Vertices + "normal_vectors { 1, y } " + Faces +
              "normal_indices { 1, <0,0,0> } }");
  EXPECT_EQ(Triples(Mesh->FaceNormalsIndices()), (std::vector<Triple>{{0, 0, 0}}));
  EXPECT_EQ(Mesh->FlatTrianglesNormals().size(), 1u);
  EXPECT_EQ(Mesh->InvertedNormalFlags().size(), 1u);

  // uv coordinates per vertex without indices, or with indices of their own.
  Mesh = Only("mesh2 { " + Vertices + "uv_vectors { 4, 0, <1,0>, 1, <0,1> } " + Faces + "}");
  EXPECT_EQ(Mesh->UVs().size(), 4u);
  EXPECT_TRUE(Mesh->UVIndices().empty());
  Mesh = Only("mesh2 { " + Vertices + "uv_vectors { 2, 0, 1 } " + Faces +
              "uv_indices { 2, <0,1,1>, <0,1,0> } }");
  EXPECT_EQ(Triples(Mesh->UVIndices()), (std::vector<Triple>{{0, 1, 1}, {0, 1, 0}}));
}

TEST_F(Meshes, Mesh2Errors) {
  const std::string V = "vertex_vectors { 4, <0,0,0>, <1,0,0>, <1,1,0>, <0,1,0> } ";
  const std::string F = "face_indices { 2, <0,1,2>, <0,2,3> } ";
  ExpectErrors({
      {"mesh2 { vertex_vectors { 0 } " + F + "}", "no vertices in mesh"},
      {"mesh2 { " + F + "}", "vertices_vectors not found"},
      {"mesh2 { " + V + "face_indices { 0 } }", "no vertices in mesh"},
      {"mesh2 { " + V + "face_indices { 1, <0,1,4> } }", "face index of of range"},
      {"mesh2 { " + V + "face_indices { 1, <0,-1,2> } }", "face index of of range"},
      {"mesh2 { " + V + "face_indices { 1, <0,1,1e10> } }", "face index of of range"},
      {"mesh2 { " + V + "face_indices { 1, <0,1,2>, 0 } }", "texture index of of range"},
      {"mesh2 { " + V +
           "texture_list { 1, texture { T0 } } face_indices { 1, <0,1,2>, 0, 1e10, 0 } }",
       "texture index of of range"},
      {"mesh2 { " + V + "normal_vectors { 1, y } " + F +
           "normal_indices { 1, <0,0,0> } normal_indices { 1, <0,0,0> } }",
       "only one normal_indices section allower per mesh2 object"},
      {"mesh2 { " + V + "normal_vectors { 1, y } " + F + "normal_indices { 3, 0, 0, 0 } }",
       "Number of normal indices cannot be greater the the number of faces"},
      {"mesh2 { " + V + "normal_vectors { 1, y } " + F + "normal_indices { 1, <0,1,0> } }",
       "normal index of of range"},
      {"mesh2 { " + V + "uv_vectors { 1, 0 } " + F +
           "uv_indices { 2, 0, 0 } uv_indices { 2, 0, 0 } }",
       "only one uv_indices section allower per mesh2 object"},
      {"mesh2 { " + V + "uv_vectors { 1, 0 } " + F + "uv_indices { 1, 0 } }",
       "Number of uv indices must be equal to the number of faces"},
      {"mesh2 { " + V + "uv_vectors { 1, 0 } " + F + "uv_indices { 2, 0, <0,0,1> } }",
       "uv index of of range"},
      {"mesh2 { " + V + "uv_vectors { 5, 0, 0, 0, 0, 0 } " + F + "}", "uv_indices not found"},
      {"mesh2 { " + V + "normal_indices { 1, 0 } " + F + "}",
       "face_indices expected, but object modifier keyword 'normal_indices' found instead"},
      {"mesh2 { " + V + F + "inside_vector y normal_indices { 1, 0 } }",
       "no closing brace in mesh2, object modifier keyword 'normal_indices' found instead"},
      {"mesh2 { " + V +
           "texture_list { 1, texture { T0 } } face_indices { 2, <0,1,2>, 0, "
           "<0,2,3>, 3 } }",
       "texture index of of range"},
      // Counts far beyond what follows end at the first missing value, without an allocation.
      {"mesh2 { vertex_vectors { 2000000000, 0, x, y } }",
       "numeric expression expected, but '}' found instead"},
      {"mesh2 { " + V + "face_indices { 2000000000, <0,1,2> } }",
       "numeric expression expected, but '}' found instead"},
      {"mesh2 { " + V + "normal_vectors { 2000000000 } " + F + "}",
       "numeric expression expected, but '}' found instead"},
  });
}

} // namespace
} // namespace ParserTest
} // namespace RVL
