/*
 * Checks how a view's camera builds its up, right and sight vectors, how the projection limits its
 * settings and fills its matrices, and how clip space becomes window pixels. Camera setters mark
 * the camera as changed, and reading a frame vector brings the frame up to date and clears the
 * mark, so the order of setters, reads and Changed() checks matters. The expected frames are
 * worked out separately by plain vector algebra. Later tests chain the projection matrix, camera
 * matrix and viewport mapping to follow a world point to its pixel.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"

#include "RVLTestAngles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace RVL {
namespace {

using Testing::Pi;

// Compares each component by absolute difference, so a tolerance of 0 demands exact equality.
void ExpectNear(const Vector3D &Actual, const Vector3D &Expected, double Tolerance = 1e-5) {
  for (int I = 0; I < 3; ++I)
    EXPECT_NEAR(Actual[I], Expected[I], Tolerance) << "component " << I;
}

// Unit lengths and right angles alone would also accept a mirrored frame, so the last step checks
// the handedness too. For the default frame, sight (1, 0, 0) ^ up (0, 1, 0) gives (0, 0, 1), which
// is right; a left-handed camera has the opposite right vector.
void ExpectOrthonormal(TRVLCamera &Camera) {
  const Vector3D U = Camera.GetUp();
  const Vector3D R = Camera.GetRight();
  const Vector3D S = Camera.GetSight();
  EXPECT_NEAR(U.Length(), 1.0, 1e-6);
  EXPECT_NEAR(R.Length(), 1.0, 1e-6);
  EXPECT_NEAR(S.Length(), 1.0, 1e-6);
  EXPECT_NEAR(U * R, 0.0, 1e-6);
  EXPECT_NEAR(U * S, 0.0, 1e-6);
  EXPECT_NEAR(R * S, 0.0, 1e-6);
  const Vector3D Cross = S ^ U;
  ExpectNear(Camera.FLeftHanded ? -Cross : Cross, R);
}

struct CameraCase {
  const char *Name;
  Vector3D Position;
  Vector3D LookAt;
  Vector3D Sky;
  float Roll;
  bool LeftHanded;
};

// The expected frame of a case: the sight towards the look-at point, the up vector the sky made
// perpendicular to it, then the roll about the sight.
void ExpectedFrame(const CameraCase &Case, Vector3D &Up, Vector3D &Right, Vector3D &Sight) {
  Sight = Case.LookAt - Case.Position;
  Sight.Normalize();
  Vector3D Sky = Case.Sky;
  Sky.Normalize();
  // Removes the part of the sky that lies along the sight. For the "diagonal" case the sight is
  // (-1, -1, -1) / sqrt(3), so sky (0, 1, 0) loses (1/3, 1/3, 1/3) and leaves (-1/3, 2/3, -1/3). A
  // sky parallel to the sight would leave a zero vector, so no case may use one.
  Up = Sky - (Sky * Sight) * Sight;
  Up.Normalize();
  // The cross product of two perpendicular unit vectors already has length 1, so it needs no
  // normalizing.
  Right = Sight ^ Up;
  Up.Rotate(Case.Roll, Sight);
  Right.Rotate(Case.Roll, Sight);
  if (Case.LeftHanded)
    Right = -Right;
}

class ViewCameraTest : public ::testing::Test {
protected:
  // The 2:1 size gives an aspect ratio of 2 unless a test resizes the view. GoogleTest builds a
  // new fixture for each test, so camera and projection changes do not carry over.
  ViewCameraTest() { View.resize(200, 100); }
  TRVLTavrelView View;
};

TEST_F(ViewCameraTest, DefaultFrameIsTheInitialFrame) {
  TRVLCamera &Camera = View.Camera();
  // The frame is valid from construction, before any Update().
  EXPECT_FALSE(Camera.Changed());
  Camera.Update();
  ExpectNear(Camera.GetUp(), Vector3D(0, 1, 0), 1e-12);
  ExpectNear(Camera.GetRight(), Vector3D(0, 0, 1), 1e-12);
  ExpectNear(Camera.GetSight(), Vector3D(1, 0, 0), 1e-12);
  EXPECT_FLOAT_EQ(Camera.GetFocalDistance(), 10.0f);
}

TEST_F(ViewCameraTest, FrameFollowsEyeLookAtSkyAndRoll) {
  const std::vector<CameraCase> Cases = {
      {"front", {0, 0, 200}, {0, 0, 0}, {0, 1, 0}, 0, false},
      {"top", {0, 200, 0}, {0, 0, 0}, {0, 0, 1}, 0, false},
      {"diagonal", {10, 10, 10}, {0, 0, 0}, {0, 1, 0}, 0, false},
      {"off-centre", {3, -4, 7}, {1, 2, -1}, {0, 0, 1}, 0, false},
      {"rolled", {-5, 2, 1}, {0, 0, 0}, {0, 1, 0}, 30, false},
      {"tilted sky", {10, 10, 10}, {0, 0, 0}, {1, 1, 0}, -45, false},
      {"left-handed", {10, 10, 10}, {0, 0, 0}, {0, 1, 0}, 0, true},
      {"left-handed rolled", {0, 0, -20}, {1, 1, 1}, {0, 1, 0}, 60, true},
  };
  for (const CameraCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRVLTavrelView Fresh;
    TRVLCamera &Camera = Fresh.Camera();
    Camera.SetPosition(Case.Position);
    Camera.SetLookAt(Case.LookAt);
    Camera.SetSky(Case.Sky);
    Camera.SetRollAngle(Case.Roll);
    Camera.SetLeftHanded(Case.LeftHanded);
    // A new view per case starts unchanged, so the mark seen here comes from this case's setters.
    EXPECT_TRUE(Camera.Changed());
    Vector3D Up, Right, Sight;
    ExpectedFrame(Case, Up, Right, Sight);
    ExpectNear(Camera.GetSight(), Sight);
    ExpectNear(Camera.GetUp(), Up);
    ExpectNear(Camera.GetRight(), Right);
    // The three reads above have recomputed the frame, which clears the mark.
    EXPECT_FALSE(Camera.Changed());
    ExpectOrthonormal(Camera);
  }
}

TEST_F(ViewCameraTest, DegenerateFramesStayOrthonormal) {
  TRVLCamera &Camera = View.Camera();
  // A sky along the viewing direction: the fixed steps still give an up vector across the sight.
  Camera.SetPosition(Vector3D(0, -10, 0));
  Camera.SetLookAt(Vector3D(0, 0, 0));
  // The default sky is (0, 1, 0) too, so projecting it across the sight leaves nothing. Only
  // orthonormality is checked afterwards, not a particular up vector.
  ExpectNear(Camera.GetSight(), Vector3D(0, 1, 0));
  ExpectOrthonormal(Camera);
  // An eye on its look-at point keeps the previous viewing direction.
  Camera.SetPosition(Vector3D(5, 0, 0));
  Camera.SetLookAt(Vector3D(0, 0, 0));
  // This read updates the frame, making (-1, 0, 0) the direction that must survive when the
  // look-at point is moved onto the eye.
  ExpectNear(Camera.GetSight(), Vector3D(-1, 0, 0));
  Camera.SetLookAt(Vector3D(5, 0, 0));
  ExpectNear(Camera.GetSight(), Vector3D(-1, 0, 0));
  ExpectOrthonormal(Camera);
}

TEST_F(ViewCameraTest, SkyAndHandednessSetters) {
  TRVLCamera &Camera = View.Camera();
  // Too short to be taken as a direction: the old sky stays exactly as it was and the camera is
  // not marked. The next value, 0.004, has a squared length of 0.000016 and is accepted and
  // normalized.
  Camera.SetSky(Vector3D(0, 0, 0.003)); // squared length 0.000009
  ExpectNear(Camera.FSky, Vector3D(0, 1, 0), 0);
  EXPECT_FALSE(Camera.Changed());
  Camera.SetSky(Vector3D(0, 0, 0.004));
  ExpectNear(Camera.FSky, Vector3D(0, 0, 1), 1e-12);
  EXPECT_TRUE(Camera.Changed());
  // Clears the mark left by SetSky, so that the next checks see only what SetLeftHanded does.
  // Setting the value it already has must not mark the camera.
  Camera.Update();
  Camera.SetLeftHanded(false);
  EXPECT_FALSE(Camera.Changed());
  Camera.SetLeftHanded(true);
  EXPECT_TRUE(Camera.Changed());
}

TEST_F(ViewCameraTest, YawPitchAndRollTurnAboutTheEye) {
  TRVLCamera &Camera = View.Camera();
  Camera.Yaw(90); // about up (0, 1, 0): the sight (1, 0, 0) turns to (0, 0, -1)
  // The eye stays at (-10, 0, 0) and the look-at point is carried round it at the focal distance
  // of 10: (-10, 0, 0) + 10 * (0, 0, -1) = (-10, 0, -10).
  ExpectNear(Camera.FLookAt, Vector3D(-10, 0, -10), 1e-9);
  ExpectNear(Camera.GetSight(), Vector3D(0, 0, -1));
  Camera.Pitch(90); // about right (1, 0, 0): the sight turns to (0, 1, 0)
  ExpectNear(Camera.FLookAt, Vector3D(-10, 10, 0), 1e-9);
  ExpectNear(Camera.GetSight(), Vector3D(0, 1, 0));
  // Rolls add up in the stored angle, 10 + 5 = 15, and leave the look-at point alone.
  Camera.Roll(10);
  Camera.Roll(5);
  EXPECT_FLOAT_EQ(Camera.FRollAngle, 15.0f);
  EXPECT_TRUE(Camera.Changed());
}

TEST_F(ViewCameraTest, SoftwareViewingTransformMapsTheFrame) {
  TRVLCamera &Camera = View.Camera();
  Camera.SetPosition(Vector3D(3, -4, 7));
  Camera.SetLookAt(Vector3D(1, 2, -1));
  Camera.SetRollAngle(20);
  Matrix4D M;
  Camera.LoadCameraMatrix(M);
  // The eye goes to the origin, the sight to -z, up to +y and right to +x.
  auto Apply = [&](const Vector3D &P, double W) {
    // W is 1 for a point, which takes the translation, and 0 for a direction, which must not.
    const Vector4D R = M * Vector4D(P[0], P[1], P[2], W);
    return Vector3D(R[0], R[1], R[2]);
  };
  ExpectNear(Apply(Camera.FPosition, 1), Vector3D(0, 0, 0), 1e-9);
  ExpectNear(Apply(Camera.GetSight(), 0), Vector3D(0, 0, -1), 1e-9);
  ExpectNear(Apply(Camera.GetUp(), 0), Vector3D(0, 1, 0), 1e-9);
  ExpectNear(Apply(Camera.GetRight(), 0), Vector3D(1, 0, 0), 1e-9);
}

TEST_F(ViewCameraTest, ProjectionSettersKeepTheirRanges) {
  TRVLProjection &Projection = View.Projection();
  EXPECT_EQ(Projection.ProjectionMode(), pmOrthogonal);
  struct Case {
    void (TRVLProjection::*Set)(float);
    float (TRVLProjection::*Get)() const;
    float Value;
    float Stored;
  };
  // Out-of-range values are moved to the nearest limit, not rejected: 0.5 becomes a field of view
  // of 1, and 200 becomes 179. Near is held between 0.1 and 1 and far between 100 and 1e6, so the
  // two can never meet.
  const Case Cases[] = {
      {&TRVLProjection::SetFovy, &TRVLProjection::Fovy, 0.5f, 1.0f},
      {&TRVLProjection::SetFovy, &TRVLProjection::Fovy, 200.0f, 179.0f},
      {&TRVLProjection::SetFovy, &TRVLProjection::Fovy, 45.0f, 45.0f},
      {&TRVLProjection::SetNear, &TRVLProjection::Near, 5.0f, 1.0f},
      {&TRVLProjection::SetNear, &TRVLProjection::Near, 0.0f, 0.1f},
      {&TRVLProjection::SetFar, &TRVLProjection::Far, 50.0f, 100.0f},
      {&TRVLProjection::SetFar, &TRVLProjection::Far, 2e6f, 1e6f},
      {&TRVLProjection::SetRadius, &TRVLProjection::Radius, 0.0f, 0.001f},
      {&TRVLProjection::SetRadius, &TRVLProjection::Radius, 2e9f, 1e9f},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Value);
    (Projection.*C.Set)(C.Value);
    EXPECT_FLOAT_EQ((Projection.*C.Get)(), C.Stored);
  }
}

TEST_F(ViewCameraTest, OrthographicVolumeFollowsTheShorterSide) {
  TRVLProjection &Projection = View.Projection();
  Projection.SetRadius(3);
  struct Case {
    float Aspect;
    double HalfWidth;
    double HalfHeight;
  };
  // The radius is half the extent of the shorter side, and the longer side grows with the aspect
  // ratio: at 2.0 the half width is 3 * 2 = 6, at 0.5 the half height is 3 / 0.5 = 6.
  for (const Case &C : {Case{2.0f, 6, 3}, Case{0.5f, 3, 6}, Case{1.0f, 3, 3}}) {
    SCOPED_TRACE(C.Aspect);
    Matrix4D P;
    Projection.LoadProjectionMatrix(P, C.Aspect);
    EXPECT_NEAR(P[0][0], 1.0 / C.HalfWidth, 1e-9);
    EXPECT_NEAR(P[1][1], 1.0 / C.HalfHeight, 1e-9);
    // Together with the -1 offset, this maps eye-space z = 0 to -1 and z = -1000 to +1, so the
    // volume starts at the eye plane and is 1000 deep.
    EXPECT_NEAR(P[2][2], -2.0 / 1000.0, 1e-12);
    EXPECT_NEAR(P[2][3], -1.0, 1e-12);
    EXPECT_EQ(P[3][3], 1.0);
  }
}

TEST_F(ViewCameraTest, PerspectiveMatrixIsTheFrustumOfTheFieldOfView) {
  TRVLProjection &Projection = View.Projection();
  Projection.SetProjectionMode(pmPerspective);
  Projection.SetFovy(60);
  Projection.SetNear(0.5);
  Projection.SetFar(200);
  Matrix4D P;
  Projection.LoadProjectionMatrix(P, 1.5f);
  // The cotangent of half the 60 degree field of view, about 1.732. The horizontal entry divides
  // it by the aspect ratio: 1.732 / 1.5 = 1.155.
  const double F = 1.0 / std::tan(30.0 * Pi / 180.0);
  EXPECT_NEAR(P[1][1], F, 1e-5);
  EXPECT_NEAR(P[0][0], F / 1.5, 1e-5);
  EXPECT_NEAR(P[2][2], -(200.0 + 0.5) / (200.0 - 0.5), 1e-12);
  EXPECT_NEAR(P[2][3], -2.0 * 200.0 * 0.5 / (200.0 - 0.5), 1e-12);
  // This row makes clip w equal to -z, the distance in front of the eye, which gives the
  // perspective divide.
  EXPECT_EQ(P[3][2], -1.0);
  EXPECT_EQ(P[3][3], 0.0);
  EXPECT_EQ(P[0][2], 0.0);
}

TEST_F(ViewCameraTest, ClipSpaceToWindow) {
  View.resize(100, 50);
  TRVLViewPort &ViewPort = View.ViewPort();
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(0, 0, 0.3, 1)), QPoint(50, 25));
  // After division by w, x runs from -1 to 1 across the width, while y is flipped because window
  // rows count downwards. The top right corner (1, 1) is therefore pixel (100, 0) in this 100 x 50
  // view.
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(1, 1, 0.3, 1)), QPoint(100, 0));
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(-2, -2, 0, 2)), QPoint(0, 50));
  // Truncation towards zero.
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(-1.019, 0.5, 0, 1)), QPoint(0, 12));
  // A pivot on the eye plane (w = 0) or a NaN gives a pixel clamped into the int range.
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(1, -1, 0, 0)), QPoint(INT_MAX, INT_MAX));
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(-1, 1, 0, 0)), QPoint(INT_MIN, INT_MIN));
  // 0 / 0 is NaN, which has no side to be clamped to and gives pixel 0.
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(0, 0, 0, 0)), QPoint(0, 0));
  EXPECT_EQ(ViewPort.ClipSpaceToWindow(Vector4D(1e300, -1e300, 0, 1e-300)),
            QPoint(INT_MAX, INT_MAX));
}

TEST_F(ViewCameraTest, ClipSpaceOfTheProjectedCentreIsTheWindowCentre) {
  View.resize(300, 200);
  for (TRVLProjectionMode Mode : {pmOrthogonal, pmPerspective}) {
    SCOPED_TRACE(static_cast<int>(Mode));
    View.Projection().SetProjectionMode(Mode);
    View.Camera().SetPosition(Vector3D(10, 10, 10));
    Matrix4D M;
    View.Projection().LoadProjectionMatrix(M, View.GetAspectRatio());
    // The camera matrix is multiplied onto what M already holds, so the projection has to be
    // loaded first to get projection * camera.
    View.Camera().LoadCameraMatrix(M);
    // The centre lands on the pixel edge; rounding of the matrices may truncate it one lower.
    const QPoint Centre = View.ViewPort().ClipSpaceToWindow(M * Vector4D(0, 0, 0, 1));
    EXPECT_NEAR(Centre.x(), 150, 1);
    EXPECT_NEAR(Centre.y(), 100, 1);
    // A point one unit along the camera's right lies to the right of the centre, on its row.
    const Vector3D R = View.Camera().GetRight();
    // The look-at point is the origin, so R taken as a position is the centre moved one unit to
    // the right.
    const QPoint P = View.ViewPort().ClipSpaceToWindow(M * Vector4D(R[0], R[1], R[2], 1));
    EXPECT_GT(P.x(), 150);
    EXPECT_NEAR(P.y(), 100, 1);
  }
}

} // namespace
} // namespace RVL
