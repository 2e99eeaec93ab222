/*
 * Checks PCamera from its defaults and clamping setters through its direction frame, its script
 * text, its saved bytes, its place in a scene and its OpenGL drawing. Most cases set up a camera
 * in a test scene, change a few values and compare the exported script or the saved body byte for
 * byte, so a change in digits, field order or layout shows up here. Chunks that the setters cannot
 * produce, such as older layouts or out-of-range types, are assembled by hand from small byte
 * helpers and loaded into a fresh camera. Loading needs the camera to be in a scene, and names
 * must be unique within one, which is why many tests move cameras in and out of scenes in a set
 * order.
 */
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestAttribute;
using TestDoubles::TestModel;
using TestDoubles::TestScene;
using Testing::POffscreenContext;

// The information is a function-local static filled by a lambda on first use. Every call returns
// the same object, which lives until the program ends, so the reference handed to a camera does
// not dangle.
const PObjectInterfaceInfo &CameraInfo() {
  static const PObjectInterfaceInfo Info([] {
    PObjectInterfaceInfoInitStruct Init;
    Init.ImageIndex = 11;
    Init.DefaultName = "Camera";
    Init.Caption = "Camera";
    return Init;
  }());
  return Info;
}

// A camera named Camera1 in its own right-handed scene.
struct SceneCamera {
  SceneCamera() : Camera(CameraInfo()) {
    // The name comes before the scene, so that the camera joins already known as Camera1; the
    // scene's camera list and its identifier check both go by name.
    Camera.SetName("Camera1");
    Camera.SetScene(&Scene);
  }
  // Members are destroyed in reverse order of declaration, so the camera goes first, while the
  // scene it belongs to is still alive. Swapping these two lines would turn that round.
  TestScene Scene;
  PCamera Camera;
};

// Exports into a fresh stream and returns the whole text. With declaring set, the camera writes
// itself as a #declare statement; without it, it writes a plain block, or a one-line reference
// once its declaration is forced.
std::string CameraScript(const PCamera &camera, bool declaring = false) {
  PPovStream stream;
  stream.Declaring = declaring;
  camera.ExportPov(stream);
  return stream.Text();
}

// Compares component by component with an absolute tolerance, so a failure names the component
// that is off. A tolerance of 0 asks for equality.
void ExpectNear(const Vector3D &actual, const Vector3D &expected, double tolerance = 1e-3) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// The second argument, -1, is the one the tests also pass when reading with Value(-1), so what is
// written here is what they read back.
void SetVector(PVectorParameter &v, double x, double y, double z) {
  v.X().SetValue(x, -1);
  v.Y().SetValue(y, -1);
  v.Z().SetValue(z, -1);
}

// The translation of the camera's transform is its location: it is written on the location line of
// the script, and the sight runs from it to the look_at point.
void SetLocation(PCamera &camera, double x, double y, double z) {
  camera.Transform().Translation().X()->SetValue(x, -1);
  camera.Transform().Translation().Y()->SetValue(y, -1);
  camera.Transform().Translation().Z()->SetValue(z, -1);
}

TEST(CameraTest, NewCamera) {
  PCamera camera(CameraInfo());
  EXPECT_EQ(camera.Identifier(), 0x30390000u);
  EXPECT_EQ(camera.CameraType(), PCamera::ctPerspective);
  EXPECT_EQ(camera.PreviewCameraType(), PCamera::ptPerspective);
  // The ratio is held in single precision: 1.3333334f is the float nearest to 4/3, so comparing
  // with the double 4.0 / 3.0 would fail. The angle and the range below are doubles and are
  // compared as such.
  EXPECT_EQ(camera.AspectRatio(), 1.3333334f);
  EXPECT_DOUBLE_EQ(camera.Fovx().Value(-1), 67.38);
  EXPECT_DOUBLE_EQ(camera.HorizontalRange().Value(-1), 2.5);
  ExpectNear(camera.Transform().Translation().Values(-1), Vector3D(5, 5, 5), 0);
  EXPECT_EQ(camera.SkyY(), 1.0f);
  EXPECT_EQ(camera.Samples(), 1);
  EXPECT_EQ(camera.Confidence(), 0.9f);
  EXPECT_EQ(camera.Variance(), 0.0078125f);
  EXPECT_EQ(camera.Aperture(), 0.0f);
  EXPECT_EQ(camera.Normal(), nullptr);
  EXPECT_FALSE(camera.VisibleInRender());
  EXPECT_TRUE(camera.Interface().IsCamera());
  EXPECT_FALSE(camera.Interface().UseVisibleInRenderFlag());
  // Owner and transform are compared by address: the interface must lead back to this very camera
  // and to its live transform, not to copies.
  EXPECT_EQ(camera.Interface().Owner(), &camera);
  EXPECT_EQ(camera.Interface().Transform(), &camera.Transform());

  std::vector<PParameter *> parameters;
  camera.Interface().GetParameters(parameters);
  std::vector<std::string> captions;
  for (PParameter *p : parameters)
    captions.push_back(p->Interface().Caption());
  // The order matters as well as the set: the vectors are compared element by element, so a
  // parameter added or moved in GetParameters changes this list.
  EXPECT_EQ(captions,
            (std::vector<std::string>{"horizontal_range", "fovx", "translate.x", "translate.y",
                                      "translate.z", "look_at.x", "look_at.y", "look_at.z", "roll",
                                      "focal_point.x", "focal_point.y", "focal_point.z"}));
}

// Out-of-range numbers are pulled to the nearest bound without an error: at least 1 sample,
// confidence 0 to 0.999, variance up to 1, aperture up to 100, ratio 0.001 to 1000. Enumeration
// values past the last one fail a check instead.
TEST(CameraTest, SettersClamp) {
  PCamera camera(CameraInfo());
  camera.SetSamples(0);
  EXPECT_EQ(camera.Samples(), 1);
  camera.SetConfidence(1.0f);
  EXPECT_EQ(camera.Confidence(), 0.999f);
  camera.SetConfidence(-1.0f);
  EXPECT_EQ(camera.Confidence(), 0.0f);
  camera.SetVariance(2.0f);
  EXPECT_EQ(camera.Variance(), 1.0f);
  camera.SetAperture(200.0f);
  EXPECT_EQ(camera.Aperture(), 100.0f);
  camera.SetAspectRatio(0.0f);
  EXPECT_EQ(camera.AspectRatio(), 0.001f);
  camera.SetAspectRatio(5000.0f);
  EXPECT_EQ(camera.AspectRatio(), 1000.0f);

  // The types after ctOrthogonal, 2 to 7, are valid values, but the setter turns each into
  // ctOrthogonal. Loading a file does not, which LoadVersionsAndChecks relies on. 8 lies past
  // ctCylindrical and fails the check.
  for (int type = 2; type <= 7; ++type) {
    camera.SetCameraType(PCamera::Camera_Type(type));
    EXPECT_EQ(camera.CameraType(), PCamera::ctOrthogonal) << type;
  }
  // The failure text is compared whole, including the number, so a change to the check's
  // expression or to that number must be repeated here.
  EXPECT_EQ(FailureText([&] { camera.SetCameraType(PCamera::Camera_Type(8)); }),
            CheckText("rhs <= ctCylindrical", "RVLCamera", 912));
  EXPECT_EQ(
      FailureText([&] { camera.SetCylindricalCameraType(PCamera::Cylindrical_Camera_Type(4)); }),
      CheckText("rhs <= ctHorizontalFixedViewPoint", "RVLCamera", 925));
  EXPECT_EQ(FailureText([&] { camera.SetPreviewCameraType(PCamera::Preview_Camera_Type(2)); }),
            CheckText("rhs <= ctOrthogonal", "RVLCamera", 937));
  // The refused value was not stored: the preview type is still the one the camera started with.
  EXPECT_EQ(camera.PreviewCameraType(), PCamera::ptPerspective);
}

TEST(CameraTest, SkyNeverBecomesZero) {
  PCamera camera(CameraInfo());
  // With x and z at zero, a zero y would leave a sky without direction, so y is moved to 0.001.
  camera.SetSkyY(0.0f);
  EXPECT_EQ(camera.SkyY(), 0.001f);
  // The sign survives: -0.0005 is pushed out to -0.001, not over to 0.001, which would turn the
  // sky upside down.
  camera.SetSkyY(-0.0005f);
  EXPECT_EQ(camera.SkyY(), -0.001f);
  camera.SetSkyY(5000.0f);
  EXPECT_EQ(camera.SkyY(), 1000.0f);
  camera.SetSkyX(0.0f); // y is not near zero: kept
  EXPECT_EQ(camera.SkyX(), 0.0f);
}

// Sight points from the location to look_at, right is sight x sky normalised, and up is right x
// sight; roll then turns up and right about the sight. The table also holds the inputs for which
// those products vanish.
TEST(CameraTest, DirectionFrame) {
  struct Case {
    const char *Name;
    Vector3D Location, LookAt, Sky;
    double Roll;
    Vector3D Up, Right, Sight;
  };
  // These are 1/sqrt(2), 1/sqrt(3) and 1/sqrt(6). In the diagonal case sight is (-s, -s, -s), its
  // product with the y sky gives right (r, 0, -r), and right x sight gives up (-u, 2u, -u), since
  // r * s = u.
  const double r = 0.70710678, s = 0.57735027, u = 0.40824829;
  // A roll of 30 leans up towards right: cos 30 * (0, 1, 0) + sin 30 * (-1, 0, 0) = (-0.5, 0.866,
  // 0). Looking straight down, sight and sky are parallel and up falls back to x. With the
  // location on look_at there is no direction at all, and sight falls back to x.
  const Case cases[] = {
      {"diagonal", {5, 5, 5}, {0, 0, 0}, {0, 1, 0}, 0, {-u, 2 * u, -u}, {r, 0, -r}, {-s, -s, -s}},
      {"along z", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"rolled",
       {0, 0, -5},
       {0, 0, 0},
       {0, 1, 0},
       30,
       {-0.5, 0.8660254, 0},
       {-0.8660254, -0.5, 0},
       {0, 0, 1}},
      {"straight down", {0, 10, 0}, {0, 0, 0}, {0, 1, 0}, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"location on look_at", {2, 2, 2}, {2, 2, 2}, {0, 0, 1}, 0, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
      {"sky along z", {0, -5, 0}, {0, 0, 0}, {0, 0, 1}, 0, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PCamera camera(CameraInfo());
    SetLocation(camera, c.Location[0], c.Location[1], c.Location[2]);
    SetVector(camera.LookAt(), c.LookAt[0], c.LookAt[1], c.LookAt[2]);
    // z first: the sky may never pass through zero on the way.
    camera.SetSkyZ(float(c.Sky[2]));
    camera.SetSkyY(float(c.Sky[1]));
    camera.SetSkyX(float(c.Sky[0]));
    camera.RollAngle().SetValue(c.Roll, -1);
    ExpectNear(camera.Up(-1), c.Up);
    ExpectNear(camera.Right(-1), c.Right);
    ExpectNear(camera.Sight(-1), c.Sight);
    // The frame stays orthonormal and right-handed: right = sight x up.
    ExpectNear(camera.Sight(-1) ^ camera.Up(-1), camera.Right(-1));
  }
}

TEST(CameraTest, DefaultScript) {
  SceneCamera c;
  // The sky line carries the computed up vector, not the stored sky (0, 1, 0): from (5, 5, 5)
  // towards the origin that is (-1/sqrt(6), 2/sqrt(6), -1/sqrt(6)). The minus sign on right comes
  // from the right-handed scene.
  EXPECT_EQ(CameraScript(c.Camera),
            "camera {  // Camera1\n"
            "  perspective\n"
            "  location <5.000,5.000,5.000>\n"
            "  up y\n"
            "  right -1.3333334*x\n"
            "  angle 67.380\n"
            "  sky <-0.40824829046386296,0.816496580927726,-0.408248290463863>\n"
            "  look_at < 0.000, 0.000, 0.000 >\n"
            "}  // end Camera1\n");
}

// A camera whose direction leans off its axis writes the renderer's own vectors, the lean along
// the right as written (mirrored in a right-handed scene), and neither sky nor look_at; it saves
// the lean after everything else, and a camera without one saves as before.
TEST(CameraTest, ObliqueViewWrittenAsVectorsAndSavedLast) {
  SceneCamera c;
  // From here the view runs along +z with up on +y and right on -x, so each written vector shows
  // one effect: the direction is depth * (sight + 0.25 * right - 0.5 * up), which gives x = -0.25
  // * 1.0000026 = -0.25000066.
  SetLocation(c.Camera, 0, 0, -10);
  const std::string Plain = SaveBody(c.Camera);
  c.Camera.SetShift(0.25f, -0.5f);
  EXPECT_EQ(CameraScript(c.Camera), "camera {  // Camera1\n"
                                    "  perspective\n"
                                    "  location <0.000,0.000,-10.000>\n"
                                    // The default angle's depth is 1.0000026.
                                    "  direction <-0.25000066,-0.5000013,1.0000026>\n"
                                    "  up <0.000,1.000,0.000>\n"
                                    "  right <-1.3333334,-0.000,-0.000>\n"
                                    "}  // end Camera1\n");
  const std::string Leaning = SaveBody(c.Camera);
  // The two floats are simply added at the end, right before up, so everything in front of them
  // keeps its place.
  EXPECT_EQ(Leaning, Plain + Le<float>(0.25f) + Le<float>(-0.5f));

  TestScene scene;
  PCamera loaded(CameraInfo());
  loaded.SetScene(&scene);
  LoadChunk(SaveChunk(c.Camera), loaded, 10400);
  EXPECT_EQ(loaded.ShiftRight(), 0.25f);
  EXPECT_EQ(loaded.ShiftUp(), -0.5f);
  // Saving the loaded camera again must give the same bytes, which also covers the fields not
  // compared one by one.
  EXPECT_EQ(SaveBody(loaded), Leaning);
  loaded.SetScene(nullptr);

  // NaN compares false with both bounds, so a clamp by comparisons alone could let it through; it
  // becomes 0, while the finite 5000 is cut to 1000.
  c.Camera.SetShift(std::numeric_limits<float>::quiet_NaN(), 5000.0f);
  EXPECT_EQ(c.Camera.ShiftRight(), 0.0f);
  EXPECT_EQ(c.Camera.ShiftUp(), 1000.0f);
}

// A camera whose up leans towards its right writes the leaning up, and saves the shear after the
// shift (zero when there is none); a file holding the shift alone loads without a shear.
TEST(CameraTest, ShearedViewWrittenAsVectorsAndSavedAfterTheShift) {
  SceneCamera c;
  // With right on -x, a shear of 0.5 gives up = (0, 1, 0) + 0.5 * (-1, 0, 0) = (-0.5, 1, 0).
  // Direction and right stay as they are without a shear.
  SetLocation(c.Camera, 0, 0, -10);
  const std::string Plain = SaveBody(c.Camera);
  c.Camera.SetShear(0.5f);
  EXPECT_EQ(CameraScript(c.Camera), "camera {  // Camera1\n"
                                    "  perspective\n"
                                    "  location <0.000,0.000,-10.000>\n"
                                    // Half the unit right as written, mirrored here.
                                    "  direction <0.000,0.000,1.0000026>\n"
                                    "  up <-0.500,1.000,0.000>\n"
                                    "  right <-1.3333334,-0.000,-0.000>\n"
                                    "}  // end Camera1\n");
  const std::string Sheared = SaveBody(c.Camera);
  // The zero shift has to be written too. These tails carry no tag, and the chunks are loaded with
  // the same version number, so the length is what tells a shift from a shift with a shear.
  EXPECT_EQ(Sheared, Plain + Le<float>(0.0f) + Le<float>(0.0f) + Le<float>(0.5f));

  TestScene scene;
  PCamera loaded(CameraInfo());
  loaded.SetScene(&scene);
  LoadChunk(SaveChunk(c.Camera), loaded, 10400);
  EXPECT_EQ(loaded.Shear(), 0.5f);
  EXPECT_EQ(SaveBody(loaded), Sheared);
  // This saves the shorter layout and loads it over a camera that still holds a shear of 0.5. The
  // missing value must reset the field to 0, not leave the old shear standing.
  c.Camera.SetShear(0.0f);
  c.Camera.SetShift(0.25f, 0.0f);
  LoadChunk(SaveChunk(c.Camera), loaded, 10400);
  EXPECT_EQ(loaded.Shear(), 0.0f);
  EXPECT_EQ(loaded.ShiftRight(), 0.25f);
  loaded.SetScene(nullptr);

  // Infinity becomes 0 and not the upper bound, unlike the finite -5000 below, which is clamped to
  // -1000.
  c.Camera.SetShear(std::numeric_limits<float>::infinity());
  EXPECT_EQ(c.Camera.Shear(), 0.0f);
  c.Camera.SetShear(-5000.0f);
  EXPECT_EQ(c.Camera.Shear(), -1000.0f);
}

// The angle is written with every digit its double needs, so that the renderer's rays are the
// imported camera's; an angle the stream's short text gives back, or one of single precision,
// is written as before.
TEST(CameraTest, TheAngleKeepsItsDigits) {
  // The first angle would lose digits in the short text. 67.38 reads back unchanged from 67.380.
  // 45.3f widened to double is about 45.2999992, which carries no more than single precision, so
  // it is written as 45.300.
  const struct {
    double Angle;
    const char *Line;
  } Cases[] = {
      {29.791499978645597, "  angle 29.791499978645597\n"},
      {67.38, "  angle 67.380\n"},
      {static_cast<double>(45.3f), "  angle 45.300\n"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Line);
    SceneCamera c;
    c.Camera.Fovx().SetValue(Case.Angle, -1);
    EXPECT_NE(CameraScript(c.Camera).find(Case.Line), std::string::npos) << CameraScript(c.Camera);
  }
}

TEST(CameraTest, ProjectionLines) {
  struct Case {
    const char *Name;
    PCamera::Camera_Type Type;
    PScene::Scene_Handness Handness;
    bool InScene;
    std::string Lines; // between the location and the sky lines
    std::string First; // the line after the opening brace
  };
  // The handedness sets the sign of right: negative in a right-handed scene, positive in a
  // left-handed one. A camera without a scene writes the positive form, whatever the table's
  // handedness says. An orthographic view writes its range of 2.5 as right and 2.5 / 1.3333334 =
  // 1.875 as up.
  const Case cases[] = {
      {"perspective, right-handed", PCamera::ctPerspective, PScene::shRightHanded, true,
       "  up y\n  right -1.3333334*x\n  angle 67.380\n", "  perspective\n"},
      {"perspective, left-handed", PCamera::ctPerspective, PScene::shLeftHanded, true,
       "  up y\n  right 1.3333334*x\n  angle 67.380\n", "  perspective\n"},
      {"perspective, no scene", PCamera::ctPerspective, PScene::shRightHanded, false,
       "  up y\n  right 1.3333334*x\n  angle 67.380\n", "  perspective\n"},
      {"orthographic, right-handed", PCamera::ctOrthogonal, PScene::shRightHanded, true,
       "  up 1.875*y\n  right -2.500*x\n", "  orthographic\n"},
      {"orthographic, left-handed", PCamera::ctOrthogonal, PScene::shLeftHanded, true,
       "  up 1.875*y\n  right 2.500*x\n", "  orthographic\n"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.Name);
    TestScene scene;
    scene.SetHandness(k.Handness);
    PCamera camera(CameraInfo());
    camera.SetName("Camera1");
    if (k.InScene)
      camera.SetScene(&scene);
    camera.SetCameraType(k.Type);
    const std::string text = CameraScript(camera);
    const std::string location = "  location <5.000,5.000,5.000>\n";
    EXPECT_EQ(text.substr(0, text.find(location)), "camera {  // Camera1\n" + k.First);
    // Cuts out the text between the end of the location line and the start of the sky line, so a
    // case holds just the lines that depend on the projection.
    const std::size_t after = text.find(location) + location.size();
    EXPECT_EQ(text.substr(after, text.find("  sky") - after), k.Lines);
    camera.SetScene(nullptr);
  }
}

TEST(CameraTest, FocalBlurNormalAndForms) {
  SceneCamera c;
  // Without this flag the aperture, blur_samples, confidence, variance and focal_point lines are
  // left out, as DefaultScript shows.
  c.Camera.SetUseFocalBlur(true);
  c.Camera.SetAperture(0.5f);
  c.Camera.SetSamples(7);
  c.Camera.SetConfidence(0.95f);
  SetVector(c.Camera.FocalPoint(), 1, 2, 3);
  TestAttribute normal("Bumpy");
  c.Camera.SetNormal(&normal);
  const std::string text = CameraScript(c.Camera);
  const std::string tail = "  look_at < 0.000, 0.000, 0.000 >\n"
                           "  normal {Bumpy}\n"
                           "  aperture 0.500\n"
                           "  blur_samples 7\n"
                           "  confidence 0.950\n"
                           "  variance 0.0078125\n"
                           "  focal_point < 1.000, 2.000, 3.000 >\n"
                           "}  // end Camera1\n";
  // Compares the end of the script alone, which fixes the order: look_at, then the normal, then
  // the blur settings.
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // Declared: no name after the opening brace.
  const std::string declared = CameraScript(c.Camera, true);
  // 33 characters are the #declare line with its break (19), the opening brace line (9) and the
  // first 5 of the next line, enough to show that no name comment follows the brace.
  EXPECT_EQ(declared.substr(0, 33), "#declare Camera1 =\ncamera {\n  per");
  // Referred to: one line.
  c.Camera.SetForceDeclaration(true);
  // The stream is not declaring this time, so with the declaration forced the camera refers to its
  // declared name instead of writing its body.
  EXPECT_EQ(CameraScript(c.Camera), "camera{ Camera1 }\n");

  // The normal leaves: the camera forgets it.
  c.Camera.RemoveSubject(&normal);
  EXPECT_EQ(c.Camera.Normal(), nullptr);
}

TEST(CameraTest, CopyObservesTheSameNormal) {
  // The normal is created before the camera and so outlives it; the camera observes the normal and
  // does not own it.
  TestAttribute normal("Bumpy");
  PCamera camera(CameraInfo());
  camera.SetNormal(&normal);
  // Clone hands back an object the caller must delete, hence the unique_ptr. The copy registers as
  // an observer of its own, so the count goes to 2, and its destructor must take that entry out
  // again.
  std::unique_ptr<PModel> copy(camera.Clone());
  EXPECT_EQ(static_cast<PCamera &>(*copy).Normal(), &normal);
  EXPECT_EQ(normal.ObserversCount(), 2);
  copy.reset();
  EXPECT_EQ(normal.ObserversCount(), 1);
  camera.SetNormal(nullptr);
  EXPECT_TRUE(normal.IsObserversRecordEmpty());
}

TEST(CameraTest, SceneMembershipAndNameConflict) {
  TestScene scene;
  TestScene other;
  PCamera camera(CameraInfo());
  camera.SetName("Camera1");
  camera.SetScene(&scene);
  EXPECT_EQ(scene.Cameras().Count(), 1);
  EXPECT_EQ(scene.Cameras()["Camera1"], &camera);

  // The name is held by a model that is not a camera: identifiers are shared by the different
  // kinds of object in a scene.
  TestModel taken("Camera1");
  taken.SetScene(&other);
  // A refused move must change nothing. The conflict has to be found before the camera leaves its
  // old scene, or it would end up in neither; the checks below look at both scenes and at the old
  // identifier list.
  EXPECT_EQ(ExceptionMessage([&] { camera.SetScene(&other); }), "identifier conflict: Camera1");
  EXPECT_EQ(camera.Scene(), &scene);
  EXPECT_EQ(scene.Cameras().Count(), 1);
  EXPECT_EQ(other.Cameras().Count(), 0);
  EXPECT_TRUE(scene.IdentifiersList().IsIdentifierInUse("Camera1"));

  // Once the model leaves, the name is free in the other scene and the same move succeeds.
  taken.SetScene(nullptr);
  camera.SetScene(&other);
  EXPECT_EQ(scene.Cameras().Count(), 0);
  EXPECT_EQ(other.Cameras()["Camera1"], &camera);
  camera.SetScene(nullptr);
  EXPECT_EQ(other.Cameras().Count(), 0);
}

TEST(CameraTest, InsertedIntoTheSceneAndRenderCamera) {
  TestScene scene;
  // The test keeps charge of this camera: RemoveChild below takes it out of the scene without
  // deleting it, and the test deletes it itself at the end.
  auto *camera = new PCamera(CameraInfo());
  camera->SetName("Camera1");
  // CanInsertTo merely answers. Position 7 does not exist in an empty scene, so the answer gives
  // the position the camera would get, 0. InsertTo then sets the parent, the scene and the entry
  // in the camera list together.
  const InsertResult answer = camera->Interface().CanInsertTo(7, scene.Interface());
  EXPECT_EQ(answer.Result, irOk);
  EXPECT_EQ(answer.Index, 0);
  camera->Interface().InsertTo(7, scene.Interface());
  EXPECT_EQ(scene.ChildCount(), 1);
  EXPECT_EQ(camera->Parent(), &scene);
  EXPECT_EQ(scene.Cameras()["Camera1"], camera);

  // A second camera of the same name changes nothing.
  PCamera twin(CameraInfo());
  twin.SetName("Camera1");
  EXPECT_EQ(ExceptionMessage([&] { twin.Interface().InsertTo(0, scene.Interface()); }),
            "identifier conflict: Camera1");
  EXPECT_EQ(scene.ChildCount(), 1);
  EXPECT_EQ(twin.Parent(), nullptr);
  EXPECT_EQ(twin.Scene(), nullptr);

  // The render camera must be null or belong to the same scene. The refused insertion left this
  // one outside, so the check fails.
  EXPECT_TRUE(FailsCheck([&] { scene.SetRenderCamera(&twin); },
                         "rhs == NULL || rhs->Scene() == this", "RVLScene"));
  scene.SetRenderCamera(camera);
  EXPECT_EQ(scene.RenderCamera(), camera);
  scene.RemoveChild(camera);
  camera->SetScene(nullptr);
  // Having left the scene, the camera may no longer be its render camera, or the rule checked
  // above would be broken.
  EXPECT_EQ(scene.RenderCamera(), nullptr);

  camera->SetScene(&scene);
  scene.SetRenderCamera(camera);
  // Deleted while it is still the render camera: the destructor path must clear the scene's
  // pointer, which would otherwise point to freed memory.
  delete camera;
  EXPECT_EQ(scene.RenderCamera(), nullptr);
}

TEST(CameraTest, ChunkBytesAndRoundTrip) {
  SceneCamera c;
  c.Camera.SetCameraType(PCamera::ctOrthogonal);
  c.Camera.SetUseFocalBlur(true);
  c.Camera.SetSamples(4);
  c.Camera.SetSkyX(0.5f);
  c.Camera.RollAngle().SetValue(12.0, -1);
  // The camera's own part in saved order: ratio, angle, range, transform, look_at, roll, then the
  // type and the plain settings, the focal point, aperture, the three sky floats and the length of
  // the normal's name. The body starts with the part common to models, so the comparison runs from
  // its end.
  const std::string own = Le<float>(c.Camera.AspectRatio()) + SaveChunk(c.Camera.Fovx()) +
                          SaveChunk(c.Camera.HorizontalRange()) + SaveChunk(c.Camera.Transform()) +
                          SaveChunk(c.Camera.LookAt()) + SaveChunk(c.Camera.RollAngle()) +
                          Le<int>(1) + Le<int>(0) + Le<int>(0) + LeBool(true) + Le<int>(4) +
                          Le<float>(0.9f) + Le<float>(0.0078125f) +
                          SaveChunk(c.Camera.FocalPoint()) + Le<float>(0.0f) + Le<float>(0.5f) +
                          Le<float>(1.0f) + Le<float>(0.0f) + Le<std::uint32_t>(0);
  const std::string body = SaveBody(c.Camera);
  ASSERT_GT(body.size(), own.size());
  EXPECT_EQ(body.substr(body.size() - own.size()), own);

  TestScene scene;
  PCamera loaded(CameraInfo());
  loaded.SetScene(&scene);
  // Set to the opposite of what the saved camera holds, so that the check after loading shows the
  // flag being replaced and not just left at its default.
  loaded.SetVisibleInRender(true);
  LoadChunk(SaveChunk(c.Camera), loaded, 10400);
  EXPECT_EQ(loaded.Name(), "Camera1");
  EXPECT_EQ(loaded.CameraType(), PCamera::ctOrthogonal);
  EXPECT_TRUE(loaded.UseFocalBlur());
  EXPECT_EQ(loaded.Samples(), 4);
  EXPECT_EQ(loaded.SkyX(), 0.5f);
  EXPECT_DOUBLE_EQ(loaded.RollAngle().Value(-1), 12.0);
  EXPECT_FALSE(loaded.VisibleInRender());
  EXPECT_EQ(SaveBody(loaded), body);
  loaded.SetScene(nullptr);
}

// Frames a body as a chunk: id, size, body, end marker. The size counts the four bytes of the
// marker but not the id and size fields, so an 8-byte double gives a size of 12.
std::string CameraChunk(std::uint32_t id, const std::string &body) {
  return Le<std::uint32_t>(id) + Le<std::uint32_t>(std::uint32_t(body.size() + 4)) + body +
         Le<std::uint32_t>(0xFFFFFFFF);
}

// A float parameter's chunk as files of that version hold it.
std::string FloatChunk(double value, bool old) {
  // Older files hold the value in 4 bytes, newer ones in 8. An angle of 67.38 from an old file
  // therefore comes back as double(67.38f), not as 67.38.
  return CameraChunk(idFloatParameter, old ? Le<float>(float(value)) : Le<double>(value));
}

// A vector or a transform is a chunk holding three complete float chunks. In the newer form each
// takes 8 + 8 + 4 = 20 bytes, so the outer size is 3 * 20 + 4 = 64.
std::string TripleChunk(std::uint32_t id, double x, double y, double z, bool old) {
  return CameraChunk(id, FloatChunk(x, old) + FloatChunk(y, old) + FloatChunk(z, old));
}

// The chunk of a camera named Camera1 with the given own fields; the sky is written only when
// given.
std::string CameraChunk(int type, int samples, const std::vector<float> &sky, bool old = false,
                        int preview = 0) {
  const auto own = [](bool asOld) {
    return Le<float>(4.0f / 3.0f) + FloatChunk(67.38, asOld) + FloatChunk(2.5, asOld) +
           TripleChunk(idPointTransform, 5, 5, 5, asOld) +
           TripleChunk(idVectorParameter, 0, 0, 0, asOld) + FloatChunk(0, asOld);
  };
  const auto tail = [](int aType, int aPreview, int aSamples, bool asOld) {
    return Le<int>(aType) + Le<int>(0) + Le<int>(aPreview) + LeBool(false) + Le<int>(aSamples) +
           Le<float>(0.9f) + Le<float>(0.0078125f) +
           TripleChunk(idVectorParameter, 0, 0, 0, asOld) + Le<float>(0.0f);
  };
  // The model part is taken from a real saved camera, so it need not be spelled out: the own
  // fields have a known length and are cut off the end. This holds as long as the source has no
  // normal, shift, shear or precise value, each of which would lengthen the body.
  SceneCamera source;
  const std::string body = SaveBody(source.Camera);
  const std::size_t ownSize =
      own(false).size() + tail(0, 0, 1, false).size() + 3 * 4 + 4; // sky and empty normal name
  std::string modelPart = body.substr(0, body.size() - ownSize);
  if (old) {
    // Older files hold the model colour with filter and transmit instead of a transparency level.
    const std::size_t at = modelPart.find(Le<std::uint32_t>(idModelColor));
    // Skips the id and size, 4 bytes each, and takes the three colour floats.
    const std::string rgb = modelPart.substr(at + 8, 12);
    // The replaced chunk is 8 bytes of id and size and 18 more: 12 of colour, 4 of end marker and
    // 2 for the transparency level. The new one is longer, which is why its size is worked out
    // afresh by CameraChunk.
    modelPart.replace(at, 8 + 18,
                      CameraChunk(idModelColor, rgb + Le<float>(0.0f) + Le<float>(0.0f)));
  }
  std::string patched = modelPart + own(old) + tail(type, preview, samples, old);
  // The values go in unclamped, so a test can bring in a zero sky, which the setters would not
  // allow. An empty list leaves the sky out altogether.
  for (float v : sky)
    patched += Le<float>(v);
  // A zero length stands for no normal; no text or terminator follows it.
  patched += Le<std::uint32_t>(0);
  return CameraChunk(0x30390000, patched);
}

// A precise ratio, shift or shear is saved after the shift and the shear (then written even when
// zero) as four doubles, only when one of them says more than its single-precision field; a
// camera without one saves as before, and a file without them loads the fields alone.
TEST(CameraTest, PreciseViewSavedAfterTheLeans) {
  SceneCamera c;
  const std::string Plain = SaveBody(c.Camera);
  const auto Doubles = [](double Ratio, double Right, double Up, double Shear) {
    return Le<double>(Ratio) + Le<double>(Right) + Le<double>(Up) + Le<double>(Shear);
  };
  // 4/3 rounds to the ratio a new camera holds.
  c.Camera.SetPreciseAspectRatio(4.0 / 3.0);
  EXPECT_EQ(c.Camera.AspectRatio(), 4.0f / 3.0f);
  const std::string Ratio = SaveBody(c.Camera);
  // The ratio alone is enough to bring in the whole tail: three zero floats for shift and shear,
  // then the four doubles. The double 4/3 differs from the float 1.3333334f, so it says more than
  // the field.
  EXPECT_EQ(Ratio, Plain + Le<float>(0.0f) + Le<float>(0.0f) + Le<float>(0.0f) +
                       Doubles(4.0 / 3.0, 0.0, 0.0, 0.0));
  c.Camera.SetPreciseShift(1.0 / 3.0, -0.1);
  c.Camera.SetPreciseShear(0.2);
  const std::string Leaning = SaveBody(c.Camera);
  // The float fields hold the rounded values at their usual places, and the doubles repeat them in
  // full.
  EXPECT_EQ(Leaning, Plain + Le<float>(1.0f / 3.0f) + Le<float>(-0.1f) + Le<float>(0.2f) +
                         Doubles(4.0 / 3.0, 1.0 / 3.0, -0.1, 0.2));

  TestScene scene;
  PCamera loaded(CameraInfo());
  loaded.SetScene(&scene);
  LoadChunk(SaveChunk(c.Camera), loaded, 10400);
  EXPECT_EQ(loaded.PreciseAspectRatio(), 4.0 / 3.0);
  EXPECT_EQ(loaded.PreciseShiftRight(), 1.0 / 3.0);
  EXPECT_EQ(loaded.PreciseShiftUp(), -0.1);
  EXPECT_EQ(loaded.PreciseShear(), 0.2);
  EXPECT_EQ(loaded.ShiftRight(), 1.0f / 3.0f);
  EXPECT_EQ(SaveBody(loaded), Leaning);
  // The older layouts, read over a camera that held precise values: the fields alone.
  const struct {
    const char *Layout;
    std::string Tail;
    float Right, Shear;
  } Older[] = {
      {"no lean", "", 0.0f, 0.0f},
      {"shift", Le<float>(0.25f) + Le<float>(0.0f), 0.25f, 0.0f},
      {"shift and shear", Le<float>(0.0f) + Le<float>(0.0f) + Le<float>(0.5f), 0.0f, 0.5f},
  };
  for (const auto &Old : Older) {
    SCOPED_TRACE(Old.Layout);
    const std::string Body = Plain + Old.Tail;
    // The first round runs over a camera that still holds four precise values. They must be gone
    // after the load, so each precise getter gives its field widened to double.
    LoadChunk(CameraChunk(idCamera, Body), loaded, 10400);
    EXPECT_EQ(loaded.AspectRatio(), 4.0f / 3.0f);
    EXPECT_EQ(loaded.PreciseAspectRatio(), double(4.0f / 3.0f));
    EXPECT_EQ(loaded.PreciseShiftRight(), double(Old.Right));
    EXPECT_EQ(loaded.PreciseShiftUp(), 0.0);
    EXPECT_EQ(loaded.PreciseShear(), double(Old.Shear));
    EXPECT_EQ(SaveBody(loaded), Body);
  }
  // A precise value that does not round to its field is not the field's: dropped.
  LoadChunk(CameraChunk(idCamera, Plain + Le<float>(0.25f) + Le<float>(0.0f) + Le<float>(0.0f) +
                                      Doubles(2.0, 1.0 / 3.0, 0.0, 0.0)),
            loaded, 10400);
  // 2.0 does not round to the stored 4/3 and 1/3 does not round to 0.25, so the fields win. Saving
  // again then writes the shift alone, since the shear is zero and no precise value is left.
  EXPECT_EQ(loaded.PreciseAspectRatio(), double(4.0f / 3.0f));
  EXPECT_EQ(loaded.PreciseShiftRight(), 0.25);
  EXPECT_EQ(SaveBody(loaded), Plain + Le<float>(0.25f) + Le<float>(0.0f));
  loaded.SetScene(nullptr);

  // Precise values equal to their fields are not saved.
  SceneCamera Exact;
  // 2.0, 0.25 and 0.0 are exact in single precision, so the doubles would add nothing and the body
  // matches that of a camera set through the plain setters.
  Exact.Camera.SetPreciseAspectRatio(2.0);
  Exact.Camera.SetPreciseShift(0.25, 0.0);
  SceneCamera Fields;
  Fields.Camera.SetAspectRatio(2.0f);
  Fields.Camera.SetShift(0.25f, 0.0f);
  EXPECT_EQ(SaveBody(Exact.Camera), SaveBody(Fields.Camera));
}

// A precise value holds while its field keeps the rounding, so that a field set to another value
// and back (an undo, a render that adjusts the ratio for a while) gives it back; the setters clamp
// as the fields' do, and a copy keeps them.
TEST(CameraTest, PreciseViewFollowsItsFields) {
  SceneCamera c;
  c.Camera.SetPreciseAspectRatio(1.33);
  c.Camera.SetPreciseShift(0.1, 1.0 / 3.0);
  c.Camera.SetPreciseShear(-0.3);
  EXPECT_EQ(c.Camera.AspectRatio(), 1.33f);
  EXPECT_EQ(c.Camera.ShiftUp(), 1.0f / 3.0f);
  EXPECT_EQ(c.Camera.Shear(), -0.3f);
  c.Camera.SetAspectRatio(2.0f);
  // The right part is set to 0.1f, the rounding it already holds, so its precise 0.1 stays, while
  // the up part changes and its getter gives 0.5. Each value follows its own field.
  c.Camera.SetShift(0.1f, 0.5f);
  c.Camera.SetShear(0.0f);
  EXPECT_EQ(c.Camera.PreciseAspectRatio(), 2.0);
  EXPECT_EQ(c.Camera.PreciseShiftRight(), 0.1);
  EXPECT_EQ(c.Camera.PreciseShiftUp(), 0.5);
  EXPECT_EQ(c.Camera.PreciseShear(), 0.0);
  // Nothing precise is passed here. Setting the fields back to the old roundings is enough to
  // bring back 1.33, 1/3 and -0.3.
  c.Camera.SetAspectRatio(1.33f);
  c.Camera.SetShift(0.1f, 1.0f / 3.0f);
  c.Camera.SetShear(-0.3f);
  const PCamera Copy(c.Camera);
  const PCamera *const Cameras[] = {&c.Camera, &Copy};
  for (const PCamera *Camera : Cameras) {
    EXPECT_EQ(Camera->PreciseAspectRatio(), 1.33);
    EXPECT_EQ(Camera->PreciseShiftUp(), 1.0 / 3.0);
    EXPECT_EQ(Camera->PreciseShear(), -0.3);
  }
  // The bounds apply in double precision: the lower one gives the double 0.001, while the field
  // holds 0.001f.
  c.Camera.SetPreciseAspectRatio(1e6);
  EXPECT_EQ(c.Camera.PreciseAspectRatio(), 1000.0);
  c.Camera.SetPreciseAspectRatio(1e-9);
  EXPECT_EQ(c.Camera.PreciseAspectRatio(), 0.001);
  EXPECT_EQ(c.Camera.AspectRatio(), 0.001f);
  // -1e300 does not fit in a float, yet it must end at the bound -1000 and not be taken for an
  // infinity, which would become 0.
  c.Camera.SetPreciseShift(std::numeric_limits<double>::quiet_NaN(), -1e300);
  EXPECT_EQ(c.Camera.PreciseShiftRight(), 0.0);
  EXPECT_EQ(c.Camera.PreciseShiftUp(), -1000.0);
  c.Camera.SetPreciseShear(std::numeric_limits<double>::infinity());
  EXPECT_EQ(c.Camera.PreciseShear(), 0.0);
}

// The precise view is written with every digit the renderer needs: the ratio of a perspective
// view, up and right of an orthographic one, and the vectors of an oblique one. A camera without
// a precise value writes these lines as before (DefaultScript, ProjectionLines and the oblique
// tests above).
TEST(CameraTest, PreciseViewWrittenWithItsDigits) {
  SceneCamera c;
  SetLocation(c.Camera, 0, 0, -10);
  c.Camera.SetPreciseAspectRatio(4.0 / 3.0);
  EXPECT_EQ(CameraScript(c.Camera), "camera {  // Camera1\n"
                                    "  perspective\n"
                                    "  location <0.000,0.000,-10.000>\n"
                                    "  up y\n"
                                    "  right -1.3333333333333333*x\n"
                                    "  angle 67.380\n"
                                    "  sky <0.000,1.000,0.000>\n"
                                    "  look_at < 0.000, 0.000, 0.000 >\n"
                                    "}  // end Camera1\n");
  // The view's width as the stream writes it when that reads back; once the field no longer
  // holds the precise ratio's rounding, the lines are written as before.
  c.Camera.SetCameraType(PCamera::ctOrthogonal);
  // 11 / 3.3 needs all its digits, 3.3333333333333335, while the width 11 reads back from 11.000
  // and stays short.
  c.Camera.HorizontalRange().SetValue(11.0, -1);
  c.Camera.SetPreciseAspectRatio(3.3);
  std::string Text = CameraScript(c.Camera);
  EXPECT_NE(Text.find("  up 3.3333333333333335*y\n  right -11.000*x\n"), std::string::npos) << Text;
  // 3.0f is not the rounding of 3.3, so the precise ratio no longer counts, and 11 / 3 is written
  // in the short form 3.6666667.
  c.Camera.SetAspectRatio(3.0f);
  Text = CameraScript(c.Camera);
  EXPECT_NE(Text.find("  up 3.6666667*y\n  right -11.000*x\n"), std::string::npos) << Text;

  c.Camera.SetCameraType(PCamera::ctPerspective);
  c.Camera.SetPreciseAspectRatio(1.0);
  // A ratio of 1 and an angle of 90 give a depth of 0.5 / tan 45, computed as 0.5000000000000001.
  // The shift of 1/3 along the mirrored right gives x = -0.16666666666666669, and the shear of
  // -0.1 leans up to +0.1.
  c.Camera.Fovx().SetValue(90.0, -1);
  c.Camera.SetPreciseShift(1.0 / 3.0, 0.0);
  c.Camera.SetPreciseShear(-0.1);
  Text = CameraScript(c.Camera);
  // The shear along the mirrored right; 0.1 and the zeros read back from the stream's text.
  EXPECT_NE(Text.find("  direction <-0.16666666666666669,0.000,0.5000000000000001>\n"
                      "  up <0.100,1.000,0.000>\n"
                      "  right <-1.000,-0.000,-0.000>\n"),
            std::string::npos)
      << Text;
}

TEST(CameraTest, LoadVersionsAndChecks) {
  TestScene scene;
  {
    SCOPED_TRACE("type 5 kept, samples below 1, zero sky");
    PCamera loaded(CameraInfo());
    loaded.SetScene(&scene);
    // Loading repairs some values and keeps others: -3 samples become 1 and a zero sky becomes (0,
    // 1, 0), but type 5 stays 5, where SetCameraType would have made it ctOrthogonal.
    LoadChunk(CameraChunk(5, -3, {0, 0, 0}), loaded, 10400);
    EXPECT_EQ(int(loaded.CameraType()), 5);
    EXPECT_EQ(loaded.Samples(), 1);
    EXPECT_EQ(loaded.SkyX(), 0.0f);
    EXPECT_EQ(loaded.SkyY(), 1.0f);
    // Neither projection is written for a type the views can only preview.
    const std::string text = CameraScript(loaded);
    EXPECT_EQ(text.find("perspective"), std::string::npos);
    EXPECT_EQ(text.find("orthographic"), std::string::npos);
    EXPECT_EQ(text.find("up "), std::string::npos);
    EXPECT_EQ(text.find("right"), std::string::npos);
    EXPECT_EQ(text.find("angle"), std::string::npos);
    loaded.SetScene(nullptr);
  }
  {
    SCOPED_TRACE("file without sky");
    PCamera loaded(CameraInfo());
    loaded.SetScene(&scene);
    // The file has no sky, so the value set here must survive the load instead of being reset.
    loaded.SetSkyX(0.25f);
    // The version number passed in must match the layout: 10120 goes with the older chunk, which
    // has single-precision parameters, the other colour form and no sky.
    LoadChunk(CameraChunk(0, 1, {}, true), loaded, 10120);
    EXPECT_EQ(loaded.SkyX(), 0.25f);
    EXPECT_EQ(loaded.SkyY(), 1.0f);
    EXPECT_DOUBLE_EQ(loaded.Fovx().Value(-1), double(67.38f));
    loaded.SetScene(nullptr);
  }
  const struct {
    const char *Name;
    std::string Chunk;
    std::string Failure;
  } failures[] = {
      {"type out of range", CameraChunk(8, 1, {0, 1, 0}),
       CheckText("i >= ctPerspective && i <= ctCylindrical", "RVLCamera", 152)},
      {"preview out of range", CameraChunk(0, 1, {0, 1, 0}, false, 2),
       CheckText("i >= ptPerspective && i <= ptOrthogonal", "RVLCamera", 160)},
  };
  for (const auto &f : failures) {
    SCOPED_TRACE(f.Name);
    // Each case gets a fresh camera, because the failed load may have filled in part of the
    // fields.
    PCamera loaded(CameraInfo());
    loaded.SetScene(&scene);
    EXPECT_EQ(FailureText([&] { LoadChunk(f.Chunk, loaded, 10400); }), f.Failure);
    loaded.SetScene(nullptr);
  }
  {
    SCOPED_TRACE("outside a scene");
    PCamera loaded(CameraInfo());
    // The scene is required even though this chunk names no normal.
    EXPECT_EQ(FailureText([&] {
                LoadChunk(CameraChunk(0, 1, {0, 1, 0}), loaded, 10400);
              }),
              CheckText("Scene() != NULL", "RVLCamera", 196));
  }
}

TEST(CameraTest, NormalByNameFromTheScene) {
  TestScene scene;
  auto *normal = TestSupport::CreateOptical<PNormal>(idNormal, "Bumpy");
  scene.Attributes.Normals.Add(normal);
  PCamera camera(CameraInfo());
  camera.SetName("Camera1");
  camera.SetScene(&scene);
  camera.SetNormal(normal);
  const std::string chunk = SaveChunk(camera);
  // The last 10 bytes are the length (4), the name (5) and a zero byte (1). The length does not
  // count the zero byte.
  EXPECT_EQ(SaveBody(camera).substr(SaveBody(camera).size() - 10),
            Le<std::uint32_t>(5) + "Bumpy" + std::string(1, '\0'));

  // The saved camera must leave the scene before the next load: the chunk also brings the name
  // Camera1, which the scene would refuse while it is in use.
  camera.SetNormal(nullptr);
  camera.SetScene(nullptr);

  PCamera loaded(CameraInfo());
  loaded.SetScene(&scene);
  LoadChunk(chunk, loaded, 10400);
  EXPECT_EQ(loaded.Normal(), normal);
  EXPECT_EQ(CameraScript(loaded).find("  normal {Bumpy}\n") != std::string::npos, true);

  TestScene empty;
  PCamera orphan(CameraInfo());
  orphan.SetScene(&empty);
  // The chunk holds the normal's name, not the normal itself. In a scene without a Bumpy the
  // lookup finds nothing, and loading fails instead of going on without a normal.
  EXPECT_EQ(FailureText([&] { LoadChunk(chunk, orphan, 10400); }),
            CheckText("FNormal != NULL", "RVLCamera", 200));
  orphan.SetScene(nullptr);
  loaded.SetNormal(nullptr);
  loaded.SetScene(nullptr);
}

TEST(CameraTest, DrawingCountsLines) {
  POffscreenContext context;
  glMatrixMode(GL_PROJECTION);
  // The volume is wide enough for the whole camera figure. Lines clipped away would be missing
  // from the feedback and upset the counts.
  glOrtho(-50, 50, -50, 50, -50, 50);
  glMatrixMode(GL_MODELVIEW);
  // The expected counts are 24 + 20 + 9 = 53 for a perspective volume and 24 + 20 + 17 = 61 for an
  // orthographic one. In the first two cases the preview type contradicts the real type and must
  // be ignored; for type 7 it decides.
  struct Case {
    const char *Name;
    PCamera::Camera_Type Type;
    PCamera::Preview_Camera_Type Preview;
    bool Lighting, Filled;
    std::size_t Lines;
  };
  // Body 24 edges, reels 20, perspective volume 9 lines, orthographic 17.
  const Case cases[] = {
      {"perspective, lit and filled", PCamera::ctPerspective, PCamera::ptOrthogonal, true, true,
       53},
      {"orthographic, wire view", PCamera::ctOrthogonal, PCamera::ptPerspective, false, false, 61},
      {"preview of another type", PCamera::Camera_Type(7), PCamera::ptOrthogonal, false, true, 61},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.Name);
    PCamera camera(CameraInfo());
    camera.SetCameraType(PCamera::ctPerspective);
    if (k.Type == PCamera::ctOrthogonal)
      camera.SetCameraType(PCamera::ctOrthogonal);
    camera.SetPreviewCameraType(k.Preview);
    if (k.Type == PCamera::Camera_Type(7)) {
      // Only a file brings such a type.
      TestScene scene;
      // A scene is needed for the load alone. It ends with this block, before the camera does, so
      // the camera must leave it first.
      camera.SetScene(&scene);
      LoadChunk(CameraChunk(7, 1, {0, 1, 0}), camera, 10400);
      camera.SetScene(nullptr);
      // The chunk carries its own preview type, 0, which overwrote the one set above, so the
      // case's value is set again.
      camera.SetPreviewCameraType(k.Preview);
    }
    PRenderInfo info;
    info.Lighting = k.Lighting;
    info.Filled = k.Filled;
    if (k.Lighting)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
    // A wire view draws its polygons as lines itself; the camera leaves that mode alone.
    const GLint fillMode = k.Filled ? GL_FILL : GL_LINE;
    glPolygonMode(GL_FRONT_AND_BACK, fillMode);
    // Draw leaves the location multiplied into the matrix, so each case has to start from
    // identity; otherwise the second would find 10 instead of 5.
    glLoadIdentity();
    int name = 5;
    const auto primitives = POffscreenContext::Feedback([&] { camera.Draw(info, nullptr, name); });
    EXPECT_EQ(name, 5);
    std::size_t lines = 0;
    // In feedback mode a segment that resets the line stipple, such as the first of a strip, has a
    // token of its own, so both kinds count as lines.
    for (const auto &p : primitives)
      if (p.Token == GL_LINE_TOKEN || p.Token == GL_LINE_RESET_TOKEN)
        ++lines;
    EXPECT_EQ(lines, k.Lines);
    // Nothing but lines came out: no points, and no filled polygons even in the filled view.
    EXPECT_EQ(lines, primitives.size());
    // Lighting and polygon mode must be as they were before the call, since the objects drawn
    // afterwards depend on them.
    EXPECT_EQ(POffscreenContext::IsEnabled(GL_LIGHTING), k.Lighting);
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], fillMode);
    // Only the location is applied to the matrix.
    const auto m = POffscreenContext::ModelViewMatrix();
    EXPECT_NEAR(m[12], 5.0, 1e-5);
    EXPECT_NEAR(m[13], 5.0, 1e-5);
    EXPECT_NEAR(m[14], 5.0, 1e-5);
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST(CameraTest, DrawsNothingThroughItself) {
  POffscreenContext context;
  PCamera camera(CameraInfo());
  PRenderInfo info;
  // The view looks through this very camera, so its figure would sit right at the eye. Draw must
  // then give no primitives and leave the matrix alone: the x translation stays 0 where a drawn
  // camera leaves 5.
  info.ViewCamera = &camera;
  int name = 0;
  EXPECT_TRUE(POffscreenContext::Feedback([&] { camera.Draw(info, nullptr, name); }).empty());
  const auto m = POffscreenContext::ModelViewMatrix();
  EXPECT_EQ(m[12], 0.0);
}

} // namespace
} // namespace RVL
