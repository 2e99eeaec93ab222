// The mesh2: its checks (with the refusal of negative indices and missing flat normals), its
// raw chunk, its texture list, its script and its drawing as triangles or as a box.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "RVLOpticalTestSupport.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using Data = PMeshTwo::MeshTwoData;
using Triple = PMeshTwo::IndicesTriple;

// Tests PMeshTwo through plain data: Square gives a small valid mesh, Rich extends it until nearly
// all lists are filled, and the tests spoil, save, load, export or draw them. Refusals are
// compared by their message text, so a case fails if another check answers first. OwnBytes writes
// the mesh's part of a chunk by hand, which lets the loading tests build files that SetData would
// never accept. The drawing tests render a mesh, then send the same corners one by one in
// immediate mode and compare the pixels and the OpenGL state left behind.
std::unique_ptr<PMeshTwo> MakeMesh(const std::string &Name = "M") {
  auto Mesh = std::make_unique<PMeshTwo>(TestDoubles::ModelInfo());
  Mesh->SetName(Name);
  return Mesh;
}

std::string MeshTwoScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

// Two smooth faces over a unit square in z = 0 with normals indexed like the vertices, then one
// flat face.
Data Square() {
  Data D;
  D.FVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  D.FNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  // There are no normal index triples, so a face's vertex indices pick its normals too; that is
  // why there are as many normals as vertices.
  D.FFaceVerticesIndices = {{{0, 1, 2}}, {{0, 2, 3}}};
  // One triple of flags for each smooth face. The single true flag turns round the normal at
  // corner 1 of face 1.
  D.FInvertedNormalFlags = {{{false, false, false}}, {{false, true, false}}};
  return D;
}

// -------------------------------------------------------------------------------------------------
// Checks

TEST(MeshTwo, SetDataRefusals) {
  // Spoil changes a fresh Square, and Failure is the whole message expected from SetData.
  struct Case {
    const char *Label;
    std::function<void(Data &)> Spoil;
    std::string Failure; // empty when the data passes
  };
  const Case Cases[] = {
      {"square", [](Data &) {}, ""},
      {"texture indices -1 pass",
       [](Data &D) {
         // -1 means that a corner names no texture, so it passes even though the texture list is
         // empty.
         D.FTextureIndices = {{{-1, -1, -1}}, {{-1, -1, -1}}};
       },
       ""},
      {"more normal index triples than faces",
       [](Data &D) {
         D.FFaceNormalsIndices = {{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 0}}};
         // The flags grow along with the triples, so the two counts agree and the three triples
         // for two faces are the only mismatch.
         D.FInvertedNormalFlags.resize(3);
       },
       CheckText("FFaceNormalsIndices.size() <= FFaceVerticesIndices.size()", "RVLMeshTwo", 105)},
      {"uv index list of another length",
       [](Data &D) {
         // One uv triple for two faces: the list has to be empty or hold one triple a face.
         D.FUVIndices = {{{0, 0, 0}}};
       },
       CheckText("FUVIndices.size() == 0 || FUVIndices.size() == FFaceVerticesIndices.size()",
                 "RVLMeshTwo", 106)},
      {"colours and textures differ",
       [](Data &D) {
         D.FColors = {{1, 0, 0}};
       },
       CheckText("FColors.size() == FTextures.size()", "RVLMeshTwo", 107)},
      {"normal index triples without their flags",
       [](Data &D) {
         // A third face with its flat normal makes two normal triples legal, and vertex 4 exists.
         // That leaves two triples against one set of flags as the only thing wrong.
         D.FVertices.push_back({2, 2, 2});
         D.FFaceVerticesIndices.push_back({{0, 1, 4}});
         D.FFaceNormalsIndices = {{{0, 1, 2}}, {{0, 2, 3}}};
         D.FInvertedNormalFlags.resize(1);
         D.FFlatTrianglesNormals = {{0, 0, 1}};
       },
       CheckText("FFaceNormalsIndices.size() == FInvertedNormalFlags.size()", "RVLMeshTwo", 113)},
      {"vertex index equal to the count", [](Data &D) { D.FFaceVerticesIndices[1].V[1] = 4; },
       CheckText("FFaceVerticesIndices[i].V[1] < (int)FVertices.size()", "RVLMeshTwo", 124)},
      {"negative vertex index", [](Data &D) { D.FFaceVerticesIndices[0].V[2] = -1; },
       CheckText("FFaceVerticesIndices[i].V[2] >= 0", "RVLMeshTwo", 125)},
      {"negative normal index",
       [](Data &D) {
         D.FFaceNormalsIndices = {{{0, 1, 2}}, {{0, -2, 3}}};
       },
       CheckText("FFaceNormalsIndices[i].V[1] >= 0", "RVLMeshTwo", 133)},
      {"uv index out of range",
       [](Data &D) {
         // With two uv vectors the valid indices are 0 and 1, so the 2 in the first triple is the
         // first value out of range.
         D.FUVs = {{0, 0}, {1, 1}};
         D.FUVIndices = {{{0, 1, 2}}, {{0, 1, 1}}};
       },
       CheckText("FUVIndices[i].V[2] < (int)FUVs.size()", "RVLMeshTwo", 159)},
      {"negative uv index",
       [](Data &D) {
         D.FUVs = {{0, 0}, {1, 1}};
         D.FUVIndices = {{{0, 1, 1}}, {{-1, 1, 1}}};
       },
       CheckText("FUVIndices[i].V[0] >= 0", "RVLMeshTwo", 157)},
      {"texture index below -1",
       [](Data &D) {
         D.FTextureIndices = {{{-1, -1, -1}}, {{-1, -2, -1}}};
       },
       CheckText("FTextureIndices[i].V[1] >= -1", "RVLMeshTwo", 180)},
      {"texture index past the list",
       [](Data &D) {
         D.FTextures = {nullptr};
         // The colour keeps both lists at one entry, so the data gets as far as the index check,
         // where index 1 is one past the end.
         D.FColors = {{-1, -1, -1}};
         D.FTextureIndices = {{{0, 1, -1}}, {{0, 0, 0}}};
       },
       CheckText("FTextureIndices[i].V[1] < (int)FTextures.size()", "RVLMeshTwo", 180)},
      {"flat face without its normal",
       [](Data &D) {
         // Without normals and flags both faces are flat. Face 0 uses flat normal 0, and face 1
         // then asks for normal 1 of a list that holds one.
         D.FNormals.clear();
         D.FInvertedNormalFlags.clear();
         D.FFlatTrianglesNormals = {{0, 0, 1}};
       },
       CheckText("FlatTriangleNormalIndex < FFlatTrianglesNormals.size()", "RVLMeshTwo", 1057)},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Label);
    // Data and mesh are new for each case, so nothing spoilt earlier carries over.
    Data D = Square();
    C.Spoil(D);
    auto Mesh = MakeMesh();
    EXPECT_EQ(FailureText([&] { Mesh->SetData(D); }), C.Failure);
  }
}

// -------------------------------------------------------------------------------------------------
// Chunk

std::string OwnBytes(const Data &D, bool Override, bool BoxOnly) {
  // Appends the lists in file order, each as a 32-bit count followed by its entries. The order is
  // part of the format: the colours come before the flags and uv vectors, and the four index lists
  // follow those. Tests that cut into these bytes by offset depend on this layout.
  std::string Bytes;
  const auto Vectors = [&](const std::vector<PMeshTwo::EuclideanVector> &List) {
    Bytes += Le<std::uint32_t>(static_cast<std::uint32_t>(List.size()));
    for (const auto &V : List)
      Bytes += Le<float>(V.x) + Le<float>(V.y) + Le<float>(V.z);
  };
  const auto Triples = [&](const std::vector<Triple> &List) {
    Bytes += Le<std::uint32_t>(static_cast<std::uint32_t>(List.size()));
    for (const auto &T : List)
      Bytes += Le<std::int32_t>(T.V[0]) + Le<std::int32_t>(T.V[1]) + Le<std::int32_t>(T.V[2]);
  };
  Vectors(D.FVertices);
  Vectors(D.FNormals);
  Vectors(D.FFlatTrianglesNormals);
  Vectors(D.FColors);
  Bytes += Le<std::uint32_t>(static_cast<std::uint32_t>(D.FInvertedNormalFlags.size()));
  // A fourth zero byte pads each triple of flags to four bytes.
  for (const auto &F : D.FInvertedNormalFlags)
    Bytes += std::string{char(F.V[0]), char(F.V[1]), char(F.V[2]), '\0'};
  Bytes += Le<std::uint32_t>(static_cast<std::uint32_t>(D.FUVs.size()));
  for (const auto &U : D.FUVs)
    Bytes += Le<float>(U.u) + Le<float>(U.v);
  Triples(D.FFaceVerticesIndices);
  Triples(D.FFaceNormalsIndices);
  Triples(D.FUVIndices);
  Triples(D.FTextureIndices);
  Bytes += Le<std::uint32_t>(static_cast<std::uint32_t>(D.FTextures.size()));
  for (std::size_t i = 0; i < D.FTextures.size(); ++i)
    Bytes += Le<std::uint32_t>(0); // null entries: empty names
  // The inside vector is written as three doubles, 24 bytes, whether or not it is in use. The
  // three flags after it take two bytes each, so the fixed tail is 30 bytes long.
  Bytes += Le<double>(D.FInsideVector[0]) + Le<double>(D.FInsideVector[1]) +
           Le<double>(D.FInsideVector[2]);
  Bytes += LeBool(D.FUseInsideVector) + LeBool(Override) + LeBool(BoxOnly);
  return Bytes;
}

// Adds a fifth vertex and a third face to Square. Two normal triples for three faces leave the
// last face flat, with the one flat normal; Square's two sets of flags still match the triples.
Data Rich() {
  Data D = Square();
  D.FVertices.push_back({0.5f, 0.5f, 2.0f});
  D.FFaceVerticesIndices.push_back({{1, 2, 4}});
  D.FFlatTrianglesNormals = {{1, 0, 0}};
  // Face 1 takes normals 3, 2, 1 while its vertices are 0, 2, 3, so the two index lists cannot
  // stand in for one another.
  D.FFaceNormalsIndices = {{{0, 1, 2}}, {{3, 2, 1}}};
  D.FUVs = {{0, 0}, {1, 0.5f}, {0.25f, 1}};
  D.FUVIndices = {{{0, 1, 2}}, {{2, 1, 0}}, {{0, 0, 0}}};
  D.FTextures = {nullptr, nullptr};
  // A negative first component means that the texture entry has no colour of its own, and the mesh
  // is then drawn in its model colour.
  D.FColors = {{-1, -1, -1}, {0.5f, 0.25f, 1}};
  // The three faces cover the three forms: a texture at one corner only, one at all corners, and
  // none.
  D.FTextureIndices = {{{0, -1, -1}}, {{1, 1, 1}}, {{-1, -1, -1}}};
  D.FInsideVector = Vector3D(0, 0, 1);
  D.FUseInsideVector = true;
  return D;
}

TEST(MeshTwo, ChunkBytesAndTheVersionGatedFlags) {
  const Data D = Rich();
  auto Mesh = MakeMesh();
  Mesh->SetData(D);
  Mesh->SetOverrideChildrenColor(true);
  Mesh->SetDrawBoundingBoxOnly(true);
  const std::string Own = OwnBytes(D, true, true);
  const std::string Body = SaveBody(*Mesh);
  ASSERT_GT(Body.size(), Own.size());
  // Only the tail is compared, because the data of the base classes comes before the mesh's own
  // bytes.
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);
  // The id is given as a number and not through idMeshTwo, so a renumbered constant fails here.
  EXPECT_EQ(SaveChunk(*Mesh).substr(0, 4), Le<std::uint32_t>(0x30450000));

  // Both flags are saved as true; Override and BoxOnly say which of them a file of that version
  // must still bring back.
  struct Case {
    unsigned int Version;
    bool Override;
    bool BoxOnly;
  };
  // (Files before 10211 hold an older object layout, so the override flag's own threshold is not
  // reached from a file written today.)
  for (const Case &C :
       {Case{10290, true, false}, Case{10291, true, true}, Case{10480, true, true}}) {
    SCOPED_TRACE(C.Version);
    // Older files end before the flags they do not know.
    std::string Older = Body.substr(0, Body.size() - 4);
    if (C.Version >= 10080)
      Older += LeBool(true);
    if (C.Version >= 10291)
      Older += LeBool(true);
    // The length counts the body and the closing 0xFFFFFFFF, hence the + 4.
    const std::string Chunk = Le<std::uint32_t>(idMeshTwo) +
                              Le<std::uint32_t>(static_cast<std::uint32_t>(Older.size() + 4)) +
                              Older + Le<std::uint32_t>(0xFFFFFFFF);
    PMeshTwo Loaded(TestDoubles::ModelInfo());
    LoadChunk(Chunk, Loaded, C.Version);
    EXPECT_EQ(Loaded.OverrideChildrenColor(), C.Override);
    EXPECT_EQ(Loaded.DrawBoundingBoxOnly(), C.BoxOnly);
    // The geometry has to come through whatever the version, as the missing flags sit behind it.
    EXPECT_EQ(MeshTwoScript(Loaded), MeshTwoScript(*Mesh));
  }
}

TEST(MeshTwo, LoadRefusesHostileCountsAndIndices) {
  auto Mesh = MakeMesh();
  Mesh->SetData(Square());
  const std::string Body = SaveBody(*Mesh);
  const std::string Own = OwnBytes(Square(), false, false);
  // The mesh's own bytes end the body, so cutting off their length leaves the base part, which can
  // be joined to any spoilt tail. The flags passed to OwnBytes do not change that length.
  const std::string Shape = Body.substr(0, Body.size() - Own.size());
  const auto Chunk = [](const std::string &B) {
    return Le<std::uint32_t>(idMeshTwo) +
           Le<std::uint32_t>(static_cast<std::uint32_t>(B.size() + 4)) + B +
           Le<std::uint32_t>(0xFFFFFFFF);
  };
  // A vertex count far beyond the chunk: refused before anything is allocated.
  {
    PMeshTwo Loaded(TestDoubles::ModelInfo());
    // The new count takes the place of the first four bytes of Own. It claims 1073741824 vertices,
    // which at 12 bytes each would need 12 GiB of file.
    const std::string Huge = Shape + Le<std::uint32_t>(0x40000000) + Own.substr(4);
    EXPECT_NE(FailureText([&] { LoadChunk(Chunk(Huge), Loaded, 10480); }), "");
  }
  // A negative vertex index fails the Load check of its corner.
  {
    Data D = Square();
    D.FFaceVerticesIndices[1].V[0] = -7;
    // The bytes are written directly because SetData would refuse the negative index before
    // anything could be saved.
    std::string Spoilt = Shape + OwnBytes(D, false, false);
    PMeshTwo Loaded(TestDoubles::ModelInfo());
    EXPECT_EQ(FailureText([&] { LoadChunk(Chunk(Spoilt), Loaded, 10480); }),
              CheckText("FFaceVerticesIndices[i].V[0] >= 0", "RVLMeshTwo", 508));
  }
  // A texture name that the scene does not hold.
  {
    Data D = Square();
    std::string Named = OwnBytes(D, false, false);
    // Steps back over the three flags (6 bytes) and the inside vector (24) to the end of the
    // texture list. Square has no textures, so the four bytes before At are the zero count; they
    // become a count of one, a name length of 4 and the name.
    const std::size_t At = Named.size() - 24 - 6;
    Named = Named.substr(0, At - 4) + Le<std::uint32_t>(1) + Le<std::uint32_t>(4) + "Wood" +
            Named.substr(At);
    PMeshTwo Loaded(TestDoubles::ModelInfo());
    const std::string Text = FailureText([&] { LoadChunk(Chunk(Shape + Named), Loaded, 10480); });
    // The text is cut before the file position, so only the failed expression is compared.
    EXPECT_EQ(Text.substr(0, Text.find(". File")), "Debug Assertion Failed: 'MyTexture != NULL'");
  }
}

// -------------------------------------------------------------------------------------------------
// Textures

TEST(MeshTwo, TextureEntriesFollowTheirTextures) {
  TestDoubles::TestScene Scene;
  PTextureCollection &Textures = Scene.Attributes.Textures;
  std::unique_ptr<PNonPatternedTexture> Wood(
      OpticalTest::Make<PNonPatternedTexture>(idNonPatternedTexture, "Wood"));
  auto Mesh = MakeMesh();
  Data D = Square();
  D.FTextures = {Wood.get(), nullptr};
  D.FColors = {{0.5f, 0.5f, 0.5f}, {-1, -1, -1}};
  // A texture outside every collection refuses the link: the mesh keeps no entry it is not
  // linked to.
  EXPECT_NE(FailureText([&] { Mesh->SetData(D); }), "");
  // The entry exists but is null: an index past the list would throw, as Texture(2) does below.
  EXPECT_EQ(Mesh->Texture(0), nullptr);
  // Once Wood is in the scene's collection, the same data that was refused is accepted.
  Wood->Interface().InsertTo(0, Textures.Interface());
  Mesh->SetData(D);
  EXPECT_EQ(Mesh->TextureCount(), 2);
  EXPECT_EQ(Mesh->Texture(0), Wood.get());
  // With two entries the valid indices are 0 and 1. SetTexture is tried just outside both ends, at
  // -1 and at 2.
  EXPECT_EQ(FailureText([&] { Mesh->Texture(2); }),
            ExceptionText("index out of bounds", "RVLMeshTwo", 284));
  const PModelColor Red(1.0f, 0.0f, 0.0f, 0);
  EXPECT_EQ(FailureText([&] { Mesh->SetTexture(nullptr, Red, -1); }),
            ExceptionText("index out of bounds", "RVLMeshTwo", 257));
  EXPECT_EQ(FailureText([&] { Mesh->SetTexture(nullptr, Red, 2); }),
            ExceptionText("index out of bounds", "RVLMeshTwo", 257));
  EXPECT_NE(MeshTwoScript(*Mesh).find("    texture{ Wood }\n    texture{/* default texture */}\n"),
            std::string::npos)
      << MeshTwoScript(*Mesh);
  // The same texture again changes nothing; a null one drops the colour.
  Mesh->SetTexture(Wood.get(), Red, 0);
  Mesh->SetTexture(nullptr, Red, 0);
  EXPECT_EQ(Mesh->Texture(0), nullptr);
  // Both entries now point to the same texture, so removing it has to clear more than one place in
  // the mesh.
  Mesh->SetTexture(Wood.get(), Red, 0);
  Mesh->SetTexture(Wood.get(), Red, 1);
  // A copy links to the texture too, so removing the texture from the scene clears both.
  std::unique_ptr<PMeshTwo> Copy(static_cast<PMeshTwo *>(Mesh->Clone()));
  EXPECT_EQ(Copy->Texture(1), Wood.get());
  // The scene tells each dependent item when the texture leaves it.
  Mesh->RemoveSubject(Wood.get());
  Copy->RemoveSubject(Wood.get());
  EXPECT_EQ(Mesh->Texture(0), nullptr);
  EXPECT_EQ(Mesh->Texture(1), nullptr);
  EXPECT_EQ(Copy->Texture(0), nullptr);
  // No mesh may stay registered with the texture; a link left over from the double use or from the
  // copy would show here.
  EXPECT_TRUE(Wood->IsObserversRecordEmpty());
  // Wood was declared after Scene and is destroyed before it, so it must leave the collection
  // while it is still alive.
  Textures.RemoveCustomAttribute(Wood.get());
}

// -------------------------------------------------------------------------------------------------
// Script

TEST(MeshTwo, ScriptOfEmptyAndOfFullMeshes) {
  auto Empty = MakeMesh("E");
  // The vertex and face blocks are written even with a count of 0, while the other blocks are left
  // out when their lists are empty.
  EXPECT_EQ(MeshTwoScript(*Empty), "mesh2 {  // E\n"
                                   "  vertex_vectors{\n"
                                   "    0\n"
                                   "  }\n"
                                   "  face_indices{\n"
                                   "    0\n"
                                   "  }\n"
                                   "}  // end E\n\n");
  auto Mesh = MakeMesh();
  Mesh->SetData(Rich());
  // Trailing -1 texture indices are dropped: {0, -1, -1} becomes "0", {1, 1, 1} stays whole and
  // {-1, -1, -1} adds nothing. The flat normal and the inverted flags leave no trace in the
  // script; a face is flat there because normal_indices holds two triples for three faces.
  EXPECT_EQ(MeshTwoScript(*Mesh),
            "mesh2 {  // M\n"
            "  vertex_vectors{\n"
            "    5\n"
            "    <0.00000000, 0.00000000, 0.00000000>, <1.00000000, 0.00000000, 0.00000000>\n"
            "    <1.00000000, 1.00000000, 0.00000000>, <0.00000000, 1.00000000, 0.00000000>\n"
            "    <0.50000000, 0.50000000, 2.00000000>\n"
            "  }\n"
            "  normal_vectors{\n"
            "    4\n"
            "    <0.00000000, 0.00000000, 1.00000000>, <0.00000000, 0.00000000, 1.00000000>\n"
            "    <0.00000000, 0.00000000, 1.00000000>, <0.00000000, 0.00000000, 1.00000000>\n"
            "  }\n"
            "  uv_vectors{\n"
            "    3\n"
            "    <0.00000000, 0.00000000>, <1.00000000, 0.50000000>\n"
            "    <0.25000000, 1.00000000>\n"
            "  }\n"
            "  texture_list{\n"
            "    2\n"
            "    texture{/* default texture */}\n"
            "    texture{/* default texture */}\n"
            "  }\n"
            "  face_indices{\n"
            "    3\n"
            "    <0, 1, 2>, 0\n"
            "    <0, 2, 3>, 1, 1, 1\n"
            "    <1, 2, 4>\n"
            "  }\n"
            "  normal_indices{\n"
            "    2\n"
            "    <0, 1, 2>, <3, 2, 1>\n"
            "  }\n"
            "  uv_indices{\n"
            "    3\n"
            "    <0, 1, 2>, <2, 1, 0>\n"
            "    <0, 0, 0>\n"
            "  }\n"
            "  inside_vector <0.000,0.000,1.000>\n"
            "}  // end M\n\n");
}

// -------------------------------------------------------------------------------------------------
// Drawing

std::vector<unsigned char> Pixels(int Width, int Height) {
  // Four bytes a pixel keep each row a multiple of four, so OpenGL's default row alignment adds no
  // padding and the buffer fits exactly.
  std::vector<unsigned char> Buffer(static_cast<std::size_t>(Width * Height * 4));
  glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, Buffer.data());
  return Buffer;
}

void Clear() {
  glClearColor(0, 0, 0, 1);
  // Depth is cleared with the colour, or the first picture's depth could hide parts of the second,
  // which lies at the same place.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST(MeshTwo, DrawsThePictureOfImmediateMode) {
  Testing::POffscreenContext Context(48, 48);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // With lighting on, glColor reaches the picture only through colour material.
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  const Data D = Rich();
  auto Mesh = MakeMesh();
  Mesh->SetData(D);
  // The model colour is pure green, the same value that the loop below sends for a texture entry
  // without its own colour.
  Mesh->ModelColor().SetRed(0.0f);
  Mesh->ModelColor().SetGreen(1.0f);
  Mesh->ModelColor().SetBlue(0.0f);
  PRenderInfo Info;
  Info.Lighting = true;
  Info.SetDrawInModelColor(true);
  Clear();
  glColor3f(0.2f, 0.2f, 0.9f);
  int Name = 0;
  glPushMatrix();
  Mesh->Draw(Info, nullptr, Name);
  glPopMatrix();
  const std::vector<unsigned char> Drawn = Pixels(48, 48);
  // OpenGL leaves the current colour undefined after drawing from a colour array, so the mesh's
  // Draw has to set it. It is read here, before the second picture changes it.
  GLfloat After[4];
  glGetFloatv(GL_CURRENT_COLOR, After);

  // The same triangles, corner by corner, as immediate mode sends them.
  Clear();
  glColor3f(0.2f, 0.2f, 0.9f);
  glPushMatrix();
  int Other = 0;
  // The qualified call runs PModel's own Draw and not the mesh's, so the base class's part is the
  // same in both pictures and only the triangles are sent by hand.
  Mesh->PModel::Draw(Info, nullptr, Other);
  glBegin(GL_TRIANGLES);
  const int Smooth = 2;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      const int t = D.FTextureIndices[i].V[k];
      // A corner with -1 keeps the colour in force. Face 0 turns green at its first corner and
      // stays so, face 1 sets (0.5, 0.25, 1), and face 2, with no index at all, is drawn in that
      // colour too. It is also the colour left at the end.
      if (t != -1) {
        const auto &C = D.FColors[t];
        if (C.x >= 0)
          glColor3f(C.x, C.y, C.z);
        else
          glColor3f(0.0f, 1.0f, 0.0f);
      }
      if (i < Smooth) {
        const auto &N = D.FNormals[D.FFaceNormalsIndices[i].V[k]];
        const float s = D.FInvertedNormalFlags[i].V[k] ? -1.0f : 1.0f;
        glNormal3f(s * N.x, s * N.y, s * N.z);
      } else if (k == 0) {
        // The flat normal is sent once, at the first corner, and stays current for the other two.
        // The numbers repeat the single entry of Rich's flat normals.
        glNormal3f(1, 0, 0);
      }
      const auto &V = D.FVertices[D.FFaceVerticesIndices[i].V[k]];
      glVertex3f(V.x, V.y, V.z);
    }
  glEnd();
  glPopMatrix();
  GLfloat Expected[4];
  glGetFloatv(GL_CURRENT_COLOR, Expected);
  // Compared as a bool, since a failed EXPECT_EQ would print buffers of 9216 bytes.
  EXPECT_TRUE(Pixels(48, 48) == Drawn);
  EXPECT_EQ(After[0], Expected[0]);
  EXPECT_EQ(After[2], Expected[2]);
  int Lit = 0;
  for (std::size_t i = 0; i < Drawn.size(); i += 4)
    Lit += Drawn[i] + Drawn[i + 1] + Drawn[i + 2] > 0;
  // Guards against two empty pictures being equal. Alpha is left out of the sum because the
  // cleared background has it set.
  EXPECT_GT(Lit, 100);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// Without texture indices no colour array goes with the corners: the picture and the current
// normal a mesh leaves equal those of its corners sent one by one in the colour in force, for a
// mesh whose normals are its vertices', one with an inverted normal and a flat face, and the
// first again after new data replaced the second's.
TEST(MeshTwo, MeshWithoutTextureIndicesDrawsThePictureOfImmediateMode) {
  Testing::POffscreenContext Context(48, 48);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  // With two-sided lighting a face seen from behind is lit by its reversed normal, so the inverted
  // normals count on either side.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  const auto Tilted = [](Data D) {
    // A different normal at each vertex makes a wrong index visible in the picture. They are not
    // of unit length, which is why GL_NORMALIZE is on.
    D.FNormals = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {-1, -1, 1}};
    // Clears the inverted flag that Square brings, so Shared has plain normals throughout.
    D.FInvertedNormalFlags.assign(D.FFaceVerticesIndices.size(), {{false, false, false}});
    return D;
  };
  Data Shared = Tilted(Square());
  Data Mixed = Tilted(Square());
  Mixed.FInvertedNormalFlags[1].V[1] = true;
  Mixed.FVertices.push_back({0.5f, -0.5f, 0});
  // The third face is added after Tilted has sized the flags, so the flags stay at two, matching
  // the two normal triples that remain once the last copied triple is dropped.
  Mixed.FFaceVerticesIndices.push_back({{0, 4, 1}});
  Mixed.FFaceNormalsIndices = Mixed.FFaceVerticesIndices;
  Mixed.FFaceNormalsIndices.pop_back();
  Mixed.FFlatTrianglesNormals = {{0, -1, 1}};
  // Works out from the data which faces are smooth. Shared has no normal triples, so both faces
  // are smooth and use their vertex indices. Mixed has two triples for three faces, so face 2 is
  // flat and takes flat normal 2 - 2 = 0.
  const auto Immediate = [](const Data &D) {
    const int Smooth =
        static_cast<int>(D.FFaceNormalsIndices.empty() ? D.FFaceVerticesIndices.size()
                                                       : D.FFaceNormalsIndices.size());
    const auto &NormalIndices =
        D.FFaceNormalsIndices.empty() ? D.FFaceVerticesIndices : D.FFaceNormalsIndices;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < static_cast<int>(D.FFaceVerticesIndices.size()); ++i)
      for (int k = 0; k < 3; ++k) {
        if (i < Smooth) {
          const auto &N = D.FNormals[NormalIndices[i].V[k]];
          const float s = D.FInvertedNormalFlags[i].V[k] ? -1.0f : 1.0f;
          glNormal3f(s * N.x, s * N.y, s * N.z);
        } else if (k == 0) {
          const auto &N = D.FFlatTrianglesNormals[i - Smooth];
          glNormal3f(N.x, N.y, N.z);
        }
        const auto &V = D.FVertices[D.FFaceVerticesIndices[i].V[k]];
        glVertex3f(V.x, V.y, V.z);
      }
    glEnd();
  };
  auto Mesh = MakeMesh();
  PRenderInfo Info;
  Info.Lighting = true;
  Info.SetDrawInModelColor(true);
  struct Case {
    const char *Label;
    const Data *Drawn;
  };
  // One mesh goes through all three cases, so the last one shows whether anything of Mixed
  // survives when Shared is set again.
  const Case Cases[] = {{"normals of the vertices", &Shared},
                        {"inverted normal and a flat face", &Mixed},
                        {"normals of the vertices again", &Shared}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Label);
    Mesh->SetData(*C.Drawn);
    // The second frame draws without new data, so whatever the first Draw left in the mesh must
    // give the same picture.
    for (int Frame = 0; Frame < 2; ++Frame) {
      Clear();
      glColor3f(0.2f, 0.7f, 0.9f);
      // Both pictures start from the same normal, so a mesh that left it untouched would be
      // noticed in the comparison below.
      glNormal3f(0, 0, 1);
      glPushMatrix();
      // Moves x from 0..1 to -0.5..0.5, and Mixed's y from -0.5..1 to -0.7..0.8. The second
      // picture needs exactly the same shift.
      glTranslatef(-0.5f, -0.2f, 0);
      int Name = 0;
      Mesh->Draw(Info, nullptr, Name);
      glPopMatrix();
      const std::vector<unsigned char> Drawn = Pixels(48, 48);
      GLfloat After[3];
      // What must be left is the normal of the last corner sent: (-1, -1, 1) of vertex 3 for
      // Shared and the flat (0, -1, 1) for Mixed.
      glGetFloatv(GL_CURRENT_NORMAL, After);

      Clear();
      glColor3f(0.2f, 0.7f, 0.9f);
      glNormal3f(0, 0, 1);
      glPushMatrix();
      glTranslatef(-0.5f, -0.2f, 0);
      int Other = 0;
      Mesh->PModel::Draw(Info, nullptr, Other);
      Immediate(*C.Drawn);
      glPopMatrix();
      GLfloat Expected[3];
      glGetFloatv(GL_CURRENT_NORMAL, Expected);
      EXPECT_TRUE(Pixels(48, 48) == Drawn) << "frame " << Frame;
      EXPECT_EQ(After[0], Expected[0]);
      EXPECT_EQ(After[1], Expected[1]);
      EXPECT_EQ(After[2], Expected[2]);
      int Lit = 0;
      for (std::size_t i = 0; i < Drawn.size(); i += 4)
        Lit += Drawn[i] + Drawn[i + 1] + Drawn[i + 2] > 0;
      EXPECT_GT(Lit, 100);
    }
  }
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(MeshTwo, BoundingBoxModeDrawsTheCachedBoxAsLines) {
  Testing::POffscreenContext Context;
  auto Mesh = MakeMesh();
  Data D = Square();
  D.FVertices.push_back({9, 9, 9}); // used by no face: outside the box
  D.FNormals.push_back({0, 0, 1});
  Mesh->SetData(D);
  PBoundingBox Box;
  // The box is taken from the vertices that faces use, so the maximum of y is 1 and not the 9 of
  // the loose vertex.
  Mesh->GetUntransformedBoundingBox(Box, -1);
  EXPECT_EQ(Box.Min()[0], 0.0);
  EXPECT_EQ(Box.Max()[1], 1.0);
  EXPECT_EQ(Box.Max()[2], 0.0);
  Mesh->SetDrawBoundingBoxOnly(true);
  PRenderInfo Info;
  Info.Lighting = true;
  // Lighting and filling are both asked for, yet the box has to come out as lines.
  Info.Filled = true;
  glEnable(GL_LIGHTING);
  // Draws in feedback mode and counts primitives instead of pixels: filled triangles arrive as
  // polygon tokens and the box's edges as line tokens. The first segment of a line has a token of
  // its own, so both kinds are counted.
  const auto Count = [&](const PRenderInfo &I) {
    int Lines = 0, Polygons = 0;
    for (const auto &P : Testing::POffscreenContext::Feedback([&] {
           glPushMatrix();
           // Feedback reports what is left after clipping, so the mesh is halved to stay well
           // inside the view.
           glScalef(0.5f, 0.5f, 0.5f);
           int Name = 0;
           Mesh->Draw(I, nullptr, Name);
           glPopMatrix();
         })) {
      Lines += P.Token == GL_LINE_TOKEN || P.Token == GL_LINE_RESET_TOKEN;
      Polygons += P.Token == GL_POLYGON_TOKEN;
    }
    return std::make_pair(Lines, Polygons);
  };
  const auto Boxed = Count(Info);
  EXPECT_GT(Boxed.first, 0);
  EXPECT_EQ(Boxed.second, 0);
  // Drawing the box must leave lighting and the polygon mode as they were, or the next model would
  // be drawn wrongly.
  EXPECT_TRUE(Testing::POffscreenContext::IsEnabled(GL_LIGHTING));
  // OpenGL returns two values for the polygon mode, front and back, so the array needs both
  // places.
  GLint Modes[2];
  glGetIntegerv(GL_POLYGON_MODE, Modes);
  EXPECT_EQ(Modes[0], GL_FILL);
  // The model drawn in full shows its triangles.
  Info.FullyDrawnModel = Mesh.get();
  // FullyDrawnModel wins over the mesh's own box flag, which is still set: the two faces arrive as
  // two polygons.
  EXPECT_EQ(Count(Info).second, 2);
}

} // namespace
} // namespace RVL
