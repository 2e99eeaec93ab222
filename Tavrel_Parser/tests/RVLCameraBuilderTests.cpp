/*
 * Imports short camera statements and checks the camera they leave in the scene: its place, aim,
 * angle, roll, shape and handedness. Most tests are tables in which each row is imported on its
 * own, with the error list cleared first, and the render camera is fetched again afterwards. The
 * expected numbers follow from the lengths and directions of right, up, direction and sky. The
 * last test goes further and compares rendered images with those of povray, if it is installed.
 */
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

namespace RVL {
namespace ParserTest {
namespace {

class CameraBuilder : public ObjectFixture {
protected:
  PCamera *RenderCamera() const { return Scene->RenderCamera(); }
  static Vector3D Location(const PCamera &C) {
    // The camera's position is not a parameter of its own; it is the translation part of its
    // transform.
    const PPointTransform::PParameters &T = C.Transform().Translation();
    return Vector3D(T.X()->Value(-1), T.Y()->Value(-1), T.Z()->Value(-1));
  }
  static Vector3D VectorOf(const PVectorParameter &P) {
    return Vector3D(P.X().Value(-1), P.Y().Value(-1), P.Z().Value(-1));
  }
  static ::testing::AssertionResult Near(const Vector3D &A, const Vector3D &E) {
    // Compares by distance, so an error may be spread over the components, and prints both vectors
    // on failure.
    if ((A - E).Length() < 1e-5)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "<" << A[0] << "," << A[1] << "," << A[2] << ">, expected <" << E[0] << "," << E[1]
           << "," << E[2] << ">";
  }
};

TEST_F(CameraBuilder, AnEmptyCameraIsALeftHandedPerspectiveOfTheDefaultAngle) {
  Import("camera { }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PCamera *C = RenderCamera();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->CameraType(), PCamera::ctPerspective);
  // The renderer's right (1.33) and direction (1) give the angle.
  EXPECT_NEAR(C->Fovx().Value(-1), 67.2478, 1e-4);
  EXPECT_FLOAT_EQ(C->AspectRatio(), 1.33f);
  EXPECT_EQ(C->RollAngle().Value(-1), 0.0);
  EXPECT_FALSE(C->UseFocalBlur());
  // Handedness 1 is the left-handed system, 0 the right-handed one.
  EXPECT_EQ(Scene->Handness(), PScene::Scene_Handness(1));
}

TEST_F(CameraBuilder, KeywordsSetTheCamera) {
  Import("camera { location <1, 2, -3> look_at <0, 1, 0> focal_point <0, 0, 2> aperture 0.4 "
         "blur_samples 12 variance 0.002 confidence 0.8 angle 40 }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PCamera *C = RenderCamera();
  ASSERT_NE(C, nullptr);
  EXPECT_TRUE(Near(Location(*C), Vector3D(1, 2, -3)));
  EXPECT_TRUE(Near(VectorOf(C->LookAt()), Vector3D(0, 1, 0)));
  EXPECT_TRUE(Near(VectorOf(C->FocalPoint()), Vector3D(0, 0, 2)));
  // The empty camera has focal blur off, so these keywords must have turned it on.
  EXPECT_TRUE(C->UseFocalBlur());
  EXPECT_FLOAT_EQ(C->Aperture(), 0.4f);
  EXPECT_EQ(C->Samples(), 12);
  EXPECT_FLOAT_EQ(C->Variance(), 0.002f);
  EXPECT_FLOAT_EQ(C->Confidence(), 0.8f);
  EXPECT_NEAR(C->Fovx().Value(-1), 40.0, 1e-6);
}

// The field of view follows the lengths of right and direction when no angle is given.
TEST_F(CameraBuilder, FieldOfViewFromRightAndDirection) {
  // The angle is 2 * atan(|right| / 2 / |direction|): a direction of 1.5 gives 2 * atan(0.665 /
  // 1.5) = 47.82, a right of 2 gives 2 * atan(1) = 90. A given angle wins whether it stands before
  // or after direction, and the word angle without a number counts as none. The orthographic row
  // does not follow the formula, which would give 36.8 for a direction of length 2.
  const struct {
    const char *Text;
    double Fovx;
  } Cases[] = {
      {"camera { direction 1.5*z }", 47.8200},
      {"camera { right 2*x direction z }", 90.0},
      {"camera { direction 1.5*z angle 30 }", 30.0},
      {"camera { angle 30 direction 1.5*z }", 30.0},
      {"camera { angle }", 67.2478},
      // povray takes an angle of 0 for none.
      {"camera { direction 1.5*z angle 0 }", 47.8200},
      {"camera { angle 0 }", 67.2478},
      {"camera { orthographic direction 2*z }", 67.38},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // The list collects over imports, so an error from one row would otherwise fail the rows after
    // it.
    Errors.clear();
    Import(Case.Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    EXPECT_NEAR(RenderCamera()->Fovx().Value(-1), Case.Fovx, 2e-3);
  }
}

// The shape of the view as the script gives it, in double precision: the ratio of right to up,
// and without look_at the lean of direction and of up.
TEST_F(CameraBuilder, TheViewsShapeKeepsTheScriptsPrecision) {
  // Ratio is |right| / |up|, for instance 4 / 3. In the fourth row the direction leans by 1/3 to
  // the right and by 0.1 downward for each unit forward; in the last row up leans by 1/3 sideways
  // for each unit of height, which is the shear.
  const struct {
    const char *Text;
    double Ratio, Right, Up, Shear;
  } Cases[] = {
      {"camera { }", 1.33, 0.0, 0.0, 0.0},
      {"camera { look_at z right 4*x up 3*y }", 4.0 / 3.0, 0.0, 0.0, 0.0},
      {"camera { orthographic look_at z right 1.1*x up y/3 }", 1.1 / (1.0 / 3.0), 0.0, 0.0, 0.0},
      {"camera { direction <1/3, -0.1, 1> right x up y }", 1.0, 1.0 / 3.0, -0.1, 0.0},
      {"camera { right x up <1/3, 1, 0> }", 1.0, 0.0, 0.0, 1.0 / 3.0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Errors.clear();
    Import(Case.Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    const PCamera &C = *RenderCamera();
    // This comparison allows a few units in the last place of a double. A value that passed
    // through a float on the way would miss: 1/3 would be off by about 1e-8.
    EXPECT_DOUBLE_EQ(C.PreciseAspectRatio(), Case.Ratio);
    EXPECT_DOUBLE_EQ(C.PreciseShiftRight(), Case.Right);
    EXPECT_DOUBLE_EQ(C.PreciseShiftUp(), Case.Up);
    EXPECT_DOUBLE_EQ(C.PreciseShear(), Case.Shear);
    // The single-precision ratio must be the exact one rounded once.
    EXPECT_EQ(C.AspectRatio(), static_cast<float>(Case.Ratio));
  }
}

TEST_F(CameraBuilder, HandednessAndHorizontalRangeFromRightAndUp) {
  // Turning either right or up around mirrors the view and makes it right-handed; turning both
  // cancels out, as the second row shows. A right of zero length leaves the view left-handed. For
  // an orthographic camera the length of right, here 8, becomes the horizontal range.
  const struct {
    const char *Text;
    bool LeftHanded;
    double Range; // negative: the kernel's own
  } Cases[] = {
      {"camera { orthographic location <0,0,-10> right <-8,0,0> up <0,6,0> }", false, 8.0},
      {"camera { up <0,-1,0> right <-1.33,0,0> }", true, -1},
      {"camera { orthographic right <0,0,0> }", true, -1},
      {"camera { up -y }", false, -1},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // An untouched camera supplies the default range for the rows marked negative, so the table
    // does not repeat the kernel's number.
    std::unique_ptr<PCamera> Fresh(Made<PCamera>(idCamera));
    Errors.clear();
    Import(Case.Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    PCamera *C = RenderCamera();
    EXPECT_EQ(Scene->Handness(), PScene::Scene_Handness(Case.LeftHanded ? 1 : 0));
    EXPECT_NEAR(C->HorizontalRange().Value(-1),
                Case.Range < 0 ? Fresh->HorizontalRange().Value(-1) : Case.Range, 1e-5);
  }
}

TEST_F(CameraBuilder, Refusals) {
  const struct {
    const char *Text;
    const char *Error;
  } Cases[] = {
      {"camera { fisheye location 0 }",
       "Currently only perspective and orthographic cameras are supported by Tavrel3D: 'fisheye'"},
      {"camera { spherical }", "Currently only perspective and orthographic cameras are supported "
                               "by Tavrel3D: 'spherical'"},
      {"camera { location <0,0,-5> orthographic }", "<none>"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const std::string Error = ImportError(Case.Text);
    if (std::string(Case.Error) == "<none>") {
      EXPECT_NE(Error, "<none>"); // a missing closing brace, in the front end's words
    } else {
      EXPECT_EQ(Error, Case.Error);
    }
  }
}

TEST_F(CameraBuilder, RollFromTheSky) {
  // Roll is the angle between the sky and the upright, seen along the line of sight: <1,1,0> leans
  // as far sideways as up, so 45 degrees. Rows 3 and 5 both have the sky along the line of sight,
  // yet looking along z gives 0 and looking straight down gives 90.
  const struct {
    const char *Text;
    double Roll;
  } Cases[] = {
      {"camera { location <0,0,-10> look_at 0 sky <0,0,0> }", 0.0},
      {"camera { location <0,0,-10> look_at 0 sky y }", 0.0},
      // A sky along the line of sight: povray keeps the right given (x) and the view upright.
      {"camera { location <0,0,-10> look_at 0 sky z }", 0.0},
      {"camera { location <0,10,0> look_at 0 }", 90.0},
      {"camera { location <0,0,-10> look_at 0 sky <1,1,0> }", 45.0},
      {"camera { location <0,0,-10> look_at 0 sky <-1,1,0> }", -45.0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Errors.clear();
    Import(Case.Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    // Only the size is compared here; the sign is left to the pair of imports below.
    EXPECT_NEAR(std::fabs(RenderCamera()->RollAngle().Value(-1)), std::fabs(Case.Roll), 1e-3);
  }
  // The sign follows the side the sky leans to.
  Errors.clear();
  Import("camera { location <0,0,-10> look_at 0 sky <1,1,0> }");
  // Kept as a number, since the camera belongs to the scene and the next import follows.
  const double Right = RenderCamera()->RollAngle().Value(-1);
  Errors.clear();
  Import("camera { location <0,0,-10> look_at 0 sky <-1,1,0> }");
  // Mirrored skies must give opposite rolls. The test does not fix which of the two is positive.
  EXPECT_NEAR(RenderCamera()->RollAngle().Value(-1), -Right, 1e-4);
}

// Transformations move the whole view: location, look-at and focal points, and the sky.
TEST_F(CameraBuilder, TransformationsMoveTheWholeView) {
  Import("camera { location <0,0,-10> look_at 0 focal_point <0,0,1> translate 5*x }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PCamera *C = RenderCamera();
  EXPECT_TRUE(Near(Location(*C), Vector3D(5, 0, -10)));
  EXPECT_TRUE(Near(VectorOf(C->LookAt()), Vector3D(5, 0, 0)));
  EXPECT_TRUE(Near(VectorOf(C->FocalPoint()), Vector3D(5, 0, 1)));
  // Moving the camera sideways carries location and look-at along together, so the view does not
  // tilt.
  EXPECT_EQ(C->RollAngle().Value(-1), 0.0);

  Errors.clear();
  // The turn is about the line of sight, so location and look-at stay where they are and only the
  // sky moves, which shows as roll.
  Import("camera { location <0,0,-10> look_at 0 rotate z*30 }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  EXPECT_NEAR(std::fabs(RenderCamera()->RollAngle().Value(-1)), 30.0, 1e-3);

  // The transformations move the camera once the statement is read, as povray 3.7 moves it:
  // a location written after them moves too.
  Errors.clear();
  // Applied at once, translate y would have moved a default location that is then overwritten,
  // leaving <0,0,-4>.
  Import("camera { look_at 0 translate y location <0,0,-4> }");
  EXPECT_TRUE(Near(Location(*RenderCamera()), Vector3D(0, 1, -4)));
  EXPECT_TRUE(Near(VectorOf(RenderCamera()->LookAt()), Vector3D(0, 1, 0)));
}

TEST_F(CameraBuilder, DeclaredCameras) {
  Import("#declare Cam1 = camera { location <0,0,-5> up -y }\n"
         "#declare Cam2 = Cam1\n"
         "camera { Cam1 }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PCamera *First = RenderCamera();
  ASSERT_NE(First, nullptr);
  // The upside-down up is given only in the declaration, so its handedness has to be stored with
  // the declared camera and reach the scene when it is used.
  EXPECT_EQ(Scene->Handness(), PScene::Scene_Handness(0));

  Errors.clear();
  Import("#declare Cam1 = camera { location <0,0,-5> up -y }\n"
         "#declare Cam2 = Cam1\n"
         "camera { Cam2 translate 2*x }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // Cam2 was copied from Cam1, and the translation adds to the location it took over.
  EXPECT_TRUE(Near(Location(*RenderCamera()), Vector3D(2, 0, -5)));
  EXPECT_EQ(Scene->Handness(), PScene::Scene_Handness(0));

  // After a declared name transformations are accepted, as above, but a camera keyword such as
  // angle is not.
  EXPECT_NE(ImportError("#declare Cam1 = camera { }\ncamera { Cam1 angle 30 }\n"), "<none>");
}

TEST_F(CameraBuilder, ANormalPerturbationJoinsTheScene) {
  Import("camera { normal { bumps 0.5 } }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PCamera *C = RenderCamera();
  ASSERT_NE(C->Normal(), nullptr);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves room
  // for an ending that makes the name unique.
  EXPECT_EQ(C->Normal()->Name().rfind("NormalCameraPerturbation", 0), 0u) << C->Normal()->Name();
  EXPECT_NE(C->Normal()->Parent(), nullptr);
}

} // namespace

namespace RenderComparison {
namespace {

// The box stands to the left and the sphere to the right, so a mirrored view cannot match. The
// plane replaces only its pigment and keeps the ambient 1 of the default, so it too shows its
// plain colour without a light.
const char *CameraSceneBody() {
  // No light: the ambient colours show the view alone.
  return "#default { texture { pigment { rgb <1, 0.75, 0.5> } finish { ambient 1 } } }\n"
         "box { <-3, -1, -1>, <-1, 2, 1> }\n"
         "sphere { <2, 0.5, 0>, 1.2 }\n"
         "cone { <0, -1, 2>, 1, <0, 3, 2>, 0 }\n"
         "plane { y, -1 pigment { rgb <0.3, 0.5, 0.8> } }\n";
}

TEST(Render, CamerasAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *Cameras[] = {
      "camera { location <0, 4, -10> look_at <0, 0.5, 0> sky <0.3, 1, 0> }\n",
      "camera { location <0, 4, -10> look_at 0 angle 35 }\n",
      "camera { location <0, 4, -10> look_at 0 direction 1.5*z }\n",
      "camera { location <0, 4, -10> look_at 0 translate 2*x rotate z*20 }\n",
      "camera { orthographic location <0, 3, -10> look_at 0 right 10*x up 7.5*y }\n",
      "camera { location <0, 4, 10> look_at 0 right -1.33*x }\n",
      // An angle of 0 is none: povray keeps the view of right and direction.
      "camera { location <0, 4, -10> look_at 0 angle 0 }\n",
      "camera { orthographic location <0, 3, -10> look_at 0 angle 0 }\n",
  };
  POptions Options;
  // Sets the language version and gamma for the whole comparison, so the colours do not depend on
  // each program's defaults.
  Options.Before = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n";
  // Scripts are built in the order of Cameras and handed over together; the results are read back
  // by the same index, which names the camera in a failure.
  std::vector<std::string> Scripts;
  for (const char *Camera : Cameras)
    Scripts.push_back(std::string(Camera) + CameraSceneBody());
  const std::vector<::testing::AssertionResult> Results =
      RenderComparison::AgreeWithPovRay(Scripts, Options);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Cameras[i]);
    EXPECT_TRUE(Results[i]);
  }
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
