/*
 * Drives the viewer and its four views through their own handlers, without showing a window, and
 * checks layout, divider drags, camera tools, the wheel, manipulator drags, picking and lost
 * releases. A recording owner sits on the viewer's callbacks: tests clear it, act, and compare the
 * event strings in order or the matrices it was given. ViewerTest builds the viewer and its views;
 * the layout, camera and drag fixtures derive from it and set a smaller size or a known camera.
 * Expected positions mostly come from the camera's own axes times the size of a pixel in world
 * units.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include "RVLFakeViewerOwner.h"
#include "RVLTestAngles.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace RVL {
namespace {

using Testing::IsIdentity;
using Testing::PFakeViewerOwner;

using Testing::Pi;

::testing::AssertionResult Near(const Vector3D &A, const Vector3D &B, double Tolerance = 1e-6) {
  // Asked as "within the tolerance", so a NaN length counts as a failure and not as a match.
  if ((A - B).Length() <= Tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << A[0] << ", " << A[1] << ", " << A[2] << ") is not (" << B[0] << ", " << B[1]
         << ", " << B[2] << ")";
}

// Matrices are indexed row first, with the translation in the last column.
Vector3D TranslationOf(const Matrix4D &M) { return Vector3D(M[0][3], M[1][3], M[2][3]); }

// The fourth component is 0, so the matrix turns and scales the vector but its translation does
// not act on it.
Vector3D Times(const Matrix4D &M, const Vector3D &V) {
  const Vector4D R = M * Vector4D(V[0], V[1], V[2], 0);
  return Vector3D(R[0], R[1], R[2]);
}

TRect Bounds(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }

// An 800 x 600 viewer with its four views (400 x 300 each) and a recording owner.
class ViewerTest : public ::testing::Test {
protected:
  // The size has to be set before Loaded, which cuts the quadrants from the size the viewer has at
  // that moment. The owner is attached first and so also records what Loaded raises; tests that
  // compare whole event lists clear it before they act.
  ViewerTest() : Owner(Viewer) {
    Viewer.resize(800, 600);
    Viewer.Loaded();
  }
  TRVLTavrelView &View(int Index) { return *Viewer.GetViews(Index); }
  // A left drag through the view's own mouse handlers.
  void Drag(TRVLTavrelView &On, QPoint From, const std::vector<QPoint> &Path,
            TShiftState Keys = 0) {
    // The button's own flag is set for the press and the moves but not for the release, when the
    // button is already up. The release happens at the last point of the path, or at the press
    // point when the path is empty.
    On.MouseDown(mbLeft, ssLeft | Keys, From.x(), From.y());
    QPoint Last = From;
    for (const QPoint &P : Path) {
      On.MouseMove(ssLeft | Keys, P.x(), P.y());
      Last = P;
    }
    On.MouseUp(mbLeft, Keys, Last.x(), Last.y());
  }
  TRVLTavrelViewer Viewer;
  PFakeViewerOwner Owner;
};

// --- Container -------------------------------------------------------------------------------

TEST_F(ViewerTest, LoadedMakesTheFourViews) {
  TRVLTavrelViewer Fresh;
  EXPECT_EQ(Fresh.size(), QSize(700, 500));
  EXPECT_EQ(Fresh.minimumSize(), QSize(120, 120));
  EXPECT_EQ(Fresh.FEditionSpace, esParent);
  EXPECT_FLOAT_EQ(Fresh.ZoomFactor(), 0.05f);
  EXPECT_EQ(Fresh.FMouseButton, 3);
  // There are no views before Loaded: a valid index then gives a null pointer, while an index
  // outside 0 to 3 throws, as checked further down.
  EXPECT_EQ(Fresh.GetViews(0), nullptr);

  // The order is fixed, and the other tests address the views by it: 0 Left, 1 Top, 2 Front, 3
  // Perspective, placed row by row from the top left.
  const char *Labels[4] = {"Left", "Top", "Front", "Perspective"};
  const Vector3D Positions[4] = {{0, 0, 200}, {0, 200, 0}, {-200, 0, 0}, {10, 10, 10}};
  const TRVLGridPlane Planes[4] = {gpXY, gpXZ, gpYZ, gpXZ};
  const TRect Quadrants[4] = {Bounds(0, 0, 400, 300), Bounds(400, 0, 800, 300),
                              Bounds(0, 300, 400, 600), Bounds(400, 300, 800, 600)};
  for (int I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    TRVLTavrelView &V = View(I);
    EXPECT_EQ(V.GetLabel(), Labels[I]);
    EXPECT_TRUE(Near(V.Camera().FPosition, Positions[I]));
    EXPECT_EQ(V.FGridPlane, Planes[I]);
    EXPECT_EQ(V.Projection().ProjectionMode(), I == 3 ? pmPerspective : pmOrthogonal);
    EXPECT_EQ(V.BoundsRect(), Quadrants[I]);
    EXPECT_EQ(V.Viewer(), &Viewer);
    EXPECT_EQ(V.Tag, 1);
  }
  EXPECT_EQ(Viewer.PerspectiveView, &View(3));

  try {
    Viewer.Loaded();
    ADD_FAILURE() << "the views were made twice";
  } catch (const EAssertionFailed &Error) {
    EXPECT_NE(std::string(Error.what()).find("'FView1==NULL'. File: RVLTavrelViewer."),
              std::string::npos)
        << Error.what();
  }
  for (int Index : {4, -1}) {
    try {
      Viewer.GetViews(Index);
      ADD_FAILURE() << "index " << Index;
    } catch (const ERangeError &Error) {
      EXPECT_EQ(std::string(Error.what()), "Index out of bounds (" + std::to_string(Index) + ")");
    }
  }

  // An odd width: the right column starts at the rounded half.
  TRVLTavrelViewer Odd;
  // Half of 701 is 350.5, rounded to 351. Both columns get this width, so the right one ends at
  // 702, one pixel past the viewer.
  Odd.resize(701, 500);
  Odd.Loaded();
  EXPECT_EQ(Odd.GetViews(0)->BoundsRect(), Bounds(0, 0, 351, 250));
  EXPECT_EQ(Odd.GetViews(1)->BoundsRect(), Bounds(351, 0, 702, 250));
}

TEST_F(ViewerTest, ResetsGiveBackCamerasBoundsAndLabels) {
  // Values are moved off their defaults first, with the projection modes swapped, so that a reset
  // that leaves one of them out shows up.
  for (int I = 0; I < 4; ++I) {
    View(I).Camera().SetLookAt(Vector3D(1, 2, 3));
    View(I).Camera().SetRollAngle(30);
    View(I).Projection().SetRadius(7);
    View(I).Projection().SetFovy(50);
    View(I).Projection().SetProjectionMode(I == 3 ? pmOrthogonal : pmPerspective);
    View(I).FGridPlane = gpNone;
    View(I).SetLabel("Other");
  }
  // The reset has to end the maximized state as well; otherwise view 2 would go on covering the
  // viewer instead of taking its quadrant.
  View(2).SetMaximized(true);
  Viewer.PerspectiveView = nullptr;
  Viewer.ResetViewsCamerasAndProjections();
  Viewer.ResetViewsBoundariesAndLabels();
  const char *Labels[4] = {"Left", "Top", "Front", "Perspective"};
  for (int I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    TRVLTavrelView &V = View(I);
    EXPECT_TRUE(Near(V.Camera().FLookAt, Vector3D(0, 0, 0)));
    EXPECT_FLOAT_EQ(V.Camera().FRollAngle, 0.0f);
    EXPECT_FLOAT_EQ(V.Projection().Radius(), 2.0f);
    EXPECT_FLOAT_EQ(V.Projection().Fovy(), 23.9f);
    EXPECT_EQ(V.Projection().ProjectionMode(), I == 3 ? pmPerspective : pmOrthogonal);
    EXPECT_NE(V.FGridPlane, gpNone);
    EXPECT_EQ(V.GetLabel(), Labels[I]);
    EXPECT_FALSE(V.Maximized());
  }
  EXPECT_EQ(View(2).BoundsRect(), Bounds(0, 300, 400, 600));
  EXPECT_EQ(Viewer.PerspectiveView, &View(3));

  TRVLTavrelViewer Empty;
  EXPECT_THROW(Empty.ResetViewsCamerasAndProjections(), EAssertionFailed);
  EXPECT_THROW(Empty.ResetViewsBoundariesAndLabels(), EAssertionFailed);
}

TEST(Viewer, ZoomFactorAndFormValues) {
  TRVLTavrelViewer Viewer;
  // The factor is held between 0.05 and 0.95. NaN needs a case of its own, because it compares
  // false with both limits and would slip through a plain pair of tests; it ends at the lower
  // limit.
  const std::pair<float, float> Cases[] = {{0.01f, 0.05f},
                                           {1.0f, 0.95f},
                                           {0.3f, 0.3f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.05f}};
  for (const auto &[Given, Stored] : Cases) {
    Viewer.SetZoomFactor(Given);
    EXPECT_FLOAT_EQ(Viewer.ZoomFactor(), Stored) << Given;
  }
  Viewer.LoadFormValues();
  EXPECT_EQ(Viewer.Tag, 1);
  EXPECT_EQ(Viewer.Color, 10461087);
  EXPECT_FLOAT_EQ(Viewer.ZoomFactor(), 0.1f);
  EXPECT_FLOAT_EQ(Viewer.FTrackBall.BallRadius, 0.5f);
  EXPECT_FLOAT_EQ(Viewer.FTrackBall.SiloueteRadius, 0.6f);
  EXPECT_TRUE(Viewer.FTrackBall.DrawBackInColors && Viewer.FTrackBall.ShowAxis);
  EXPECT_FLOAT_EQ(Viewer.WorldAxis.TipPercent, 0.05f);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.TipPercent, 0.09f);
  EXPECT_FLOAT_EQ(Viewer.ObjectAxis.AxisViewPortRatio, 0.5f);
  EXPECT_EQ(Viewer.Colors.BackgroundColor, 10461087);
  EXPECT_EQ(Viewer.Colors.PolygonOverlayColor, 12615808);
  // 12615808 is 192 * 65536 + 128 * 256 + 128. Component 2 comes from the third byte, 192, scaled
  // from 0..255 to 0..1.
  EXPECT_FLOAT_EQ(Viewer.Colors.FPolygonOverlay[2], 192.0f / 255.0f);
  // Floating-point text uses "." once a viewer exists.
  EXPECT_EQ(std::to_string(0.5).substr(0, 3), "0.5");
}

// Each mode shows its own cursor: every cursor of the sets gets a shape of its own.
TEST_F(ViewerTest, ModesChangeWithTheirEventsAndCursors) {
  TRVLCameraCursors &C = Viewer.Cursors.CameraCursors;
  TRVLEditionCursors &E = Viewer.Cursors.EditionCursors;
  C.TranslateCursor = QCursor(Qt::OpenHandCursor);
  C.ZoomDynamicCursor = QCursor(Qt::SizeVerCursor);
  C.RollCursor = QCursor(Qt::PointingHandCursor);
  C.RotateCursor = QCursor(Qt::UpArrowCursor);
  C.OrbitCursor = QCursor(Qt::CrossCursor);
  C.ZoomTargetCursor = QCursor(Qt::IBeamCursor);
  C.DollyCursor = QCursor(Qt::SizeHorCursor);
  E.SelectCursor = QCursor(Qt::ArrowCursor);
  E.TranslateCursor = QCursor(Qt::SizeAllCursor);
  E.IkCursor = QCursor(Qt::WhatsThisCursor);
  E.ScaleCursor = QCursor(Qt::SizeBDiagCursor);
  E.ScaleAxisCursor = QCursor(Qt::SizeFDiagCursor);
  E.RotateCursor = QCursor(Qt::BusyCursor);
  Viewer.CustomToolCursor = QCursor(Qt::ForbiddenCursor);

  // Each mode differs from the one set before it, with vemNone last, because setting the current
  // mode again raises no events.
  const std::pair<TViewEditionMode, Qt::CursorShape> Tools[] = {
      {vemPan, Qt::OpenHandCursor},      {vemZoomDynamic, Qt::SizeVerCursor},
      {vemRoll, Qt::PointingHandCursor}, {vemRotate, Qt::UpArrowCursor},
      {vemOrbit, Qt::CrossCursor},       {vemZoomTarget, Qt::IBeamCursor},
      {vemDolly, Qt::SizeHorCursor},     {vemNone, Qt::ArrowCursor}};
  for (const auto &[Mode, Shape] : Tools) {
    SCOPED_TRACE(Mode);
    Owner.Clear();
    Viewer.SetViewEditionMode(Mode);
    EXPECT_EQ(Viewer.FViewEditionMode, Mode);
    EXPECT_EQ(View(2).cursor().shape(), Shape);
    EXPECT_EQ(Owner.Events,
              (std::vector<std::string>{"OnChangingViewEditionMode(" + std::to_string(Mode) + ")",
                                        "OnChangeViewEditionMode()"}));
  }
  const std::pair<TObjectEditionMode, Qt::CursorShape> Manipulators[] = {
      {oemTranslate, Qt::SizeAllCursor}, {oemIk, Qt::WhatsThisCursor},
      {oemScale, Qt::SizeBDiagCursor},   {oemScaleAxis, Qt::SizeFDiagCursor},
      {oemRotate, Qt::BusyCursor},       {oemSelect, Qt::ArrowCursor}};
  Viewer.SetViewEditionMode(vemOrbit);
  for (const auto &[Mode, Shape] : Manipulators) {
    SCOPED_TRACE(Mode);
    Viewer.SetObjectEditionMode(Mode);
    // The manipulator's cursor even while a camera tool is set.
    EXPECT_EQ(View(0).cursor().shape(), Shape);
  }

  // The same mode again, a veto and a gesture under way change nothing.
  Owner.Clear();
  Viewer.SetViewEditionMode(vemOrbit);
  EXPECT_TRUE(Owner.Events.empty());
  // The veto is the owner's answer to the "changing" event. That event is therefore still
  // recorded, but the mode stays and no "change" event follows.
  Owner.AllowModeChanges = false;
  Viewer.SetViewEditionMode(vemPan);
  Viewer.SetObjectEditionMode(oemScale);
  EXPECT_EQ(Viewer.FViewEditionMode, vemOrbit);
  EXPECT_EQ(Viewer.FObjectEditionMode, oemSelect);
  EXPECT_EQ(Owner.Events, (std::vector<std::string>{"OnChangingViewEditionMode(4)",
                                                    "OnChangingObjectEditionMode(3)"}));
  Owner.AllowModeChanges = true;
  // During a gesture the setters return before they even ask the owner, so not a single event is
  // recorded.
  Viewer.FInEdition = true;
  Owner.Clear();
  Viewer.SetViewEditionMode(vemPan);
  Viewer.SetObjectEditionMode(oemScale);
  EXPECT_TRUE(Owner.Events.empty());
  Viewer.FInEdition = false;

  Viewer.SetCustomToolEditionMode(true);
  EXPECT_EQ(View(1).cursor().shape(), Qt::ForbiddenCursor);
  // The orbit tool has stayed set since before the manipulator loop. Leaving the custom tool
  // brings its cursor back, although the loop's last step, oemSelect, had shown the arrow.
  Viewer.SetCustomToolEditionMode(false);
  EXPECT_EQ(View(1).cursor().shape(), Qt::CrossCursor); // back to the orbit tool's
}

TEST_F(ViewerTest, InvalidateAndLeftHandedness) {
  Viewer.SetLeftHanded(true);
  for (int I = 0; I < 4; ++I)
    EXPECT_TRUE(View(I).Camera().LeftHanded());
  Viewer.SetLeftHanded(false);
  EXPECT_FALSE(View(3).Camera().LeftHanded());
  // A view's label press makes it the working view and raises nothing of its own.
  Owner.Clear();
  Viewer.DoOnMouseDownOnLabel(&View(1), 5, 5);
  EXPECT_EQ(Viewer.WorkingView(), &View(1));
  EXPECT_EQ(View(1).Label().FColor, clActiveCaption);
  // Choosing a new working view also turns the label of the former one inactive, so two captions
  // never look active at once.
  Viewer.DoOnMouseDownOnLabel(&View(2), 5, 5);
  EXPECT_EQ(View(1).Label().FColor, clInactiveCaption);
  EXPECT_TRUE(Owner.Events.empty());
  // A right release on a caption makes its view the working view too, but unlike the press it also
  // raises an event.
  Viewer.DonOnLabelRightButtonUp(&View(3), 6, 7);
  EXPECT_EQ(Owner.Events, (std::vector<std::string>{"OnLabelRightButtonUp(Perspective,6,7)"}));
  EXPECT_EQ(Viewer.WorkingView(), &View(3));
}

// --- Layout ----------------------------------------------------------------------------------

class ViewerLayoutTest : public ViewerTest {
protected:
  // The views were laid out for 800 x 600 by the base fixture. The hidden viewer does not lay them
  // out again by itself, so the reset cuts new quadrants of 200 x 150.
  ViewerLayoutTest() {
    Viewer.resize(400, 300);
    Viewer.ResetViewsBoundariesAndLabels();
  }
  // A hidden viewer hears of its resizes only when shown: the test hands them on itself.
  void ResizeTo(int Width, int Height) {
    // CanResize measures against the size the views were last laid out for, not against the
    // widget's size: the widget is already resized here, and the answer is still true. For the
    // size last laid out it is false, and then Resize is left out.
    Viewer.resize(Width, Height);
    if (Viewer.CanResize(Width, Height))
      Viewer.Resize();
  }
  std::vector<TRect> Layout() {
    std::vector<TRect> R;
    for (int I = 0; I < 4; ++I)
      R.push_back(View(I).BoundsRect());
    return R;
  }
  const std::vector<TRect> Quadrants = {Bounds(0, 0, 200, 150), Bounds(200, 0, 400, 150),
                                        Bounds(0, 150, 200, 300), Bounds(200, 150, 400, 300)};
};

TEST_F(ViewerLayoutTest, WorkspacesScaleOrFallBackToQuadrants) {
  const TRect Q1 = Bounds(0, 0, 400, 300), Q2 = Bounds(400, 0, 800, 300),
              Q3 = Bounds(0, 300, 400, 600), Q4 = Bounds(400, 300, 800, 600);
  // The workspace was stored at 800 x 600 and the viewer has 400 x 300, so each coordinate is
  // halved. The last argument is the index of the maximized view, -1 for none.
  Viewer.SetWorkspace(Q1, Q2, Q3, Q4, -1);
  EXPECT_EQ(Layout(), Quadrants);
  Viewer.SetWorkspace(Q1, Q2, Q3, Q4, 3);
  EXPECT_TRUE(View(3).Maximized());
  EXPECT_EQ(View(3).BoundsRect(), Bounds(0, 0, 400, 300));
  // Maximizing leaves the scaled quadrant in the saved bounds, from which the view is restored
  // later.
  EXPECT_EQ(View(3).GetNonMaximizedBoundsRect(), Quadrants[3]);
  EXPECT_EQ(View(0).BoundsRect(), Quadrants[0]);

  // Unequal dividers in both directions, and the left column moved: a tiling of another form.
  Viewer.SetWorkspace(Bounds(0, 0, 300, 200), Bounds(300, 0, 800, 400), Bounds(0, 200, 500, 600),
                      Bounds(500, 400, 800, 600), 1);
  // Views 1 and 2 would overlap between x 300 and 500 and between y 200 and 400. The workspace is
  // dropped as a whole: its request to maximize view 1 is not followed, and view 3, maximized by
  // the call before, is restored too.
  EXPECT_EQ(Layout(), Quadrants);
  EXPECT_FALSE(View(1).Maximized());
  EXPECT_FALSE(View(3).Maximized());

  // A straight horizontal divider with a step in the columns is a valid tiling.
  Viewer.SetWorkspace(Bounds(0, 0, 300, 300), Bounds(300, 0, 800, 300), Bounds(0, 300, 500, 600),
                      Bounds(500, 300, 800, 600), -1);
  EXPECT_EQ(Layout(), (std::vector<TRect>{Bounds(0, 0, 150, 150), Bounds(150, 0, 400, 150),
                                          Bounds(0, 150, 250, 300), Bounds(250, 150, 400, 300)}));

  // Below the views' minimum size after scaling.
  Viewer.SetWorkspace(Bounds(0, 0, 80, 300), Bounds(80, 0, 800, 300), Bounds(0, 300, 80, 600),
                      Bounds(80, 300, 800, 600), -1);
  // A stored width of 80 halves to 40, less than the 50 pixels a view needs.
  EXPECT_EQ(Layout(), Quadrants);

  // A stored workspace without extent, or one that scales beyond any pixel: the quadrants.
  View(0).SetBounds(Bounds(0, 0, 300, 150));
  // View 0 was moved off its quadrant just before, so that the check sees the fallback at work and
  // not a layout left alone. An extent of zero gives no factor to scale by, and the request to
  // maximize view 0 is dropped as well.
  const TRect Zero = Bounds(0, 0, 0, 0);
  Viewer.SetWorkspace(Zero, Zero, Zero, Zero, 0);
  EXPECT_EQ(Layout(), Quadrants);
  EXPECT_FALSE(View(0).Maximized());
  View(0).SetBounds(Bounds(0, 0, 300, 150));
  // The four rectangles together are one pixel wide, so filling 400 pixels takes a factor of 400.
  // The left edge would then land near 8.6e11, far beyond the range of an int.
  const int Far = 2147483000;
  Viewer.SetWorkspace(Bounds(Far, 0, Far + 1, 300), Bounds(Far + 1, 0, Far + 1, 300),
                      Bounds(Far, 300, Far + 1, 600), Bounds(Far + 1, 300, Far + 1, 600), -1);
  EXPECT_EQ(Layout(), Quadrants);
}

TEST_F(ViewerLayoutTest, ResizesScaleTheViewsOrFallBack) {
  EXPECT_FALSE(Viewer.CanResize(400, 300));
  ResizeTo(800, 450);
  // The ratios are new size over old: 800 / 400 and 450 / 300. The last quadrant's corner at (200,
  // 150) therefore moves to (400, 225).
  EXPECT_FLOAT_EQ(Viewer.FWidthRatio, 2.0f);
  EXPECT_FLOAT_EQ(Viewer.FHeightRatio, 1.5f);
  EXPECT_EQ(View(3).BoundsRect(), Bounds(400, 225, 800, 450));
  View(1).SetMaximized(true);
  // A maximized view is not scaled but fitted to the new area. Its saved bounds do scale, from
  // (400, 0, 800, 225) back to the quadrant.
  ResizeTo(400, 300);
  EXPECT_EQ(View(1).BoundsRect(), Bounds(0, 0, 400, 300));
  EXPECT_EQ(View(1).GetNonMaximizedBoundsRect(), Quadrants[1]);
  // Too small for a view of 50 pixels: quadrants, the maximized view staying over the whole area.
  View(0).SetBounds(Bounds(0, 0, 100, 150));
  // The factor across is 160 / 400 = 0.4, which would make view 0 only 40 pixels wide. One view
  // that is too small sends all four back to quadrants, here 80 x 75.
  ResizeTo(160, 150);
  EXPECT_TRUE(View(1).Maximized());
  EXPECT_EQ(View(1).BoundsRect(), Bounds(0, 0, 160, 150));
  EXPECT_EQ(View(1).GetNonMaximizedBoundsRect(), Bounds(80, 0, 160, 75));
  EXPECT_EQ(View(2).BoundsRect(), Bounds(0, 75, 80, 150));
}

TEST_F(ViewerLayoutTest, HoveringShowsTheDividerCursors) {
  // The dividers lie at x = 200 and y = 150, and 2 pixels beside one still counts as on it. Where
  // both are near, the cursor shows both directions. The viewer's outer edge at x = 3 is no
  // divider and shows the arrow.
  const struct {
    QPoint At;
    Qt::CursorShape Shape;
  } Cases[] = {{{200, 50}, Qt::SizeHorCursor},  {{100, 152}, Qt::SizeVerCursor},
               {{202, 148}, Qt::SizeAllCursor}, {{100, 50}, Qt::ArrowCursor},
               {{3, 150}, Qt::SizeVerCursor},   {{3, 50}, Qt::ArrowCursor}};
  for (const auto &Case : Cases) {
    // Packs the point into one number for the trace: 202148 is (202, 148).
    SCOPED_TRACE(Case.At.x() * 1000 + Case.At.y());
    Viewer.MouseMove(0, Case.At.x(), Case.At.y());
    EXPECT_EQ(Viewer.cursor().shape(), Case.Shape);
  }
}

TEST_F(ViewerLayoutTest, DividerDragsSnapClampAndDrop) {
  // 3 pixels from the left border: no drag.
  Viewer.MouseDown(mbLeft, ssLeft, 3, 50);
  EXPECT_FALSE(Viewer.FResizing);
  Viewer.MouseUp(mbLeft, 0, 3, 50);
  EXPECT_EQ(Layout(), Quadrants);

  // The vertical divider of the top row alone.
  Viewer.MouseDown(mbLeft, ssLeft, 201, 50);
  EXPECT_TRUE(Viewer.FResizing);
  EXPECT_TRUE(Viewer.FResizeTopRow);
  EXPECT_FALSE(Viewer.FResizeBottomRow || Viewer.FResizeLeftColumn || Viewer.FResizeRightColumn);
  EXPECT_TRUE(View(0).FDrawRubberBand);
  // The divider takes the mouse's own x. Pressed at 201, one pixel beside the divider, and moved
  // to 260, it goes to 260 and not to 200 + 59.
  Viewer.MouseMove(ssLeft, 260, 50);
  EXPECT_EQ(Viewer.FResizePoint, QPoint(260, 50));
  EXPECT_EQ(Viewer.FResizeMarkPoint, QPoint(260, 50));
  Viewer.MouseMove(ssLeft, 263, 52); // 3 pixels, no snap: the mark stays
  EXPECT_EQ(Viewer.FResizePoint, QPoint(260, 50));
  // The drop uses FResizePoint and not the point of the release, so the divider lands at 260
  // although the button goes up at 263.
  Viewer.MouseUp(mbLeft, 0, 263, 52);
  EXPECT_FALSE(Viewer.FResizing);
  EXPECT_FALSE(View(0).FDrawRubberBand);
  EXPECT_EQ(Layout(), (std::vector<TRect>{Bounds(0, 0, 260, 150), Bounds(260, 0, 400, 150),
                                          Quadrants[2], Quadrants[3]}));

  // The bottom row's divider: 7 pixels from the top row's divider it snaps, 12 it does not.
  Viewer.MouseDown(mbLeft, ssLeft, 200, 250);
  EXPECT_TRUE(Viewer.FResizeBottomRow);
  EXPECT_FALSE(Viewer.FResizeTopRow);
  // The upper divider now stands at 260. From 248 it is 12 pixels away and the point stays as it
  // is; from 253 it is 7 away and the point jumps to 260, which lines up the two rows.
  Viewer.MouseMove(ssLeft, 248, 250);
  EXPECT_EQ(Viewer.FResizePoint, QPoint(248, 250));
  Viewer.MouseMove(ssLeft, 253, 250);
  EXPECT_EQ(Viewer.FResizePoint, QPoint(260, 250));
  // Clamped by the first view's minimum width.
  Viewer.MouseMove(ssLeft, 10, 250);
  EXPECT_EQ(Viewer.FResizePoint, QPoint(50, 250));
  Viewer.MouseMove(ssLeft, 120, 250);
  Viewer.MouseUp(mbLeft, 0, 120, 250);
  EXPECT_EQ(View(2).BoundsRect(), Bounds(0, 150, 120, 300));
  EXPECT_EQ(View(3).BoundsRect(), Bounds(120, 150, 400, 300));

  // With the rows' dividers apart, a press on the horizontal divider moves both columns'.
  Viewer.MouseDown(mbLeft, ssLeft, 80, 151);
  // The vertical divider now has a step, at 260 above and 120 below. A step in the horizontal one
  // as well would give the overlapping form that SetWorkspace refuses, so both columns have to
  // move together.
  EXPECT_TRUE(Viewer.FResizeLeftColumn && Viewer.FResizeRightColumn);
  Viewer.MouseUp(mbLeft, 0, 80, 151);

  // At a crossing, the dividers passing within 5 pixels of the press.
  Viewer.ResetViewsBoundariesAndLabels();
  // The press is 2 pixels from both dividers. All four flags are set, so the crossing moves as one
  // point and the views still meet in a single corner after the drop.
  Viewer.MouseDown(mbLeft, ssLeft, 202, 148);
  EXPECT_TRUE(Viewer.FResizeTopRow && Viewer.FResizeBottomRow && Viewer.FResizeLeftColumn &&
              Viewer.FResizeRightColumn);
  Viewer.MouseMove(ssLeft, 300, 100);
  Viewer.MouseUp(mbLeft, 0, 300, 100);
  EXPECT_EQ(Layout(), (std::vector<TRect>{Bounds(0, 0, 300, 100), Bounds(300, 0, 400, 100),
                                          Bounds(0, 100, 300, 300), Bounds(300, 100, 400, 300)}));
}

// --- Camera tools ----------------------------------------------------------------------------

// The left view (400 x 300) looking from (0, 0, 10) at the origin, orthographic with radius 2 or
// perspective with a field of view of 30 degrees.
class CameraToolTest : public ViewerTest, public ::testing::WithParamInterface<TRVLProjectionMode> {
protected:
  CameraToolTest() {
    TRVLTavrelView &V = View(0);
    V.Camera().SetPosition(Vector3D(0, 0, 10));
    V.Camera().SetLookAt(Vector3D(0, 0, 0));
    V.Projection().SetProjectionMode(GetParam());
    V.Projection().SetRadius(2);
    V.Projection().SetFovy(30);
    // Read only after the eye and the look-at are set, since the axes follow from them. They stay
    // the axes of the start while a drag changes the camera.
    Right = V.Camera().GetRight();
    Up = V.Camera().GetUp();
    Sight = V.Camera().GetSight();
    // World units a pixel at the look-at. Orthographic, a radius of 2 puts 4 units on the smaller
    // side of 300 pixels, about 0.0133. Perspective, a field of 30 degrees at distance 10 spans 2
    // * tan(15) * 10 = 5.36 units over the height, about 0.0179.
    PixelSize = GetParam() == pmOrthogonal ? 4.0 / 300 : 2 * std::tan(15 * Pi / 180) * 10 / 300;
  }
  // The mode is set again for each drag, because a camera tool switches itself off when its drag
  // ends.
  void ToolDrag(TViewEditionMode Mode, QPoint From, QPoint To, TShiftState Keys = 0) {
    Viewer.SetViewEditionMode(Mode);
    Drag(View(0), From, {To}, Keys);
  }
  TRVLCamera &Camera() { return View(0).Camera(); }
  TRVLProjection &Projection() { return View(0).Projection(); }
  Vector3D Right, Up, Sight;
  double PixelSize = 0;
};

TEST_P(CameraToolTest, PanFollowsTheMouse) {
  ToolDrag(vemPan, {200, 150}, {230, 138});
  // The mouse goes 30 pixels right and 12 up, and the camera goes the opposite way, so that the
  // scene follows the mouse. In the orthographic case that is 0.4 units left and 0.16 down. Eye
  // and look-at move by the same vector, which keeps the direction of sight.
  const Vector3D T = PixelSize * (Up * -12.0 - Right * 30.0);
  EXPECT_TRUE(Near(Camera().FPosition, Vector3D(0, 0, 10) + T));
  EXPECT_TRUE(Near(Camera().FLookAt, T));
  EXPECT_EQ(Viewer.FViewEditionMode, vemNone); // one drag per tool
}

TEST_P(CameraToolTest, DynamicZoomAndItsLowerLimit) {
  Viewer.SetZoomFactor(0.1f);
  // Ten pixels down at a factor of 0.1 multiply by 1 + 10 * 0.1 = 2: radius 2 becomes 4, the field
  // of 30 degrees becomes 60.
  ToolDrag(vemZoomDynamic, {200, 150}, {200, 160});
  if (GetParam() == pmOrthogonal) {
    EXPECT_FLOAT_EQ(Projection().Radius(), 4.0f);
  } else {
    EXPECT_FLOAT_EQ(Projection().Fovy(), 60.0f);
  }
  // Ten pixels up give 1 - 10 * 0.1 = 0, which would collapse the projection. The lower limits
  // catch it: 0.001 for the radius, 1 degree for the field of view.
  ToolDrag(vemZoomDynamic, {200, 150}, {200, 140});
  if (GetParam() == pmOrthogonal) {
    EXPECT_FLOAT_EQ(Projection().Radius(), 0.001f);
  } else {
    EXPECT_FLOAT_EQ(Projection().Fovy(), 1.0f);
  }
}

TEST_P(CameraToolTest, RotateAndOrbitKeepTheFocalDistance) {
  ToolDrag(vemRotate, {200, 150}, {230, 150});
  EXPECT_NEAR((Camera().FLookAt - Camera().FPosition).Length(), 10.0, 1e-9);
  // The eye stays and the look-at turns round it. The old look-at is shifted 30 pixels against the
  // mouse, then pulled back along the new direction to the distance of 10.
  Vector3D Expected = -30 * PixelSize * Right - Vector3D(0, 0, 10);
  Expected.Normalize();
  EXPECT_TRUE(Near(Camera().FLookAt, Vector3D(0, 0, 10) + 10 * Expected));

  // The rotation left the eye at (0, 0, 10), so putting the look-at back restores the starting
  // camera for the orbit.
  Camera().SetLookAt(Vector3D(0, 0, 0));
  const Vector3D R = Camera().GetRight();
  ToolDrag(vemOrbit, {200, 150}, {210, 150});
  const Vector3D Eye = Camera().FPosition;
  // The eye moves on a sphere round the origin, so Eye[2] / 10 is the cosine of the angle it has
  // turned. Ten pixels give atan(10 * tan(0.5 degrees)), about 4.99 degrees and not quite 5,
  // because the step is taken along the tangent.
  EXPECT_NEAR(Eye.Length(), 10.0, 1e-9);
  // About half a degree a pixel, the eye going left as the mouse goes right.
  EXPECT_NEAR(std::acos(Eye[2] / 10) * 180 / Pi,
              std::atan(10 * std::tan(0.5 * Pi / 180)) * 180 / Pi, 1e-9);
  EXPECT_LT(Eye * R, 0);
}

TEST_P(CameraToolTest, DollyMovesTheEyeAndWithShiftTheLookAt) {
  // The drag covers a tenth of the distance to the look-at: 1 of 10 here and, in the drag with
  // Shift, 0.9 of the 9 that are left. With Shift both points move, so the distance stays 9.
  ToolDrag(vemDolly, {200, 150}, {200, 180});
  EXPECT_TRUE(Near(Camera().FPosition, Vector3D(0, 0, 9)));
  EXPECT_TRUE(Near(Camera().FLookAt, Vector3D(0, 0, 0)));
  ToolDrag(vemDolly, {200, 150}, {200, 180}, ssShift);
  EXPECT_TRUE(Near(Camera().FPosition, Vector3D(0, 0, 9) + 0.9 * Sight));
  EXPECT_TRUE(Near(Camera().FLookAt, 0.9 * Sight));
}

TEST_P(CameraToolTest, RollTurnsByTheAngleAboutTheCentre) {
  // The centre is (200, 150). The drag starts straight to the right of it and ends straight above
  // it, a quarter turn. For a left-handed camera the same drag turns back, from 90 to 0.
  ToolDrag(vemRoll, {300, 150}, {200, 50});
  EXPECT_NEAR(Camera().FRollAngle, 90.0f, 1e-4);
  ToolDrag(vemRoll, {300, 150}, {350, 150}); // straight away from the centre
  EXPECT_NEAR(Camera().FRollAngle, 90.0f, 1e-4);
  // Start and end lie on one ray from the centre. An arc cosine of a value that rounding has
  // lifted just above 1 would give NaN there.
  EXPECT_FALSE(std::isnan(Camera().FRollAngle));
  Viewer.SetLeftHanded(true);
  ToolDrag(vemRoll, {300, 150}, {200, 50});
  EXPECT_NEAR(Camera().FRollAngle, 0.0f, 1e-4);
}

TEST_P(CameraToolTest, ZoomBoxKeepsItsMinimumAndZoomsAtTheRelease) {
  Viewer.SetViewEditionMode(vemZoomTarget);
  View(0).MouseDown(mbLeft, ssLeft, 200, 150);
  // The box is centred on the press point, with a half height of at least 20 pixels. The half
  // width follows the view's shape of 400 to 300 and is cut to whole pixels: 20 * 4 / 3 = 26.67
  // gives 26, hence 174 to 226.
  EXPECT_EQ(Viewer.FRubberBand, Bounds(174, 130, 226, 170));
  EXPECT_TRUE(View(0).FDrawRubberBand);
  View(0).MouseMove(ssLeft, 205, 150);
  EXPECT_EQ(Viewer.FRubberBand, Bounds(174, 130, 226, 170));
  View(0).MouseMove(ssLeft, 240, 200); // 40 x 50: widened to the view's shape
  // The half height is now 50, and 50 * 4 / 3 = 66.67 is cut to 66, so x runs from 134 to 266. The
  // 40 pixels moved across would be too narrow for the view's shape.
  EXPECT_EQ(Viewer.FRubberBand, Bounds(134, 100, 266, 200));
  View(0).MouseUp(mbLeft, 0, 240, 200);
  EXPECT_TRUE(Near(Camera().FLookAt, Vector3D(0, 0, 0))); // centred already
  if (GetParam() == pmOrthogonal) {
    // The box is 132 of the view's 400 pixels wide, so the radius shrinks by that share, from 2 to
    // 0.66.
    EXPECT_FLOAT_EQ(Projection().Radius(), 132.0f * 2 / 400);
  } else {
    // In pixels the picture plane lies 150 / tan(15 degrees), about 560, from the eye. A half
    // height of 50 at that distance makes a field of about 10.2 degrees.
    EXPECT_NEAR(Projection().Fovy(), 2 * std::atan(50 / (150 / std::tan(15 * Pi / 180))) * 180 / Pi,
                1e-4);
  }

  // An off-centre box brings its centre to the view's centre.
  Camera().SetLookAt(Vector3D(0, 0, 0));
  Projection().SetRadius(2);
  Projection().SetFovy(30);
  Viewer.SetViewEditionMode(vemZoomTarget);
  View(0).MouseDown(mbLeft, ssLeft, 300, 100);
  // A release without a move still zooms, with the smallest box. Its centre is 100 pixels right of
  // the view's centre and 50 above it, and eye and look-at shift together by that much.
  View(0).MouseUp(mbLeft, 0, 300, 100);
  const Vector3D T = PixelSize * (Right * 100.0 - Up * -50.0);
  EXPECT_TRUE(Near(Camera().FLookAt, T));
  EXPECT_TRUE(Near(Camera().FPosition, Vector3D(0, 0, 10) + T));
}

INSTANTIATE_TEST_SUITE_P(BothProjections, CameraToolTest,
                         ::testing::Values(pmOrthogonal, pmPerspective));

TEST_F(ViewerTest, CameraDragEventsInOrder) {
  Viewer.SetViewEditionMode(vemPan);
  // Drops the events of setting the tool, so that the list starts with the press.
  Owner.Clear();
  Drag(View(1), {100, 100}, {{110, 100}, {120, 105}});
  EXPECT_EQ(Owner.Events,
            (std::vector<std::string>{
                "OnNotifyMouseDown(Top)", "OnBeforeEdition()", "OnCameraStartEditing(Top)",
                "OnCameraEditing(Top)", "OnCameraEditing(Top)", "OnCameraEndEditing(Top)",
                "OnAfterEdition()", "OnChangingViewEditionMode(0)", "OnChangeViewEditionMode()"}));
  // The tool's reset is the last thing in the list, after OnAfterEdition. It could not come
  // earlier, because mode changes are ignored as long as FInEdition is set.
  EXPECT_FALSE(Viewer.FInEdition);
  // A zoom box raises no camera edits while it changes.
  Viewer.SetViewEditionMode(vemZoomTarget);
  Owner.Clear();
  Drag(View(1), {100, 100}, {{150, 100}, {160, 140}});
  EXPECT_EQ(Owner.Only({"OnCameraEditing", "OnCameraStartEditing", "OnCameraEndEditing"}),
            (std::vector<std::string>{"OnCameraStartEditing(Top)", "OnCameraEndEditing(Top)"}));
}

TEST_F(ViewerTest, CustomToolClickAndRightRelease) {
  Viewer.SetCustomToolEditionMode(true);
  Owner.Clear();
  Drag(View(2), {50, 60}, {{55, 62}});
  // The click is reported with the point of the release, (55, 62), and not with that of the press.
  // One click also uses up the tool.
  EXPECT_EQ(Owner.Events,
            (std::vector<std::string>{"OnNotifyMouseDown(Front)", "OnBeforeEdition()",
                                      "OnCustomToolViewClick(Front,55,62)", "OnAfterEdition()"}));
  EXPECT_FALSE(Viewer.CustomToolEditionMode);
  Owner.Clear();
  // A right press raises the mouse-down notice but starts no edition: OnBeforeEdition and
  // OnAfterEdition are both absent.
  View(3).MouseDown(mbRight, ssRight, 40, 30);
  View(3).MouseUp(mbRight, 0, 40, 30);
  EXPECT_EQ(Owner.Events, (std::vector<std::string>{"OnNotifyMouseDown(Perspective)",
                                                    "OnRightButtonUp(Perspective,40,30)"}));
  EXPECT_EQ(Viewer.WorkingView(), &View(3));
}

// --- Wheel -----------------------------------------------------------------------------------

TEST_F(ViewerTest, WheelZoomsTheViewUnderTheMouse) {
  Viewer.SetZoomFactor(0.1f);
  // The notification takes screen coordinates and looks for the view below them itself. These
  // points lie in view 0 and view 3.
  const QPoint InLeft = Viewer.mapToGlobal(QPoint(100, 100));
  const QPoint InPerspective = Viewer.mapToGlobal(QPoint(600, 400));
  Viewer.MouseWheelNotification(0, 120, InLeft);
  // A notch of 120 zooms by twice the zoom factor: 2 * (1 - 0.2) = 1.6. The 15 units that follow
  // are an eighth of a notch and take off 0.2 / 8 = 0.025.
  EXPECT_FLOAT_EQ(View(0).Projection().Radius(), 1.6f);
  // A fine wheel's eighth of a notch zooms an eighth as much.
  Viewer.MouseWheelNotification(0, 15, InLeft);
  EXPECT_FLOAT_EQ(View(0).Projection().Radius(), 1.6f * (1 - 0.025f));

  TRVLCamera &Camera = View(3).Camera();
  // In a perspective view the wheel moves the eye towards the look-at and leaves the field of view
  // alone. Position, sight and distance are kept from before the notch, since the notch changes
  // the position and the distance.
  const Vector3D Eye = Camera.FPosition;
  const Vector3D Sight = Camera.GetSight();
  const double F = Camera.GetFocalDistance();
  Viewer.MouseWheelNotification(0, 120, InPerspective);
  EXPECT_TRUE(Near(Camera.FPosition, Eye + 0.2 * F * Sight));
  EXPECT_TRUE(Near(Camera.FLookAt, Vector3D(0, 0, 0)));
  Viewer.FShiftState = ssShift;
  // One notch back with Shift moves the look-at as well. The step is a fifth of the distance left
  // after the first notch, 0.8 * F, so the look-at ends 0.16 * F behind the origin.
  Viewer.MouseWheelNotification(0, -120, InPerspective);
  EXPECT_TRUE(Near(Camera.FLookAt, -0.2 * 0.8 * F * Sight));

  // Outside every view, and during a gesture, nothing.
  Owner.Clear();
  // x = 400 is the edge the two upper views share, and a point on it belongs to neither.
  Viewer.MouseWheelNotification(0, 120, Viewer.mapToGlobal(QPoint(400, 100)));
  Viewer.FInEdition = true;
  Viewer.MouseWheelNotification(0, 120, InLeft);
  Viewer.FInEdition = false;
  EXPECT_TRUE(Owner.Events.empty());
}

TEST_F(ViewerTest, WheelGesturesLastHalfASecondFromTheirStart) {
  const QPoint InTop = Viewer.mapToGlobal(QPoint(600, 100));
  const QPoint InFront = Viewer.mapToGlobal(QPoint(100, 400));
  using std::chrono::milliseconds;
  Owner.Clear();
  Viewer.MouseWheelNotification(0, 120, InTop);
  // Moves the stored time back instead of waiting. The second notch must not renew that time: if
  // it did, the third would come only 0.3 s later and raise no new start event.
  Viewer.FLastWheelTime -= milliseconds(300); // the next notch 0.3 s after the first
  Viewer.MouseWheelNotification(0, 120, InTop);
  Viewer.FLastWheelTime -= milliseconds(300); // a third 0.6 s after the first
  Viewer.MouseWheelNotification(0, 120, InTop);
  Viewer.MouseWheelNotification(0, 120, InFront); // another view
  EXPECT_EQ(Owner.Events,
            (std::vector<std::string>{"OnStartMouseWheelZoom(Top)", "OnMouseWheelZoom(Top)",
                                      "OnMouseWheelZoom(Top)", "OnStartMouseWheelZoom(Top)",
                                      "OnMouseWheelZoom(Top)", "OnStartMouseWheelZoom(Front)",
                                      "OnMouseWheelZoom(Front)"}));
  // A maximized view takes the wheel wherever the others lie.
  View(2).SetMaximized(true);
  Owner.Clear();
  Viewer.MouseWheelNotification(0, 120, InTop);
  // There is no start event: the last notch above already began a gesture in the front view less
  // than half a second ago.
  EXPECT_EQ(Owner.Events, (std::vector<std::string>{"OnMouseWheelZoom(Front)"}));
}

// --- Manipulator drags -----------------------------------------------------------------------

// Drags in the left view (400 x 300, orthographic radius 2, looking down -z from (0, 0, 10)),
// driven through the viewer's move step as the view calls it.
class DragTest : public ViewerTest {
protected:
  DragTest() {
    TRVLTavrelView &V = View(0);
    V.Camera().SetPosition(Vector3D(0, 0, 10));
    V.Camera().SetLookAt(Vector3D(0, 0, 0));
    V.Projection().SetRadius(2);
    Right = V.Camera().GetRight();
    Up = V.Camera().GetUp();
    // A press would make the view the working one; these tests skip the press and set it by hand.
    Viewer.FWorkingView = &V;
  }
  // One move of a drag from (200, 150) to the point with the picked handle.
  void Move(TObjectEditionMode Mode, int Handle, QPoint To) {
    // Fills in what a press and a pick would have left: the mode, the handle, the left button and
    // the press point. Writing the mode's field directly also raises no events.
    Viewer.FObjectEditionMode = Mode;
    Viewer.FEditionSelectedAxis = static_cast<std::uint8_t>(Handle);
    Viewer.FMouseButton = 0;
    Viewer.FDownPoint = QPoint(200, 150);
    Viewer.DoOnStartEditing();
    // A neighbour of the current point that must not enter the result, since the motion is
    // measured from the press point: a move to (200, 150) gives zero although this point differs.
    Viewer.FPreviousPoint = QPoint(To.x() + 1, To.y());
    Viewer.FCurrentPoint = To;
    // Drops the events of the start, so that only those of the one move remain.
    Owner.Clear();
    Viewer.ProcessMouseMoveOnView(&View(0));
  }
  Vector3D Edited() {
    // The check does not stop the test, so an empty list needs an answer of its own before back()
    // is called.
    EXPECT_EQ(Owner.Edits.size(), 1u);
    return Owner.Edits.empty() ? Vector3D() : TranslationOf(Owner.Edits.back());
  }
  Vector3D Right, Up;
  // 30 pixels right and 30 up: 0.4 along Right and Up.
  const QPoint RightUp{230, 120};
  Vector3D D() const { return 0.4 * (Right + Up); }
};

TEST_F(DragTest, TranslationsFreeAndConstrainedInWorldAndParentSpace) {
  Move(oemTranslate, 5, RightUp);
  EXPECT_TRUE(Near(Edited(), D()));
  Move(oemTranslate, 5, {200, 150}); // back at the press point
  EXPECT_TRUE(Near(Edited(), Vector3D(0, 0, 0)));
  Move(oemTranslate, 3, {300, 20}); // the axis looks out of the screen
  EXPECT_TRUE(Near(Edited(), Vector3D(0, 0, 0)));

  Owner.Parent.LoadRotationZ(90);
  Owner.Parent[0][3] = 5; // the parent's translation plays no part
  Matrix4D Turn;
  // The owner gets the motion in the parent's coordinates. Turn is the parent's rotation without
  // its translation and takes an edit back to world coordinates, where it can be compared with the
  // mouse's motion.
  Turn.LoadRotationZ(90);
  Matrix4D Back = Turn;
  Back.Invert();
  Viewer.SetEditionSpace(esWorld);
  Move(oemTranslate, 1, RightUp);
  // In world space handle 1 is the world's x axis, so only the x part of the motion is left.
  EXPECT_TRUE(Near(Times(Turn, Edited()), Vector3D(D()[0], 0, 0)));
  Viewer.SetEditionSpace(esParent);
  Move(oemTranslate, 1, RightUp);
  // In parent space handle 1 is the parent's x axis. The quarter turn about z lays it along the
  // world's y axis, so the same drag now keeps the y part.
  EXPECT_TRUE(Near(Times(Turn, Edited()), Vector3D(0, D()[1], 0)));
  EXPECT_TRUE(Near(Times(Back, Vector3D(0, D()[1], 0)), Edited()));

  // A path key without a handle moves freely.
  Viewer.EditingPathSplineKey = true;
  Move(oemTranslate, 0, RightUp);
  EXPECT_TRUE(Near(Times(Turn, Edited()), D()));
  // A handle outside the axes.
  EXPECT_THROW(Move(oemTranslate, 4, RightUp), EAssertionFailed);
}

TEST_F(DragTest, TargetScaleAndControlPointMatrices) {
  Owner.Local.LoadTranslate(1, 2, 3);
  Move(oemIk, 5, RightUp);
  // For this mode the edit holds a position and not a motion: the object's place plus the drag.
  // The check after it shows that the rest of the matrix is the identity.
  EXPECT_TRUE(Near(Edited(), Vector3D(1, 2, 3) + D()));
  EXPECT_TRUE(IsIdentity([&] {
    Matrix4D M = Owner.Edits.back();
    M[0][3] = M[1][3] = M[2][3] = 0;
    return M;
  }()));

  // Scaling: along the picked scaling axis, or uniformly with the sign of right-and-up.
  Move(oemScale, 1, RightUp);
  // A scaling edit carries its amounts in the last column too, so Edited reads them like a
  // translation.
  EXPECT_TRUE(Near(Edited(), Vector3D(D()[0], 0, 0)));
  Move(oemScale, 2, RightUp);
  EXPECT_TRUE(Near(Edited(), Vector3D(0, D()[1], 0)));
  // Ten pixels right and ten up make a diagonal of 14.14 pixels, about 0.189 units. Right and down
  // cancel each other, and left and down give the same amount with a minus sign.
  const double L10 = 4.0 / 300 * 10 * std::sqrt(2.0);
  Move(oemScale, 5, {210, 160});
  EXPECT_TRUE(Near(Edited(), Vector3D(0, 0, 0)));
  Move(oemScale, 5, {210, 140});
  EXPECT_TRUE(Near(Edited(), Vector3D(L10, L10, L10)));
  Move(oemScale, 5, {190, 160});
  EXPECT_TRUE(Near(Edited(), Vector3D(-L10, -L10, -L10)));

  // Control points: the motion in the object's own coordinates.
  Owner.Local.LoadScale(2, 1, 1);
  // The object's scale of 2 along x halves the x part of the motion, while its offset of 7 must
  // leave no mark, since a motion has no position.
  Owner.Local[0][3] = 7;
  Viewer.EditingInnerControl = true;
  Move(oemSelect, 0, RightUp);
  EXPECT_TRUE(Near(Edited(), Vector3D(D()[0] / 2, D()[1], D()[2])));
  Viewer.EditingInnerControl = false;
  // With neither a handle nor a control point being edited, a move in select mode tells the owner
  // nothing.
  Move(oemSelect, 0, RightUp);
  EXPECT_TRUE(Owner.Events.empty());
}

TEST_F(DragTest, SingularMatricesAndMissingEvents) {
  // A parent scaled to nothing cannot be inverted: the move raises no edit.
  Owner.Parent.LoadScale(0, 1, 1);
  EXPECT_ANY_THROW(Move(oemTranslate, 5, RightUp));
  EXPECT_TRUE(Owner.Edits.empty());
  Owner.Parent.LoadIdentity();
  // Without OnEditing the steps ask nothing at all.
  Viewer.OnEditing = nullptr;
  for (TObjectEditionMode Mode : {oemTranslate, oemIk, oemScale}) {
    Move(Mode, 5, RightUp);
    EXPECT_TRUE(Owner.Events.empty()) << Mode;
  }
}

// The pixel size of a drag: the smaller side in orthographic views, the height in perspective
// views, whose field of view is vertical; the object follows the mouse in a tall view too.
TEST_F(DragTest, PixelSizeInWideAndTallViews) {
  TRVLTavrelView &V = View(0);
  const struct {
    TRVLProjectionMode Mode;
    int Width, Height;
    double Pixel;
  } Cases[] = {{pmOrthogonal, 400, 300, 4.0 / 300},
               {pmOrthogonal, 300, 400, 4.0 / 300},
               {pmPerspective, 400, 300, 2 * std::tan(15 * Pi / 180) * 10 / 300},
               {pmPerspective, 300, 400, 2 * std::tan(15 * Pi / 180) * 10 / 400}};
  V.Projection().SetFovy(30);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Width * 10 + Case.Mode);
    V.Projection().SetProjectionMode(Case.Mode);
    V.SetBounds(Bounds(0, 0, Case.Width, Case.Height));
    // Ten pixels with the free handle. In the tall perspective view they are 10 * 5.36 / 400 =
    // 0.134 units; dividing by the width of 300 would give 0.179, and the object would run ahead
    // of the mouse.
    Move(oemTranslate, 5, {210, 150});
    EXPECT_NEAR(Edited().Length(), 10 * Case.Pixel, 1e-9);
  }
}

// --- Picking ---------------------------------------------------------------------------------

TEST_F(ViewerTest, HandlesFromTheNamesHit) {
  // Names 0 to 2 are the axes or rings and give handles 1 to 3, and the same name hit twice counts
  // once. For translate and scale two different axes pick nothing, while all three pick the free
  // handle 5. On the trackball name 3 is the silhouette, handle 4, and name 4 the disc, handle 5;
  // a ring or the silhouette wins over the disc, and two rings give 5. For oemIk, a hit on one
  // axis or on all three gives 5.
  const struct {
    TObjectEditionMode Mode;
    std::vector<std::vector<std::uint32_t>> Hits;
    int Handle;
  } Cases[] = {
      {oemTranslate, {}, 0},
      {oemTranslate, {{0}}, 1},
      {oemTranslate, {{2}, {2}}, 3},
      {oemTranslate, {{0}, {1}}, 0},
      {oemTranslate, {{0}, {1}, {2}}, 5},
      {oemScale, {{1}}, 2},
      {oemRotate, {{3}}, 4},
      {oemRotate, {{4}}, 5},
      {oemRotate, {{1}, {4}}, 2},
      {oemScaleAxis, {{3}, {4}}, 4},
      {oemRotate, {{0}, {1}}, 5},
      {oemRotate, {{0}, {1}, {4}}, 5},
      {oemIk, {{1}}, 5},
      {oemIk, {{0}, {1}, {2}}, 5},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Mode) + " " + std::to_string(Case.Hits.size()));
    std::vector<std::uint32_t> Buffer;
    for (const auto &Names : Case.Hits) {
      // Each record has the layout of OpenGL's selection buffer: the number of names, the nearest
      // and farthest depth, then the names. The depths are left at 0.
      Buffer.push_back(static_cast<std::uint32_t>(Names.size()));
      Buffer.push_back(0);
      Buffer.push_back(0);
      Buffer.insert(Buffer.end(), Names.begin(), Names.end());
    }
    // Pads the buffer with zeros. The count handed to SelectAxis, not the buffer's length, says
    // how many records there are.
    Buffer.resize(4096);
    Viewer.FObjectEditionMode = Case.Mode;
    Viewer.FEditionSelectedAxis = 0;
    Viewer.SelectAxis(Buffer.data(), static_cast<int>(Case.Hits.size()));
    EXPECT_EQ(Viewer.FEditionSelectedAxis, Case.Handle);
  }
  // An overflowed buffer picks nothing; the disc belongs to the trackball alone; names beyond it
  // belong to nothing.
  std::vector<std::uint32_t> Buffer = {1, 0, 0, 4};
  Buffer.resize(4096);
  Viewer.FObjectEditionMode = oemTranslate;
  // A count of -1 is what OpenGL returns when the hits did not fit into the buffer. The record in
  // it must then not be read, or this call would throw like the next one.
  Viewer.SelectAxis(Buffer.data(), -1);
  EXPECT_EQ(Viewer.FEditionSelectedAxis, 0);
  EXPECT_THROW(Viewer.SelectAxis(Buffer.data(), 1), EAssertionFailed);
  Buffer[3] = 9;
  Viewer.FObjectEditionMode = oemRotate;
  EXPECT_THROW(Viewer.SelectAxis(Buffer.data(), 1), EAssertionFailed);
}

// --- Lost releases ---------------------------------------------------------------------------

// A release that never arrives (a modal window took the mouse) ends the gesture by its normal
// end: the drag's end event, the end of the edition and the tool's reset.
TEST_F(ViewerTest, LostReleasesEndTheGestureNormally) {
  // QEvent::None is not sent as an event; it stands for the case in which a move without buttons
  // reveals the loss.
  const std::pair<const char *, QEvent::Type> Losses[] = {{"move", QEvent::None},
                                                          {"deactivate", QEvent::WindowDeactivate},
                                                          {"ungrab", QEvent::UngrabMouse}};
  for (const auto &[What, Type] : Losses) {
    SCOPED_TRACE(What);
    // The type is copied under its own name because, before C++20, a lambda cannot capture a
    // structured binding directly.
    auto Lose = [&, Type = Type] {
      if (Type == QEvent::None) {
        View(0).MouseMove(0, 130, 130);
      } else {
        QEvent Event(Type);
        QCoreApplication::sendEvent(&View(0), &Event);
      }
    };
    Viewer.SetViewEditionMode(vemDolly);
    View(0).MouseDown(mbLeft, ssLeft, 100, 100);
    View(0).MouseMove(ssLeft, 100, 120);
    // Clears what the press and the move raised, so that the list holds only the end of the
    // gesture.
    Owner.Clear();
    Lose();
    EXPECT_EQ(Owner.Events, (std::vector<std::string>{
                                "OnCameraEndEditing(Left)", "OnAfterEdition()",
                                "OnChangingViewEditionMode(0)", "OnChangeViewEditionMode()"}));
    EXPECT_FALSE(Viewer.FInEdition);
    EXPECT_EQ(Viewer.FMouseButton, 3);
    // The next drag starts as a drag of its own.
    Viewer.SetViewEditionMode(vemPan);
    // The setter ignores a new mode while an edition runs, so the stored mode proves that the lost
    // gesture was really closed.
    EXPECT_EQ(Viewer.FViewEditionMode, vemPan);
    Viewer.SetViewEditionMode(vemNone);

    // A manipulator drag under way.
    View(0).MouseDown(mbLeft, ssLeft, 100, 100);
    Viewer.FEditionSelectedAxis = 1;
    // Written to the field because SetObjectEditionMode would be ignored here: the press above has
    // already started an edition. With the handle set too, DoOnStartEditing begins the drag as if
    // the press had picked the x axis.
    Viewer.FObjectEditionMode = oemTranslate;
    Viewer.DoOnStartEditing();
    Owner.Clear();
    Lose();
    EXPECT_EQ(Owner.WithoutPaints(),
              (std::vector<std::string>{"OnEndEditing(Left)", "OnAfterEdition()"}));
    EXPECT_FALSE(Viewer.FEditionStarted);
    EXPECT_EQ(Viewer.FEditionSelectedAxis, 0);
    Viewer.FObjectEditionMode = oemSelect;
  }
}

} // namespace
} // namespace RVL
