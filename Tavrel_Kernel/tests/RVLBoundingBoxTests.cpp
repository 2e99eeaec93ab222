/*
 * Pins down how PBoundingBox grows, merges, intersects, transforms and draws, with corner values
 * worked out by hand. A box carries two corners and a separate initialised flag, and much of the
 * testing is about when an operation consults that flag and when it works on the corners alone.
 * The arithmetic tests need no graphics. The drawing test renders into an offscreen OpenGL context
 * in feedback mode, maps the returned window coordinates back to object space and measures the
 * polygons there.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"

#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace RVL {
namespace {

using Testing::POffscreenContext;

// A tolerance of zero switches to exact comparison, which suits results made only of small sums
// and halves. The trace adds the failing axis to the message.
void ExpectVector(const Vector3D &actual, const Vector3D &expected, double tolerance = 0.0) {
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    if (tolerance == 0.0) {
      EXPECT_EQ(actual[axis], expected[axis]);
    } else {
      EXPECT_NEAR(actual[axis], expected[axis], tolerance);
    }
  }
}

PBoundingBox Box(const Vector3D &a, const Vector3D &b) {
  PBoundingBox box;
  box.SetBounds(a, b);
  return box;
}

TEST(BoundingBoxTest, NewBoxIsEmpty) {
  PBoundingBox box;
  EXPECT_FALSE(box.Initialized());
  ExpectVector(box.Min(), Vector3D(0, 0, 0));
  ExpectVector(box.Max(), Vector3D(0, 0, 0));
  ExpectVector(box.Extents(), Vector3D(0, 0, 0));
  ExpectVector(box.Center(), Vector3D(0, 0, 0));
}

TEST(BoundingBoxTest, PointsAndBounds) {
  PBoundingBox box;
  // The first point replaces the zero corners of an empty box. Were it merged with them, the
  // minimum would stay at (0, 0, 0) instead of becoming (1, 2, 3).
  box += Vector3D(1, 2, 3);
  EXPECT_TRUE(box.Initialized());
  ExpectVector(box.Min(), Vector3D(1, 2, 3));
  ExpectVector(box.Max(), Vector3D(1, 2, 3));
  ExpectVector(box.Extents(), Vector3D(0, 0, 0));
  EXPECT_TRUE(box.Inside(Vector3D(1, 2, 3)));
  box += Vector3D(-1, 4, 3);
  ExpectVector(box.Min(), Vector3D(-1, 2, 3));
  ExpectVector(box.Max(), Vector3D(1, 4, 3));
  ExpectVector(box.Center(), Vector3D(0, 3, 3));

  // The corners may be given in any order, since each axis is sorted on its own: y comes in as 5
  // and 2 and is kept as 2 to 5.
  const PBoundingBox bounds = Box(Vector3D(1, 5, 3), Vector3D(4, 2, 0));
  EXPECT_TRUE(bounds.Initialized());
  ExpectVector(bounds.Min(), Vector3D(1, 2, 0));
  ExpectVector(bounds.Max(), Vector3D(4, 5, 3));

  // A list grows the corners as they stand, flag or not.
  PBoundingBox listed;
  listed += std::vector<Vector3D>{Vector3D(1, 1, 1)};
  ExpectVector(listed.Min(), Vector3D(0, 0, 0));
  ExpectVector(listed.Max(), Vector3D(1, 1, 1));
  EXPECT_FALSE(listed.Initialized());

  // The flag alone changes; the corners stay.
  PBoundingBox flagged = bounds;
  flagged.SetInitialized(false);
  EXPECT_FALSE(flagged.Initialized());
  ExpectVector(flagged.Max(), Vector3D(4, 5, 3));
  flagged.SetInitialized(true);
  EXPECT_TRUE(flagged.Initialized());
}

TEST(BoundingBoxTest, Union) {
  const PBoundingBox b = Box(Vector3D(1, 1, 1), Vector3D(2, 3, 4));
  PBoundingBox empty;
  // Adding to an empty box must ignore its zero corners, or the minimum would be 0 instead of 1 on
  // each axis. The next block checks the same for an empty right-hand side.
  empty += b;
  EXPECT_TRUE(empty.Initialized());
  ExpectVector(empty.Min(), b.Min());
  ExpectVector(empty.Max(), b.Max());

  PBoundingBox unchanged = b;
  unchanged += PBoundingBox();
  ExpectVector(unchanged.Min(), b.Min());
  ExpectVector(unchanged.Max(), b.Max());

  PBoundingBox both = Box(Vector3D(-1, 2, 2), Vector3D(0, 2, 5));
  both += b;
  ExpectVector(both.Min(), Vector3D(-1, 1, 1));
  ExpectVector(both.Max(), Vector3D(2, 3, 5));
}

TEST(BoundingBoxTest, Intersection) {
  struct Case {
    const char *Name;
    Vector3D AMin, AMax, BMin, BMax, Min, Max;
  };
  // The result runs from the larger minimum to the smaller maximum only where the boxes share
  // volume. Otherwise both corners collapse to the midpoint on every axis: the boxes apart give (2
  // + 1) / 2 = 1.5, and the touching ones give 0.5 even in x and y, where they overlap from 0 to
  // 1. The flag stays set, so it cannot be used to detect an empty intersection.
  const Case cases[] = {
      {"overlap", Vector3D(0, 0, 0), Vector3D(2, 2, 2), Vector3D(1, 1, 1), Vector3D(3, 3, 3),
       Vector3D(1, 1, 1), Vector3D(2, 2, 2)},
      {"apart", Vector3D(0, 0, 0), Vector3D(1, 1, 1), Vector3D(2, 2, 2), Vector3D(3, 3, 3),
       Vector3D(1.5, 1.5, 1.5), Vector3D(1.5, 1.5, 1.5)},
      {"touching on z = 1", Vector3D(0, 0, 0), Vector3D(1, 1, 1), Vector3D(0, 0, 1),
       Vector3D(1, 1, 2), Vector3D(0.5, 0.5, 1), Vector3D(0.5, 0.5, 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PBoundingBox a = Box(c.AMin, c.AMax);
    a *= Box(c.BMin, c.BMax);
    EXPECT_TRUE(a.Initialized());
    ExpectVector(a.Min(), c.Min);
    ExpectVector(a.Max(), c.Max);
  }
  // The result takes the other box's flag.
  PBoundingBox a = Box(Vector3D(0, 0, 0), Vector3D(2, 2, 2));
  PBoundingBox empty;
  a *= empty;
  EXPECT_FALSE(a.Initialized());
}

TEST(BoundingBoxTest, InsideAndIntersects) {
  const PBoundingBox a = Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  // Faces belong to the box: x = 1 and z = 0 both lie on its boundary.
  EXPECT_TRUE(a.Inside(Vector3D(1, 0.5, 0)));
  EXPECT_TRUE(a.Inside(Vector3D(0.5, 0.5, 0.5)));
  EXPECT_FALSE(a.Inside(Vector3D(0.5, 1.01, 0.5)));
  EXPECT_FALSE(a.Inside(Vector3D(-0.01, 0.5, 0.5)));

  const PBoundingBox sharingAFace = Box(Vector3D(1, 0, 0), Vector3D(2, 1, 1));
  const PBoundingBox apart = Box(Vector3D(0, 0, 1.5), Vector3D(1, 1, 2));
  // Sharing a face counts as intersecting, although the shared part has no volume.
  EXPECT_TRUE(a.Intersects(sharingAFace));
  EXPECT_TRUE(sharingAFace.Intersects(a));
  EXPECT_FALSE(a.Intersects(apart));
  EXPECT_FALSE(apart.Intersects(a));
}

TEST(BoundingBoxTest, Transform) {
  PBoundingBox rotated = Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  Matrix4D rotation(1.0);
  // The angle is in degrees. All the corners matter here: the two extreme ones alone turn into (0,
  // 0, 0) and (0, 1.4142, 1), which would lose the whole width in x.
  rotation.PostMultiplyRotationZ(45);
  rotated.Transform(rotation);
  ExpectVector(rotated.Min(), Vector3D(-0.7071, 0, 0), 5e-5);
  ExpectVector(rotated.Max(), Vector3D(0.7071, 1.4142, 1), 5e-5);
  EXPECT_TRUE(rotated.Initialized());

  PBoundingBox moved = Box(Vector3D(0, 0, 0), Vector3D(1, 1, 1));
  Matrix4D translation(1.0);
  translation.PostMultiplyTranslate(1, -2, 3);
  moved.Transform(translation);
  ExpectVector(moved.Min(), Vector3D(1, -2, 3));
  ExpectVector(moved.Max(), Vector3D(2, -1, 4));

  // The flag is left alone.
  PBoundingBox empty;
  // The zero corners of an empty box are moved like any others.
  empty.Transform(translation);
  EXPECT_FALSE(empty.Initialized());
  ExpectVector(empty.Min(), Vector3D(1, -2, 3));
}

// Object coordinates of a feedback vertex drawn with identity matrices into a 2x2 viewport.
Vector3D ObjectPoint(const std::array<GLfloat, 3> &window) {
  // A viewport two pixels wide maps -1..1 to 0..2, so subtracting 1 undoes it. Depth arrives as
  // 0..1, hence the factor of 2: 0.75 becomes 0.5.
  return Vector3D(window[0] - 1.0, window[1] - 1.0, window[2] * 2.0 - 1.0);
}

TEST(BoundingBoxTest, DrawsSixOutwardFaces) {
  POffscreenContext context;
  glViewport(0, 0, 2, 2);
  EXPECT_TRUE(POffscreenContext::Feedback([] { PBoundingBox().Draw(); }).empty());

  // The box lies within -1..1 on each axis, so clipping adds or removes no vertices, and its
  // corners are multiples of 0.25.
  const PBoundingBox box = Box(Vector3D(-0.5, -0.25, 0), Vector3D(0.5, 0.75, 0.5));
  const auto primitives = POffscreenContext::Feedback([&] { box.Draw(); });
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));

  // Each face reaches the window as one quad or as two triangles; what is drawn covers each face
  // with area 1 * 0.5 etc., winds counter-clockwise seen from outside and uses only corners.
  std::set<std::tuple<double, double, double>> corners;
  Vector3D normalsSum(0, 0, 0);
  double area[3] = {0, 0, 0};
  for (const auto &primitive : primitives) {
    ASSERT_EQ(primitive.Token, static_cast<GLenum>(GL_POLYGON_TOKEN));
    ASSERT_GE(primitive.Vertices.size(), 3u);
    Vector3D normal(0, 0, 0);
    const Vector3D first = ObjectPoint(primitive.Vertices[0]);
    // Fans the polygon out from its first vertex and sums the cross products, which gives a normal
    // twice as long as the polygon's area.
    for (std::size_t i = 1; i + 1 < primitive.Vertices.size(); ++i)
      normal += (ObjectPoint(primitive.Vertices[i]) - first) ^
                (ObjectPoint(primitive.Vertices[i + 1]) - first);
    Vector3D centroid(0, 0, 0);
    for (const auto &vertex : primitive.Vertices) {
      const Vector3D p = ObjectPoint(vertex);
      centroid += p / static_cast<double>(primitive.Vertices.size());
      // Scaling by 4 turns the corners into whole numbers, so rounding removes the float error of
      // the feedback and equal corners fall together: -0.25 becomes -1.
      corners.insert({std::round(p[0] * 4), std::round(p[1] * 4), std::round(p[2] * 4)});
    }
    EXPECT_GT(normal * (centroid - box.Center()), 0.0) << "a face winds inward";
    for (int axis = 0; axis < 3; ++axis)
      area[axis] += std::fabs(normal[axis]) / 2;
    // The normals of opposite faces cancel, so a single missing or repeated face leaves a
    // remainder.
    normalsSum += normal;
  }
  EXPECT_EQ(corners.size(), 8u);
  EXPECT_NEAR(area[0], 2 * 1.0 * 0.5, 1e-3);
  EXPECT_NEAR(area[1], 2 * 1.0 * 0.5, 1e-3);
  EXPECT_NEAR(area[2], 2 * 1.0 * 1.0, 1e-3);
  ExpectVector(normalsSum, Vector3D(0, 0, 0), 1e-3);
}

} // namespace
} // namespace RVL
