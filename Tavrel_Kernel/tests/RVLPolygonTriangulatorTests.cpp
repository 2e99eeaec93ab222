/*
 * Feeds hand-made flat contours to the polygon triangulator and judges the triangles by their
 * count, total area and whether chosen points are covered. Contour and Square build the input,
 * ExpectInvariants checks that the output arrays agree in size, and Area sums the triangles and
 * probes a point through Cross. Contours are added first, then Triangulate fills the arrays that
 * the checks read. The contours lie in the plane z = 0.5, so the area and cover checks work on x
 * and y alone.
 */
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPolygonTriangulator.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace RVL {
namespace {

using PContour = PPolygonTriangulator::PContour;

// Pushes one normal with each vertex, because a contour whose two counts differ is refused when it
// is copied or added.
PContour Contour(const std::vector<std::pair<double, double>> &Points) {
  PContour C;
  for (const auto &P : Points) {
    C.Vertices.push_back(Vector3D(P.first, P.second, 0.5));
    C.Normals.push_back(Vector3D(0, 0, 1));
  }
  return C;
}

// Counter-clockwise by default, clockwise when Reversed; both start at (Lo, Lo) and enclose the
// same area.
PContour Square(double Lo, double Hi, bool Reversed = false) {
  if (Reversed)
    return Contour({{Lo, Lo}, {Lo, Hi}, {Hi, Hi}, {Hi, Lo}});
  return Contour({{Lo, Lo}, {Hi, Lo}, {Hi, Hi}, {Lo, Hi}});
}

// Twice the signed area of a, b, c in the xy plane, positive when they turn counter-clockwise:
// (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1, an area of 0.5.
double Cross(const Vector3D &a, const Vector3D &b, const Vector3D &c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// The total area of the triangles and whether any of them covers the point.
double Area(const PPolygonTriangulator &T, const Vector3D &Point, bool &Covered) {
  const std::vector<Vector3D> V = T.Vertices();
  const std::vector<std::uint32_t> I = T.Indices();
  double Total = 0.0;
  Covered = false;
  // With the bound written as k + 2 an empty index list skips the loop; size() - 2 would wrap
  // round to a huge unsigned number.
  for (std::size_t k = 0; k + 2 < I.size(); k += 3) {
    const Vector3D &a = V[I[k]], &b = V[I[k + 1]], &c = V[I[k + 2]];
    // Absolute areas cannot cancel, so overlapping triangles would push the total above the
    // outline's area.
    Total += std::fabs(Cross(a, b, c)) / 2;
    const double d1 = Cross(a, b, Point), d2 = Cross(b, c, Point), d3 = Cross(c, a, Point);
    // The point must lie on the same side of all three edges, for either direction of turning. A
    // point on an edge counts as not covered, so probes have to keep off possible diagonals.
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))
      Covered = true;
  }
  return Total;
}

void ExpectInvariants(const PPolygonTriangulator &T) {
  EXPECT_EQ(T.Indices().size() % 3, 0u);
  EXPECT_EQ(T.EdgeFlags().size(), T.Indices().size());
  EXPECT_EQ(T.Normals().size(), T.Vertices().size());
  for (std::uint32_t i : T.Indices())
    EXPECT_LT(i, T.Vertices().size());
}

TEST(PolygonTriangulatorTest, ConvexContourAndItsBoundaryFlags) {
  PPolygonTriangulator T;
  EXPECT_EQ(T.ContourCount(), 0);
  T.AddContour(Contour({{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}}));
  EXPECT_EQ(T.ContourCount(), 1);
  T.Triangulate();
  ExpectInvariants(T);
  // Five corners give 5 - 2 = 3 triangles, so nine indices and no added vertices.
  EXPECT_EQ(T.Indices().size(), 9u);
  EXPECT_EQ(T.Vertices().size(), 5u);
  EXPECT_EQ(T.Vertices()[3], Vector3D(1, 3, 0.5));

  PPolygonTriangulator Q;
  Q.AddContour(Square(0, 1));
  Q.Triangulate();
  ExpectInvariants(Q);
  ASSERT_EQ(Q.Indices().size(), 6u);
  // Each flag belongs to the edge from its vertex to the next of its triangle: the four sides
  // are boundary, the diagonal (on both sides) is not.
  const std::vector<std::uint32_t> I = Q.Indices();
  const std::vector<bool> F = Q.EdgeFlags();
  int Boundary = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    // The next corner wraps within its own triangle: k = 4 gives 4 - 1 + 2 = 5, and k = 5 gives 5
    // - 2 + 0 = 3.
    const std::uint32_t a = I[k], b = I[k - k % 3 + (k + 1) % 3];
    // Sides join neighbours modulo 4: 3-0 counts because (3 + 1) % 4 is 0, while 0-2 fails both
    // ways round.
    const bool Side = (a + 1) % 4 == b || (b + 1) % 4 == a;
    EXPECT_EQ(F[k], Side) << a << "-" << b;
    Boundary += F[k];
  }
  EXPECT_EQ(Boundary, 4);

  PPolygonTriangulator One;
  One.AddContour(Contour({{0, 0}, {1, 0}, {0, 1}}));
  One.Triangulate();
  EXPECT_EQ(One.EdgeFlags(), std::vector<bool>({true, true, true}));
}

TEST(PolygonTriangulatorTest, ConcaveContourIsFilledExactly) {
  // An L and a comb: the triangles cover the outline's area and nothing of its notches.
  struct PCase {
    std::vector<std::pair<double, double>> Points;
    double Area;
    Vector3D Outside, Inside;
  };
  // The L measures 3 + 2 = 5; the comb is a 5 by 1 bar with three teeth of 1 by 2, 5 + 6 = 11.
  const PCase Cases[] = {
      {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0, {2, 2, 0.5}, {0.3, 2.1, 0.5}},
      {{{0, 0},
        {5, 0},
        {5, 3},
        {4, 3},
        {4, 1},
        {3, 1},
        {3, 3},
        {2, 3},
        {2, 1},
        {1, 1},
        {1, 3},
        {0, 3}},
       11.0,
       {3.5, 2, 0.5},
       {4.6, 2.2, 0.5}},
  };
  for (const PCase &c : Cases) {
    SCOPED_TRACE(c.Area);
    PPolygonTriangulator T;
    T.AddContour(Contour(c.Points));
    T.Triangulate();
    ExpectInvariants(T);
    EXPECT_EQ(T.Indices().size(), 3 * (c.Points.size() - 2));
    bool Covered = true;
    EXPECT_NEAR(Area(T, c.Outside, Covered), c.Area, 1e-9);
    EXPECT_FALSE(Covered);
    Area(T, c.Inside, Covered);
    EXPECT_TRUE(Covered);
  }
}

// A point is filled when an odd number of squares surrounds it, whichever way the inner one runs.
// Its winding number in the hole is 2 or, when reversed, 0, and both are even.
TEST(PolygonTriangulatorTest, NestedContoursCutHolesByTheOddRule) {
  for (bool Reversed : {false, true}) {
    SCOPED_TRACE(Reversed);
    PPolygonTriangulator Ring;
    Ring.AddContour(Square(0, 4));
    Ring.AddContour(Square(1, 3, Reversed));
    Ring.Triangulate();
    ExpectInvariants(Ring);
    bool Covered = true;
    // 16 - 4 = 12 for the ring; the island below adds its own 1 and makes 13.
    EXPECT_NEAR(Area(Ring, Vector3D(2.2, 1.9, 0.5), Covered), 12.0, 1e-9);
    EXPECT_FALSE(Covered);
    EXPECT_EQ(Ring.Vertices().size(), 8u);

    PPolygonTriangulator Island;
    Island.AddContour(Square(0, 4));
    Island.AddContour(Square(1, 3, Reversed));
    Island.AddContour(Square(1.5, 2.5));
    Island.Triangulate();
    EXPECT_NEAR(Area(Island, Vector3D(2.2, 1.9, 0.5), Covered), 13.0, 1e-9);
    EXPECT_TRUE(Covered);
    Area(Island, Vector3D(1.2, 2.1, 0.5), Covered);
    EXPECT_FALSE(Covered);
  }
}

TEST(PolygonTriangulatorTest, SelfCrossingStarCombinesVerticesAndLeavesItsCentreOpen) {
  const double Pi = std::acos(-1.0);
  std::vector<std::pair<double, double>> Points;
  for (int k = 0; k < 5; ++k) {
    // Steps over every second corner, 0, 2, 4, 1, 3, which makes the sides cross.
    const double a = Pi / 2 + 2 * Pi * (2 * k % 5) / 5;
    Points.push_back({std::cos(a), std::sin(a)});
  }
  PContour Star = Contour(Points);
  Star.Normals[0] = Vector3D(0, 0, 2); // not unit: combined normals are weighted sums
  PPolygonTriangulator T;
  T.AddContour(Star);
  T.Triangulate();
  ExpectInvariants(T);
  const std::vector<Vector3D> V = T.Vertices(), N = T.Normals();
  // Five corners come first, then the five crossings, hence the loop from index 5.
  ASSERT_EQ(V.size(), 10u);
  for (std::size_t i = 5; i < V.size(); ++i) {
    EXPECT_NEAR(V[i][2], 0.5, 1e-6); // GLU weighs in single precision
    EXPECT_GE(N[i][2], 1.0 - 1e-6);
    EXPECT_LE(N[i][2], 2.0 + 1e-6);
  }
  bool Covered = true;
  Area(T, Vector3D(0, 0, 0.5), Covered);
  EXPECT_FALSE(Covered);

  // A second triangulation gives the same output, not a doubled one.
  const std::vector<std::uint32_t> First = T.Indices();
  T.Triangulate();
  EXPECT_EQ(T.Indices(), First);
  EXPECT_EQ(T.Vertices().size(), 10u);
}

TEST(PolygonTriangulatorTest, ContourCopiesCheckTheirCounts) {
  // One vertex and no normal, so the counts differ.
  PContour Bad;
  Bad.Vertices.push_back(Vector3D());
  EXPECT_THROW(PContour Copy(Bad), EAssertionFailed);
  PContour Good = Square(0, 1);
  EXPECT_THROW(Good = Bad, EAssertionFailed);
  PPolygonTriangulator T;
  EXPECT_THROW(T.AddContour(Bad), EAssertionFailed);
  EXPECT_EQ(T.ContourCount(), 0);
  // The failed assignment has copied all the same; assigning a contour to itself keeps it.
  EXPECT_EQ(Good.Vertices.size(), 1u);
  PContour Kept = Square(0, 1);
  // Alias is Kept itself: an assignment that cleared its target before copying would leave no
  // vertices.
  const PContour &Alias = Kept;
  Kept = Alias;
  EXPECT_EQ(Kept.Vertices.size(), 4u);
}

} // namespace
} // namespace RVL
