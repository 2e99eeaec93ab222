// The bicubic patch: its settings, script, both chunk layouts, preview mesh and drawing.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace AnimationTest;

std::unique_ptr<PBicubicBezierPatch> MakePatch() {
  auto Patch = std::make_unique<PBicubicBezierPatch>(TestDoubles::ModelInfo());
  Patch->SetName("Patch");
  return Patch;
}

// The tests pass the same second argument, -1, when they set and when they read a coordinate, so a
// value written here is the one read back later.
void SetPoint(PBicubicBezierPatch &Patch, int Index, double x, double y, double z) {
  Patch.Points(Index)->X().SetValue(x, -1);
  Patch.Points(Index)->Y().SetValue(y, -1);
  Patch.Points(Index)->Z().SetValue(z, -1);
}

TEST(BicubicBezierPatch, NewPatchWritesItsSettingsAndTheFlatSquare) {
  auto Patch = MakePatch();
  PPovStream S;
  Patch->ExportPov(S);
  // The net runs from -1 in steps of two thirds held in single precision, about 0.66666669. Two
  // steps give 0.33333337 and three give 1.00000006, which is why the third text ends in 7 and the
  // box below reaches slightly past 1.
  const std::string a = "-1.000000", b = "-0.3333333", c = "0.33333337", d = "1.000000";
  std::string Rows;
  const std::string Coordinates[4] = {a, b, c, d};
  for (int Row = 0; Row < 4; ++Row) {
    Rows += "  ";
    for (int Column = 0; Column < 4; ++Column) {
      Rows += "< " + Coordinates[Column] + ", 0.000000, " + Coordinates[Row] + " >";
      // Points are separated by commas across row ends as well, and only point 15, at row 3 and
      // column 3, goes without one.
      if (Row * 4 + Column != 15)
        Rows += ",";
    }
    Rows += "\n";
  }
  EXPECT_EQ(S.Text(), "bicubic_patch {  // Patch\n"
                      "  type 1\n"
                      "  u_steps 4\n"
                      "  v_steps 4\n"
                      "  flatness 0.000\n" +
                          Rows + "}  // end Patch\n\n");
  PBoundingBox Box;
  Patch->GetUntransformedBoundingBox(Box, -1);
  EXPECT_NEAR(Box.Min()[0], -1.0, 1e-12);
  EXPECT_NEAR(Box.Max()[2], 1.0000000596046448, 1e-12);
  EXPECT_EQ(Box.Min()[1], 0.0);
  EXPECT_EQ(Box.Max()[1], 0.0);
}

TEST(BicubicBezierPatch, SettersClampAndPointsAreChecked) {
  auto Patch = MakePatch();
  // One input goes to all four setters, and each brings it into its own range: steps 1 to 10,
  // divisions 1 to 20, type 0 to 1. The value 11 thus becomes 10, stays 11 and becomes 1.
  // Out-of-range values are clamped rather than refused.
  const struct {
    int Set, Steps, Divisions, Type;
  } Cases[] = {{0, 1, 1, 0}, {11, 10, 11, 1}, {25, 10, 20, 1}, {-3, 1, 1, 0}, {7, 7, 7, 1}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Set);
    Patch->SetUSteps(Case.Set);
    Patch->SetVSteps(Case.Set);
    Patch->SetDivisions(Case.Set);
    Patch->SetType(Case.Set);
    EXPECT_EQ(Patch->USteps(), Case.Steps);
    EXPECT_EQ(Patch->VSteps(), Case.Steps);
    EXPECT_EQ(Patch->Divisions(), Case.Divisions);
    EXPECT_EQ(Patch->Type(), Case.Type);
  }
  Patch->SetFlatness(1.5f);
  EXPECT_EQ(Patch->Flatness(), 1.0f);
  Patch->SetFlatness(-0.5f);
  EXPECT_EQ(Patch->Flatness(), 0.0f);
  // Unlike the setters, point access does not clamp: an index just outside 0 to 15 fails a check.
  // Only the start of the message is compared, so the test does not depend on its tail.
  for (int Index : {-1, 16})
    EXPECT_EQ(FailureText([&] { Patch->Points(Index); }).substr(0, 60),
              TestDoubles::CheckPrefix("index >= 0 && index < 16", "RVLBicubicBezierPatch")
                  .substr(0, 60));
}

TEST(BicubicBezierPatch, InterfaceListsTheFortyEightCoordinatesAfterTheShapes) {
  auto Patch = MakePatch();
  std::vector<PParameter *> All, Base;
  Patch->Interface().GetParameters(All);
  // The qualified call bypasses the patch's own override and collects just the shape's parameters.
  // The difference is then 16 points times 3 coordinates = 48, appended point by point with x
  // first and z last.
  Patch->Interface().PShape::PInterface::GetParameters(Base);
  ASSERT_EQ(All.size(), Base.size() + 48);
  EXPECT_EQ(All[Base.size()]->Interface().Caption(), "ControlPoint0.x");
  EXPECT_EQ(All.back()->Interface().Caption(), "ControlPoint15.z");
}

// Weight i of degree n at t is C(n, i) * t^i * (1 - t)^(n - i). For degree 3 at 0.25, weight 1 is
// 3 * 1/4 * 9/16 = 27/64. The weights of one degree add up to 1, and degree n fills n + 1 entries.
TEST(BicubicBezierPatch, BernsteinWeights) {
  auto Patch = MakePatch();
  double W[4];
  Patch->LoadBernsteinValues(3, 0.25, W);
  EXPECT_DOUBLE_EQ(W[0], 27.0 / 64.0);
  EXPECT_DOUBLE_EQ(W[1], 27.0 / 64.0);
  EXPECT_DOUBLE_EQ(W[2], 9.0 / 64.0);
  EXPECT_DOUBLE_EQ(W[3], 1.0 / 64.0);
  Patch->LoadBernsteinValues(2, 0.5, W);
  EXPECT_DOUBLE_EQ(W[0], 0.25);
  EXPECT_DOUBLE_EQ(W[1], 0.5);
  EXPECT_DOUBLE_EQ(W[2], 0.25);
}

TEST(BicubicBezierPatch, MeshFollowsTheNetAndItsDivisions) {
  auto Patch = MakePatch();
  // A saddle: the corners of rows 0 and 3 rise and fall.
  SetPoint(*Patch, 0, -1.0, 1.0, -1.0);
  SetPoint(*Patch, 15, 1.0, 1.0, 1.0);
  // One division samples the surface only at parameters 0 and 1, where a single control point has
  // all the weight. The vertices must therefore equal the net's corners exactly, without any
  // influence from the inner points.
  Patch->SetDivisions(1);
  Patch->RecalculateMeshIfNeeded(-1);
  const Vector3D *V = Patch->MeshVertices();
  ASSERT_NE(V, nullptr);
  // With one division the mesh is the four corner points, rows of the net along k.
  const int Corners[4] = {0, 3, 12, 15};
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_DOUBLE_EQ(V[k][c], (c == 0   ? Patch->Points(Corners[k])->X()
                                 : c == 1 ? Patch->Points(Corners[k])->Y()
                                          : Patch->Points(Corners[k])->Z())
                                    .Value(-1));
  // The flat square's normal: rows run along +z, columns along +x, (+z) x (+x) = +y.
  auto Flat = MakePatch();
  // Four divisions give 5 * 5 = 25 vertices stored row by row, so vertex 12 is row 2, column 2,
  // the middle.
  Flat->SetDivisions(4);
  Flat->RecalculateMeshIfNeeded(-1);
  for (int k = 0; k < 25; ++k) {
    EXPECT_NEAR(Flat->MeshNormals()[k][1], 1.0, 1e-9);
    EXPECT_NEAR(Flat->MeshVertices()[k][1], 0.0, 1e-12);
  }
  // The middle of the square.
  EXPECT_NEAR(Flat->MeshVertices()[12][0], 0.0, 1e-7);
  // The tolerance is wider than for the heights because the rounded net is not quite symmetric:
  // its middle lies about 3e-8 away from zero.
  EXPECT_NEAR(Flat->MeshVertices()[12][2], 0.0, 1e-7);

  // Small edits keep the mesh; larger ones rebuild it; the same divisions keep the arrays.
  const Vector3D *Before = Flat->MeshVertices();
  Flat->SetDivisions(4);
  EXPECT_EQ(Flat->MeshVertices(), Before);
  // The change is below the rebuild threshold, so the old vertex stays at exactly zero. Callers
  // may see a mesh that lags behind the net by such small amounts.
  Flat->Points(5)->Y().SetValue(1e-7, -1);
  Flat->RecalculateMeshIfNeeded(-1);
  EXPECT_EQ(Flat->MeshVertices()[6][1], 0.0);
  // Now the change is large enough. Point 5 has weight 27/64 in both directions at vertex 6, so
  // that vertex rises to about 0.178 * 1e-5.
  Flat->Points(5)->Y().SetValue(1e-5, -1);
  Flat->RecalculateMeshIfNeeded(-1);
  EXPECT_GT(Flat->MeshVertices()[6][1], 0.0);
  // A new division count drops the arrays at once, so pointers fetched earlier must not be kept.
  // The bounding box can still be asked for without recalculating the mesh first.
  Flat->SetDivisions(6);
  EXPECT_EQ(Flat->MeshVertices(), nullptr);
  PBoundingBox Box;
  Flat->GetUntransformedBoundingBox(Box, -1);
  EXPECT_GT(Box.Max()[1], 0.0);
}

// Wraps a body in the patch's id and length by hand, so that bodies the patch would not write
// itself can be loaded. The length counts the closing marker too.
std::string BicubicBezierPatchChunk(const std::string &Body) {
  return Le<std::uint32_t>(idBicubicBezierPatch) +
         Le<std::uint32_t>(std::uint32_t(Body.size() + 4)) + Body + Le<std::uint32_t>(0xFFFFFFFF);
}

TEST(BicubicBezierPatch, ChunksOfBothLayouts) {
  auto Patch = MakePatch();
  Patch->SetUSteps(3);
  Patch->SetVSteps(5);
  Patch->SetDivisions(6);
  Patch->SetType(0);
  Patch->SetFlatness(0.5f);
  SetPoint(*Patch, 7, 2.0, 3.0, 4.0);
  std::string Points;
  for (int Index = 0; Index < 16; ++Index)
    Points += SaveChunk(*Patch->Points(Index));
  // The patch writes its own part last: four integers and a float, 20 bytes, followed by the
  // sixteen point chunks in index order. What comes before belongs to the base class, so only the
  // tail of the body is compared.
  const std::string Own = Le<std::int32_t>(3) + Le<std::int32_t>(5) + Le<std::int32_t>(6) +
                          Le<std::int32_t>(0) + Le<float>(0.5f) + Points;
  const std::string Body = SaveBody(*Patch);
  ASSERT_GT(Body.size(), Own.size());
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);

  PBicubicBezierPatch Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(*Patch), Loaded, 10480);
  EXPECT_EQ(SaveBody(Loaded), Body);

  // Counts of a damaged file are brought into range before any mesh is made.
  const std::string Damaged = Body.substr(0, Body.size() - Own.size()) + Le<std::int32_t>(-7) +
                              Le<std::int32_t>(99) + Le<std::int32_t>(2000000000) +
                              Le<std::int32_t>(5) + Le<float>(9.0f) + Points;
  // Loading applies the same ranges as the setters: -7 becomes 1, 99 becomes 10, two billion
  // divisions become 20 and a flatness of 9 becomes 1. Without a limit, that division count would
  // set the size of the vertex arrays.
  PBicubicBezierPatch Bounded(TestDoubles::ModelInfo());
  LoadChunk(BicubicBezierPatchChunk(Damaged), Bounded, 10480);
  EXPECT_EQ(Bounded.USteps(), 1);
  EXPECT_EQ(Bounded.VSteps(), 10);
  EXPECT_EQ(Bounded.Divisions(), 20);
  EXPECT_EQ(Bounded.Type(), 1);
  EXPECT_EQ(Bounded.Flatness(), 1.0f);
}

TEST(BicubicBezierPatch, CopiesShareNothingAndDrawStrips) {
  auto Patch = MakePatch();
  SetPoint(*Patch, 5, 0.0, 0.5, 0.0);
  // The clone is a new object that the caller must delete. Its points are separate objects with
  // equal values, so editing one patch leaves the other alone.
  std::unique_ptr<PBicubicBezierPatch> Copy(static_cast<PBicubicBezierPatch *>(Patch->Clone()));
  EXPECT_NE(Copy->Points(5), Patch->Points(5));
  EXPECT_EQ(Copy->Points(5)->Y().Value(-1), 0.5);
  EXPECT_EQ(Copy->MeshVertices(), nullptr);

  Testing::POffscreenContext Context;
  Copy->SetDivisions(3);
  // Shrinks the square to the range -0.4 to 0.4. Feedback reports primitives after clipping, so
  // the shape has to stay inside the view for the count to hold.
  Copy->Transform().Scaling().X()->SetValue(0.4, -1);
  Copy->Transform().Scaling().Y()->SetValue(0.4, -1);
  Copy->Transform().Scaling().Z()->SetValue(0.4, -1);
  PRenderInfo Info;
  const auto Primitives = Testing::POffscreenContext::Feedback([&] {
    glPushMatrix();
    int Name = 0;
    // No mesh exists yet, so drawing has to build it first. The surrounding push and pop keep
    // matrix changes within this call.
    Copy->Draw(Info, nullptr, Name);
    glPopMatrix();
  });
  // In feedback mode each filled triangle of a strip arrives as a polygon token of its own, so
  // counting tokens counts triangles.
  int Triangles = 0;
  for (const auto &P : Primitives)
    Triangles += P.Token == GL_POLYGON_TOKEN;
  // Three strips of three quadrangles, each two triangles.
  EXPECT_EQ(Triangles, 18);
}

} // namespace
} // namespace RVL
