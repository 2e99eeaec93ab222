/*
 * Draws paths into a device context, turns them into contours with PathPolygon and checks the
 * solid that PathExtruder builds from them. The y axis is flipped on the way, so the device point
 * (0, -10) is expected at Y = 10. The tests index into a fixed vertex order: the front cap at Z =
 * 0, its copy at Z = 100, then front and back pairs for the walls. Indices also run front, back,
 * walls, with six to a wall.
 */
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPathExtruder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace RVL {
namespace {

void ExpectNormal(const Vertex &V, double x, double y, double z) {
  EXPECT_NEAR(V.NormalX, x, 1e-12);
  EXPECT_NEAR(V.NormalY, y, 1e-12);
  EXPECT_NEAR(V.NormalZ, z, 1e-12);
}

// The right-hand normal's z of a triangle of the extruder.
double FacingZ(const PathExtruder &E, std::size_t k) {
  const Vertex &a = E.Vertices[E.Indices[k]], &b = E.Vertices[E.Indices[k + 1]],
               &c = E.Vertices[E.Indices[k + 2]];
  // Twice the triangle's signed area in X and Y: negative when it runs clockwise with Y up, as the
  // front cap's triangles do.
  return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

TEST(PathExtruderTest, SquareOutline) {
  PDeviceContext dc;
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(0, -10);
  dc.LineTo(10, -10);
  dc.LineTo(10, 0);
  dc.CloseFigure();
  dc.EndPath();
  const PathPolygon Polygon(&dc);
  ASSERT_EQ(Polygon.size(), 1u);
  const PathExtruder E(Polygon);
  // Four points twice for the caps and two pairs at each of four sharp corners give 8 + 16 = 24.
  // Two triangles per cap and two per wall give 12 + 24 = 36 indices.
  ASSERT_EQ(E.Vertices.size(), 24u);
  ASSERT_EQ(E.Indices.size(), 36u);
  // X, Y, U and V of each front point. V runs against Y: here U = X / 10 and V = 1 - Y / 10, so
  // (0, 10) gets (0, 0).
  const double Front[4][4] = {{0, 0, 0, 1}, {0, 10, 0, 0}, {10, 10, 1, 0}, {10, 0, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Vertex &V = E.Vertices[static_cast<std::size_t>(i)];
    EXPECT_EQ(V.X, Front[i][0]);
    EXPECT_EQ(V.Y, Front[i][1]);
    EXPECT_EQ(V.Z, 0.0);
    EXPECT_EQ(V.U, Front[i][2]);
    EXPECT_EQ(V.V, Front[i][3]);
    ExpectNormal(V, 0, 0, -1);
    const Vertex &B = E.Vertices[static_cast<std::size_t>(i + 4)];
    EXPECT_EQ(B.X, V.X);
    EXPECT_EQ(B.Z, 100.0);
    ExpectNormal(B, 0, 0, 1);
  }
  // Front triangles face -z (seen from -z counter-clockwise), back triangles +z.
  for (std::size_t k = 0; k < 6; k += 3)
    EXPECT_LT(FacingZ(E, k), 0.0) << k;
  for (std::size_t k = 6; k < 12; k += 3)
    EXPECT_GT(FacingZ(E, k), 0.0) << k;
  // Every corner is sharp: two pairs per point, the first with the normal of the edge before.
  const double EdgeNormals[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    // Wall vertices start after the 8 of the caps, four to a point. Point 0 has 8 to 11, and the
    // edge before it is (0 + 3) % 4 = 3, the one that closes the figure.
    const std::size_t Base = 8 + 4 * static_cast<std::size_t>(f);
    const int Before = (f + 3) % 4;
    for (std::size_t k = 0; k < 2; ++k) {
      ExpectNormal(E.Vertices[Base + k], EdgeNormals[Before][0], EdgeNormals[Before][1], 0);
      ExpectNormal(E.Vertices[Base + 2 + k], EdgeNormals[f][0], EdgeNormals[f][1], 0);
    }
    EXPECT_EQ(E.Vertices[Base].Z, 0.0);
    EXPECT_EQ(E.Vertices[Base + 1].Z, 100.0);
    EXPECT_EQ(E.Vertices[Base].X, Front[f][0]);
  }
  const std::vector<std::uint32_t> Side(E.Indices.begin() + 12, E.Indices.end());
  EXPECT_EQ(std::vector<std::uint32_t>(Side.begin(), Side.begin() + 6),
            std::vector<std::uint32_t>({10, 11, 12, 12, 11, 13}));
  EXPECT_EQ(std::vector<std::uint32_t>(Side.end() - 6, Side.end()),
            std::vector<std::uint32_t>({22, 23, 8, 8, 23, 9}));
}

// A flattened circle of radius 50 around (0, -50), clockwise in the extruder's space.
void Circle(PDeviceContext &dc, int n, int cx = 0, int cy = -50, int r = 50, bool Ccw = false) {
  const double Pi = std::acos(-1.0);
  for (int k = 0; k < n; ++k) {
    const double a = (Ccw ? -1 : 1) * 2 * Pi * k / n;
    const std::int32_t x = cx + static_cast<std::int32_t>(std::lround(r * std::cos(a)));
    const std::int32_t y = cy + static_cast<std::int32_t>(std::lround(r * std::sin(a)));
    if (k == 0)
      dc.MoveTo(x, y);
    else
      dc.LineTo(x, y);
  }
  dc.CloseFigure();
}

TEST(PathExtruderTest, SmoothOutlineGetsOnePairPerPoint) {
  PDeviceContext dc;
  dc.BeginPath();
  Circle(dc, 24);
  dc.EndPath();
  // The braces are needed: with parentheses this would declare a function that takes a PathPolygon
  // &dc.
  const PathExtruder E{PathPolygon(&dc)};
  // Turns of about 15 degrees are smoothed, so a point needs one pair instead of two: 48 + 48
  // vertices. A cap of 24 points has 22 triangles.
  EXPECT_EQ(E.Vertices.size(), 24u * 2 + 24 * 2);
  EXPECT_EQ(E.Indices.size(), 2 * 3 * 22u + 24 * 6);
  // Smoothed side normals point away from the centre.
  for (std::size_t i = 48; i < E.Vertices.size(); ++i) {
    const Vertex &V = E.Vertices[i];
    const double Radial = (V.X * V.NormalX + (V.Y - 50) * V.NormalY) / 50;
    EXPECT_GT(Radial, 0.98) << i; // the points are rounded to whole units
    EXPECT_NEAR(std::hypot(V.NormalX, V.NormalY), 1.0, 1e-12);
  }
}

TEST(PathExtruderTest, HoleStaysOpenAndGetsItsOwnWalls) {
  for (bool Ccw : {false, true}) {
    SCOPED_TRACE(Ccw);
    PDeviceContext dc;
    dc.BeginPath();
    dc.MoveTo(0, 0);
    dc.LineTo(0, -100);
    dc.LineTo(100, -100);
    dc.LineTo(100, 0);
    dc.CloseFigure();
    Circle(dc, 16, 50, -50, 20, Ccw);
    dc.EndPath();
    const PathPolygon Polygon(&dc);
    ASSERT_EQ(Polygon.size(), 2u);
    const PathExtruder E(Polygon);
    const std::size_t n = 20;
    EXPECT_EQ(E.Vertices.size(), 2 * n + 4 * 4 + 16 * 2); // the square's corners are sharp
    // The front cap's area is the square less the polygon of the hole.
    double Area = 0.0;
    // The n walls take six indices each; the rest is shared by two equal caps, three to a
    // triangle.
    std::size_t FrontTriangles = (E.Indices.size() - 6 * n) / 6;
    for (std::size_t k = 0; k < 3 * FrontTriangles; k += 3) {
      Area += std::fabs(FacingZ(E, k)) / 2;
      // No triangle covers the hole's centre.
      const Vertex &a = E.Vertices[E.Indices[k]], &b = E.Vertices[E.Indices[k + 1]],
                   &c = E.Vertices[E.Indices[k + 2]];
      const auto Side = [](const Vertex &p, const Vertex &q) {
        return (q.X - p.X) * (50 - p.Y) - (q.Y - p.Y) * (50 - p.X);
      };
      const double s1 = Side(a, b), s2 = Side(b, c), s3 = Side(c, a);
      // The centre is inside when all three sides have the same sign. Both signs are tried, so the
      // winding does not matter.
      EXPECT_FALSE((s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0));
    }
    double Hole = 0.0;
    // Front vertices 4 to 19 are the hole's points. The sum is twice its area, with a sign that
    // depends on Ccw, hence the fabs below.
    for (std::size_t i = 4; i < 20; ++i) {
      const Vertex &p = E.Vertices[i], &q = E.Vertices[i + 1 < 20 ? i + 1 : 4];
      Hole += p.X * q.Y - q.X * p.Y;
    }
    EXPECT_NEAR(Area, 10000.0 - std::fabs(Hole) / 2, 1e-6);
  }
}

TEST(PathExtruderTest, CrossingEdgesMakePointsWithBackCopiesButNoWalls) {
  PDeviceContext dc;
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(10, -10);
  dc.LineTo(10, 0);
  dc.LineTo(0, -10); // a bow tie: the edges cross at (5, -5)
  dc.EndPath();
  const PathExtruder E{PathPolygon(&dc)};
  ASSERT_EQ(E.Vertices.size(), 2 * 5u + 4 * 4); // every point of a bow tie is sharp
  // The made point follows the four given ones in the front cap, so its back copy is at 5 + 4 = 9.
  const Vertex &Made = E.Vertices[4];
  EXPECT_NEAR(Made.X, 5.0, 1e-9);
  EXPECT_NEAR(Made.Y, 5.0, 1e-9);
  EXPECT_NEAR(Made.U, 0.5, 1e-6);
  EXPECT_NEAR(Made.V, 0.5, 1e-6);
  EXPECT_EQ(E.Vertices[9].Z, 100.0);
  EXPECT_NEAR(E.Vertices[9].X, 5.0, 1e-9);
}

TEST(PathExtruderTest, PathsAndTheirFailures) {
  PDeviceContext dc;
  try {
    PathPolygon Polygon(&dc);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error &e) {
    EXPECT_EQ(std::string(e.what()), "PathPolygon constructor: FlattenPath failed.");
  }
  dc.BeginPath();
  dc.EndPath();
  const PathPolygon Empty(&dc);
  EXPECT_TRUE(Empty.empty());
  const PathExtruder Nothing(Empty);
  EXPECT_TRUE(Nothing.Vertices.empty());
  EXPECT_TRUE(Nothing.Indices.empty());

  // Two figures, close flags inside: two contours; a curve is flattened into lines.
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(0, -10);
  dc.CloseFigure();
  // Closing a figure does not start a new contour, MoveTo does: this point becomes the third of
  // the first contour.
  dc.LineTo(10, -10);
  dc.MoveTo(20, 0);
  dc.PolyBezierTo(POINT{20, -40}, POINT{60, -40}, POINT{60, 0});
  dc.CloseFigure();
  dc.EndPath();
  const PathPolygon Two(&dc);
  ASSERT_EQ(Two.size(), 2u);
  EXPECT_EQ(Two[0].size(), 3u);
  EXPECT_GT(Two[1].size(), 4u);
  EXPECT_EQ(Two[1].back().x, 60);
  EXPECT_EQ(Two[1].back().y, 0);
  // The constructor flattens the path in the context itself. The close flag is masked off because
  // it can be combined with a point's type.
  for (unsigned char t : dc.Types)
    EXPECT_NE(t & ~PT_CLOSEFIGURE, PT_BEZIERTO);
}

} // namespace
} // namespace RVL
