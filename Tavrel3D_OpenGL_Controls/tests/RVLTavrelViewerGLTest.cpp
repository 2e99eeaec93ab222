#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include "RVLFakeViewerOwner.h"
#include "RVLTestViews.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using Testing::PFakeViewerOwner;
using Testing::SaveScreenshot;

// The viewer of the program's form at 800 x 600, shown, with its four views and a recording
// owner whose selected object sits at the origin. The left view (400 x 300 at the top left) looks
// down -z with 75 pixels a unit.
class ViewerGLTest : public ::testing::Test {
protected:
  ViewerGLTest() : Owner(Viewer) {
    Viewer.LoadFormValues();
    Viewer.ObjectAxis.SetAxisViewPortRatio(0.25f);
    Viewer.FTrackBall.SetBallRadius(0.25f);
    Viewer.FTrackBall.SetSiloueteRadius(0.4f);
    Viewer.FTrackBall.ShowAxis = false;
    Viewer.resize(800, 600);
    Viewer.Loaded();
    Viewer.show();
    TestSupport::WaitUntil(
        [this] {
          for (int I = 0; I < 4; ++I)
            if (Viewer.GetViews(I)->FRC == nullptr)
              return false;
          return true;
        },
        Testing::ShowMilliseconds);
    Owner.Clear();
  }
  TRVLTavrelView &Left() { return *Viewer.GetViews(0); }
  // The pixel of the left view showing the world point.
  QPoint Pixel(const Vector3D &P) {
    TRVLCamera &Camera = Left().Camera();
    return QPoint(200 + static_cast<int>(std::lround(75 * (P * Camera.GetRight()))),
                  150 - static_cast<int>(std::lround(75 * (P * Camera.GetUp()))));
  }
  void Press(QPoint At, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
    QTest::mousePress(&Left(), Qt::LeftButton, Keys, At);
  }
  void MoveTo(QPoint At) {
    QMouseEvent Event(QEvent::MouseMove, At, Left().mapToGlobal(At), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&Left(), &Event);
  }
  void Release(QPoint At) { QTest::mouseRelease(&Left(), Qt::LeftButton, Qt::NoModifier, At); }
  // The handle a press at the point picks, the press released again.
  int HandleAt(TObjectEditionMode Mode, QPoint At) {
    Viewer.SetObjectEditionMode(Mode);
    Press(At);
    const int Handle = Viewer.GetEditionSelectedAxis();
    Release(At);
    return Handle;
  }
  // The events of the names given, raised for the left view or by the viewer.
  std::vector<std::string> Sequence(const std::set<std::string> &Names) {
    std::vector<std::string> Result;
    for (const std::string &Event : Owner.Only(Names))
      if (Event.find("(Left") != std::string::npos || Event.find("()") != std::string::npos)
        Result.push_back(Event);
    return Result;
  }

  TRVLTavrelViewer Viewer;
  PFakeViewerOwner Owner;
};

const std::set<std::string> Gesture = {"OnNotifyMouseDown",
                                       "OnBeforeEdition",
                                       "OnBeforeRenderForSelection",
                                       "OnRenderForSelection",
                                       "OnProcessHits",
                                       "OnStartEditing",
                                       "OnEditing",
                                       "OnEndEditing",
                                       "OnAfterEdition",
                                       "OnCameraStartEditing",
                                       "OnCameraEndEditing"};

TEST_F(ViewerGLTest, FourViewsOnTheScreen) {
  const QImage Image = Viewer.grab().toImage();
  SaveScreenshot(Image, "viewer-four-views");
  ASSERT_EQ(Image.size(), QSize(800, 600));
  EXPECT_FALSE(Viewer.FOpenGLVersion.empty());
  // Each view's caption box in its top-left corner, the perspective view's included.
  for (int I = 0; I < 4; ++I)
    EXPECT_GT(Viewer.GetViews(I)->Label().FWidth, 8) << I;
  // A shown viewer keeps its tiling when resized.
  Viewer.resize(1000, 700);
  EXPECT_TRUE(
      TestSupport::WaitUntil([this] { return Viewer.GetViews(3)->BoundsRect().Right == 1000; },
                             Testing::ShowMilliseconds));
  EXPECT_EQ(Viewer.GetViews(3)->BoundsRect(), (TRect{500, 350, 1000, 700}));
}

TEST_F(ViewerGLTest, ClickAndBoxSelectionPickObjects) {
  Owner.Quads = {{7, -0.5, -0.5, 0.5, 0.5, 0}, {8, 1.0, 1.0, 1.2, 1.2, 0}};
  const QPoint Centre = Pixel(Vector3D(0, 0, 0));
  Press(Centre);
  Release(Centre);
  // A click picks twice: handles and objects at the press, objects at the release.
  EXPECT_EQ(
      Sequence(Gesture),
      (std::vector<std::string>{
          "OnNotifyMouseDown(Left)", "OnBeforeEdition()", "OnBeforeRenderForSelection(Left)",
          "OnRenderForSelection(Left)", "OnProcessHits(Left,1)", "OnBeforeRenderForSelection(Left)",
          "OnRenderForSelection(Left)", "OnProcessHits(Left,1)", "OnAfterEdition()"}));
  EXPECT_EQ(Owner.HitNames, (std::vector<std::set<std::uint32_t>>{{7}, {7}}));
  const std::vector<std::string> Checks = Owner.Only({"OnCheckForObjectSelected"});
  ASSERT_FALSE(Checks.empty());
  EXPECT_EQ(Checks.front(), "OnCheckForObjectSelected(Left)");

  // 10 x 10 pixels around the click: 6 pixels beside the quad picks nothing.
  Owner.Clear();
  Press(Pixel(Vector3D(0.5, 0, 0)) + QPoint(6, 0));
  Release(Pixel(Vector3D(0.5, 0, 0)) + QPoint(6, 0));
  EXPECT_EQ(Owner.HitNames, (std::vector<std::set<std::uint32_t>>{{}, {}}));

  // A box over both quads: the press picks at its corner, the release in the box.
  Owner.Clear();
  Owner.Selected = false;
  const QPoint From = Pixel(Vector3D(-0.8, -0.8, 0));
  const QPoint To = Pixel(Vector3D(1.4, 1.4, 0));
  Press(From);
  MoveTo((From + To) / 2);
  MoveTo(To);
  EXPECT_TRUE(Left().FDrawRubberBand);
  const QImage Box = Left().grabFramebuffer();
  SaveScreenshot(Box, "viewer-selection-box");
  Release(To);
  EXPECT_FALSE(Left().FDrawRubberBand);
  EXPECT_EQ(Owner.HitNames, (std::vector<std::set<std::uint32_t>>{{}, {7, 8}}));
  EXPECT_EQ(
      Sequence(Gesture),
      (std::vector<std::string>{
          "OnNotifyMouseDown(Left)", "OnBeforeEdition()", "OnBeforeRenderForSelection(Left)",
          "OnRenderForSelection(Left)", "OnProcessHits(Left,0)", "OnBeforeRenderForSelection(Left)",
          "OnRenderForSelection(Left)", "OnProcessHits(Left,2)", "OnAfterEdition()"}));
  EXPECT_EQ(Viewer.FRubberBand, (TRect{From.x(), To.y(), To.x(), From.y()}));

  // The owner's Redo runs the pick again without a second notice before it.
  Owner.Clear();
  Owner.Redos = 1;
  Press(Centre);
  Release(Centre);
  EXPECT_EQ(Owner.Only({"OnBeforeRenderForSelection", "OnProcessHits"}),
            (std::vector<std::string>{"OnBeforeRenderForSelection(Left)", "OnProcessHits(Left,1)",
                                      "OnProcessHits(Left,1)", "OnBeforeRenderForSelection(Left)",
                                      "OnProcessHits(Left,1)"}));
}

TEST_F(ViewerGLTest, HandlesPickedForEveryManipulator) {
  TRVLCamera &Camera = Left().Camera();
  const Vector3D R = Camera.GetRight(), U = Camera.GetUp();
  // The axes are half a unit long (a quarter of the view's radius of 2).
  EXPECT_EQ(HandleAt(oemTranslate, Pixel(Vector3D(0.3, 0, 0))), 1);
  EXPECT_EQ(HandleAt(oemTranslate, Pixel(Vector3D(0, 0.3, 0))), 2);
  EXPECT_EQ(HandleAt(oemTranslate, Pixel(Vector3D(0, 0, 0))), 5); // all three: free
  EXPECT_EQ(HandleAt(oemScale, Pixel(Vector3D(0, 0.3, 0))), 2);
  EXPECT_EQ(HandleAt(oemIk, Pixel(Vector3D(0.15, 0, 0))), 5);
  // The trackball: the z ring (radius 0.5) seen face on, the silhouette (radius 0.8) and the
  // disc inside it.
  const double D = 0.5 / std::sqrt(2.0);
  EXPECT_EQ(HandleAt(oemRotate, Pixel(D * (R + U))), 3);
  EXPECT_EQ(HandleAt(oemScaleAxis, Pixel(D * (R + U))), 3);
  EXPECT_EQ(HandleAt(oemRotate, Pixel(0.8 * U)), 4);
  EXPECT_EQ(HandleAt(oemRotate, Pixel(0.25 * (R - U))), 5);
  // Away from every handle the objects are picked instead.
  Owner.Clear();
  EXPECT_EQ(HandleAt(oemTranslate, Pixel(Vector3D(1.5, 1.5, 0))), 0);
  EXPECT_EQ(Owner.Only({"OnRenderForSelection"}).size(), 2u);
}

TEST_F(ViewerGLTest, ManipulatorDragEventsAndMatrices) {
  Viewer.SetObjectEditionMode(oemTranslate);
  Viewer.SetEditionSpace(esWorld);
  const QPoint OnX = Pixel(Vector3D(0.3, 0, 0));
  Press(OnX);
  EXPECT_EQ(Viewer.GetEditionSelectedAxis(), 1);
  EXPECT_TRUE(Viewer.FEditionStarted);
  MoveTo(OnX + QPoint(15, -30));
  MoveTo(OnX + QPoint(30, -60));
  Release(OnX + QPoint(30, -60));
  EXPECT_EQ(Sequence(Gesture),
            (std::vector<std::string>{"OnNotifyMouseDown(Left)", "OnBeforeEdition()",
                                      "OnBeforeRenderForSelection(Left)", "OnStartEditing(Left)",
                                      "OnEditing(Left)", "OnEditing(Left)", "OnEndEditing(Left)",
                                      "OnAfterEdition()"}));
  const std::vector<std::string> Handles =
      Owner.Only({"OnBeforeEdition", "OnCheckForObjectSelected", "OnBeforeRenderForSelection"});
  ASSERT_GE(Handles.size(), 3u);
  EXPECT_EQ(Handles[1], "OnCheckForObjectSelected(Left)");
  // Constrained to x: 30 pixels right are 0.4 units, whatever the mouse does upwards.
  ASSERT_EQ(Owner.Edits.size(), 2u);
  const Matrix4D &M = Owner.Edits.back();
  EXPECT_NEAR(M[0][3], 0.4 * (Vector3D(1, 0, 0) * Left().Camera().GetRight()), 1e-9);
  EXPECT_NEAR(M[1][3], 0.0, 1e-9);
  EXPECT_EQ(Viewer.GetEditionSelectedAxis(), 0);

  // A rotation drag on the z ring turns about z, with no translation.
  Viewer.SetObjectEditionMode(oemRotate);
  Owner.Clear();
  const TRVLCamera &Camera = Left().Camera();
  const Vector3D R = Left().Camera().GetRight(), U = Left().Camera().GetUp();
  (void)Camera;
  const double D = 0.5 / std::sqrt(2.0);
  Press(Pixel(D * (R + U)));
  ASSERT_EQ(Viewer.GetEditionSelectedAxis(), 3);
  MoveTo(Pixel(0.5 * U));
  Release(Pixel(0.5 * U));
  ASSERT_EQ(Owner.Edits.size(), 1u);
  const Matrix4D &T = Owner.Edits.back();
  EXPECT_NEAR(T[2][2], 1.0, 1e-9);
  EXPECT_NEAR(std::fabs(T[0][1]), std::sin(45 * 3.14159265358979 / 180), 0.02);
  EXPECT_NEAR(T[0][3], 0.0, 1e-12);
}

// A manipulator keeps its size on the screen: in a perspective view, twice as far away it is
// drawn twice as large in world units.
TEST_F(ViewerGLTest, ManipulatorKeepsItsScreenSize) {
  TRVLTavrelView &View = Left();
  View.Projection().SetProjectionMode(pmPerspective);
  View.Projection().SetFovy(30);
  View.Camera().SetPosition(Vector3D(0, 0, 10));
  View.FHideWorldAxes = true;
  Viewer.Grid.Visible = false;
  Viewer.SetObjectEditionMode(oemTranslate);
  auto RedExtent = [&](double Z) {
    Owner.Local.LoadTranslate(0, 0, Z);
    const QImage Image = View.grabFramebuffer();
    SaveScreenshot(Image, "viewer-manipulator-" + std::to_string(static_cast<int>(-Z)));
    int Low = 10000, High = -1;
    for (int Y = 0; Y < Image.height(); ++Y)
      for (int X = 0; X < Image.width(); ++X) {
        const QRgb C = Image.pixel(X, Y);
        if (qRed(C) > 200 && qGreen(C) < 80 && qBlue(C) < 80) {
          Low = std::min(Low, X);
          High = std::max(High, X);
        }
      }
    return High - Low;
  };
  const int Near = RedExtent(0);
  const int Far = RedExtent(-10);
  EXPECT_GT(Near, 20);
  EXPECT_NEAR(Near, Far, 2);
}

// A pick whose drawing fails leaves no trace: the press goes on, later paints draw as before and
// the next click picks again.
TEST_F(ViewerGLTest, AThrowingOwnerDuringAPick) {
  const QPoint Centre = Pixel(Vector3D(0, 0, 0));
  Owner.Quads = {{7, -0.5, -0.5, 0.5, 0.5, 0}};
  Viewer.DoOnMouseDownOnLabel(&Left(), 0, 0);
  const QImage Before = Left().grabFramebuffer();
  for (int Kind = 0; Kind < 2; ++Kind) {
    SCOPED_TRACE(Kind);
    Owner.DuringPick = [Kind] {
      if (Kind == 0)
        throw Exception("the scene could not be drawn");
      FailCheck("Object != NULL", "Main", 1);
    };
    Owner.Clear();
    Press(Centre);
    EXPECT_FALSE(Left().FSelectionMode);
    EXPECT_TRUE(Viewer.FInEdition);
    Release(Centre);
    EXPECT_FALSE(Viewer.FInEdition);
    EXPECT_TRUE(Owner.HitNames.empty());
    GLint Mode = 0;
    Left().makeCurrent();
    glGetIntegerv(GL_RENDER_MODE, &Mode);
    GLint Depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &Depth);
    Left().doneCurrent();
    EXPECT_EQ(Mode, GL_RENDER);
    EXPECT_EQ(Depth, 1);
    EXPECT_EQ(Left().grabFramebuffer(), Before);
  }
  Owner.DuringPick = nullptr;
  Owner.Clear();
  Press(Centre);
  Release(Centre);
  EXPECT_EQ(Owner.HitNames, (std::vector<std::set<std::uint32_t>>{{7}, {7}}));
}

// A modal window takes the release of a drag: the next move without a button ends the drag by
// its normal end, and the next drag starts afresh.
TEST_F(ViewerGLTest, AReleaseLostToAModalWindow) {
  Viewer.SetObjectEditionMode(oemTranslate);
  const QPoint OnX = Pixel(Vector3D(0.3, 0, 0));
  Press(OnX);
  MoveTo(OnX + QPoint(10, 0));
  {
    QDialog Modal;
    Modal.setModal(true);
    Modal.open();
    QApplication::processEvents();
    Modal.close();
  }
  QMouseEvent Free(QEvent::MouseMove, OnX, Left().mapToGlobal(OnX), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&Left(), &Free);
  EXPECT_EQ(Sequence({"OnEndEditing", "OnAfterEdition"}),
            (std::vector<std::string>{"OnEndEditing(Left)", "OnAfterEdition()"}));
  EXPECT_FALSE(Viewer.FInEdition);
  Owner.Clear();
  Press(OnX);
  MoveTo(OnX + QPoint(10, 0));
  Release(OnX + QPoint(10, 0));
  EXPECT_EQ(
      Sequence({"OnStartEditing", "OnEditing", "OnEndEditing"}),
      (std::vector<std::string>{"OnStartEditing(Left)", "OnEditing(Left)", "OnEndEditing(Left)"}));
}

// A press on a view's border drags the divider beside it; the mark is drawn across the views
// while the views keep their bounds until the drop.
TEST_F(ViewerGLTest, DividerDraggedFromAViewsBorder) {
  TRVLTavrelView &Top = *Viewer.GetViews(1);
  QTest::mousePress(&Left(), Qt::LeftButton, Qt::NoModifier, QPoint(397, 100));
  EXPECT_TRUE(Viewer.FResizing);
  EXPECT_TRUE(Viewer.FResizeTopRow);
  QMouseEvent Move(QEvent::MouseMove, QPoint(460, 100), Left().mapToGlobal(QPoint(460, 100)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Left(), &Move);
  EXPECT_EQ(Viewer.FResizeMarkPoint, QPoint(460, 100));
  EXPECT_EQ(Top.BoundsRect(), (TRect{400, 0, 800, 300}));
  const QImage Mark = Top.grabFramebuffer();
  SaveScreenshot(Mark, "viewer-divider-mark");
  // The mark inverts the background along the top view's x = 60; beside it the background stays.
  const QRgb On = Mark.pixel(60, 111), Beside = Mark.pixel(66, 111);
  EXPECT_EQ(qRed(On), 255 - qRed(Beside));
  EXPECT_EQ(qBlue(On), 255 - qBlue(Beside));
  QTest::mouseRelease(&Left(), Qt::LeftButton, Qt::NoModifier, QPoint(460, 100));
  EXPECT_FALSE(Viewer.FResizing);
  EXPECT_EQ(Left().BoundsRect(), (TRect{0, 0, 460, 300}));
  EXPECT_EQ(Top.BoundsRect(), (TRect{460, 0, 800, 300}));
  EXPECT_EQ(Viewer.GetViews(2)->BoundsRect(), (TRect{0, 300, 400, 600}));
  EXPECT_TRUE(Owner.WithoutPaints().empty());
}

TEST_F(ViewerGLTest, WheelOverAView) {
  const QPoint At(100, 100);
  QWheelEvent Wheel(At, Left().mapToGlobal(At), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Left(), &Wheel);
  EXPECT_EQ(Owner.WithoutPaints(),
            (std::vector<std::string>{"OnStartMouseWheelZoom(Left)", "OnMouseWheelZoom(Left)"}));
  EXPECT_FLOAT_EQ(Left().Projection().Radius(), 2.0f * 0.8f);
}

} // namespace
} // namespace RVL
