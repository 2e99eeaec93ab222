#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include "RVLTestAngles.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace RVL {
namespace {

using Testing::Pi;

double Degrees(double Radians) { return Radians * 180.0 / Pi; }

void ExpectSameMatrix(const Matrix4D &Actual, const Matrix4D &Expected, double Tolerance = 1e-5) {
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 4; ++Column)
      EXPECT_NEAR(Actual[Row][Column], Expected[Row][Column], Tolerance)
          << "row " << Row << ", column " << Column;
}

Matrix4D RotationY(double Angle) {
  Matrix4D M;
  M.LoadRotationY(Angle);
  return M;
}

Matrix4D RotationZ(double Angle) {
  Matrix4D M;
  M.LoadRotationZ(Angle);
  return M;
}

Matrix4D RotationX(double Angle) {
  Matrix4D M;
  M.LoadRotationX(Angle);
  return M;
}

std::string CheckText(const std::string &Condition) {
  return "Debug Assertion Failed: '" + Condition + "'. File: RVLTavrelViewer. Line: ";
}

// A 200 x 100 view of a viewer, its camera at (-10, 0, 0) looking along +x (right is +z, up +y).
// Both projections are set so that the view's half height, 50 pixels, spans the same extent at
// the pivot (the origin): 2 units orthographic, and a 90 degree field of view at distance 10 spans
// 10 units. The silhouette radius 0.3 and the ring radius 0.25 are then 15 and 12.5 pixels.
class TrackBallTest : public ::testing::TestWithParam<TRVLProjectionMode> {
protected:
  TrackBallTest() : View(new TRVLTavrelView) {
    View->SetParent(&Viewer);
    View->resize(200, 100);
    View->Projection().SetProjectionMode(GetParam());
    View->Projection().SetFovy(90);
  }
  TRVLTrackBall &Ball() { return Viewer.FTrackBall; }
  // Starts a drag with the handle selected and returns the rotation at the point.
  Matrix4D Drag(int Axis, QPoint Press, QPoint Move) {
    Viewer.FEditionSelectedAxis = static_cast<std::uint8_t>(Axis);
    Matrix4D Object;
    Ball().Restaure();
    Ball().Init(View, Press, Object);
    EXPECT_TRUE(Ball().Initialized());
    EXPECT_TRUE(Ball().Enabled());
    Matrix4D Result(0.0);
    if (Ball().Enabled())
      Ball().GetTransformMatrix(View, Move, Result);
    return Result;
  }

  TRVLTavrelViewer Viewer;
  TRVLTavrelView *View;
  const QPoint Centre{100, 50};
};

TEST_P(TrackBallTest, FreeDragTurnsTheFrontPointTowardsTheCursor) {
  // Pressed on the centre, the sphere point faces the viewer; 5 pixels are a third of the radius.
  const double Angle = Degrees(std::asin(1.0 / 3.0));
  ExpectSameMatrix(Drag(0, Centre, Centre + QPoint(5, 0)), RotationY(Angle));
  EXPECT_EQ(Ball().FCenter, Centre);
  ExpectSameMatrix(Drag(0, Centre, Centre + QPoint(0, -5)), RotationZ(-Angle));
  ExpectSameMatrix(Drag(5, Centre, Centre + QPoint(5, 0)), RotationY(Angle));
  // Back on the centre: the identity.
  ExpectSameMatrix(Drag(0, Centre, Centre), Matrix4D());
  // Each result is the whole rotation since the press.
  Matrix4D Step;
  Ball().GetTransformMatrix(View, Centre + QPoint(5, 0), Step);
  ExpectSameMatrix(Step, RotationY(Angle));
}

TEST_P(TrackBallTest, RingDragTurnsAboutItsAxisOnly) {
  // The y ring: 5 pixels are 0.4 of the ring's radius.
  const double Angle = Degrees(std::asin(0.4));
  ExpectSameMatrix(Drag(2, Centre, Centre + QPoint(5, 0)), RotationY(Angle));
  ExpectSameMatrix(Drag(2, Centre, Centre + QPoint(-5, 0)), RotationY(-Angle));
  // A move along the axis turns nothing.
  ExpectSameMatrix(Drag(2, Centre, Centre + QPoint(0, -5)), Matrix4D());
  // Any move keeps the ring's axis fixed.
  for (const QPoint Move : {QPoint(3, 4), QPoint(-7, 2), QPoint(30, -20)}) {
    SCOPED_TRACE(::testing::Message() << Move.x() << ", " << Move.y());
    const Matrix4D R = Drag(2, Centre + QPoint(2, 1), Centre + Move);
    const Vector4D Y = R * Vector4D(0, 1, 0, 0);
    EXPECT_NEAR(Y[0], 0, 1e-9);
    EXPECT_NEAR(Y[1], 1, 1e-9);
    EXPECT_NEAR(Y[2], 0, 1e-9);
  }
}

TEST_P(TrackBallTest, ViewingAxisDragAlongTheRimTurnsAboutTheSight) {
  // From the rim on the right to the rim above: a quarter turn about the viewing direction.
  ExpectSameMatrix(Drag(4, Centre + QPoint(15, 0), Centre + QPoint(0, -15)), RotationX(-90));
  ExpectSameMatrix(Drag(4, Centre + QPoint(15, 0), Centre + QPoint(0, 15)), RotationX(90));
}

TEST_P(TrackBallTest, PressesOutsideTheBall) {
  // Silhouette radius 15 pixels: 15.75 pixels still start a drag (on the rim), 16 do not.
  Matrix4D Object;
  Viewer.FEditionSelectedAxis = 0;
  Ball().Init(View, Centre + QPoint(15, 0), Object);
  EXPECT_TRUE(Ball().Enabled());
  EXPECT_NEAR(Ball().FStartVector.Length(), Ball().FRadius, 1e-6);
  Ball().Restaure();
  View->resize(400, 300); // radius 45 pixels: 47 is within 1.05 of it, 48 beyond
  Ball().Init(View, QPoint(200 + 47, 150), Object);
  EXPECT_TRUE(Ball().Enabled());
  EXPECT_NEAR(Ball().FStartVector.Length(), Ball().FRadius, 1e-6);
  Ball().Restaure();
  Ball().Init(View, QPoint(200 + 48, 150), Object);
  EXPECT_TRUE(Ball().Initialized());
  EXPECT_FALSE(Ball().Enabled());
  // With a handle selected, a press anywhere starts.
  Ball().Restaure();
  Viewer.FEditionSelectedAxis = 4;
  Ball().Init(View, QPoint(390, 10), Object);
  EXPECT_TRUE(Ball().Enabled());
}

TEST_P(TrackBallTest, PivotsOutsideTheDepthRangeDisableTheDrag) {
  Viewer.FEditionSelectedAxis = 5;
  // Beyond the far plane, behind the eye, and (perspective) nearer than the near plane.
  std::vector<Vector3D> Pivots = {{2000, 0, 0}, {-20, 0, 0}};
  if (GetParam() == pmPerspective)
    Pivots.push_back(Vector3D(-9.95, 0, 0));
  for (const Vector3D &Pivot : Pivots) {
    SCOPED_TRACE(Pivot[0]);
    Matrix4D Object;
    Object.LoadTranslate(Pivot[0], Pivot[1], Pivot[2]);
    Ball().Restaure();
    Ball().Init(View, Centre, Object);
    EXPECT_TRUE(Ball().Initialized());
    EXPECT_FALSE(Ball().Enabled());
    Matrix4D Result;
    try {
      Ball().GetTransformMatrix(View, Centre, Result);
      ADD_FAILURE() << "a disabled drag turned";
    } catch (const EAssertionFailed &Error) {
      EXPECT_EQ(Error.Message().rfind(CheckText("FEnabled == true"), 0), 0u);
    }
  }
}

TEST_P(TrackBallTest, EqualPixelMovesCoverEqualDistances) {
  for (const QSize Size : {QSize(400, 200), QSize(200, 400)}) {
    SCOPED_TRACE(Size.width());
    View->resize(Size);
    const double Across = Ball().ScreenToSphereEquatorialPlane(View, QPoint(100, 0), 10).Length();
    const double Up = Ball().ScreenToSphereEquatorialPlane(View, QPoint(0, 100), 10).Length();
    EXPECT_NEAR(Across, Up, 1e-9);
    EXPECT_GT(Across, 0);
  }
}

TEST_P(TrackBallTest, BrokenPreconditions) {
  Matrix4D Result;
  try {
    Ball().GetTransformMatrix(View, Centre, Result);
    ADD_FAILURE() << "no check";
  } catch (const EAssertionFailed &Error) {
    EXPECT_EQ(Error.Message().rfind(CheckText("FInitialized == true"), 0), 0u);
  }
  Viewer.FEditionSelectedAxis = 7;
  Matrix4D Object;
  try {
    Ball().Init(View, Centre, Object);
    ADD_FAILURE() << "no check";
  } catch (const EAssertionFailed &Error) {
    EXPECT_EQ(Error.Message().rfind(CheckText("false && \"not here\""), 0), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, TrackBallTest, ::testing::Values(pmOrthogonal, pmPerspective),
                         [](const ::testing::TestParamInfo<TRVLProjectionMode> &Info) {
                           return Info.param == pmOrthogonal ? "Orthographic" : "Perspective";
                         });

TEST(TrackBallSettings, RadiiAreClampedAndAssignCopiesTheSettings) {
  TRVLTavrelViewer Viewer;
  TRVLTrackBall &Ball = Viewer.FTrackBall;
  EXPECT_TRUE(Ball.Silouete);
  EXPECT_FALSE(Ball.DrawBackInColors);
  EXPECT_FALSE(Ball.ShowAxis);
  EXPECT_FLOAT_EQ(Ball.BallRadius, 0.25f);
  EXPECT_FLOAT_EQ(Ball.SiloueteRadius, 0.3f);
  Ball.SetBallRadius(0.05f);
  EXPECT_FLOAT_EQ(Ball.BallRadius, 0.1f);
  Ball.SetBallRadius(2);
  EXPECT_FLOAT_EQ(Ball.BallRadius, 1.0f);
  Ball.SetSiloueteRadius(0.6f);
  EXPECT_FLOAT_EQ(Ball.SiloueteRadius, 0.6f);
  Ball.SetSiloueteRadius(-1);
  EXPECT_FLOAT_EQ(Ball.SiloueteRadius, 0.1f);

  TRVLTavrelViewer Other;
  TRVLTrackBall &Copy = Other.FTrackBall;
  Ball.Silouete = false;
  Ball.DrawBackInColors = true;
  Ball.ShowAxis = true;
  Ball.FRadius = 7;
  Copy.Assign(Ball);
  EXPECT_FALSE(Copy.Silouete);
  EXPECT_TRUE(Copy.DrawBackInColors);
  EXPECT_TRUE(Copy.ShowAxis);
  EXPECT_FLOAT_EQ(Copy.BallRadius, 1.0f);
  EXPECT_FLOAT_EQ(Copy.SiloueteRadius, 0.1f);
  EXPECT_FLOAT_EQ(Copy.FRadius, 0.0f); // the drag state is not copied
  try {
    Copy.Assign(Viewer.Grid);
    ADD_FAILURE() << "a grid was assigned to a trackball";
  } catch (const Exception &Error) {
    EXPECT_STREQ(Error.what(), "Cannot assign a TRVLGrid to a TRVLTrackBall.");
  }
}

TEST(ViewerConstrainedAxis, ByPickedHandle) {
  TRVLTavrelViewer Viewer;
  auto *View = new TRVLTavrelView;
  View->SetParent(&Viewer);
  View->Camera().SetPosition(Vector3D(0, 0, 10)); // looking along -z
  Vector3D Axis(9, 9, 9);
  Viewer.FEditionSelectedAxis = 4;
  EXPECT_TRUE(Viewer.GetConstrainedAxis(View, Axis));
  EXPECT_NEAR(Axis[2], 1, 1e-12);
  EXPECT_FALSE(Viewer.GetConstrainedAxis(nullptr, Axis));
  Viewer.FEditionSelectedAxis = 0;
  EXPECT_FALSE(Viewer.GetConstrainedAxis(View, Axis));
  EXPECT_EQ(Axis, Vector3D(0, 0, 0));
  // The object's own axes, turned with it but without its scale.
  Viewer.OnGetModelViewMatrix = [](TRVLTavrelView *, Matrix4D &M, bool ParentSpace) {
    EXPECT_TRUE(ParentSpace);
    M.LoadRotationZ(90);
    M.PostMultiplyScale(3, 3, 3);
  };
  Viewer.FEditionSelectedAxis = 1;
  EXPECT_TRUE(Viewer.GetConstrainedAxis(View, Axis));
  EXPECT_NEAR(Axis[0], 0, 1e-9);
  EXPECT_NEAR(Axis[1], 1, 1e-9);
  EXPECT_NEAR(Axis[2], 0, 1e-9);
}

} // namespace
} // namespace RVL
