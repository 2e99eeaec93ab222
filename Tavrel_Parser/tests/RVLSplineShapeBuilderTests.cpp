// Bicubic patches, lathes, surfaces of revolution, sphere sweeps, prisms and polygons: keywords,
// point counts and their messages, the points the kernel receives, the prism's closure rules
// and the polygon's plane.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

#include <chrono>

namespace RVL {
namespace ParserTest {
namespace {

// Fixture for imports that must give either one shape or one error. Only covers the first kind,
// FreshError and ExpectErrors the second, and Profile and Contour turn stored points into pairs
// that can be compared with a list in one step.
class SplineShapes : public ObjectFixture {
protected:
  // Imports Text into a new scene and returns its single child as a T. The checks are EXPECT, so a
  // failed import still returns, possibly with null: assert on the result before using it. The
  // pointer belongs to the current scene, which the next call of Only or FreshError replaces, so
  // read everything needed from one shape before importing another.
  template <class T> T *Only(const std::string &Text) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    // Callers check Warnings straight after the import, for none or for exactly one, so those of
    // an earlier import must not remain.
    Warnings.clear();
    const std::string Error = ImportError(Text);
    EXPECT_EQ(Error, "<none>") << Text;
    EXPECT_EQ(Scene->ChildCount(), 1) << Text;
    T *Made = Child<T>(0);
    EXPECT_NE(Made, nullptr) << Text;
    return Made;
  }
  // Like Only, but expects nothing itself: the caller compares the returned text, and can still
  // look at Errors and Scene, which keep the state of this import.
  std::string FreshError(const std::string &Text) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Warnings.clear();
    return ImportError(Text);
  }
  // Every error case ends the import with its text and leaves nothing in the scene.
  void ExpectErrors(const std::vector<std::pair<std::string, std::string>> &Cases) {
    for (const auto &C : Cases) {
      SCOPED_TRACE(C.first);
      EXPECT_EQ(FreshError(C.first), C.second);
      // One error and no more: reading stops at the first, with no follow-on messages from the
      // rest of the object.
      EXPECT_EQ(Errors.size(), 1u);
      EXPECT_EQ(Scene->ChildCount(), 0);
    }
  }
  // Points of a lathe or a surface of revolution in stored order, as (X, Y). T needs only Count()
  // and Point(i).
  template <class T> static std::vector<std::pair<double, double>> Profile(const T &Shape) {
    std::vector<std::pair<double, double>> Points;
    for (int i = 0; i < Shape.Count(); ++i)
      Points.emplace_back(Shape.Point(i).X(), Shape.Point(i).Y());
    return Points;
  }
  // A prism keeps its contour in X and Z, with Y left for the heights, so the second number of a
  // scripted point such as <0, 1> comes back from Z.
  static std::vector<std::pair<double, double>> Contour(const PPrism &Prism) {
    std::vector<std::pair<double, double>> Points;
    for (int i = 0; i < Prism.Count(); ++i)
      Points.emplace_back(Prism.Point(i).X(), Prism.Point(i).Z());
    return Points;
  }
  using Points2 = std::vector<std::pair<double, double>>;
};

// Sixteen control points in rows of four, x counting along a row and y counting the rows. Index 5
// is <1,1,1> and index 15 is <3,3,2>; the z values set them apart from a flat grid, so a wrong
// order shows. There is no comma at either end, as the tests add what comes before and after.
const char *const PatchPoints = "<0,0,0>,<1,0,0>,<2,0,0>,<3,0,0>, <0,1,0>,<1,1,1>,<2,1,1>,<3,1,0>,"
                                "<0,2,0>,<1,2,1>,<2,2,1>,<3,2,0>, <0,3,0>,<1,3,0>,<2,3,0>,<3,3,2>";

TEST_F(SplineShapes, BicubicPatchKeywordsAndPoints) {
  // Keywords may repeat and the last one holds, so type 0 gives way to type 1. The fraction of
  // v_steps 3.7 is dropped, giving 3.
  PBicubicBezierPatch *Patch = Only<PBicubicBezierPatch>(
      std::string("bicubic_patch { u_steps 4 v_steps 3.7 flatness 0.25 type 0 type 1, ") +
      PatchPoints + " }");
  ASSERT_NE(Patch, nullptr);
  EXPECT_EQ(Patch->Type(), 1);
  EXPECT_EQ(Patch->USteps(), 4);
  EXPECT_EQ(Patch->VSteps(), 3);
  EXPECT_FLOAT_EQ(Patch->Flatness(), 0.25f);
  EXPECT_DOUBLE_EQ(Patch->Points(5)->Z().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Patch->Points(15)->X().Value(-1), 3);
  EXPECT_DOUBLE_EQ(Patch->Points(15)->Z().Value(-1), 2);

  // Steps are kept within 1..10 before they become integers, whatever their size.
  const std::pair<const char *, int> Steps[] = {{"20", 10},   {"0.5", 1},    {"-3", 1},
                                                {"1e10", 10}, {"-1e300", 1}, {"9.99", 9}};
  // Each value goes to both directions. 0.5 is raised to 1, where cutting it to an integer would
  // give 0; 9.99 is within the range and is cut to 9, not rounded to 10. 1e10 and -1e300 do not
  // fit an int, which is why the limits must come before the conversion.
  for (const auto &C : Steps) {
    SCOPED_TRACE(C.first);
    Patch = Only<PBicubicBezierPatch>(std::string("bicubic_patch { type 1 u_steps ") + C.first +
                                      " v_steps " + C.first + " " + PatchPoints + " }");
    ASSERT_NE(Patch, nullptr);
    EXPECT_EQ(Patch->USteps(), C.second);
    EXPECT_EQ(Patch->VSteps(), C.second);
  }
  // The type has no default: leaving it out gives the same message as type 2. A comma ends the
  // keywords, so a u_steps after "type 1," stands where the first point is expected.
  ExpectErrors({
      {std::string("bicubic_patch { type 2 ") + PatchPoints + " }", "Undefined bicubic patch type"},
      {std::string("bicubic_patch { u_steps 4 ") + PatchPoints + " }",
       "Undefined bicubic patch type"},
      {std::string("bicubic_patch { type 1, u_steps 4 ") + PatchPoints + " }",
       "numeric expression expected, but object modifier keyword 'u_steps' found instead"},
      {"bicubic_patch { type 1 <0,0,0> }", "numeric expression expected, but '}' found instead"},
  });
}

TEST_F(SplineShapes, LatheKindsCountsAndPoints) {
  // Without a spline keyword the lathe is linear, and a comma after the last point is accepted.
  PLathe *Lathe = Only<PLathe>("lathe { 2, <1, 0>, <2, 3>, }");
  ASSERT_NE(Lathe, nullptr);
  EXPECT_EQ(Lathe->SplineType(), PLathe::stLinear);
  EXPECT_EQ(Profile(*Lathe), (Points2{{1, 0}, {2, 3}}));
  // A single number in place of a point fills both components, so the 2 after the count becomes
  // <2, 2>. Commas between points may be left out.
  Lathe = Only<PLathe>("lathe { cubic_spline 4 2, <1, 1> <2, 2> <3, 3> sturm }");
  EXPECT_EQ(Lathe->SplineType(), PLathe::stCubic);
  EXPECT_EQ(Profile(*Lathe), (Points2{{2, 2}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_TRUE(Lathe->Sturm());
  Lathe = Only<PLathe>("lathe { bezier_spline 4, <0, 0>, <1, 1>, <1, 2>, <0, 3> }");
  EXPECT_EQ(Lathe->SplineType(), PLathe::stBezier);
  // Twelve plain numbers are twelve points, from <0, 0> to <11, 11>.
  Lathe = Only<PLathe>("lathe { quadratic_spline 12, 0,1,2,3,4,5,6,7,8,9,10,11 }");
  EXPECT_EQ(Lathe->Count(), 12);
  EXPECT_EQ(Lathe->SplineType(), PLathe::stQuadratic);

  // The least count depends on the kind: 2 linear, 3 quadratic, 4 cubic. Bezier needs whole
  // segments of four, so 6 fails, and so does 0. Sturm is accepted after the points only; before
  // the spline keyword it is taken for the count.
  ExpectErrors({
      {"lathe { 1, <0, 0> }", "lathe with linear splines must have at least two points"},
      {"lathe { quadratic_spline 2, <0, 0>, <1, 1> }",
       "lathe with quadratic splines must have at least three points"},
      {"lathe { cubic_spline 3, <0, 0>, <1, 1>, <1, 2> }",
       "lathe with cubic splines must have at least four points"},
      {"lathe { bezier_spline 6, 0, 1, 2, 3, 4, 5 }",
       "lathe with Bezier splines must have four points per segment"},
      {"lathe { bezier_spline 0 }", "lathe with Bezier splines must have four points per segment"},
      {"lathe { 2, <0, 0>, <1, 1, 1> }",
       "2D vector expected but higher dimension vector found instead"},
      {"lathe { sturm linear_spline 2, <0, 0>, <1, 1> }",
       "numeric expression expected, but object modifier keyword 'sturm' found instead"},
  });
}

// Worked through on the cases: heights 0, 0, 1, 2 pass, as the first point may repeat its
// neighbour, and 5, 1, 2, -3 pass, as only the inner 1 and 2 must rise. Heights 0, 5, 3, 6 fail
// because the inner 5 falls to 3, and 1, 0, 1, 2 fail because the first equals the third.
TEST_F(SplineShapes, SorHeightsAsRead) {
  struct Case {
    const char *Heights;
    Points2 Stored;
  };
  // Heights are kept as read: the inner points rise however little, the first and the last
  // point lie anywhere but two steps from a point of their height.
  const Case Cases[] = {
      {"<1, 0>, <1, 1>, <1, 2>, <1, 3>", {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {"<1, 0>, <2, 0>, <1, 1>, <1, 2>", {{1, 0}, {2, 0}, {1, 1}, {1, 2}}},
      {"<1, 0>, <1, 1>, <1, 2>, <1, 2>,", {{1, 0}, {1, 1}, {1, 2}, {1, 2}}},
      {"<1, 5>, <1, 1>, <1, 2>, <1, -3>,", {{1, 5}, {1, 1}, {1, 2}, {1, -3}}},
      {"<0, 0>, <1, 1>, <1, 1.0005>, <0, 2>", {{0, 0}, {1, 1}, {1, 1.0005}, {0, 2}}},
      // Heights that the kernel's defaults would have pushed apart are kept as read.
      {"<0.5, 5> <0.5, 6> <0.2, 7> <0.5, 8> <1, 9>",
       {{0.5, 5}, {0.5, 6}, {0.2, 7}, {0.5, 8}, {1, 9}}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Heights);
    // The count written into the script comes from the expected list, so Heights and Stored must
    // hold the same number of points.
    const int Count = static_cast<int>(C.Stored.size());
    // The repeated "open" is deliberate input: it is accepted twice in a row after the points.
    PSor *Sor = Only<PSor>("sor { " + std::to_string(Count) + ", " + C.Heights + " open open }");
    ASSERT_NE(Sor, nullptr);
    const Points2 Stored = Profile(*Sor);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(Stored.size(), C.Stored.size());
    for (std::size_t i = 0; i < Stored.size(); ++i) {
      EXPECT_DOUBLE_EQ(Stored[i].first, C.Stored[i].first) << i;
      EXPECT_NEAR(Stored[i].second, C.Stored[i].second, 1e-12) << i;
    }
    EXPECT_TRUE(Sor->Open());
    // Holds for the row 5, 1, 2, -3 as well, so it does not ask the end points to rise with the
    // others.
    EXPECT_TRUE(Sor->HeightsRise());
    EXPECT_TRUE(Warnings.empty());
  }
  // "open" after a modifier goes to the modifier parser, which does not take it.
  ExpectErrors({
      {"sor { 4, <1, 0>, <1, 1>, <1, 2>, <1, 3> translate y open }",
       "no closing brace in sor, object modifier keyword 'open' found instead"},
      {"sor { 3, <1, 0>, <1, 1>, <1, 2> }", "Surface of revolution must have at least four points"},
      {"sor { 5, <1, 0>, <1, 1>, <1, 3>, <1, 2>, <1, 4> }", "Unordered SOR points"},
      {"sor { 4, <1, 0>, <1, 5>, <1, 3>, <1, 6> }", "Unordered SOR points"},
      {"sor { 5, <1, 0>, <1, 1>, <1, 2>, <1, 2>, <1, 4> }", "Unordered SOR points"},
      {"sor { 4, <1, 1>, <1, 0>, <1, 1>, <1, 2> }", "Unordered SOR points"},
      {"sor { 5, <1, 0>, <1, 1>, <1, 2>, <1, 3>, <1, 2> }", "Unordered SOR points"},
      {"sor { 4, <1, 0>, <1, 1>, <1, 2, 0>, <1, 3> }",
       "2D Vector expected but higher dimension vector found instead"},
  });
}

TEST_F(SplineShapes, SphereSweepKindsCentresAndTolerance) {
  // The first centre <1, 2> gets z = 0, and the second, a plain 3, becomes <3, 3, 3>.
  PSphereSweep *Sweep = Only<PSphereSweep>("sphere_sweep { 2, <1, 2>, 0, 3, 0.5 tolerance 0.01 }");
  ASSERT_NE(Sweep, nullptr);
  EXPECT_EQ(Sweep->SplineType(), PSphereSweep::stLinear);
  ASSERT_EQ(Sweep->Count(), 2);
  EXPECT_FLOAT_EQ(Sweep->Sphere(0).X(), 1);
  EXPECT_FLOAT_EQ(Sweep->Sphere(0).Y(), 2);
  EXPECT_FLOAT_EQ(Sweep->Sphere(0).Z(), 0);
  // The script gives radius 0, which is stored as 0.001.
  EXPECT_FLOAT_EQ(Sweep->Sphere(0).Radius(), 0.001f);
  EXPECT_FLOAT_EQ(Sweep->Sphere(1).Y(), 3);
  EXPECT_FLOAT_EQ(Sweep->Sphere(1).Radius(), 0.5f);
  EXPECT_DOUBLE_EQ(Sweep->Tolerance(), 0.01);
  // No comma is needed between a radius and the next centre.
  Sweep = Only<PSphereSweep>(
      "sphere_sweep { b_spline 5, <0,0,0>,1 <1,1,1>,1 <2,2,2>,1 <3,3,3>,1 <4,4,4>,1 }");
  EXPECT_EQ(Sweep->SplineType(), PSphereSweep::stB);
  EXPECT_EQ(Sweep->Count(), 5);
  Sweep = Only<PSphereSweep>("sphere_sweep { cubic_spline 4, 0,1 x,1 y,1 z,1 }");
  EXPECT_EQ(Sweep->SplineType(), PSphereSweep::stCubic);
  ExpectErrors({
      {"sphere_sweep { 1, 0, 1 }",
       "sphere_sweep with linear splines must have at least two spheres"},
      {"sphere_sweep { cubic_spline 3, 0,1 x,1 y,1 }",
       "sphere_sweep with cubic splines must have at least four spheres"},
      {"sphere_sweep { b_spline 3, 0,1 x,1 y,1 }",
       "sphere_sweep with b-splines must have at four spheres"},
      {"sphere_sweep { 2, <0,0,0,0>, 1, x, 1 }",
       "3D vector expected but higher dimension vector found instead"},
  });
}

TEST_F(SplineShapes, PrismKeywordsHeightsAndLinearPoints) {
  // A linear contour need not repeat its first point: the three points are stored as given, with
  // none added.
  PPrism *Prism = Only<PPrism>("prism { 0, 1, 3, <0, 0>, <1, 0>, <0, 1> }");
  ASSERT_NE(Prism, nullptr);
  EXPECT_EQ(Prism->SplineType(), PPrism::stLinear);
  EXPECT_EQ(Prism->SweepType(), PPrism::stLinearSweep);
  EXPECT_EQ(Contour(*Prism), (Points2{{0, 0}, {1, 0}, {0, 1}}));
  // Sweep and spline keywords come before the heights, and commas are optional throughout. The
  // lone 1 after the count 4 is the point <1, 1>.
  Prism = Only<PPrism>("prism { conic_sweep linear_spline -1 2 4 1 <1, 0> <1, 1> <0, 1> sturm }");
  EXPECT_EQ(Prism->SweepType(), PPrism::stConicSweep);
  EXPECT_DOUBLE_EQ(Prism->Height1().Value(-1), -1);
  EXPECT_DOUBLE_EQ(Prism->Height2().Value(-1), 2);
  EXPECT_EQ(Contour(*Prism), (Points2{{1, 1}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_TRUE(Prism->Sturm());
  // The later spline keyword wins. In a cubic prism the first and last points are control points,
  // so the contour runs from point 1 to point 4, both <1,0>, and is closed.
  Prism = Only<PPrism>("prism { linear_spline cubic_spline 0, 1, 6, <0,0> <1,0> <2,0> <1,1> "
                       "<1,0> <0,0> }");
  EXPECT_EQ(Prism->SplineType(), PPrism::stCubic);
  EXPECT_FALSE(Prism->Open());
}

// "open" stands straight after the points, before the modifiers and sturm, as povray reads it.
TEST_F(SplineShapes, PrismOpenAfterThePoints) {
  PPrism *Prism = Only<PPrism>("prism { 0, 1, 4, <0, 0>, <1, 0>, <0, 1>, <0, 0> open sturm "
                               "translate y }");
  ASSERT_NE(Prism, nullptr);
  EXPECT_TRUE(Prism->Open());
  EXPECT_TRUE(Prism->Sturm());
  ExpectErrors({
      {"prism { 0, 1, 3, <0, 0>, <1, 0>, <0, 1> sturm open }",
       "no closing brace in prism, object modifier keyword 'open' found instead"},
      {"prism { 0, 1, 3, <0, 0>, <1, 0>, <0, 1> translate y open }",
       "no closing brace in prism, object modifier keyword 'open' found instead"},
  });
}

// Where the contour must close depends on the kind. Quadratic has one leading control point, so
// the last point must equal point 1; a trailing K2 breaks that. Cubic has a control point at each
// end, so the last but one must equal point 1: K A B D A K2 closes, K A B D E K2 does not. Bezier
// has none, and each contour must return to its own first point.
TEST_F(SplineShapes, PrismClosureRules) {
  // K a control point, A B D E the contour.
  const std::string K = "<-1, -1>", A = "<0, 0>", B = "<1, 0>", D = "<1, 1>", E = "<0, 1>",
                    K2 = "<-2, 2>";
  // Builds the script of a prism from height 0 to 1. The count n is written as given, so it must
  // match the points listed.
  const auto Prism = [](const char *Kind, int n, const std::string &Points) {
    return std::string("prism { ") + Kind + " 0, 1, " + std::to_string(n) + ", " + Points + " }";
  };
  struct Case {
    std::string Text;
    int Stored; // -1: "prism is not closed"
  };
  const Case Cases[] = {
      {Prism("quadratic_spline", 6, K + "," + A + "," + B + "," + D + "," + E + "," + A), 6},
      {Prism("quadratic_spline", 7, K + "," + A + "," + B + "," + D + "," + E + "," + A + "," + K2),
       -1},
      {Prism("cubic_spline", 6, K + "," + A + "," + B + "," + D + "," + A + "," + K2), 6},
      {Prism("cubic_spline", 7, K + "," + A + "," + B + "," + D + "," + E + "," + A + "," + K2), 7},
      {Prism("cubic_spline", 6, K + "," + A + "," + B + "," + D + "," + E + "," + K2), -1},
      // Bezier: point 4 repeats point 3 and is stored once; point 7 closes on point 0.
      {Prism("bezier_spline", 8, "<0,0> <1,0> <2,0> <2,1>  <2,1> <1,2> <0,2> <0,0>"), 7},
      {Prism("bezier_spline", 8, "<0,0> <1,0> <2,0> <2,1>  <2.01,1> <1,2> <0,2> <0,0>"), -1},
      {Prism("bezier_spline", 4, "<0,0> <1,0> <1,1> <0,1>"), -1},
      {Prism("bezier_spline", 4, "<0,0> <1,0> <1,1> <0,0>"), 4},
      // Two closed sub-contours of one segment each.
      {Prism("bezier_spline", 8, "<0,0> <1,0> <1,1> <0,0>  <3,3> <4,3> <4,4> <3,3>"), 8},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    // Only would report the expected error as a failure, so the unclosed cases go through
    // FreshError.
    if (C.Stored < 0) {
      EXPECT_EQ(FreshError(C.Text), "prism is not closed");
      EXPECT_EQ(Scene->ChildCount(), 0);
      continue;
    }
    PPrism *Made = Only<PPrism>(C.Text);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->Count(), C.Stored);
  }
  // The count alone would not tell which point was dropped. The contour shows that the repeated
  // <2,1> is stored once, while the closing <0,0> stays.
  PPrism *Bezier =
      Only<PPrism>(Prism("bezier_spline", 8, "<0,0> <1,0> <2,0> <2,1>  <2,1> <1,2> <0,2> <0,0>"));
  EXPECT_EQ(Contour(*Bezier), (Points2{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {0, 0}}));
  EXPECT_EQ(Bezier->SplineType(), PPrism::stBezier);

  // The scripts hold as many points as they announce, so it is the count that is refused, not a
  // missing point. Unlike a lathe, a prism takes no comma after its last point.
  ExpectErrors({
      {"prism { 0, 1, 2, <0, 0>, <1, 0> }",
       "Prism with linear splines must have at least three points"},
      {"prism { quadratic_spline 0, 1, 4, 0, 1, 2, 3 }",
       "Prism with quadratic splines must have at least five points"},
      {"prism { cubic_spline 0, 1, 5, 0, 1, 2, 3, 4 }",
       "Prism with cubic splines must have at least six points"},
      {"prism { bezier_spline 0, 1, 6, 0, 1, 2, 3, 4, 5 }",
       "Prism with Bezier splines must have at least four point per segment"},
      {"prism { 0, 1, 3, <0, 0>, <1, 0, 0>, <0, 1> }",
       "2D Vector expected but higher dimension vector found instead"},
      {"prism { 0, 1, 3, <0, 0>, <1, 0>, <0, 1>, }",
       "no closing brace in prism, ',' found instead"},
  });
}

TEST_F(SplineShapes, PolygonTurnedIntoItsPlane) {
  // Transform is the rotation expected on the polygon, and Stored its points before that rotation,
  // lying in a plane of constant y. Applying Transform to Stored gives back the points of Text.
  struct Case {
    const char *Text;
    Matrix4D Transform;
    std::vector<Vector3D> Stored;
  };
  Matrix4D AboutX(1.0), AboutZ(1.0);
  // The quarter turn about x takes the y axis to z, the normal of a polygon drawn in x and y:
  // stored (1, 0, -1) turns into the scripted <1,1,0>. For the square at z = 2 the offset moves
  // into y, so (0, 2, 0) turns into <0,0,2>.
  AboutX.LoadRotation(90, 1, 0, 0);
  // The triangle already lies in y = 0, but its edges, taken in order, give a normal along -y. The
  // half turn about z brings y there, so x changes sign: <1,0,0> is stored as (-1, 0, 0).
  AboutZ.LoadRotation(180, 0, 0, 1);
  const Case Cases[] = {
      {"polygon { 4, <0,0,0>, <1,0,0>, <1,1,0>, <0,1,0> }",
       AboutX,
       {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 0, -1), Vector3D(0, 0, -1)}},
      {"polygon { 3, <0,0,0>, <1,0,0>, <0,0,1> }",
       AboutZ,
       {Vector3D(0, 0, 0), Vector3D(-1, 0, 0), Vector3D(0, 0, 1)}},
      // A square in the plane z = 2 lies in its own plane: no warning.
      {"polygon { 4, <0,0,2>, <1,0,2>, <1,1,2>, <0,1,2> }",
       AboutX,
       {Vector3D(0, 2, 0), Vector3D(1, 2, 0), Vector3D(1, 2, -1), Vector3D(0, 2, -1)}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    PPolygon *Polygon = Only<PPolygon>(C.Text);
    ASSERT_NE(Polygon, nullptr);
    EXPECT_TRUE(Warnings.empty());
    EXPECT_TRUE(SameMapping(MatrixOf(Polygon->Transform()), C.Transform));
    ASSERT_EQ(Polygon->Count(), static_cast<int>(C.Stored.size()));
    // The stored points went through a rotation, so they are compared within a tolerance.
    for (int i = 0; i < Polygon->Count(); ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(Polygon->Point(i)[j], C.Stored[static_cast<std::size_t>(i)][j], 1e-6)
            << i << "," << j;
  }
  // Points off the plane, above or below it, warn once; the polygon is still built.
  for (const char *Text : {"polygon { 4, <0,0,0>, <1,0,0>, <1,0,-1>, <0,0.01,-1> }",
                           "polygon { 4, <0,0,0>, <1,0,0>, <1,0,-1>, <0,-0.01,-1> }",
                           "polygon { 5, <0,0,2>, <1,0,2>, <1,1,2>, <0,1,2>, <0,0,2.5> }"}) {
    SCOPED_TRACE(Text);
    PPolygon *Polygon = Only<PPolygon>(Text);
    ASSERT_NE(Polygon, nullptr);
    // Must be ASSERT, as the next line reads the first warning.
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].Text, "polygon points are not coplanar");
  }
  // Modifiers compose with the polygon's rotation.
  PPolygon *Moved = Only<PPolygon>("polygon { 3, <0,0,0>, <1,0,0>, <0,0,1> translate y }");
  // The order of the two matters: the half turn sends y to -y, so a translation applied before it
  // would move the polygon down instead of up.
  Matrix4D Expected = AboutZ;
  Expected.PreMultiplyTranslate(0, 1, 0);
  EXPECT_TRUE(SameMapping(MatrixOf(Moved->Transform()), Expected));
  // Too small for its edges' cross products to pass 0.001, as povray draws it: turned alike.
  PPolygon *Small = Only<PPolygon>("polygon { 3, <0,0,0>, <0.1,0,0>, <0,0,0.1> }");
  ASSERT_NE(Small, nullptr);
  EXPECT_TRUE(SameMapping(MatrixOf(Small->Transform()), AboutZ));
  // Three points in a line span no plane, so there is no normal to turn to.
  ExpectErrors({
      {"polygon { 2, <0,0,0>, <1,0,0> }", "Polygon needs at least three points"},
      {"polygon { 3, <0,0,0>, <1,0,0>, <2,0,0> }", "degenerated polygon"},
  });
}

// The first edge in line with the others, with a normal to find further on: found in two passes.
TEST_F(SplineShapes, PolygonNormalBeyondTheFirstEdge) {
  // The first two points coincide, so the first edge has no length, and the next point adds only a
  // direction along x. The normal appears only with <1,0,1>.
  PPolygon *Polygon = Only<PPolygon>("polygon { 5, <0,0,0>, <0,0,0>, <1,0,0>, <1,0,1>, <0,0,1> }");
  ASSERT_NE(Polygon, nullptr);
  // Every stored y must be 0: the plane passes through the origin, whichever way its normal faces.
  for (int i = 0; i < Polygon->Count(); ++i)
    EXPECT_NEAR(Polygon->Point(i)[1], 0, 1e-9);
}

// Hostile sizes end promptly, in one error or none.
TEST_F(SplineShapes, HostileCountsEndPromptly) {
  const auto Start = std::chrono::steady_clock::now();
  // All 100000 points lie on the x axis, so the search for a normal meets its longest input and
  // finds nothing. A search comparing every pair would need billions of steps.
  EXPECT_EQ(FreshError("polygon { 100000, #declare I = 0; #while (I < 100000) <I, 0, 0> "
                       "#declare I = I + 1; #end }"),
            "degenerated polygon");
  EXPECT_EQ(Errors.size(), 1u);
  // 2000000000 still fits a 32-bit int, so the count itself is accepted and the error comes from
  // the brace met after three points. The points must be read as they come, not prepared for by
  // the announced count.
  EXPECT_EQ(FreshError("polygon { 2000000000, <0,0,0>, <1,0,0>, <0,0,1> }"),
            "numeric expression expected, but '}' found instead");
  EXPECT_EQ(FreshError("lathe { 2000000000, <0,0>, <1,1> }"),
            "numeric expression expected, but '}' found instead");
  EXPECT_EQ(FreshError("sor { 2000000000, <0,0>, <1,1> }"),
            "numeric expression expected, but '}' found instead");
  EXPECT_EQ(FreshError("sphere_sweep { 2000000000, 0, 1 }"),
            "numeric expression expected, but '}' found instead");
  EXPECT_EQ(FreshError("prism { 0, 1, 2000000000, <0,0> }"),
            "numeric expression expected, but '}' found instead");
  // 1e10 is beyond an int, so this count is refused before any point is read.
  EXPECT_EQ(FreshError("prism { 0, 1, 1e10, <0,0> }"), "float overflow");
  // One limit for all the imports above together. It is checked only once they have returned, so
  // an endless import would show as a hanging test, not as a failure here.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(60));
}

} // namespace
} // namespace ParserTest
} // namespace RVL
