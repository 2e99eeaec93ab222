// The ten primitive shape builders: the kernel parameters and the placement that each statement
// gives, the write order where the kernel's limits depend on it, and the builders' refusals.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

namespace RVL {
namespace ParserTest {
namespace {

// Imports one-statement scripts and compares the resulting kernel shapes with values worked out by
// hand. Only builds each script in a new scene and hands back the single shape it made; the tests
// then read its parameters and check its placement, either as a whole matrix against Translation
// or by mapping chosen points through it. A shape belongs to the scene of its own import, so a
// test finishes with one before it calls Only again. Refusals goes around Only, because there the
// error text is the expected result.
class Primitives : public ObjectFixture {
protected:
  // Imports Text, which must build exactly one shape of kind T.
  template <class T> T *Only(const std::string &Text) {
    // A new scene for each import lets the child count below be exactly 1, however often a test
    // calls this.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    const std::string Error = ImportError(Text);
    EXPECT_EQ(Error, "<none>") << Text;
    EXPECT_EQ(Scene->ChildCount(), 1) << Text;
    T *Shape = Child<T>(0);
    // These checks are EXPECT because GoogleTest's ASSERT macros return without a value and so
    // need a void function. After a failure the method still runs on and may return null.
    EXPECT_NE(Shape, nullptr) << Text;
    return Shape;
  }
  static Matrix4D Translation(double X, double Y, double Z) {
    Matrix4D M(1.0);
    // The move is multiplied in front, so it applies after whatever the matrix already holds. The
    // tests below that load a rotation first use the same order, which leaves the offset itself
    // unturned.
    M.PreMultiplyTranslate(X, Y, Z);
    return M;
  }
};

TEST_F(Primitives, BoxLengthsAndCentre) {
  struct Case {
    const char *Text;
    Vector3D Lengths, Centre;
  };
  // Lengths are the absolute differences of the corners and the centre is their mean, so swapped
  // corners give the same box. In <1, 1>, <3, 2, 5> the missing z reads as 0: length 5, centre
  // 2.5. A lone number fills all three components.
  const Case Cases[] = {
      {"box { <1, 2, 3>, <-1, -2, -3> }", Vector3D(2, 4, 6), Vector3D(0, 0, 0)},
      {"box { <-1, -2, -3>, <1, 2, 3> }", Vector3D(2, 4, 6), Vector3D(0, 0, 0)},
      {"box { 0, 1 }", Vector3D(1, 1, 1), Vector3D(0.5, 0.5, 0.5)},
      {"box { <0, 0, 0> <2, 4, 6> }", Vector3D(2, 4, 6), Vector3D(1, 2, 3)},
      {"box { <1, 1> , <3, 2, 5> }", Vector3D(2, 1, 5), Vector3D(2, 1.5, 2.5)},
      // Flat boxes, which the renderer draws, keep the kernel's least length.
      {"box { <0, 0, 0>, <1, 0, 1> }", Vector3D(1, 0.000001, 1), Vector3D(0.5, 0, 0.5)},
      {"box { <0, 0, 0>, <1, 0.000005, 1> }", Vector3D(1, 0.000005, 1),
       Vector3D(0.5, 0.0000025, 0.5)},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    PBox *Box = Only<PBox>(C.Text);
    ASSERT_NE(Box, nullptr);
    EXPECT_DOUBLE_EQ(Box->LengthX().Value(-1), C.Lengths[0]);
    EXPECT_DOUBLE_EQ(Box->LengthY().Value(-1), C.Lengths[1]);
    EXPECT_DOUBLE_EQ(Box->LengthZ().Value(-1), C.Lengths[2]);
    EXPECT_TRUE(SameMapping(MatrixOf(Box->Transform()),
                            Translation(C.Centre[0], C.Centre[1], C.Centre[2])));
  }
}

TEST_F(Primitives, SphereCentreAndRadius) {
  PSphere *Sphere = Only<PSphere>("sphere { <1, 2, 3>, 0.5 translate x }");
  EXPECT_DOUBLE_EQ(Sphere->Radius().Value(-1), 0.5);
  // The centre becomes a translation and the modifier adds to it: x is 1 + 1 = 2.
  EXPECT_TRUE(SameMapping(MatrixOf(Sphere->Transform()), Translation(2, 2, 3)));
  // A negative radius passes the zero test; the kernel's lower limit decides what is kept.
  Sphere = Only<PSphere>("sphere { 0, -2 }");
  EXPECT_DOUBLE_EQ(Sphere->Radius().Value(-1), 0.000001);
}

TEST_F(Primitives, ConeEndsRadiiAndPlacement) {
  // Cap above the base: the cap is the kernel's top.
  PCone *Cone = Only<PCone>("cone { <0, 1, 0>, 2, <0, 5, 0>, 0.5 open open }");
  EXPECT_DOUBLE_EQ(Cone->TopRadius().Value(-1), 0.5);
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 2);
  EXPECT_DOUBLE_EQ(Cone->Height().Value(-1), 4);
  EXPECT_TRUE(Cone->Open());
  // The kernel's cone is centred on its origin along y, so ends at y = 1 and y = 5 give height 4
  // and a move to the middle, 3.
  EXPECT_TRUE(SameMapping(MatrixOf(Cone->Transform()), Translation(0, 3, 0)));

  // Cap below the base: the ends and their radii change places, the cone is not turned.
  Cone = Only<PCone>("cone { 0, 1, <0, -2, 0>, 0.5 }");
  // The base at y = 0 is the higher end, so its radius 1 becomes the top's and the cap's 0.5 the
  // base's. The middle lies at y = -1.
  EXPECT_DOUBLE_EQ(Cone->TopRadius().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0.5);
  EXPECT_DOUBLE_EQ(Cone->Height().Value(-1), 2);
  EXPECT_FALSE(Cone->Open());
  EXPECT_TRUE(SameMapping(MatrixOf(Cone->Transform()), Translation(0, -1, 0)));

  // A zero base radius is kept because the top radius is written first.
  Cone = Only<PCone>("cone { 0, 0, y, 1 }");
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0);
  EXPECT_DOUBLE_EQ(Cone->TopRadius().Value(-1), 1);

  // Ends at the same height keep their direction: +Y turns onto +X.
  Cone = Only<PCone>("cone { <-1, 0, 0>, 1, <3, 0, 0>, 0.25 }");
  EXPECT_DOUBLE_EQ(Cone->TopRadius().Value(-1), 0.25);
  const Matrix4D M = MatrixOf(Cone->Transform());
  // The height is 4, so the kernel's ends are at y = 2 and y = -2. They must land on the cap at x
  // = 3 and the base at x = -1.
  const Vector3D Top = Mapped(M, Vector3D(0, 2, 0)), Base = Mapped(M, Vector3D(0, -2, 0));
  EXPECT_NEAR(Top[0], 3, 1e-9);
  EXPECT_NEAR(Top[1], 0, 1e-9);
  EXPECT_NEAR(Base[0], -1, 1e-9);
}

TEST_F(Primitives, CylinderEndsAndRadius) {
  PCylinder *Up = Only<PCylinder>("cylinder { <0, 0, 0>, <0, 1, 0>, 0.5 open }");
  EXPECT_DOUBLE_EQ(Up->Radius().Value(-1), 0.5);
  EXPECT_DOUBLE_EQ(Up->Height().Value(-1), 1);
  EXPECT_TRUE(Up->Open());
  EXPECT_TRUE(SameMapping(MatrixOf(Up->Transform()), Translation(0, 0.5, 0)));
  PCylinder *Down = Only<PCylinder>("cylinder { <0, 1, 0> <0, 0, 0> 0.5 }");
  EXPECT_DOUBLE_EQ(Down->Height().Value(-1), 1);
  // Naming the ends in the other order gives the same placement as above, without a half turn.
  EXPECT_TRUE(SameMapping(MatrixOf(Down->Transform()), Translation(0, 0.5, 0)));

  // A slanted axis: the kernel's ends land on the statement's ends.
  PCylinder *Slanted = Only<PCylinder>("cylinder { <1, 2, 3>, <3, 1, -1>, 0.25 }");
  const Matrix4D M = MatrixOf(Slanted->Transform());
  const double H = Slanted->Height().Value(-1);
  // The ends differ by (2, -1, -4), so the height is the root of 21. The first end has the greater
  // y, 2 against 1, and is therefore the one the kernel's top must reach.
  EXPECT_NEAR(H, std::sqrt(4.0 + 1.0 + 16.0), 1e-12);
  const Vector3D Top = Mapped(M, Vector3D(0, H / 2, 0));
  EXPECT_NEAR(Top[0], 1, 1e-9);
  EXPECT_NEAR(Top[1], 2, 1e-9);
  EXPECT_NEAR(Top[2], 3, 1e-9);
}

TEST_F(Primitives, DiscFacesAlongItsNormalAsRead) {
  PDisc *Disc = Only<PDisc>("disc { <1, 2, 3>, <0, -1, 0>, 2, 1.5 }");
  EXPECT_DOUBLE_EQ(Disc->Radius().Value(-1), 2);
  // The radius is written first: a hole below the new radius is kept.
  EXPECT_DOUBLE_EQ(Disc->HoleRadius().Value(-1), 1.5);
  Matrix4D Turned(1.0);
  // A half turn about z takes +y to -y. One about x would do so too but maps the other axes
  // differently, so comparing whole matrices also fixes the axis chosen.
  Turned.LoadRotation(180, 0, 0, 1);
  Turned.PreMultiplyTranslate(1, 2, 3);
  EXPECT_TRUE(SameMapping(MatrixOf(Disc->Transform()), Turned));

  // Without a fourth value the kernel's hole radius stays; a zero normal turns nothing.
  PDisc *Plain = Only<PDisc>("disc { 0, 0, 1 translate y }");
  // The expected hole comes from a newly made disc instead of a written number, so the test
  // follows the kernel's default. This disc is in no scene, hence the unique_ptr.
  std::unique_ptr<PDisc> Fresh(Made<PDisc>(idDisc));
  EXPECT_DOUBLE_EQ(Plain->HoleRadius().Value(-1), Fresh->HoleRadius().Value(-1));
  EXPECT_TRUE(SameMapping(MatrixOf(Plain->Transform()), Translation(0, 1, 0)));

  PDisc *Tilted = Only<PDisc>("disc { 0, <1, 1, 0>, 1 }");
  // The disc stays at the origin, so the mapped point is the normal itself; <1, 1, 0> scaled to
  // unit length has 0.7071 in x and y.
  const Vector3D Normal = Mapped(MatrixOf(Tilted->Transform()), Vector3D(0, 1, 0));
  EXPECT_NEAR(Normal[0], std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(Normal[1], std::sqrt(0.5), 1e-9);
}

TEST_F(Primitives, PlaneDistanceAlongTheUnitNormal) {
  // The renderer normalizes the normal: <0, 2, 0>, 1 passes through y = 1.
  PPlane *Plane = Only<PPlane>("plane { <0, 2, 0>, 1 }");
  EXPECT_TRUE(SameMapping(MatrixOf(Plane->Transform()), Translation(0, 1, 0)));
  Plane = Only<PPlane>("plane { -y, 3 }");
  Matrix4D Down(1.0);
  Down.LoadRotation(180, 0, 0, 1);
  // The distance runs along the normal: 3 along -y is y = -3, not y = 3.
  Down.PreMultiplyTranslate(0, -3, 0);
  EXPECT_TRUE(SameMapping(MatrixOf(Plane->Transform()), Down));
  Plane = Only<PPlane>("plane { <3, 0, 4>, 10 }");
  const Matrix4D M = MatrixOf(Plane->Transform());
  // The normal <3, 0, 4> has length 5, so its unit is (0.6, 0, 0.8) and distance 10 reaches (6, 0,
  // 8). Mapped moves points, so the origin's image is subtracted below to leave the direction
  // alone.
  const Vector3D Origin = Mapped(M, Vector3D()), Normal = Mapped(M, Vector3D(0, 1, 0));
  EXPECT_NEAR(Origin[0], 6, 1e-9);
  EXPECT_NEAR(Origin[2], 8, 1e-9);
  EXPECT_NEAR(Normal[0] - Origin[0], 0.6, 1e-9);
  EXPECT_NEAR(Normal[2] - Origin[2], 0.8, 1e-9);
}

TEST_F(Primitives, TorusSuperellipsoidAndTriangles) {
  PTorus *Torus = Only<PTorus>("torus { 2, 0.5 sturm }");
  EXPECT_DOUBLE_EQ(Torus->MajorRadius().Value(-1), 2);
  EXPECT_DOUBLE_EQ(Torus->MinorRadius().Value(-1), 0.5);
  EXPECT_TRUE(Torus->Sturm());

  PSuperEllipsoid *Single = Only<PSuperEllipsoid>("superellipsoid { 0.5 }");
  // A single number serves for both exponents; in a pair the first is east-west and the second
  // north-south.
  EXPECT_DOUBLE_EQ(Single->EastWestExponent().Value(-1), 0.5);
  EXPECT_DOUBLE_EQ(Single->NorthSouthExponent().Value(-1), 0.5);
  PSuperEllipsoid *Pair = Only<PSuperEllipsoid>("superellipsoid { <0.2, 0.4> }");
  EXPECT_DOUBLE_EQ(Pair->EastWestExponent().Value(-1), 0.2);
  EXPECT_DOUBLE_EQ(Pair->NorthSouthExponent().Value(-1), 0.4);

  PTriangle *Triangle = Only<PTriangle>("triangle { <1, 2, 3> <4, 5, 6>, 1 }");
  EXPECT_DOUBLE_EQ(Triangle->V0().Y().Value(-1), 2);
  EXPECT_DOUBLE_EQ(Triangle->V1().Z().Value(-1), 6);
  EXPECT_DOUBLE_EQ(Triangle->V2().X().Value(-1), 1);
  // The corners are kept as parameters in scene coordinates, so the transformation stays the
  // identity.
  EXPECT_TRUE(SameMapping(MatrixOf(Triangle->Transform()), Matrix4D(1.0)));
  // Three equal corners are accepted, not refused as degenerate.
  Triangle = Only<PTriangle>("triangle { 1, 1, 1 }");
  EXPECT_DOUBLE_EQ(Triangle->V2().Z().Value(-1), 1);

  // Corners and normals alternate: V0, N0, V1, N1, V2, N2. The zero N0 is kept as written, whereas
  // a plane refuses a zero normal.
  PSmoothTriangle *Smooth =
      Only<PSmoothTriangle>("smooth_triangle { 0 <0, 0, 0> x, y z, <1, 2, 3> }");
  EXPECT_DOUBLE_EQ(Smooth->V1().X().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Smooth->N1().Y().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Smooth->V2().Z().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Smooth->N2().Z().Value(-1), 3);
  EXPECT_DOUBLE_EQ(Smooth->N0().X().Value(-1), 0);
}

TEST_F(Primitives, Refusals) {
  // Some scripts break two rules, and the message shows which check comes first. A cone with
  // everything zero is refused for its radii before its height; a cylinder with equal ends is
  // refused for its height even when its radius is a vector. The zero tests have a tolerance: a
  // sphere's radius of 0.000005 already counts as zero.
  const std::pair<const char *, const char *> Cases[] = {
      {"sphere { 0, 0.000005 }", "zero radius sphere"},
      {"sphere { 0, <1, 1, 1> }", "float expected"},
      {"cone { 0, 0, 0, 0 }", "top and base cannot be both null"},
      {"cone { 0, 0, y, 0.000001 }", "top and base cannot be both null"},
      {"cone { 0, 1, 0, 0 }", "zero height cone"},
      {"cylinder { 1, 1, 0 }", "zero height cylinder"},
      {"cylinder { 1, 1, <1, 1> }", "zero height cylinder"},
      {"cylinder { 0, y, 0 }", "zero radius cylinder"},
      {"plane { 0, 1 }", "degenerated plane normal"},
      {"plane { <0, 0.000001, 0>, 1 }", "degenerated plane normal"},
      {"superellipsoid { <0.1, 0.2, 0.3> }",
       "2D vector expected but higher dimensional vector found"},
      {"box { <0, 0, 0, 0>, 1 }", "3D vector expected but 4D vector found"},
      {"box { 0 1", "no closing brace in box, end of file '' found instead"},
      {"torus 1, 0.5 }", "'{' expected after torus"},
      // "open" only directly after the values.
      {"cylinder { 0, y, 1 translate x open }",
       "no closing brace in cylinder, object modifier keyword 'open' found instead"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    EXPECT_EQ(ImportError(C.first), C.second);
    // A refused statement must leave no shape behind, even when the error comes after its values
    // were read, as with the late "open".
    EXPECT_EQ(Scene->ChildCount(), 0);
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
