// The grass patch's blade geometry: generators, splines, the meshes of the four blade kinds and
// what each level of detail draws, counted in an off-screen context.

#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace RVL {
namespace {

const PShapePluginInterfaceInfo &GrassInfo() {
  static const PShapePluginInterfaceInfo Info = [] {
    PShapePluginInterfaceInfoInitStruct Init;
    Init.DefaultName = "GrassPatch";
    Init.PObjectInterfaceInfoInitStruct::Caption = "grass patch";
    Init.PluginIdentifier = GrassPluginIdentifier;
    return PShapePluginInterfaceInfo(Init);
  }();
  return Info;
}

// Primitives drawn, by feedback token, in a buffer large enough for the most blades a draw
// shows.
std::map<GLenum, int> CountPrimitives(const PGrassPatch &Patch, bool Lighting = false,
                                      double Scale = 0.3) {
  std::vector<GLfloat> Buffer(1 << 22);
  glFeedbackBuffer(static_cast<GLsizei>(Buffer.size()), GL_2D, Buffer.data());
  glRenderMode(GL_FEEDBACK);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Seen from above at a slant and small enough to stay in the view volume.
  glRotated(30.0, 1.0, 0.0, 0.0);
  glScaled(Scale, Scale, Scale);
  PRenderInfo Info;
  Info.Lighting = Lighting;
  int Name = 0;
  Patch.Draw(Info, nullptr, Name);
  const GLint Count = glRenderMode(GL_RENDER);
  EXPECT_GE(Count, 0) << "feedback buffer overflow";
  std::map<GLenum, int> Tokens;
  for (GLint At = 0; At < Count;) {
    const auto Token = static_cast<GLenum>(Buffer[At++]);
    ++Tokens[Token];
    if (Token == GL_POLYGON_TOKEN)
      At += 2 * static_cast<GLint>(Buffer[At]) + 1;
    else if (Token == GL_LINE_TOKEN || Token == GL_LINE_RESET_TOKEN)
      At += 4;
    else if (Token == GL_POINT_TOKEN)
      At += 2;
    else {
      ADD_FAILURE() << "unexpected token " << Token;
      break;
    }
  }
  return Tokens;
}

TEST(GrassMesh, FourBladeKindsCountsAndIndexRanges) {
  const struct {
    int Type;
    double Tip;
    int Segments;
    std::size_t Vertices, Normals, Triangles;
  } Cases[] = {
      {0, 0.001, 3, 5, 3, 3},    {0, 0.0011, 3, 6, 3, 4},  {1, 0.0, 12, 34, 24, 42},
      {1, 0.01, 12, 36, 24, 44}, {0, 0.0, 20, 39, 20, 37}, {1, 0.5, 3, 9, 6, 8},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Type) + " " + std::to_string(C.Tip) + " " +
                 std::to_string(C.Segments));
    PGrassPatch Patch(GrassInfo());
    Patch.SetBladeType(C.Type);
    Patch.SetBladeSegments(C.Segments);
    Patch.FirstBladeTipWidth().SetValue(C.Tip, -1);
    Patch.LastBladeTipWidth().SetValue(C.Tip, -1);
    Patch.UpdateMeshes(-1, true);
    ASSERT_EQ(Patch.Meshes().size(), 10u);
    for (const PGrassPatch::PMesh *Mesh : Patch.Meshes()) {
      EXPECT_EQ(Mesh->Vertices.size(), C.Vertices);
      EXPECT_EQ(Mesh->UVVectors.size(), C.Vertices);
      EXPECT_EQ(Mesh->Normals.size(), C.Normals);
      ASSERT_EQ(Mesh->Triangles.size(), C.Triangles);
      for (const auto &T : Mesh->Triangles) {
        for (int v : {T.v1, T.v2, T.v3}) {
          EXPECT_GE(v, 0);
          EXPECT_LT(v, static_cast<int>(C.Vertices));
        }
        for (int n : {T.n1, T.n2, T.n3}) {
          EXPECT_GE(n, 0);
          EXPECT_LT(n, static_cast<int>(C.Normals));
        }
      }
    }
  }

  // A flat blade of three rows with a pointed tip, triangle by triangle.
  PGrassPatch Flat(GrassInfo());
  Flat.SetBladeType(0);
  Flat.SetBladeSegments(3);
  Flat.LastBladeTipWidth().SetValue(0.0, -1);
  Flat.UpdateMeshes(-1, true);
  std::vector<std::vector<int>> Triangles;
  for (const auto &T : Flat.Meshes()[0]->Triangles)
    Triangles.push_back({T.v1, T.v2, T.v3, T.n1, T.n2, T.n3});
  EXPECT_EQ(Triangles, (std::vector<std::vector<int>>{
                           {0, 3, 1, 0, 1, 0}, {0, 2, 3, 0, 1, 1}, {2, 4, 3, 1, 2, 1}}));
}

TEST(GrassMesh, SplinesPeakAtTheBladeHeights) {
  PGrassPatch Patch(GrassInfo());
  Patch.SetIntermediatedBlades(2);
  Patch.UpdateMeshes(-1, true);
  ASSERT_EQ(Patch.Splines().size(), 2u);
  // The first curve rises all the way: it is scaled by 0.7 / 0.8.
  const PGrassPatch::PSpline &First = Patch.Splines()[0];
  EXPECT_DOUBLE_EQ(First.Points[0].Height, 0.0);
  EXPECT_NEAR(First.Points[4].Height, 0.7, 1e-12);
  EXPECT_NEAR(First.Points[4].Bend, 0.2 * 0.875, 1e-12);
  EXPECT_NEAR(Patch.Splines()[1].Points[4].Height, 0.9, 1e-12);
  EXPECT_NEAR(Patch.Meshes()[0]->HeightScale, 0.7, 1e-12);
  EXPECT_NEAR(Patch.Meshes()[1]->HeightScale, 0.9, 1e-12);
  EXPECT_DOUBLE_EQ(PGrassPatch::CurvePeak({0.5, 0.1}, {0.8, 0.2}), 0.8);
  // A curve that turns back peaks between its ends.
  EXPECT_NEAR(PGrassPatch::CurvePeak({0.8, 0.0}, {0.2, 0.0}), 0.8 * 0.8 / 1.4, 1e-12);
}

TEST(GrassMesh, LevelOfDetailDecidesWhatIsBuilt) {
  PGrassPatch Patch(GrassInfo());
  Patch.SetLevelOfDetail(0);
  Patch.UpdateMeshes(-1, false);
  EXPECT_TRUE(Patch.Splines().empty());
  Patch.SetLevelOfDetail(1);
  Patch.UpdateMeshes(-1, false);
  EXPECT_EQ(Patch.Splines().size(), 10u);
  EXPECT_TRUE(Patch.Meshes().empty());
  Patch.SetLevelOfDetail(2);
  Patch.UpdateMeshes(-1, false);
  EXPECT_EQ(Patch.Meshes().size(), 10u);
  // A new blade type reaches the meshes; a new height or count the splines and the meshes.
  Patch.SetBladeType(0);
  Patch.UpdateMeshes(-1, false);
  EXPECT_EQ(Patch.Meshes()[0]->Normals.size(), 12u);
  Patch.SetIntermediatedBlades(4);
  Patch.UpdateMeshes(-1, false);
  EXPECT_EQ(Patch.Splines().size(), 4u);
  EXPECT_EQ(Patch.Meshes().size(), 4u);
  Patch.LastBladeHeight().SetValue(2.0, -1);
  Patch.UpdateMeshes(-1, false);
  EXPECT_NEAR(Patch.Meshes()[3]->HeightScale, 2.0, 1e-12);
}

TEST(GrassMesh, FeedbackPerLevelOfDetail) {
  Testing::POffscreenContext Context;
  PGrassPatch Patch(GrassInfo());
  Patch.FirstBladeTipWidth().SetValue(0.01, -1);
  EXPECT_EQ(Patch.BladesX(-1), 3);
  EXPECT_EQ(Patch.BladesZ(-1), 3);
  // The ground quad reaches the window as two triangles.
  Patch.SetLevelOfDetail(0);
  EXPECT_EQ(CountPrimitives(Patch), (std::map<GLenum, int>{{GL_POLYGON_TOKEN, 2}}));
  EXPECT_TRUE(Patch.Splines().empty());
  // Nine blades of four line segments each; the lighting the curves switched off comes back.
  Patch.SetLevelOfDetail(1);
  EXPECT_EQ(CountPrimitives(Patch, true),
            (std::map<GLenum, int>{{GL_POLYGON_TOKEN, 2}, {GL_LINE_TOKEN, 36}}));
  EXPECT_TRUE(Testing::POffscreenContext::IsEnabled(GL_LIGHTING));
  glDisable(GL_LIGHTING);
  // Nine V-shaped blades of 11 segments with wide tips: 44 triangles each.
  Patch.SetLevelOfDetail(2);
  EXPECT_EQ(CountPrimitives(Patch), (std::map<GLenum, int>{{GL_POLYGON_TOKEN, 2 + 9 * 44}}));
  // The same seed places the blades the same way every time.
  EXPECT_EQ(CountPrimitives(Patch), CountPrimitives(Patch));
  Patch.Density().SetValue(0.001, -1);
  EXPECT_EQ(Patch.BladesX(-1), 1);
}

TEST(GrassMesh, DrawShowsAtMostTheBladeCap) {
  Testing::POffscreenContext Context;
  PGrassPatch Patch(GrassInfo());
  Patch.Density().SetValue(1000.0, -1);
  Patch.SetLevelOfDetail(1);
  const struct {
    double Length;
    int Blades;
  } Cases[] = {{30.0, 173}, {1e7, 100000}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Length);
    Patch.LengthX().SetValue(C.Length, -1);
    Patch.LengthZ().SetValue(C.Length, -1);
    // 29 929 and 10^10 blades in the grid: four line segments each for the first 20 000 only.
    EXPECT_EQ(Patch.BladesX(-1), C.Blades);
    EXPECT_EQ(Patch.BladesZ(-1), C.Blades);
    const std::map<GLenum, int> Tokens = CountPrimitives(Patch, false, 0.3 / C.Length);
    EXPECT_EQ(Tokens.count(GL_LINE_TOKEN) != 0 ? Tokens.at(GL_LINE_TOKEN) : 0,
              4 * static_cast<int>(PGrassPatch::MaxDrawnBlades));
  }
}

// The state that a generator leaves at 0xFFFFFFFF: the largest answer is still below 1, so a
// blade index never reaches the count of blade shapes.
TEST(GrassMesh, LargestGeneratorStateStaysBelowOne) {
  // The multiplier's inverse modulo 2^32, by Newton's iteration.
  std::uint32_t Inverse = 1812433253u;
  for (int i = 0; i < 5; ++i)
    Inverse *= 2u - 1812433253u * Inverse;
  std::uint32_t State = (0xFFFFFFFFu - 12345u) * Inverse;
  const double Answer = PGrassPatch::NextRandom(State);
  EXPECT_EQ(State, 0xFFFFFFFFu);
  EXPECT_LT(Answer, 1.0);
  EXPECT_EQ(static_cast<int>(Answer * 32), 31);

  // The seed that reached that state in the preview, with the most blade shapes.
  PGrassPatch Patch(GrassInfo());
  Patch.SetSeed(1161);
  Patch.SetIntermediatedBlades(32);
  Patch.SeedGenerators();
  int Largest = 0;
  for (int i = 0; i < 600000; ++i)
    Largest = std::max(Largest, Patch.NextBladeIndex());
  EXPECT_EQ(Largest, 31);
}

// The generators follow the C library's rand sequence for the seed without touching the
// process's own.
TEST(GrassMesh, GeneratorsFollowRandWithoutReseedingIt) {
  for (int Seed : {0, 1, 77, 30000}) {
    SCOPED_TRACE(Seed);
    std::srand(static_cast<unsigned int>(Seed));
    std::uint32_t Expected = static_cast<std::uint32_t>(std::rand() % 30000);
    PGrassPatch Patch(GrassInfo());
    Patch.SetSeed(Seed);
    std::srand(5u);
    const int First = std::rand();
    std::srand(5u);
    Patch.SeedGenerators();
    EXPECT_EQ(std::rand(), First) << "the process's rand was reseeded";
    EXPECT_EQ(Patch.NextHeightRandom(), PGrassPatch::NextRandom(Expected));
  }
  PGrassPatch Zero(GrassInfo()), One(GrassInfo());
  One.SetSeed(1);
  Zero.SeedGenerators();
  One.SeedGenerators();
  EXPECT_EQ(Zero.NextPositionRandom(), One.NextPositionRandom());
}

} // namespace
} // namespace RVL
