// The prism: editing, its script with the closing indices of every spline kind, its chunk, the
// splitting and sampling of its outline, the flat mesh, drawing, faces and bounding box.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

// A new prism is never empty: it starts as a linear hexagon of six points with heights 0 and 1, so
// tests that set no points work on that outline.
std::unique_ptr<PPrism> MakePrism(const std::string &Name = "P") {
  auto Prism = std::make_unique<PPrism>(TestDoubles::ModelInfo());
  Prism->SetName(Name);
  return Prism;
}

std::string PrismScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

// The lines between the opening line and the closing brace.
std::string Items(const PShape &Shape) {
  // The find of the first line break skips the opening line with the name, and rfind stops before
  // the last brace, which also drops the trailing end comment. This holds as long as no brace
  // appears after the closing one.
  const std::string Text = PrismScript(Shape);
  const std::size_t First = Text.find('\n') + 1;
  return Text.substr(First, Text.rfind('}') - First);
}

using Points = std::vector<PPrism::PXZPoint>;

// Replaces the prism's points and sets the type, as the importer does.
void PrismFill(PPrism &Prism, PPrism::Spline_Type Type, const Points &P) {
  // The prism is made linear before the points change, because a richer kind has a higher minimum
  // count and would refuse removals on the way. The wanted type comes last, once the count fits,
  // since SetSplineType refuses a kind that has too few points.
  Prism.SetSplineType(PPrism::stLinear);
  for (std::size_t i = 0; i < P.size(); ++i) {
    // Existing points are overwritten first and only then is the list lengthened or cut. From the
    // default six points, a P of eight gives six SetPoint and two AddPoint calls, while a P of
    // four gives four SetPoint calls and two removals from the end.
    if (static_cast<int>(i) < Prism.Count())
      Prism.SetPoint(static_cast<int>(i), P[i]);
    else
      Prism.AddPoint(P[i]);
  }
  // Removing at the end leaves the indices already filled untouched. P must hold at least the
  // minimum of the linear kind, otherwise RemovePoint fails its check.
  while (Prism.Count() > static_cast<int>(P.size()))
    Prism.RemovePoint(Prism.Count() - 1);
  Prism.SetSplineType(Type);
}

// k points on a circle of radius r about (cx, 0), counter-clockwise seen from +y.
Points Circle(int k, double r, double cx = 0.0) {
  Points P;
  for (int i = 0; i < k; ++i) {
    // The last point is one step short of the first, so a circle is an open outline until a caller
    // repeats a point. With k = 6 the step is 60 degrees, and the minus sign on z makes point 1
    // (0.5, -0.866), the opposite turning direction to the default hexagon.
    const double a = 2.0 * M_PI * i / k;
    P.emplace_back(cx + r * std::cos(a), -r * std::sin(a));
  }
  return P;
}

// Puts several sub-contours into one flat list. The prism stores no borders between them and has
// to find them again from repeated points.
Points Join(std::initializer_list<Points> Parts) {
  Points All;
  for (const Points &Part : Parts)
    All.insert(All.end(), Part.begin(), Part.end());
  return All;
}

// Repeating an index copies the same coordinates bit for bit, which is how the tables close an
// outline: {0, 2, 4, 0} is a triangle whose last point equals its first.
Points Pick(const Points &From, std::initializer_list<int> Indices) {
  Points P;
  for (int i : Indices)
    P.push_back(From[static_cast<std::size_t>(i)]);
  return P;
}

// The area the samples of one contour enclose.
double ContourArea(const PPrism &Prism, int First, int Last) {
  // First and Last are both inclusive. The contour has to be a fresh one, because LoadContour
  // rejects one that already holds vertices.
  PPolygonTriangulator::PContour Contour;
  Prism.LoadContour(First, Last, Contour);
  double Twice = 0.0;
  const std::size_t n = Contour.Vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3D &a = Contour.Vertices[i], &b = Contour.Vertices[(i + 1) % n];
    // Shoelace sum in the xz plane, with the modulo joining the last sample to the first. A
    // closing sample that repeats the first one adds a zero term, and the absolute value taken at
    // the end makes the turning direction irrelevant.
    Twice += a[0] * b[2] - b[0] * a[2];
  }
  return std::fabs(Twice) / 2.0;
}

// The area the mesh's triangles cover, each counted as it turns seen from +y.
double MeshArea(const PPrism &Prism) {
  double Area = 0.0;
  const std::vector<Vector3D> &V = Prism.MeshVertices();
  // The y component of the cross product is twice the signed area, so a triangle that turns the
  // wrong way is subtracted instead of hidden. Writing t + 2 < size keeps the unsigned arithmetic
  // from wrapping on an empty mesh.
  for (std::size_t t = 0; t + 2 < V.size(); t += 3)
    Area += ((V[t + 1] - V[t]) ^ (V[t + 2] - V[t]))[1] / 2.0;
  return Area;
}

// -------------------------------------------------------------------------------------------------
// Script

TEST(Prism, DefaultScript) {
  auto Prism = MakePrism("Prism1");
  EXPECT_EQ(PrismScript(*Prism), "prism {  // Prism1\n"
                                 "  linear_spline\n"
                                 "  linear_sweep\n"
                                 "  0.000000,\n"
                                 "  1.000000,\n"
                                 "  6,\n"
                                 "  < 1.000000, 0.000000 >\n"
                                 "  < 0.500000, 0.866000 >\n"
                                 "  < -0.500000, 0.866000 >\n"
                                 "  < -1.000000, 0.000000 >\n"
                                 "  < -0.500000, -0.866000 >\n"
                                 "  < 0.500000, -0.866000 >\n"
                                 "}  // end Prism1\n"
                                 "\n");
  Prism->SetOpen(true);
  Prism->SetSturm(true);
  Prism->SetSweepType(PPrism::stConicSweep);
  Prism->Height1().SetValue(2.5, -1);
  Prism->Height2().SetValue(-1.0, -1);
  // The flags and values set above land in different places: sweep and heights stand before the
  // point count, open and sturm after the last point. Cutting the text at those two landmarks
  // checks both ends without listing the points again.
  const std::string Text = Items(*Prism);
  EXPECT_EQ(Text.substr(0, Text.find("  6,")),
            "  linear_spline\n  conic_sweep\n  2.500000,\n  -1.000000,\n");
  EXPECT_EQ(Text.substr(Text.find("  < 0.500000, -0.866000 >\n")),
            "  < 0.500000, -0.866000 >\n  open\n  sturm\n");
  // The stream's precision is restored.
  PPovStream S;
  // The points are written with six decimals while the stream normally uses three. Precision hands
  // back the setting it replaces, so a 3 here shows that the export put the old value back.
  Prism->ExportPov(S);
  EXPECT_EQ(S.Precision(3), 3u);
}

// A table of outlines: how each spline kind's closing rule splits them, as the script lists
// the points, as the preview meshes them and as the editors ask for the last sub-contour.
struct ContourCase {
  // One outline with the answers expected from the script export, the preview mesh and the contour
  // queries. The three must agree on where a sub-contour ends, which is why they share a row.
  const char *Label;
  PPrism::Spline_Type Type;
  Points P;
  // Indices into P in the order the script lists them. An index that appears twice is a point the
  // export repeats, either to close an open outline or to start the next bezier segment at the end
  // of the last one.
  std::vector<int> Exported;
  // True only where trailing points are dropped from the script. A rest can also be exported and
  // still not be filled, as with the lone linear point, so this flag says nothing about the mesh.
  bool RestLeftOut;
  std::vector<std::pair<int, int>> Meshed; // the sub-contours the preview fills
  // Where the last unclosed sub-contour begins. It equals the number of points when the last one
  // is closed and nothing follows.
  int LastStart;
};

// Closing rules behind the rows: a linear outline closes when a point repeats its first one; a
// quadratic one, whose first point only steers the curve, when the last repeats the second; a
// cubic one when the last but one repeats the second, the last point being a control again; a
// bezier one when a segment ends on the first point.
std::vector<ContourCase> ContourCases() {
  const Points C = Circle(6, 1.0);
  // Centred at x = 5 with radius 1, this circle spans x from 4 to 6 and cannot touch the one
  // around the origin, so the areas of two sub-contours simply add up.
  const Points Far = Circle(6, 1.0, 5.0);
  const Points Square = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  const PPrism::PXZPoint K(0.5, 2.0), P1(-1.0, 0.0), X(9.0, 9.0), Y(9.0, 8.0);
  using S = PPrism::Spline_Type;
  // Open outlines show what the export adds: quadratic repeats indices 0 and 1, cubic 0, 1 and 2,
  // and bezier appends a straight segment such as 3, 3, 0, 0 whose controls sit on its ends. In
  // the two-part bezier rows points 3 and 4 coincide, but 4 is the first control of the second
  // segment, not its start. A bezier rest of two is padded to 7, 8, 7, 7 and exported, yet not
  // meshed.
  return {
      {"linear hexagon", S::stLinear, C, {0, 1, 2, 3, 4, 5}, false, {{0, 5}}, 0},
      {"two closed linear outlines",
       S::stLinear,
       Join({Pick(C, {0, 2, 4, 0}), Pick(Far, {0, 2, 4, 0})}),
       {0, 1, 2, 3, 4, 5, 6, 7},
       false,
       {{0, 3}, {4, 7}},
       8},
      {"closed linear outline and a lone point",
       S::stLinear,
       Join({Pick(C, {0, 2, 4, 0}), Pick(Far, {0})}),
       {0, 1, 2, 3, 4},
       false,
       {{0, 3}},
       4},
      {"open quadratic outline",
       S::stQuadratic,
       Pick(C, {5, 0, 1, 2, 3}),
       {0, 1, 2, 3, 4, 0, 1},
       false,
       {{0, 4}},
       0},
      {"closed quadratic outline",
       S::stQuadratic,
       Pick(C, {4, 0, 2, 4, 0}),
       {0, 1, 2, 3, 4},
       false,
       {{0, 4}},
       5},
      {"closed quadratic outline and a rest of two",
       S::stQuadratic,
       Join({Pick(C, {4, 0, 2, 4, 0}), {X, Y}}),
       {0, 1, 2, 3, 4},
       true,
       {{0, 4}},
       5},
      {"closed quadratic outline and a rest of one",
       S::stQuadratic,
       Join({Pick(C, {4, 0, 2, 4, 0}), {X}}),
       {0, 1, 2, 3, 4},
       true,
       {{0, 4}},
       5},
      {"closed and open quadratic outlines",
       S::stQuadratic,
       Join({Pick(C, {4, 0, 2, 4, 0}), Pick(Far, {5, 0, 1, 2, 3})}),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6},
       false,
       {{0, 4}, {5, 9}},
       5},
      {"open cubic outline",
       S::stCubic,
       Pick(C, {5, 0, 1, 2, 3, 4}),
       {0, 1, 2, 3, 4, 5, 0, 1, 2},
       false,
       {{0, 5}},
       0},
      {"closed cubic outline",
       S::stCubic,
       Pick(C, {4, 0, 2, 3, 0, 2}),
       {0, 1, 2, 3, 4, 5},
       false,
       {{0, 5}},
       6},
      {"closed cubic outline and a rest of two",
       S::stCubic,
       Join({Pick(C, {4, 0, 2, 3, 0, 2}), {X, Y}}),
       {0, 1, 2, 3, 4, 5},
       true,
       {{0, 5}},
       6},
      {"open bezier segment",
       S::stBezier,
       Join({Pick(Square, {0, 1, 2, 3})}),
       {0, 1, 2, 3, 3, 3, 0, 0},
       false,
       {{0, 3}},
       0},
      {"closed bezier segment",
       S::stBezier,
       {Square[0], K, P1, Square[0]},
       {0, 1, 2, 3},
       false,
       {{0, 3}},
       4},
      {"open bezier outline of seven points",
       S::stBezier,
       {Square[0], Square[1], Square[2], Square[3], {0.0, -1.0}, {1.0, -1.0}, {1.0, -0.5}},
       {0, 1, 2, 3, 3, 4, 5, 6, 6, 6, 0, 0},
       false,
       {{0, 6}},
       0},
      {"closed and open bezier outlines",
       S::stBezier,
       Join({{Square[0], Square[1], Square[2], Square[3]},
             {Square[3], {1.0, -1.0}, Square[0]},
             Pick(Far, {0, 1, 2, 3})}),
       {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 7, 7},
       false,
       {{0, 6}, {7, 10}},
       7},
      {"closed bezier outline and a rest of two",
       S::stBezier,
       Join({{Square[0], Square[1], Square[2], Square[3]},
             {Square[3], {1.0, -1.0}, Square[0]},
             {X, Y}}),
       {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 7, 7},
       false,
       {{0, 6}},
       7},
  };
}

TEST(Prism, EverySplineKindClosesItsSubContoursTheSameWayEverywhere) {
  for (const ContourCase &Case : ContourCases()) {
    SCOPED_TRACE(Case.Label);
    auto Prism = MakePrism();
    PrismFill(*Prism, Case.Type, Case.P);
    // Starts as the opposite of what a failing row would need to see only for the rows with a
    // rest; for the others it shows that the export does not raise the flag needlessly.
    bool RestLeftOut = false;
    EXPECT_EQ(Prism->ExportIndices(&RestLeftOut), Case.Exported);
    EXPECT_EQ(RestLeftOut, Case.RestLeftOut);
    // The script lists exactly those points after their count.
    const std::string Text = Items(*Prism);
    // The count line is glued to the point lines, so the search succeeds only when the number, the
    // order and every coordinate stand together in the script.
    std::string Expected = "  " + std::to_string(Case.Exported.size()) + ",\n";
    PPovStream Numbers;
    // A fresh stream prints three decimals, whereas the script lists its points with six.
    Numbers.Precision(6);
    for (int e : Case.Exported)
      Numbers << "  < " << Case.P[static_cast<std::size_t>(e)].X() << ", "
              << Case.P[static_cast<std::size_t>(e)].Z() << " >\n";
    Expected += Numbers.Text();
    EXPECT_NE(Text.find(Expected), std::string::npos) << Text;
    // The mesh fills the sub-contours of the table and nothing else.
    double Area = 0.0;
    // Both areas rest on the prism's own sampling, so this compares which ranges are filled and
    // how they are triangulated. The shape of the curves is covered by the sampling test.
    for (const auto &Range : Case.Meshed)
      Area += ContourArea(*Prism, Range.first, Range.second);
    ASSERT_GT(Prism->MeshCount(), 0);
    EXPECT_EQ(Prism->MeshCount() % 3, 0);
    EXPECT_NEAR(MeshArea(*Prism), Area, 1e-6);
    EXPECT_EQ(Prism->GetLastCountourStartIndex(), Case.LastStart);
    // When the last sub-contour is closed, LastStart equals Count() and is not a valid start
    // index: IsLastContourClosed would fail its check.
    if (Case.LastStart < Prism->Count()) {
      EXPECT_FALSE(Prism->IsLastContourClosed(Case.LastStart));
    }
  }
}

TEST(Prism, RestsLeftOutOfTheScriptAreReportedAndRenderable) {
  auto Prism = MakePrism();
  const Points C = Circle(6, 1.0);
  // The first five points close, as the second and the fifth are the same, which leaves (9, 9) as
  // a rest of one.
  PrismFill(*Prism, PPrism::stQuadratic, Join({Pick(C, {4, 0, 2, 4, 0}), {{9.0, 9.0}}}));
  PScriptSanityCheckReport Report;
  Prism->Interface().LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 1);
  // The entry is a warning and not an error: the script stays usable without the dropped point.
  EXPECT_FALSE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Model, Prism.get());
  EXPECT_EQ(Report.Entries()[0].Message,
            "The points after the last closed sub-contour of the prism are too few to form an "
            "outline and are left out of the script.");
  auto Plain = MakePrism();
  PScriptSanityCheckReport Quiet;
  Plain->Interface().LoadScriptReport(Quiet, false);
  EXPECT_EQ(Quiet.Count(), 0);
}

TEST(Prism, LastContourQueries) {
  auto Prism = MakePrism();
  const Points C = Circle(6, 1.0);
  PrismFill(*Prism, PPrism::stLinear, Pick(C, {0, 2, 4, 0}));
  // The start index answers for whatever follows the last closed sub-contour, so it is 4 here, one
  // past the last point. Asking about index 0 still finds the closed outline that begins there.
  EXPECT_EQ(Prism->GetLastCountourStartIndex(), 4);
  EXPECT_TRUE(Prism->IsLastContourClosed(0));
  PrismFill(*Prism, PPrism::stQuadratic, Pick(C, {4, 0, 2, 4, 0}));
  EXPECT_TRUE(Prism->IsLastContourClosed(0));
  PrismFill(*Prism, PPrism::stCubic, Pick(C, {4, 0, 2, 3, 0, 2}));
  EXPECT_TRUE(Prism->IsLastContourClosed(0));
  PrismFill(*Prism, PPrism::stBezier, {{1, 0}, {1, 1}, {0, 1}, {1, 0}});
  EXPECT_TRUE(Prism->IsLastContourClosed(0));
  // With four points, index 4 is the value GetLastCountourStartIndex returns for a fully closed
  // prism; it must not be passed on unchecked.
  EXPECT_TRUE(FailsCheck([&] { Prism->IsLastContourClosed(4); }, "LastCountourStartIndex < Count()",
                         "RVLPrism"));
}

// -------------------------------------------------------------------------------------------------
// Sampling

TEST(Prism, SampleCountsOfEachKind) {
  struct SampleCase {
    const char *Label;
    PPrism::Spline_Type Type;
    Points P;
    int Divisions;
    int First, Last;
    std::size_t Samples;
  };
  const Points C = Circle(6, 1.0);
  // Spline segments yield Divisions + 1 samples each plus one final sample: five segments at 4
  // give 5 * 5 + 1 = 26, three give 16, and three at 5 divisions give 3 * 6 + 1 = 19. Linear
  // outlines keep just their points, whatever the divisions. A bezier segment yields 16 samples at
  // 4 divisions, and an open outline gets a second segment to close it.
  const SampleCase Cases[] = {
      {"linear", PPrism::stLinear, C, 4, 0, 5, 6},
      {"open quadratic: five segments", PPrism::stQuadratic, Pick(C, {0, 1, 2, 3, 4}), 4, 0, 4, 26},
      {"closed cubic: three segments", PPrism::stCubic, Pick(C, {0, 1, 2, 3, 1, 4}), 4, 0, 5, 16},
      {"closed quadratic at five divisions", PPrism::stQuadratic, Pick(C, {4, 0, 2, 4, 0}), 5, 0, 4,
       19},
      {"open bezier segment padded with a closing one", PPrism::stBezier, Pick(C, {0, 1, 2, 3}), 4,
       0, 3, 2 * 16},
  };
  for (const SampleCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    auto Prism = MakePrism();
    PrismFill(*Prism, Case.Type, Case.P);
    Prism->SetDivisions(Case.Divisions);
    PPolygonTriangulator::PContour Contour;
    Prism->LoadContour(Case.First, Case.Last, Contour);
    EXPECT_EQ(Contour.Vertices.size(), Case.Samples);
    EXPECT_EQ(Contour.Normals.size(), Case.Samples);
  }
  // A quadratic curve passes through its points; its normals turn the tangent outward.
  auto Prism = MakePrism();
  // Point 0 of this outline is C[5] and only steers the curve, so the first sample lies on C[1 -
  // 1], the second point. At the default 4 divisions a segment takes five samples, which puts the
  // next point at sample 5.
  PrismFill(*Prism, PPrism::stQuadratic, Pick(C, {5, 0, 1, 2, 3}));
  PPolygonTriangulator::PContour Contour;
  Prism->LoadContour(0, 4, Contour);
  EXPECT_NEAR((Contour.Vertices[0] - Vector3D(C[0].X(), 0.0, C[0].Z())).Length(), 0.0, 1e-6);
  EXPECT_NEAR((Contour.Vertices[5] - Vector3D(C[1].X(), 0.0, C[1].Z())).Length(), 0.0, 1e-6);
  // The circle is centred on the origin, so a positive dot product of normal and position means
  // that the normal points outward.
  EXPECT_GT(Contour.Normals[0] * Contour.Vertices[0], 0.0);

  PPolygonTriangulator::PContour Used;
  // One vertex and one normal are enough to make the contour count as used; LoadContour insists on
  // an empty one.
  Used.Vertices.emplace_back();
  Used.Normals.emplace_back();
  EXPECT_TRUE(
      FailsCheck([&] { Prism->LoadContour(0, 4, Used); }, "Contour.Vertices.empty()", "RVLPrism"));
  PPolygonTriangulator::PContour Fresh;
  // A range of 0 to 1 holds two points and an outline needs at least three. The next two calls
  // step over the lower and the upper end of the five points.
  EXPECT_TRUE(FailsCheck([&] { Prism->LoadContour(0, 1, Fresh); }, "c > 2", "RVLPrism"));
  EXPECT_TRUE(FailsCheck([&] { Prism->LoadContour(-1, 4, Fresh); }, "FirstIndex >= 0", "RVLPrism"));
  EXPECT_TRUE(FailsCheck([&] { Prism->LoadContour(0, 5, Fresh); },
                         "LastIndex < (int)FControlPoints.size()", "RVLPrism"));
}

// -------------------------------------------------------------------------------------------------
// Editing

TEST(Prism, EditingRules) {
  auto Prism = MakePrism();
  EXPECT_EQ(Prism->Count(), 6);
  EXPECT_EQ(Prism->Divisions(), 4);
  // Asking for the count also builds the mesh when it is out of date, so the mesh is valid from
  // here on. The hexagon gives four triangles with three vertices each.
  EXPECT_EQ(Prism->MeshCount(), 12);
  // Setting the value already in force must not throw the mesh away.
  Prism->SetDivisions(4);
  EXPECT_FALSE(Prism->MeshInvalid());
  // Divisions are clamped to 1..32 instead of refused: 0 becomes 1 and 100 becomes 32.
  Prism->SetDivisions(0);
  EXPECT_EQ(Prism->Divisions(), 1);
  EXPECT_TRUE(Prism->MeshInvalid());
  Prism->SetDivisions(100);
  EXPECT_EQ(Prism->Divisions(), 32);
  // Heights and flags leave the mesh alone.
  Prism->MeshCount();
  // The flat mesh lies at y = 0 and is moved to the heights later, so a height does not enter it.
  // The MeshCount call just before is needed, because the changed divisions had left the mesh
  // invalid.
  Prism->Height1().SetValue(-3.0, -1);
  Prism->SetOpen(true);
  Prism->SetSturm(true);
  EXPECT_FALSE(Prism->MeshInvalid());
  Prism->SetSweepType(PPrism::stConicSweep);
  EXPECT_TRUE(Prism->MeshInvalid());

  // Five points remain, one fewer than a cubic spline needs. The refused change must leave the
  // type linear, and with the sixth point back the same call succeeds.
  Prism->RemovePoint(5);
  EXPECT_TRUE(FailsCheck([&] { Prism->SetSplineType(PPrism::stCubic); }, "false", "RVLPrism"));
  EXPECT_EQ(Prism->SplineType(), PPrism::stLinear);
  Prism->AddPoint(PPrism::PXZPoint(0.5, -0.866));
  Prism->SetSplineType(PPrism::stCubic);
  EXPECT_EQ(Prism->SplineType(), PPrism::stCubic);
  // Six points are the minimum of the cubic kind, so even a valid index cannot be removed now.
  // DoRemovePoint refuses as well, through a check of its own.
  EXPECT_TRUE(FailsCheck([&] { Prism->RemovePoint(0); }, "MinPointCount() < Count()", "RVLPrism"));
  EXPECT_TRUE(FailsCheck([&] { Prism->DoRemovePoint(0); }, "false", "RVLPrism"));
  // The cast makes the first value past stBezier, which the type system alone would let through.
  EXPECT_TRUE(FailsCheck([&] { Prism->SetSplineType(static_cast<PPrism::Spline_Type>(4)); },
                         "rhs >= stLinear && rhs <= stBezier", "RVLPrism"));
  EXPECT_TRUE(FailsCheck([&] { Prism->SetSweepType(static_cast<PPrism::Sweep_Type>(2)); },
                         "rhs >= stLinearSweep && rhs <= stConicSweep", "RVLPrism"));
  EXPECT_TRUE(FailsCheck([&] { Prism->Point(6); }, "index >= 0 && index < Count()", "RVLPrism"));
  EXPECT_TRUE(FailsCheck([&] { Prism->SetPoint(-1, PPrism::PXZPoint()); },
                         "index >= 0 && index < Count()", "RVLPrism"));

  // An index equal to Count() is allowed and appends, and index 0 pushes the others up. From six
  // points this leads to eight, so 9 is the first index out of bounds; it raises an exception and
  // leaves the list as it was.
  Prism->InsertPoint(Prism->Count(), PPrism::PXZPoint(7.0, 8.0));
  EXPECT_EQ(Prism->Point(6).X(), 7.0);
  Prism->InsertPoint(0, PPrism::PXZPoint(-7.0, 8.0));
  EXPECT_EQ(Prism->Point(0).X(), -7.0);
  EXPECT_EQ(Prism->Count(), 8);
  EXPECT_EQ(ExceptionMessage([&] { Prism->InsertPoint(9, PPrism::PXZPoint()); }),
            "index out of bounds");
  EXPECT_EQ(Prism->Count(), 8);

  std::vector<PParameter *> Parameters, Base;
  Prism->Interface().GetParameters(Parameters);
  Prism->Interface().PShape::PInterface::GetParameters(Base);
  // The prism adds its two heights behind the parameters of the base class, so their positions are
  // counted from the size of the base list.
  ASSERT_EQ(Parameters.size(), Base.size() + 2);
  EXPECT_EQ(Parameters[Base.size()], &Prism->Height1());
  EXPECT_EQ(Parameters[Base.size() + 1], &Prism->Height2());
  EXPECT_EQ(Prism->Height1().Interface().Caption(), "height1");
}

TEST(Prism, CopiesKeepEverythingButTheMesh) {
  auto Prism = MakePrism();
  PrismFill(*Prism, PPrism::stBezier, {{1, 0}, {1, 1}, {0, 1}, {0, 0}});
  Prism->SetOpen(true);
  Prism->SetSturm(true);
  Prism->SetDivisions(7);
  Prism->SetSweepType(PPrism::stConicSweep);
  Prism->Height2().SetValue(3.0, -1);
  // Builds the original's mesh first; otherwise an invalid mesh in the copy would prove nothing.
  Prism->MeshCount();
  // Clone returns a raw pointer that the caller owns, hence the immediate wrapping.
  std::unique_ptr<PPrism> Copy(static_cast<PPrism *>(Prism->Clone()));
  EXPECT_TRUE(Copy->MeshInvalid());
  EXPECT_EQ(PrismScript(*Copy), PrismScript(*Prism));
  // The script does not mention the divisions, so the saved body is what shows that the 7 was
  // copied too.
  EXPECT_EQ(SaveBody(*Copy), SaveBody(*Prism));
  // The copy's interface has to point at the copy; one still tied to the source would edit the
  // wrong prism.
  EXPECT_EQ(Copy->Interface().Owner(), Copy.get());
  EXPECT_EQ(Copy->MeshCount(), Prism->MeshCount());
}

// -------------------------------------------------------------------------------------------------
// Chunk

TEST(Prism, ChunkBytesAndLoading) {
  auto Prism = MakePrism();
  PrismFill(*Prism, PPrism::stQuadratic, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 0}});
  Prism->SetSturm(true);
  Prism->SetDivisions(9);
  Prism->SetSweepType(PPrism::stConicSweep);
  Prism->Height1().SetValue(0.25, -1);
  // Order of the prism's own part: sturm, divisions, open, the two heights as nested chunks, the
  // point count, x and z of each point, then spline type and sweep type. The flags take two bytes
  // each.
  std::string Own = LeBool(true) + Le<int>(9) + LeBool(false) + SaveChunk(Prism->Height1()) +
                    SaveChunk(Prism->Height2()) + Le<int>(5);
  for (int i = 0; i < 5; ++i)
    Own += Le<double>(Prism->Point(i).X()) + Le<double>(Prism->Point(i).Z());
  Own += Le<int>(1) + Le<int>(1);
  const std::string Body = SaveBody(*Prism);
  ASSERT_GT(Body.size(), Own.size());
  // What the base class writes comes first, so the prism's own part is compared as the tail of the
  // body.
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);
  const std::string Chunk = SaveChunk(*Prism);
  EXPECT_EQ(Chunk.substr(0, 4), Le<std::uint32_t>(0x30350000));

  auto Loaded = MakePrism("Other");
  LoadChunk(Chunk, *Loaded, 10480);
  EXPECT_EQ(SaveBody(*Loaded), Body);
  EXPECT_EQ(PrismScript(*Loaded), PrismScript(*Prism));

  // Divisions are stored as read.
  const std::string Head = Body.substr(0, Body.size() - Own.size());
  // Wraps an altered tail into a complete chunk: id, size, body, end mark. The size counts the
  // four bytes of the end mark too, hence the + 4.
  const auto WithOwn = [&](const std::string &Tail) {
    const std::string B = Head + Tail;
    return Le<std::uint32_t>(idPrism) + Le<std::uint32_t>(std::uint32_t(B.size() + 4)) + B +
           Le<std::uint32_t>(0xFFFFFFFF);
  };
  // Cuts the sturm flag and the divisions (2 + 4 bytes) off the front and the two type numbers (8
  // bytes) off the end. What stays is the open flag, the heights, the count and the points, so the
  // cases can replace the parts around it.
  const std::string Mid = Own.substr(2 + 4, Own.size() - 6 - 8);
  auto Many = MakePrism();
  LoadChunk(WithOwn(LeBool(true) + Le<int>(100) + Mid + Le<int>(1) + Le<int>(1)), *Many, 10480);
  EXPECT_EQ(Many->Divisions(), 100);

  // Impossible counts and kinds are refused as damaged files.
  const std::string PointsPart = Mid.substr(Mid.size() - 5 * 16);
  // Five points of two doubles take 5 * 16 = 80 bytes. Taking those, the four-byte count and the
  // two-byte open flag away from Mid leaves the two height chunks.
  const std::string Heights = Mid.substr(2, Mid.size() - 2 - 4 - 5 * 16);
  struct Damaged {
    const char *Label;
    std::string Chunk;
  };
  // Each row damages one value and keeps the rest well formed. A count of 1 << 28 would need 4 GiB
  // of points, so it has to be measured against the chunk; the row with two points has a matching
  // length and fails only because an outline needs more.
  const Damaged Cases[] = {
      {"spline type 4", WithOwn(LeBool(true) + Le<int>(9) + Mid + Le<int>(4) + Le<int>(0))},
      {"sweep type 2", WithOwn(LeBool(true) + Le<int>(9) + Mid + Le<int>(0) + Le<int>(2))},
      {"cubic with five points",
       WithOwn(LeBool(true) + Le<int>(9) + Mid + Le<int>(2) + Le<int>(0))},
      {"negative divisions", WithOwn(LeBool(true) + Le<int>(-1) + Mid + Le<int>(0) + Le<int>(0))},
      {"huge divisions", WithOwn(LeBool(true) + Le<int>(1 << 30) + Mid + Le<int>(0) + Le<int>(0))},
      {"more points than the chunk holds",
       WithOwn(LeBool(true) + Le<int>(9) + LeBool(false) + Heights + Le<int>(1 << 28) + PointsPart +
               Le<int>(0) + Le<int>(0))},
      {"two points", WithOwn(LeBool(true) + Le<int>(9) + LeBool(false) + Heights + Le<int>(2) +
                             PointsPart.substr(0, 32) + Le<int>(0) + Le<int>(0))},
  };
  for (const Damaged &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    auto Target = MakePrism();
    EXPECT_THROW(LoadChunk(Case.Chunk, *Target, 10480), PFilerException);
  }
}

// -------------------------------------------------------------------------------------------------
// Faces and boxes

struct FaceCount {
  int Triangles = 0;
  int Quadrangles = 0;
  double Volume = 0.0;
  Vector3D Area;
  bool Complemented = false;
};

FaceCount Faces(PPrism &Prism) {
  PFaces Faces;
  // Both flags start with the opposite of the expected result, so the test notices if LoadFaces
  // leaves them untouched.
  Faces.Complemented = !Prism.Inverse();
  Faces.OpenMesh = true;
  PProgressReporter Reporter;
  Prism.LoadFaces(Faces, Reporter, -1);
  FaceCount Result;
  for (PFace *Face : Faces.Faces) {
    EXPECT_EQ(Face->Model, &Prism);
    if (dynamic_cast<PTriangularFace *>(Face) != nullptr)
      ++Result.Triangles;
    else
      ++Result.Quadrangles;
  }
  // The volume is signed and turns negative when the faces look inward; the area is a vector sum,
  // which cancels to zero over a closed surface.
  MeshTest::Measure(Faces.Faces, Result.Volume, Result.Area);
  Result.Complemented = Faces.Complemented;
  EXPECT_FALSE(Faces.OpenMesh);
  return Result;
}

TEST(Prism, FacesEncloseTheSweptOutline) {
  // The default outline is six triangles of base 1 and height 0.866, about 2.598 in all.
  const double Hexagon = 6.0 * 0.5 * 0.866;
  struct SweepCase {
    const char *Label;
    PPrism::Sweep_Type Sweep;
    double H1, H2;
    int Triangles, Quadrangles;
    double Volume;
  };
  // A conic sweep scales the outline by y, so from 0.5 to 2 the volume is the outline's area times
  // (2^3 - 0.5^3) / 3 = 2.625. Where a height is 0 that cap shrinks to the apex, leaving 4 cap and
  // 6 side triangles. Heights of opposite sign give two cones meeting at the origin, with 8 cap
  // and 12 side triangles and no quadrangles.
  const SweepCase Cases[] = {
      {"linear 0..1", PPrism::stLinearSweep, 0.0, 1.0, 8, 6, Hexagon},
      {"linear 1..0", PPrism::stLinearSweep, 1.0, 0.0, 8, 6, Hexagon},
      {"conic 0..1: apex below", PPrism::stConicSweep, 0.0, 1.0, 4 + 6, 0, Hexagon / 3.0},
      {"conic 0.5..2", PPrism::stConicSweep, 0.5, 2.0, 8, 6, Hexagon * (8.0 - 0.125) / 3.0},
      {"conic -1..1", PPrism::stConicSweep, -1.0, 1.0, 8 + 12, 0, Hexagon * 2.0 / 3.0},
      {"conic -2..-1", PPrism::stConicSweep, -2.0, -1.0, 8, 6, Hexagon * (8.0 - 1.0) / 3.0},
  };
  for (const SweepCase &Case : Cases)
    for (int Variant = 0; Variant < 4; ++Variant) {
      // The two bits of Variant run through the four combinations of mirrored and inverse.
      const bool Mirrored = (Variant & 1) != 0, Inverse = (Variant & 2) != 0;
      SCOPED_TRACE(std::string(Case.Label) + (Mirrored ? ", mirrored" : "") +
                   (Inverse ? ", inverse" : ""));
      auto Prism = MakePrism();
      Prism->SetSweepType(Case.Sweep);
      Prism->Height1().SetValue(Case.H1, -1);
      Prism->Height2().SetValue(Case.H2, -1);
      Prism->Transform().Translation().X()->SetValue(2.0, -1);
      Prism->Transform().Rotation().Z()->SetValue(40.0, -1);
      // A scaling of -1 keeps the size but reverses the turning direction of every face. LoadFaces
      // has to make up for it, since the expected sign of the volume depends on Inverse alone.
      if (Mirrored)
        Prism->Transform().Scaling().Y()->SetValue(-1.0, -1);
      Prism->SetInverse(Inverse);
      const FaceCount Result = Faces(*Prism);
      EXPECT_EQ(Result.Triangles, Case.Triangles);
      EXPECT_EQ(Result.Quadrangles, Case.Quadrangles);
      EXPECT_NEAR(Result.Area.Length(), 0.0, 1e-9);
      EXPECT_NEAR(Result.Volume, Inverse ? -Case.Volume : Case.Volume, 1e-6);
      EXPECT_EQ(Result.Complemented, Inverse);
    }
  auto Open = MakePrism();
  Open->SetOpen(true);
  const FaceCount Walls = Faces(*Open);
  // An open prism loses both caps, 4 triangles each, and keeps one quadrangle per outline edge.
  EXPECT_EQ(Walls.Triangles, 0);
  EXPECT_EQ(Walls.Quadrangles, 6);
}

TEST(Prism, FlatMeshOfTheDefaultHexagon) {
  auto Prism = MakePrism();
  ASSERT_EQ(Prism->MeshCount(), 12);
  int Flagged = 0;
  for (int k = 0; k < 12; ++k) {
    const Vector3D &p = Prism->MeshVertices()[static_cast<std::size_t>(k)];
    EXPECT_EQ(p[1], 0.0);
    // The flag marks a vertex where an edge of the outline starts. Four triangles have 12 edges: 6
    // on the outline and 3 inner diagonals, each counted twice, so 6 flags are expected.
    if (!Prism->MeshEdgeFlags()[static_cast<std::size_t>(k)])
      continue;
    ++Flagged;
    // A wall normal is horizontal, of length 1, and looks away from the hexagon's centre.
    const Vector3D &n = Prism->MeshNormals()[static_cast<std::size_t>(k)];
    EXPECT_NEAR(n.Length(), 1.0, 1e-12);
    EXPECT_GT(n * p, 0.0);
  }
  EXPECT_EQ(Flagged, 6);
  EXPECT_NEAR(MeshArea(*Prism), 6.0 * 0.5 * 0.866, 1e-9);
}

TEST(Prism, ABoxOfTheMeshAtBothHeights) {
  struct BoxCase {
    const char *Label;
    PPrism::Sweep_Type Sweep;
    double H1, H2;
    Vector3D Min, Max;
  };
  // The first row has its heights in falling order and the box must still sort them. In a conic
  // sweep the larger absolute height sets the width: at 2 the outline reaches 2 * 0.866 = 1.732 in
  // z, and at -1 and 1 it has its plain size.
  const BoxCase Cases[] = {
      {"linear", PPrism::stLinearSweep, 2.0, -1.0, {-1.0, -1.0, -0.866}, {1.0, 2.0, 0.866}},
      {"conic 0.5..2", PPrism::stConicSweep, 0.5, 2.0, {-2.0, 0.5, -1.732}, {2.0, 2.0, 1.732}},
      {"conic -1..1", PPrism::stConicSweep, -1.0, 1.0, {-1.0, -1.0, -0.866}, {1.0, 1.0, 0.866}},
  };
  for (const BoxCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    auto Prism = MakePrism();
    Prism->SetSweepType(Case.Sweep);
    Prism->Height1().SetValue(Case.H1, -1);
    Prism->Height2().SetValue(Case.H2, -1);
    PBoundingBox Box;
    Prism->GetUntransformedBoundingBox(Box, -1);
    ASSERT_TRUE(Box.Initialized());
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Box.Min()[i], Case.Min[i], 1e-9);
      EXPECT_NEAR(Box.Max()[i], Case.Max[i], 1e-9);
    }
  }
}

// -------------------------------------------------------------------------------------------------
// Drawing

TEST(Prism, DrawingInTheOffscreenContext) {
  // Has to outlive all OpenGL calls of the test, so it is created before the loop.
  Testing::POffscreenContext Context;
  struct DrawCase {
    const char *Label;
    PPrism::Sweep_Type Sweep;
    double H1, H2;
    bool Open;
    int Polygons; // a quadrangle counts as two
  };
  // Each sum is caps plus walls. Six wall quadrangles count as 12, and the double cone reaches the
  // same 12 with real triangles; with the apex at 0 one cap is gone and each wall is a single
  // triangle.
  const DrawCase Cases[] = {
      {"linear", PPrism::stLinearSweep, 0.0, 1.0, false, 8 + 12},
      {"open linear", PPrism::stLinearSweep, 0.0, 1.0, true, 12},
      {"conic 0..1", PPrism::stConicSweep, 0.0, 1.0, false, 4 + 6},
      {"conic -1..1", PPrism::stConicSweep, -1.0, 1.0, false, 8 + 12},
      {"conic 0.5..1", PPrism::stConicSweep, 0.5, 1.0, false, 8 + 12},
  };
  for (const DrawCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    auto Prism = MakePrism();
    Prism->SetSweepType(Case.Sweep);
    Prism->Height1().SetValue(Case.H1, -1);
    Prism->Height2().SetValue(Case.H2, -1);
    Prism->SetOpen(Case.Open);
    // Feedback reports only what is left after clipping, so the solid is shrunk; a part outside
    // the view volume would be missing from the count.
    Prism->Transform().Scaling().X()->SetValue(0.4, -1);
    Prism->Transform().Scaling().Y()->SetValue(0.4, -1);
    Prism->Transform().Scaling().Z()->SetValue(0.4, -1);
    PRenderInfo Info;
    const auto Primitives = Testing::POffscreenContext::Feedback([&] {
      glPushMatrix();
      int Name = 0;
      Prism->Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    int Polygons = 0;
    for (const auto &P : Primitives)
      Polygons += P.Token == GL_POLYGON_TOKEN;
    EXPECT_EQ(Polygons, Case.Polygons);
    // Checked inside the loop, so an OpenGL error is reported under the label of the case that
    // caused it.
    EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

} // namespace
} // namespace RVL
