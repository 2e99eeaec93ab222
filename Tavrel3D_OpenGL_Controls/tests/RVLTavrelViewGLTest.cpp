#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include "RVLTestViews.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace RVL {
namespace {

using Testing::PShownView;
using Testing::SaveScreenshot;

QRgb RGBOf(TColor Color) {
  const TColor C = ColorToRGB(Color);
  return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

bool Near(QRgb A, QRgb B, int Tolerance = 1) {
  return std::abs(qRed(A) - qRed(B)) <= Tolerance && std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
         std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

::testing::AssertionResult PixelIs(const QImage &Image, int X, int Y, QRgb Expected) {
  const QRgb Actual = Image.pixel(X, Y);
  if (Near(Actual, Expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << X << ", " << Y << ") is (" << qRed(Actual) << ", " << qGreen(Actual)
         << ", " << qBlue(Actual) << "), expected (" << qRed(Expected) << ", " << qGreen(Expected)
         << ", " << qBlue(Expected) << ")";
}

// The colour appears within Radius pixels of (X, Y).
::testing::AssertionResult ColourNear(const QImage &Image, int X, int Y, int Radius,
                                      QRgb Expected) {
  for (int DY = -Radius; DY <= Radius; ++DY)
    for (int DX = -Radius; DX <= Radius; ++DX) {
      const int PX = X + DX, PY = Y + DY;
      if (Image.valid(PX, PY) && Near(Image.pixel(PX, PY), Expected))
        return ::testing::AssertionSuccess();
    }
  return ::testing::AssertionFailure() << "no pixel of the colour near (" << X << ", " << Y << ")";
}

const QRgb Background = qRgb(30, 40, 50);
const QRgb Minor = qRgb(150, 150, 150);
const QRgb Major = qRgb(140, 140, 140);

// A 400 x 300 view in a test viewer that clears with the background colour, looking down -z at
// the XY grid with 10 pixels per unit; the eye is offset half a pixel so that lines at whole
// units run through pixel centres.
class TavrelViewTest : public ::testing::Test {
protected:
  TavrelViewTest() : Shown(400, 300) {
    TRVLTavrelViewer &Viewer = Shown.Viewer;
    Viewer.Colors.SetBackgroundColor(30 | 40 << 8 | 50 << 16);
    Viewer.OnSetup = [this](TRVLTavrelView *, bool) {
      const auto &C = Shown.Viewer.Colors.FBackground;
      glClearColor(C[0], C[1], C[2], 1);
      ++Setups;
    };
    Viewer.OnRender = [this](TRVLTavrelView *, bool) { ++Renders; };
    Viewer.OnRenderOverlay = [this](TRVLTavrelView *, int Left, int Right, int Top, int Bottom) {
      Overlay = {Left, Right, Top, Bottom};
    };
    View().SetLabel("Top");
    View().FGridPlane = gpXY;
    View().Camera().SetPosition(Vector3D(0.05, 0.05, 200));
    View().Camera().SetLookAt(Vector3D(0.05, 0.05, 0));
    View().Projection().SetRadius(15);
    // The set-up runs again in the next paint, before that paint's matrices are loaded.
    View().Reset();
  }
  TRVLTavrelView &View() { return *Shown.View; }

  PShownView Shown;
  int Setups = 0;
  int Renders = 0;
  std::vector<int> Overlay;
};

TEST_F(TavrelViewTest, GridAndFrameAtTheirPixels) {
  ASSERT_NE(View().FRC, nullptr);
  const QImage Image = View().grabFramebuffer();
  SaveScreenshot(Image, "view-grid");
  ASSERT_EQ(Image.size(), QSize(400, 300));
  EXPECT_EQ(Setups, 1);
  EXPECT_GE(Renders, 1);
  EXPECT_EQ(Overlay, (std::vector<int>{0, 400, 0, 300}));
  EXPECT_FALSE(Shown.Viewer.FOpenGLVersion.empty());

  // World x = 3 is column 229, y = 5.5 row 95 (top-down); x = 5.5 column 254.
  EXPECT_TRUE(PixelIs(Image, 254, 95, Background));
  EXPECT_TRUE(PixelIs(Image, 229, 95, Minor));  // x = 3
  EXPECT_TRUE(PixelIs(Image, 219, 95, Minor));  // x = 2
  EXPECT_TRUE(PixelIs(Image, 199, 95, Major));  // x = 0
  EXPECT_TRUE(PixelIs(Image, 299, 95, Major));  // x = 10
  EXPECT_TRUE(PixelIs(Image, 99, 95, Major));   // x = -10
  EXPECT_TRUE(PixelIs(Image, 254, 120, Minor)); // y = 3
  EXPECT_TRUE(PixelIs(Image, 254, 250, Major)); // y = -10
  EXPECT_TRUE(PixelIs(Image, 254, 50, Major));  // y = 10

  // The sunken frame: grey 0.75 outside, then bright bottom and right edges, dark top and left
  // edges, and a black line inside.
  const QRgb Outer = qRgb(191, 191, 191), Bright = qRgb(255, 255, 255), Dark = qRgb(128, 128, 128),
             Black = qRgb(0, 0, 0);
  EXPECT_TRUE(PixelIs(Image, 0, 150, Outer));
  EXPECT_TRUE(PixelIs(Image, 1, 150, Dark));
  EXPECT_TRUE(PixelIs(Image, 2, 150, Black));
  EXPECT_TRUE(PixelIs(Image, 399, 150, Outer));
  EXPECT_TRUE(PixelIs(Image, 398, 150, Bright));
  EXPECT_TRUE(PixelIs(Image, 397, 150, Black));
  EXPECT_TRUE(PixelIs(Image, 200, 0, Outer));
  EXPECT_TRUE(PixelIs(Image, 200, 1, Dark));
  EXPECT_TRUE(PixelIs(Image, 200, 2, Black));
  EXPECT_TRUE(PixelIs(Image, 200, 299, Outer));
  EXPECT_TRUE(PixelIs(Image, 200, 298, Bright));
  EXPECT_TRUE(PixelIs(Image, 200, 297, Black));
}

// On a scaled screen the frame buffer has more pixels than the widget; the picture fills all of
// them (run with QT_SCALE_FACTOR=1.25 by its own test entry too).
TEST_F(TavrelViewTest, PictureFillsTheFrameBufferAtEveryPixelRatio) {
  ASSERT_NE(View().FRC, nullptr);
  const QImage Image = View().grabFramebuffer();
  SaveScreenshot(Image, "view-scaled");
  const qreal Ratio = View().devicePixelRatioF();
  ASSERT_EQ(Image.size(), QSize(qRound(400 * Ratio), qRound(300 * Ratio)));
  // The frame's outer grey runs along every edge of the buffer, and the major grid line x = 0
  // lies in the middle.
  const QRgb Outer = qRgb(191, 191, 191);
  const int W = Image.width(), H = Image.height();
  EXPECT_TRUE(PixelIs(Image, 0, H / 2, Outer));
  EXPECT_TRUE(PixelIs(Image, W - 1, H / 2, Outer));
  EXPECT_TRUE(PixelIs(Image, W / 2, 0, Outer));
  EXPECT_TRUE(PixelIs(Image, W / 2, H - 1, Outer));
  EXPECT_TRUE(ColourNear(Image, W / 2, H / 3, 2, Major));
}

TEST_F(TavrelViewTest, CaptionBoxAtItsCorner) {
  ASSERT_NE(View().FRC, nullptr);
  const QImage Image = View().grabFramebuffer();
  SaveScreenshot(Image, "view-caption");

  // The caption's width as the font draws it.
  int TextWidth = 0;
  int TextHeight = 0;
  ActivateRenderingContext(View().FDC, View().FRC);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 400, 0, 300, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRasterPos2i(10, 10);
  View().TextExtent("Top", TextWidth, TextHeight);
  DeactivateRenderingContext();

  const TRVLOpenGLLabel &Label = View().Label();
  EXPECT_GT(TextWidth, 10);
  EXPECT_EQ(Label.FWidth, TextWidth + 8);
  EXPECT_EQ(Label.FHeight, 19);
  const QRgb Box = RGBOf(clInactiveCaption);
  const QRgb Text = RGBOf(clInactiveCaptionText);
  const int Right = 4 + Label.FWidth;
  // Inside the margins, the box colour; the black border around it; outside, the scene.
  EXPECT_TRUE(PixelIs(Image, 6, 13, Box));
  EXPECT_TRUE(PixelIs(Image, Right - 2, 13, Box));
  EXPECT_TRUE(PixelIs(Image, 13, 6, Box));
  EXPECT_TRUE(PixelIs(Image, 13, 21, Box));
  EXPECT_TRUE(ColourNear(Image, 4, 13, 1, qRgb(0, 0, 0)));
  EXPECT_TRUE(ColourNear(Image, Right, 13, 1, qRgb(0, 0, 0)));
  EXPECT_TRUE(ColourNear(Image, 13, 4, 1, qRgb(0, 0, 0)));
  EXPECT_TRUE(ColourNear(Image, 13, 23, 1, qRgb(0, 0, 0)));
  EXPECT_FALSE(Near(Image.pixel(Right + 3, 13), Box));
  EXPECT_FALSE(Near(Image.pixel(13, 26), Box));
  // The text, in its colour, inside the box's inner margins.
  int TextPixels = 0;
  for (int Y = 8; Y < 21; ++Y)
    for (int X = 8; X < 8 + TextWidth; ++X)
      TextPixels += Near(Image.pixel(X, Y), Text) ? 1 : 0;
  EXPECT_GT(TextPixels, 10);
}

TEST_F(TavrelViewTest, GizmoShowsTheWorldAxesDirections) {
  View().Camera().SetPosition(Vector3D(10, 8, 6));
  View().Camera().SetLookAt(Vector3D(0, 0, 0));
  const QImage Image = View().grabFramebuffer();
  SaveScreenshot(Image, "view-gizmo");
  const Vector3D R = View().Camera().GetRight();
  const Vector3D U = View().Camera().GetUp();
  const Vector3D Axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const QRgb Colours[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    // 12 pixels along the axis as the view sees it, from (30, 30) above the bottom-left corner.
    const double DX = Axes[I] * R, DY = Axes[I] * U;
    const double Length = std::sqrt(DX * DX + DY * DY);
    ASSERT_GT(Length, 0.3);
    const int X = static_cast<int>(std::lround(30 + 12 * DX / Length));
    const int Y = static_cast<int>(std::lround(299 - 30 - 12 * DY / Length));
    EXPECT_TRUE(ColourNear(Image, X, Y, 2, Colours[I]));
  }
}

TEST_F(TavrelViewTest, OffScreenRenderLeavesTheWindowsNextPaintUnchanged) {
  int BitmapSetups = 0;
  Shown.Viewer.OnSetup = [&](TRVLTavrelView *, bool ToBitmap) {
    const auto &C = Shown.Viewer.Colors.FBackground;
    glClearColor(C[0], C[1], C[2], 1);
    BitmapSetups += ToBitmap ? 1 : 0;
  };
  // As the owner does, the drawing starts by clearing with the colour its set-up chose and sets
  // its own polygon mode (the caption box leaves lines).
  Shown.Viewer.OnRender = [](TRVLTavrelView *, bool) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3f(1, 0, 1);
    glBegin(GL_QUADS); // a square of 2 x 2 units around the origin
    glVertex3f(-1, -1, 1), glVertex3f(1, -1, 1), glVertex3f(1, 1, 1), glVertex3f(-1, 1, 1);
    glEnd();
  };
  const QImage Before = View().grabFramebuffer();
  const QImage Bitmap = View().RenderToBitmap(200, 100);
  SaveScreenshot(Bitmap, "view-bitmap");
  EXPECT_EQ(BitmapSetups, 1);
  EXPECT_TRUE(View().ViewPort().Changed());
  // The bitmap shows the scene only, at its own size: 15 units half height over 50 pixels, so
  // the square reaches 3 pixels from the centre.
  EXPECT_TRUE(PixelIs(Bitmap, 100, 50, qRgb(255, 0, 255)));
  EXPECT_TRUE(PixelIs(Bitmap, 100 + 2, 50 - 2, qRgb(255, 0, 255)));
  EXPECT_TRUE(PixelIs(Bitmap, 100 + 5, 50, Background));
  EXPECT_TRUE(PixelIs(Bitmap, 100 + 9, 50, Background));
  EXPECT_TRUE(PixelIs(Bitmap, 1, 1, Background)); // no frame, no caption
  EXPECT_TRUE(PixelIs(Bitmap, 199, 50, Background));
  const QImage After = View().grabFramebuffer();
  EXPECT_FALSE(View().ViewPort().Changed());
  EXPECT_EQ(After, Before);
  // In the window the square reaches 10 pixels from the centre (the world axes' tip sits on it).
  EXPECT_TRUE(PixelIs(After, 205, 145, qRgb(255, 0, 255)));
  EXPECT_TRUE(PixelIs(After, 215, 145, Background));
}

// A view whose picture is held and that is then resized, by a pixel as File > Open's layout of the
// views may do or by more, shows the held picture at its own size from the top left corner, the
// background beyond it: never stretched (a stretched copy takes a shader that Mesa's software
// renderer compiles on each first use).
TEST_F(TavrelViewTest, AHeldPictureIsShownUnscaledThroughAResize) {
  ASSERT_NE(View().FRC, nullptr);
  const QImage Before = View().grabFramebuffer();
  ASSERT_EQ(Before.size(), QSize(400, 300));
  const std::vector<QSize> Sizes = {{400, 299}, {400, 301}, {399, 300}, {410, 290}, {400, 300}};
  View().HoldPicture();
  for (const QSize &Size : Sizes) {
    SCOPED_TRACE(std::to_string(Size.width()) + "x" + std::to_string(Size.height()));
    View().resize(Size);
    const QImage Shown = View().grabFramebuffer();
    ASSERT_EQ(Shown.size(), Size);
    int Different = 0, Beyond = 0;
    for (int Y = 0; Y < Size.height(); ++Y)
      for (int X = 0; X < Size.width(); ++X) {
        if (X < Before.width() && Y < Before.height())
          Different += Shown.pixel(X, Y) != Before.pixel(X, Y) ? 1 : 0;
        else
          Beyond += Near(Shown.pixel(X, Y), Background) ? 0 : 1;
      }
    EXPECT_EQ(Different, 0) << "pixels of the held picture moved or changed";
    EXPECT_EQ(Beyond, 0) << "pixels beyond the held picture are not the background";
  }
  View().ReleaseHeldPicture();
}

// A scene of squares drawn as a view's scene pass, in parts: each part draws at least one square
// and goes on until the pass's deadline, so that with a budget of 0 each part draws one.
struct PSquare {
  float X, Y, Z;
  QRgb Colour;
};
using PSquares = std::vector<PSquare>;

// Squares of 4 x 4 units in a row, 3 units apart, alternately before the grid (z = 1) and behind
// it (z = -1): where they overlap the nearer one shows, and the grid shows over the farther ones
// only.
PSquares RowOfSquares(int Count, float Y, int Shade) {
  PSquares Squares;
  for (int I = 0; I < Count; ++I)
    Squares.push_back({-16.0f + 3.0f * static_cast<float>(I), Y, I % 2 == 0 ? 1.0f : -1.0f,
                       qRgb(Shade, 255 - 15 * I, 40 + 15 * I)});
  return Squares;
}

// The same pixels; otherwise how many differ and the first of them.
::testing::AssertionResult SamePicture(const QImage &Actual, const QImage &Expected) {
  if (Actual.size() != Expected.size())
    return ::testing::AssertionFailure() << "sizes differ";
  int Differing = 0;
  QPoint First;
  for (int Y = 0; Y < Actual.height(); ++Y)
    for (int X = 0; X < Actual.width(); ++X)
      if (Actual.pixel(X, Y) != Expected.pixel(X, Y) && Differing++ == 0)
        First = QPoint(X, Y);
  if (Differing == 0)
    return ::testing::AssertionSuccess();
  const QRgb A = Actual.pixel(First), E = Expected.pixel(First);
  return ::testing::AssertionFailure()
         << Differing << " pixels differ, the first at (" << First.x() << ", " << First.y()
         << "): (" << qRed(A) << ", " << qGreen(A) << ", " << qBlue(A) << ") instead of ("
         << qRed(E) << ", " << qGreen(E) << ", " << qBlue(E) << ")";
}

class TavrelViewSlicesTest : public TavrelViewTest {
protected:
  TavrelViewSlicesTest() {
    // What is drawn over the scene sets the state it draws in, as the scene pass may have been
    // drawn at another paint (the caption box leaves lines).
    Shown.Viewer.OnRender = [this](TRVLTavrelView *, bool) {
      ++Renders;
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    };
    Shown.Viewer.OnRenderScene = [this](TRVLTavrelView *, TRVLScenePass &Pass) {
      ++Parts;
      if (Pass.Next == 0)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      glEnable(GL_DEPTH_TEST);
      const PSquares &Squares = *Scene;
      while (Pass.Next < static_cast<int>(Squares.size())) {
        const PSquare &S = Squares[static_cast<std::size_t>(Pass.Next++)];
        glColor3ub(static_cast<GLubyte>(qRed(S.Colour)), static_cast<GLubyte>(qGreen(S.Colour)),
                   static_cast<GLubyte>(qBlue(S.Colour)));
        glBegin(GL_QUADS);
        glVertex3f(S.X - 2, S.Y - 2, S.Z), glVertex3f(S.X + 2, S.Y - 2, S.Z);
        glVertex3f(S.X + 2, S.Y + 2, S.Z), glVertex3f(S.X - 2, S.Y + 2, S.Z);
        glEnd();
        if (std::chrono::steady_clock::now() >= Pass.Deadline)
          break;
      }
      return Pass.Next >= static_cast<int>(Squares.size());
    };
  }

  // The picture of the scene drawn in one paint.
  QImage WholePicture(const PSquares &Squares) {
    Shown.Viewer.FSliceBudget = std::chrono::hours(1);
    Scene = &Squares;
    View().InvalidateScene();
    const QImage Picture = View().grabFramebuffer();
    EXPECT_FALSE(View().DrawingPending());
    return Picture;
  }
  // Starts drawing the scene one square a slice: the paint that begins it draws the first.
  void StartSlicedDrawing(const PSquares &Squares) {
    Shown.Viewer.FSliceBudget = std::chrono::milliseconds(0);
    Scene = &Squares;
    View().InvalidateScene();
  }
  // Handles the window's events until the view shows its complete picture, calling Between
  // after each round while it does not.
  template <typename Callback> bool DrawToTheEnd(const Callback &Between) {
    QElapsedTimer Timer;
    Timer.start();
    while (View().DrawingPending()) {
      if (Timer.elapsed() > 60000)
        return false;
      QCoreApplication::processEvents();
      if (View().DrawingPending())
        Between();
    }
    return true;
  }

  const PSquares A = RowOfSquares(12, 3, 200);
  const PSquares B = RowOfSquares(12, -3, 90);
  const PSquares C = RowOfSquares(9, 0, 10);
  const PSquares *Scene = &A;
  int Parts = 0;
};

// A scene pass longer than a paint's budget is drawn in slices between the window's events: a
// timer due meanwhile runs before the drawing ends, every paint meanwhile shows the last
// complete picture (never a part), and the complete picture equals the one drawn in one paint,
// depth and all (the grid over the squares behind it only).
TEST_F(TavrelViewSlicesTest, LongScenePassDrawsInSlicesShowingWholePictures) {
  ASSERT_NE(View().FRC, nullptr);
  const QImage WholeB = WholePicture(B);
  const QImage WholeA = WholePicture(A);
  SaveScreenshot(WholeA, "view-slices-whole");
  ASSERT_NE(WholeA, WholeB);
  // The grid's major line y = 0 (row 150) is hidden by a square before it and shown over one
  // behind it.
  const QImage WholeC = WholePicture(C);
  EXPECT_FALSE(PixelIs(WholeC, 35, 150, Major)); // x = -16.5: square 0 alone, z = 1
  EXPECT_TRUE(PixelIs(WholeC, 70, 150, Major));  // x = -13: square 1 alone, z = -1
  WholePicture(A);

  const int Passes = View().ScenePassCount();
  Parts = 0;
  StartSlicedDrawing(B);
  bool TimerRan = false;
  bool TimerRanWhileDrawing = false;
  QTimer::singleShot(0, [&] {
    TimerRan = true;
    TimerRanWhileDrawing = View().DrawingPending();
  });
  EXPECT_TRUE(SamePicture(View().grabFramebuffer(), WholeA));
  EXPECT_TRUE(View().DrawingPending());
  int Grabs = 0;
  ASSERT_TRUE(DrawToTheEnd([&] {
    // Once the last part is drawn the complete picture shows, before its own paint comes.
    if (Parts < static_cast<int>(B.size())) {
      EXPECT_TRUE(SamePicture(View().grabFramebuffer(), WholeA)) << "after " << Parts << " parts";
      ++Grabs;
    }
  }));
  EXPECT_TRUE(TimerRan);
  EXPECT_TRUE(TimerRanWhileDrawing);
  EXPECT_GT(Grabs, 0);
  EXPECT_EQ(Parts, static_cast<int>(B.size()));
  EXPECT_EQ(View().ScenePassCount(), Passes + 1);
  const QImage Sliced = View().grabFramebuffer();
  SaveScreenshot(Sliced, "view-slices-sliced");
  EXPECT_TRUE(SamePicture(Sliced, WholeB));
  // Shown again while nothing changed, the picture drawn in slices is not drawn anew.
  EXPECT_TRUE(SamePicture(View().grabFramebuffer(), WholeB));
  EXPECT_EQ(View().ScenePassCount(), Passes + 1);
}

// A change while a view draws in slices starts its drawing again, and the complete picture
// shows the change: a scene marked changed, or the view's camera moved.
TEST_F(TavrelViewSlicesTest, ChangeDuringSlicedDrawingStartsItAgain) {
  ASSERT_NE(View().FRC, nullptr);
  const QImage WholeC = WholePicture(C);
  View().Camera().SetPosition(Vector3D(2.05, 0.05, 200));
  View().Camera().SetLookAt(Vector3D(2.05, 0.05, 0));
  const QImage MovedB = WholePicture(B);
  View().Camera().SetPosition(Vector3D(0.05, 0.05, 200));
  View().Camera().SetLookAt(Vector3D(0.05, 0.05, 0));
  const QImage WholeA = WholePicture(A);

  struct PChange {
    const char *Name;
    std::function<void()> Make;
    const QImage &Expected;
  };
  const std::vector<PChange> Changes = {
      {"scene changed",
       [&] {
         Scene = &C;
         View().InvalidateScene();
       },
       WholeC},
      {"camera moved",
       [&] {
         View().Camera().SetPosition(Vector3D(2.05, 0.05, 200));
         View().Camera().SetLookAt(Vector3D(2.05, 0.05, 0));
         View().update();
       },
       MovedB},
  };
  for (const PChange &Change : Changes) {
    SCOPED_TRACE(Change.Name);
    View().Camera().SetPosition(Vector3D(0.05, 0.05, 200));
    View().Camera().SetLookAt(Vector3D(0.05, 0.05, 0));
    ASSERT_TRUE(SamePicture(WholePicture(A), WholeA));
    const int Passes = View().ScenePassCount();
    Parts = 0;
    StartSlicedDrawing(B);
    bool Changed = false;
    ASSERT_TRUE(DrawToTheEnd([&] {
      if (!Changed && Parts >= 3) {
        Change.Make();
        Changed = true;
      }
    }));
    ASSERT_TRUE(Changed);
    EXPECT_EQ(View().ScenePassCount(), Passes + 2);
    EXPECT_TRUE(SamePicture(View().grabFramebuffer(), Change.Expected));
  }
}

// The views of one viewer share the budget: in one turn of the window's events they draw no
// more than it between them, whatever their number, and a view whose slice was turned away
// draws before the one that drew last draws again, so both pictures come about together and
// each is the one drawn in a paint.
class TavrelViewTurnsTest : public TavrelViewSlicesTest {
protected:
  // A second view of the viewer, over the first and seeing what it sees.
  TRVLTavrelView &SecondView() {
    TRVLTavrelView &Second = *new TRVLTavrelView;
    Second.SetParent(&Shown.Viewer);
    Second.setGeometry(0, 0, 400, 300);
    Second.show();
    EXPECT_TRUE(
        TestSupport::WaitUntil([&] { return Second.FRC != nullptr; }, Testing::ShowMilliseconds));
    Second.SetLabel("Top");
    Second.FGridPlane = gpXY;
    Second.Camera().SetPosition(Vector3D(0.05, 0.05, 200));
    Second.Camera().SetLookAt(Vector3D(0.05, 0.05, 0));
    Second.Projection().SetRadius(15);
    Second.Reset();
    return Second;
  }
};

TEST_F(TavrelViewTurnsTest, ViewsOfOneViewerShareATurnsBudgetAndTakeTurns) {
  ASSERT_NE(View().FRC, nullptr);
  TRVLTavrelView &Second = SecondView();
  ASSERT_NE(Second.FRC, nullptr);
  const QImage WholeB = WholePicture(B);
  Second.InvalidateScene();
  ASSERT_TRUE(SamePicture(Second.grabFramebuffer(), WholeB));
  QCoreApplication::processEvents();

  // Each part draws one square and spends the budget of none: a turn has room for one.
  std::vector<const TRVLTavrelView *> Drawn;
  Shown.Viewer.OnRenderScene = [&, Draw = Shown.Viewer.OnRenderScene](TRVLTavrelView *Sender,
                                                                      TRVLScenePass &Pass) {
    Drawn.push_back(Sender);
    return Draw(Sender, Pass);
  };
  // The paints that start both passes draw a part each.
  StartSlicedDrawing(A);
  Second.InvalidateScene();
  View().grabFramebuffer();
  Second.grabFramebuffer();
  ASSERT_EQ(Drawn.size(), 2u);
  ASSERT_TRUE(View().DrawingPending() && Second.DrawingPending());
  QElapsedTimer Timer;
  Timer.start();
  while ((View().DrawingPending() || Second.DrawingPending()) && Timer.elapsed() < 60000) {
    const std::size_t Before = Drawn.size();
    QCoreApplication::processEvents();
    EXPECT_LE(Drawn.size(), Before + 1) << "parts drawn in one turn";
  }
  ASSERT_FALSE(View().DrawingPending() || Second.DrawingPending());
  // Both passes, a square a part, and while both have parts left never the same view twice
  // running.
  ASSERT_EQ(Drawn.size(), 2 * A.size());
  std::map<const TRVLTavrelView *, std::size_t> Left{{&View(), A.size()}, {&Second, A.size()}};
  for (std::size_t I = 0; I + 1 < Drawn.size(); ++I) {
    --Left[Drawn[I]];
    if (I >= 1 && Left[&View()] > 0 && Left[&Second] > 0) {
      EXPECT_NE(Drawn[I], Drawn[I + 1]) << "part " << I + 1;
    }
  }
  const QImage WholeA = WholePicture(A);
  EXPECT_TRUE(SamePicture(Second.grabFramebuffer(), WholeA));
}

// A view hidden while it waits for its turn gives the turn up: the view still shown draws to its
// end, and the hidden one draws on once shown again.
TEST_F(TavrelViewTurnsTest, AViewHiddenWhileWaitingLeavesTheOthersTheirTurns) {
  ASSERT_NE(View().FRC, nullptr);
  TRVLTavrelView &Second = SecondView();
  ASSERT_NE(Second.FRC, nullptr);
  const QImage WholeA = WholePicture(A);
  Second.InvalidateScene();
  ASSERT_TRUE(SamePicture(Second.grabFramebuffer(), WholeA));
  QCoreApplication::processEvents();
  const QImage WholeB = WholePicture(B);
  QCoreApplication::processEvents();

  // Both start a pass; in the first turn of slices one draws and the other is turned away.
  StartSlicedDrawing(A);
  Second.InvalidateScene();
  View().grabFramebuffer();
  Second.grabFramebuffer();
  ASSERT_TRUE(View().DrawingPending() && Second.DrawingPending());
  const int Before = Parts;
  QCoreApplication::processEvents();
  ASSERT_EQ(Parts, Before + 1);
  TRVLTavrelView &Waiting = View().DrawingPending() && Second.DrawingPending() ? Second : View();
  TRVLTavrelView &Shown_ = &Waiting == &Second ? View() : Second;
  Waiting.hide();
  QElapsedTimer Timer;
  Timer.start();
  while (Shown_.DrawingPending() && Timer.elapsed() < 20000)
    QCoreApplication::processEvents();
  EXPECT_FALSE(Shown_.DrawingPending());
  Waiting.show();
  Timer.restart();
  while (Waiting.DrawingPending() && Timer.elapsed() < 20000)
    QCoreApplication::processEvents();
  EXPECT_FALSE(Waiting.DrawingPending());
  EXPECT_TRUE(SamePicture(Waiting.grabFramebuffer(), WholeA));
}

// Members that each cover the whole of a large view, as coincident boxes do: the renderer's
// filling of them, not their handing over, takes the time, and a software renderer fills what
// it was handed after the call that handed it returned. A slice still ends within its budget,
// its filling included: each turn of the window's events, with the renderer then waited for,
// takes a few budgets at most (generous for a loaded machine), and the slices go on drawing.
class TavrelViewFillBoundTest : public ::testing::Test {
protected:
  TavrelViewFillBoundTest() : Shown(1200, 1000) {
    TRVLTavrelViewer &Viewer = Shown.Viewer;
    Viewer.OnSetup = [](TRVLTavrelView *, bool) { glClearColor(0.1f, 0.1f, 0.1f, 1); };
    Viewer.OnRender = [](TRVLTavrelView *, bool) {};
    Viewer.OnRenderScene = [this](TRVLTavrelView *, TRVLScenePass &Pass) {
      if (Pass.Next == 0)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      ++Slices;
      while (Pass.Next < Members) {
        const float Shade = static_cast<float>(Pass.Next % 7) / 7.0f;
        glColor4f(Shade, 1 - Shade, 0.5f, 0.05f);
        glBegin(GL_QUADS); // beyond the view's edges on every side
        glVertex3f(-100, -100, 0), glVertex3f(100, -100, 0);
        glVertex3f(100, 100, 0), glVertex3f(-100, 100, 0);
        glEnd();
        ++Pass.Next;
        if (Pass.Spent())
          break;
      }
      glDisable(GL_BLEND);
      glDepthFunc(GL_LESS);
      return Pass.Next >= Members;
    };
    View().Camera().SetPosition(Vector3D(0, 0, 200));
    View().Camera().SetLookAt(Vector3D(0, 0, 0));
    View().Projection().SetRadius(15);
    View().Reset();
  }
  TRVLTavrelView &View() { return *Shown.View; }

  // How long the window's thread takes for one round of its events and then for the renderer
  // to have drawn all it was handed.
  std::chrono::steady_clock::duration TimedRound(void (*Round)(TRVLTavrelView &)) {
    const auto Start = std::chrono::steady_clock::now();
    Round(View());
    View().makeCurrent();
    glFinish();
    View().doneCurrent();
    return std::chrono::steady_clock::now() - Start;
  }

  PShownView Shown;
  const int Members = 200000;
  int Slices = 0;
};

TEST_F(TavrelViewFillBoundTest, ASliceEndsWithinItsBudgetItsFillingIncluded) {
  ASSERT_NE(View().FRC, nullptr);
  using std::chrono::milliseconds;
  const milliseconds Budget(40);
  Shown.Viewer.FSliceBudget = Budget;
  const auto Bound = 5 * Budget;
  // Passes begun anew, each timed over its first twelve slices or until a round takes longer
  // than the bound. On a loaded machine the window's thread may wait a round or more for a core:
  // slices that are bounded meet the bound in one of three passes, slices that hand the renderer
  // more than it fills in their budget (half a minute of filling a round here) in none.
  std::vector<milliseconds::rep> Longest;
  for (int Pass = 0; Pass < 3; ++Pass) {
    // The paint that begins the pass draws its first part; every round of events then draws one
    // slice, ended as it began.
    Slices = 0;
    View().InvalidateScene();
    auto Round = TimedRound([](TRVLTavrelView &V) { V.grabFramebuffer(); });
    ASSERT_TRUE(View().DrawingPending());
    for (int Rounds = 1; Round <= Bound && Slices < 12 && View().DrawingPending() && Rounds < 1000;
         ++Rounds)
      Round =
          std::max(Round, TimedRound([](TRVLTavrelView &) { QCoreApplication::processEvents(); }));
    Longest.push_back(std::chrono::duration_cast<milliseconds>(Round).count());
    if (Round <= Bound) {
      EXPECT_GE(Slices, 12);
      break;
    }
  }
  EXPECT_LE(*std::min_element(Longest.begin(), Longest.end()), Bound.count())
      << "the longest round of each pass, in ms: " << ::testing::PrintToString(Longest);
}

} // namespace
} // namespace RVL
