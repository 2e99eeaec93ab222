#include "Tavrel3D_OpenGL_Controls/GLControl.h"

#include "RVLTestViews.h"
#include "Tavrel3D_Controls/testsupport/RVLShaderCacheFiles.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QOpenGLContext>
#include <QLabel>
#include <QOpenGLFramebufferObject>
#include <QVBoxLayout>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using Testing::SaveScreenshot;

// A control that records its hooks, with the depth test as each hook found it, and draws a
// known picture: a red left half and a blue right half on green.
class PRecordingControl : public TGLControl {
public:
  std::vector<std::string> Calls;
  bool ThrowInRender = false;
  int AfterPaints = 0;

protected:
  void Record(const char *Hook) {
    Calls.push_back(std::string(Hook) + (glIsEnabled(GL_DEPTH_TEST) ? "+depth" : ""));
  }
  void OnDoSetup() override {
    Record("Setup");
    glEnable(GL_DEPTH_TEST);
  }
  void OnDoRender() override {
    Record("Render");
    if (ThrowInRender)
      throw std::runtime_error("drawing failed");
    Draw();
  }
  void OnDoRenderRubberBand() override { Record("RubberBand"); }
  void OnDoRenderControlLayer() override { Record("ControlLayer"); }
  void OnDoAfterRender() override { Record("AfterRender"); }
  void OnDoAfterPaint() override {
    Record("AfterPaint");
    ++AfterPaints;
  }
  void OnDoRenderToBitmap(int Width, int Height) override {
    Record("RenderToBitmap");
    glViewport(0, 0, Width, Height);
    Draw();
  }

  static void Draw() {
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex2f(-1, -1), glVertex2f(0, -1), glVertex2f(0, 1), glVertex2f(-1, 1);
    glColor3f(0, 0, 1);
    glVertex2f(0, -1), glVertex2f(1, -1), glVertex2f(1, 0), glVertex2f(0, 0);
    glEnd();
  }
};

class GLControlTest : public ::testing::Test {
protected:
  GLControlTest() {
    Control.resize(120, 80);
    Control.show();
    TestSupport::WaitUntil([this] { return Control.FRC != nullptr; }, Testing::ShowMilliseconds);
  }
  // Makes the control's context current with one unit a pixel, the raster position at (5, 5).
  void ActivatePixelRaster() {
    ActivateRenderingContext(Control.FDC, Control.FRC);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 120, 0, 80, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2i(5, 5);
  }
  PRecordingControl Control;
};

TEST_F(GLControlTest, EveryPaintRunsTheHooksInOrder) {
  ASSERT_NE(Control.FRC, nullptr);
  // The set-up ran once, when the window's context was made, before any paint.
  ASSERT_FALSE(Control.Calls.empty());
  EXPECT_EQ(Control.Calls.front(), "Setup");
  EXPECT_EQ(std::count(Control.Calls.begin(), Control.Calls.end(), "Setup"), 1);
  EXPECT_GT(Control.FFontBase, 0);
  auto Count = [this](const char *Hook) {
    return std::count(Control.Calls.begin(), Control.Calls.end(), std::string(Hook));
  };

  const std::size_t Before = Control.Calls.size();
  Control.grabFramebuffer();
  const std::vector<std::string> Frame = {"Render+depth", "ControlLayer", "AfterRender+depth"};
  EXPECT_EQ(std::vector<std::string>(Control.Calls.begin() + static_cast<std::ptrdiff_t>(Before),
                                     Control.Calls.end()),
            Frame);
  EXPECT_FALSE(HasActiveContext());
  // Every paint, this one and those of the window's showing, gets one after-paint call, from
  // the event loop once the paint is over. A late paint of the showing may come in any pass of
  // the event loop and its call only in the next pass, so the counts are compared right after
  // the calls posted to the control are delivered, never between passes (which on a loaded
  // machine may each take seconds).
  EXPECT_NE(Control.Calls.back().rfind("AfterPaint", 0), 0u);
  const auto DeliverAfterPaints = [this] {
    QCoreApplication::sendPostedEvents(&Control, QEvent::MetaCall);
  };
  DeliverAfterPaints();
  EXPECT_EQ(Control.AfterPaints, Count("Render+depth"));
  EXPECT_EQ(Control.Calls.back().rfind("AfterPaint", 0), 0u);
  // Nor does a later pass bring a second call for any of them.
  QApplication::processEvents();
  DeliverAfterPaints();
  EXPECT_EQ(Control.AfterPaints, Count("Render+depth"));
  EXPECT_EQ(Control.Calls.back().rfind("AfterPaint", 0), 0u);

  Control.Calls.clear();
  Control.FDrawRubberBand = true;
  Control.grabFramebuffer();
  const std::vector<std::string> WithBand = {"Render+depth", "ControlLayer", "RubberBand+depth",
                                             "AfterRender+depth"};
  EXPECT_EQ(Control.Calls, WithBand);
}

TEST_F(GLControlTest, AThrowingHookStillEndsTheFrameAndReleasesTheContext) {
  ASSERT_NE(Control.FRC, nullptr);
  Control.Calls.clear();
  Control.ThrowInRender = true;
  EXPECT_THROW(Control.Render(), std::runtime_error);
  EXPECT_EQ(Control.Calls, (std::vector<std::string>{"Render+depth", "AfterRender+depth"}));
  EXPECT_FALSE(HasActiveContext());
  EXPECT_EQ(CurrentDC(), nullptr);
  // A paint catches it at the window's boundary and the window keeps painting.
  Control.Calls.clear();
  Control.grabFramebuffer();
  EXPECT_EQ(Control.Calls, (std::vector<std::string>{"Render+depth", "AfterRender+depth"}));
  Control.ThrowInRender = false;
  Control.Calls.clear();
  Control.grabFramebuffer();
  EXPECT_EQ(Control.Calls.size(), 3u);
}

TEST_F(GLControlTest, RenderToBitmapDrawsInAContextOfItsOwn) {
  ASSERT_NE(Control.FRC, nullptr);
  const QImage Before = Control.grabFramebuffer();
  Control.Calls.clear();
  const QImage Bitmap = Control.RenderToBitmap(64, 48);
  EXPECT_EQ(Control.Calls, std::vector<std::string>{"RenderToBitmap"});
  EXPECT_FALSE(HasActiveContext());
  ASSERT_EQ(Bitmap.size(), QSize(64, 48));
  EXPECT_EQ(Bitmap.format(), QImage::Format_RGB888);
  SaveScreenshot(Bitmap, "render-to-bitmap");
  EXPECT_EQ(Bitmap.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(Bitmap.pixel(10, 40), qRgb(255, 0, 0));
  EXPECT_EQ(Bitmap.pixel(50, 40), qRgb(0, 0, 255)); // bottom right, the image rows top-down
  EXPECT_EQ(Bitmap.pixel(50, 10), qRgb(0, 255, 0));
  EXPECT_TRUE(Control.RenderToBitmap(0, 10).isNull());

  const QImage After = Control.grabFramebuffer();
  EXPECT_EQ(After, Before);
}

TEST_F(GLControlTest, TextIsMeasuredWithTheBitmapFont) {
  ASSERT_NE(Control.FRC, nullptr);
  ActivatePixelRaster();
  int Width = -1;
  int Height = -1;
  Control.TextExtent("", Width, Height);
  EXPECT_EQ(Width, 0);
  EXPECT_EQ(Height, 11);
  int Top = 0;
  Control.TextExtent("Top", Top, Height);
  EXPECT_EQ(Height, 11);
  EXPECT_GT(Top, 10);
  int T = 0, O = 0, P = 0;
  Control.TextExtent("T", T, Height);
  Control.TextExtent("o", O, Height);
  Control.TextExtent("p", P, Height);
  EXPECT_EQ(Top, T + O + P);
  int Skipped = 0;
  Control.TextExtent("T\x01o\x7fp\xe9", Skipped, Height);
  int Del = 0;
  Control.TextExtent("\x7f", Del, Height);
  EXPECT_EQ(Skipped, Top + Del);
  // The measurement leaves the raster position where it was.
  GLfloat Position[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, Position);
  EXPECT_FLOAT_EQ(Position[0], 5.0f);
  DeactivateRenderingContext();
}

// Every view's font is the same: it is drawn from its file once a process, however many views
// build their lists from it, and each view's lists advance as the first view's.
TEST_F(GLControlTest, TheViewsFontIsDrawnFromItsFileOnceForEveryView) {
  ASSERT_NE(Control.FRC, nullptr);
  PRecordingControl Second;
  Second.resize(120, 80);
  Second.show();
  TestSupport::WaitUntil([&Second] { return Second.FRC != nullptr; }, Testing::ShowMilliseconds);
  ASSERT_NE(Second.FRC, nullptr);
  EXPECT_GT(Second.FFontBase, 0);
  EXPECT_EQ(TGLControl::ViewFontsDrawn(), 1);
  const std::string Text = "Perspective Top Front Left 0123456789";
  int Width = 0, SecondWidth = 0, Height = 0;
  ActivatePixelRaster();
  Control.TextExtent(Text, Width, Height);
  DeactivateRenderingContext();
  ActivateRenderingContext(Second.FDC, Second.FRC);
  glRasterPos2i(0, 0);
  Second.TextExtent(Text, SecondWidth, Height);
  DeactivateRenderingContext();
  EXPECT_GT(Width, 0);
  EXPECT_EQ(SecondWidth, Width);
}

// Measuring draws nothing: in feedback mode, where each glyph drawn would leave a bitmap token,
// TextExtent leaves none and gives the width that Print's glyphs advance the raster position by.
TEST_F(GLControlTest, TextIsMeasuredWithoutDrawingIt) {
  ASSERT_NE(Control.FRC, nullptr);
  ActivatePixelRaster();
  for (const char *Text : {"Top", "Perspective", "Wij ~|"}) {
    SCOPED_TRACE(Text);
    std::vector<GLfloat> Feedback(4096);
    glFeedbackBuffer(static_cast<GLsizei>(Feedback.size()), GL_2D, Feedback.data());
    glRenderMode(GL_FEEDBACK);
    glRasterPos2i(5, 5);
    int Width = -1;
    int Height = -1;
    Control.TextExtent(Text, Width, Height);
    const GLint Measured = glRenderMode(GL_RENDER);
    EXPECT_EQ(Measured, 0) << "the measurement drew";
    glFeedbackBuffer(static_cast<GLsizei>(Feedback.size()), GL_2D, Feedback.data());
    glRenderMode(GL_FEEDBACK);
    glRasterPos2i(5, 5);
    Control.Print(Text);
    const GLint Printed = glRenderMode(GL_RENDER);
    ASSERT_GT(Printed, 0) << "the text left no bitmap token: nothing tells a drawing here";
    glRasterPos2i(5, 5);
    GLfloat Start[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, Start);
    Control.Print(Text);
    GLfloat End[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, End);
    EXPECT_EQ(Width, static_cast<int>(std::nearbyint(End[0] - Start[0])));
    EXPECT_EQ(Height, 11);
  }
  DeactivateRenderingContext();
}

// A drawing aside runs on a thread of its own, in a context of its own made current with a frame
// buffer of the size asked for, with depth and stencil as a view's; the window's thread has none
// of the binding's contexts active meanwhile. A drawing that fails or leaves an OpenGL error says
// so.
TEST_F(GLControlTest, ADrawingAsideRunsOnAThreadAndInAContextOfItsOwn) {
  ASSERT_NE(Control.FRC, nullptr);
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  std::thread::id Drawer;
  QOpenGLContext *Context = nullptr;
  GLint Viewport[4] = {0, 0, 0, 0};
  GLint Framebuffer = 0, Depth = 0, Stencil = 0;
  GLubyte Pixel[4] = {0, 0, 0, 0};
  const std::unique_ptr<TGLControl::PAside> Aside = TGLControl::DrawAside(32, 24, [&] {
    Drawer = std::this_thread::get_id();
    Context = QOpenGLContext::currentContext();
    glGetIntegerv(GL_VIEWPORT, Viewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &Framebuffer);
    glGetIntegerv(GL_DEPTH_BITS, &Depth);
    glGetIntegerv(GL_STENCIL_BITS, &Stencil);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadPixels(31, 23, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, Pixel);
  });
  ASSERT_NE(Aside, nullptr);
  EXPECT_FALSE(HasActiveContext());
  ASSERT_TRUE(Aside->Wait());
  EXPECT_NE(Drawer, std::thread::id());
  EXPECT_NE(Drawer, std::this_thread::get_id());
  EXPECT_NE(Context, nullptr);
  EXPECT_NE(Context, Control.FRC);
  EXPECT_EQ(std::vector<GLint>(Viewport, Viewport + 4), (std::vector<GLint>{0, 0, 32, 24}));
  EXPECT_NE(Framebuffer, 0);
  EXPECT_GE(Depth, 24);
  EXPECT_GE(Stencil, 8);
  EXPECT_EQ(std::vector<int>(Pixel, Pixel + 4), (std::vector<int>{255, 0, 0, 255}));

  EXPECT_FALSE(TGLControl::DrawAside(8, 8, [] { glEnd(); })->Wait());
  EXPECT_FALSE(
      TGLControl::DrawAside(8, 8, [] { throw std::runtime_error("drawing failed"); })->Wait());
  EXPECT_FALSE(TGLControl::DrawAside(0, 8, [] {})->Wait());
}

// Drawings made side by side run each on a thread and in a context of its own; they are waited
// for together, and one that fails makes the whole fail.
TEST_F(GLControlTest, DrawingsAsideSideBySideRunEachOnAThreadAndInAContextOfItsOwn) {
  ASSERT_NE(Control.FRC, nullptr);
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  std::thread::id Drawers[2];
  QOpenGLContext *Contexts[2] = {nullptr, nullptr};
  std::vector<std::function<void()>> Parts;
  for (int Part = 0; Part < 2; ++Part)
    Parts.push_back([&Drawers, &Contexts, Part] {
      Drawers[Part] = std::this_thread::get_id();
      Contexts[Part] = QOpenGLContext::currentContext();
    });
  const std::unique_ptr<TGLControl::PAside> Aside = TGLControl::DrawAside(16, 16, std::move(Parts));
  ASSERT_NE(Aside, nullptr);
  ASSERT_TRUE(Aside->Wait());
  EXPECT_NE(Drawers[0], Drawers[1]);
  for (int Part = 0; Part < 2; ++Part) {
    EXPECT_NE(Drawers[Part], std::thread::id());
    EXPECT_NE(Drawers[Part], std::this_thread::get_id());
    EXPECT_NE(Contexts[Part], nullptr);
    EXPECT_NE(Contexts[Part], Control.FRC);
  }
  EXPECT_NE(Contexts[0], Contexts[1]);

  const std::function<void()> Fine = [] {}, Failing = [] { glEnd(); };
  using TParts = std::vector<std::function<void()>>;
  for (const TParts &Failed : {TParts{Fine, Failing}, TParts{Failing, Fine}, TParts{}})
    EXPECT_FALSE(TGLControl::DrawAside(8, 8, Failed)->Wait()) << Failed.size() << " parts";
}

using TestSupport::SettledShaderCacheFiles;

// The views' first picture drawn aside holds the captions' text: Mesa's software renderer draws
// the glyphs of the views' font (bitmaps as wide and as high as a power of two or not) through
// programs of their own, which a view's caption then finds in the shader cache. Run alone in a
// fresh cache (opengl-views.first-picture); where the cache held the picture's programs before,
// there is nothing to see.
TEST_F(GLControlTest, TheFirstPictureDrawnAsideCompilesTheCaptionsText) {
  ASSERT_NE(Control.FRC, nullptr);
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  const std::set<QString> Before = SettledShaderCacheFiles();
  ASSERT_TRUE(TRVLTavrelView::DrawFirstPictureAside(nullptr)->Wait());
  const std::set<QString> Aside = SettledShaderCacheFiles();
  if (Aside == Before)
    GTEST_SKIP() << "Mesa's shader cache kept nothing new for the first picture: it held its "
                    "programs already, or keeps none";
  // A caption's text as a view prints it, in the control layer of its frame buffer.
  ActivatePixelRaster();
  {
    QOpenGLFramebufferObjectFormat Format;
    Format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject Target(QSize(120, 80), Format);
    ASSERT_TRUE(Target.bind());
    glViewport(0, 0, 120, 80);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColor3f(0, 0, 0);
    glRasterPos2i(4, 6);
    Control.Print("Perspective Top Front Left Right Bottom Back Camera 0123456789");
    glFinish();
    glDepthMask(GL_TRUE);
    Target.release();
  }
  DeactivateRenderingContext();
  const std::set<QString> Printed = SettledShaderCacheFiles();
  std::vector<QString> Compiled;
  std::set_difference(Printed.begin(), Printed.end(), Aside.begin(), Aside.end(),
                      std::back_inserter(Compiled));
  EXPECT_TRUE(Compiled.empty()) << Compiled.size()
                                << " programs compiled for the text, not found in the cache";
}

// The grid and the world axis drawn aside through their own drawings (DrawGridAndWorldAxisAside)
// leave in Mesa's shader cache every program the grid and the axis, lit tips and lines, take
// when a view's context then draws them in a view's state and order, the axis after the grid,
// finding the grid's programs in the cache. Run alone in a fresh cache
// (opengl-views.grid-and-axis).
TEST_F(GLControlTest, TheGridAndWorldAxisDrawnAsideCompileWhatTheyTake) {
  ASSERT_NE(Control.FRC, nullptr);
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  // Lit as the program's views are: two-sided, the colour the material's.
  const auto Lit = [] {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
  };
  TRVLTavrelViewer Viewer;
  const std::set<QString> Before = SettledShaderCacheFiles();
  {
    // Beside a drawing that compiles nothing: the grid's and the axis's drawing compiles every
    // stage they take itself, the lines' among them.
    const std::unique_ptr<TGLControl::PAside> Aside = TGLControl::DrawAside(8, 8, [] {});
    TRVLTavrelView::DrawGridAndWorldAxisAside(*Aside, Lit, Viewer.Grid, Viewer.WorldAxis,
                                              Viewer.Colors);
    ASSERT_TRUE(Aside->Wait());
  }
  const std::set<QString> Aside = SettledShaderCacheFiles();
  if (Aside == Before)
    GTEST_SKIP() << "Mesa's shader cache kept nothing new for the axis: it held its programs "
                    "already, or keeps none";
  // The grid and the axis as a view draws them, in a context of the view's own that has drawn
  // nothing yet, in a frame buffer of the view's size, under a view's projection and camera.
  const auto View = TGLControl::DrawAside(120, 80, [&Viewer, &Lit] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Lit();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 1.5, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(-6, 9, 12, 0, 0, 0, 0, 1, 0);
    // The scene pass leaves the lighting off (LoadViewShading).
    glDisable(GL_LIGHTING);
    Viewer.Grid.Render(gpXY);
    Viewer.WorldAxis.Render();
  });
  ASSERT_TRUE(View->Wait());
  const std::set<QString> Drawn = SettledShaderCacheFiles();
  std::vector<QString> Compiled;
  std::set_difference(Drawn.begin(), Drawn.end(), Aside.begin(), Aside.end(),
                      std::back_inserter(Compiled));
  EXPECT_TRUE(Compiled.empty()) << Compiled.size()
                                << " programs compiled for the grid and the axis, not found in "
                                   "the cache";
}

// Qt composes a window holding OpenGL views through a program of its own at the window's
// first paint. Drawn aside (DrawWindowCompositionAside), that program and the variants Mesa's
// software renderer makes of it for the views' pictures and the widgets over them are in Mesa's
// shader cache before the window shows. Run alone in a fresh cache
// (opengl-views.window-composition): the fixture of the tests above shows a view, which
// composes its window first.
TEST(WindowComposition, DrawnAsideItLeavesWhatTheWindowsFirstPaintTakes) {
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  const std::set<QString> Before = SettledShaderCacheFiles();
  ASSERT_TRUE(TGLControl::DrawWindowCompositionAside()->Wait());
  const std::set<QString> Aside = SettledShaderCacheFiles();
  if (Aside == Before)
    GTEST_SKIP() << "Mesa's shader cache kept nothing new for the composition: it held its "
                    "programs already, keeps none, or Qt's program could not be read";
  // A window of widgets with a view in it that only clears its picture, which takes no program.
  class PClearingView : public QOpenGLWidget {
  public:
    using QOpenGLWidget::QOpenGLWidget;
    int Swaps = 0;

  protected:
    void paintGL() override {
      glClearColor(0.2f, 0.4f, 0.6f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  };
  QWidget Window;
  auto *Layout = new QVBoxLayout(&Window);
  Layout->addWidget(new QLabel(QStringLiteral("Widgets over and beside the view"), &Window));
  auto *View = new PClearingView(&Window);
  QObject::connect(View, &QOpenGLWidget::frameSwapped, View, [View] { ++View->Swaps; });
  Layout->addWidget(View, 1);
  Window.resize(301, 203);
  Window.show();
  TestSupport::WaitUntil([View] { return View->Swaps > 0; }, Testing::ShowMilliseconds);
  ASSERT_GT(View->Swaps, 0) << "the window was never composed";
  const std::set<QString> Shown = SettledShaderCacheFiles();
  std::vector<QString> Compiled;
  std::set_difference(Shown.begin(), Shown.end(), Aside.begin(), Aside.end(),
                      std::back_inserter(Compiled));
  EXPECT_TRUE(Compiled.empty()) << Compiled.size()
                                << " programs compiled for the window's first paint, not found "
                                   "in the cache";
}

// The window's composition drawn aside after other drawings aside (DrawWindowCompositionAside
// with their Ends) waits for them: it takes no processor time from what the views' first paint
// waits for, and is drawn all the same once they have ended.
TEST(WindowComposition, DrawnAsideAfterOthersItWaitsForThem) {
  if (!QOpenGLContext::supportsThreadedOpenGL())
    GTEST_SKIP() << "contexts cannot be used on another thread here";
  std::promise<void> Release;
  std::shared_future<void> Released = Release.get_future().share();
  const std::unique_ptr<TGLControl::PAside> First =
      TGLControl::DrawAside(8, 8, [Released] { Released.wait(); });
  const std::vector<std::shared_future<void>> Before = First->Ends();
  ASSERT_EQ(Before.size(), 1u);
  const std::unique_ptr<TGLControl::PAside> Composition =
      TGLControl::DrawWindowCompositionAside(Before);
  const std::vector<std::shared_future<void>> Composed = Composition->Ends();
  ASSERT_EQ(Composed.size(), 1u);
  // Time enough to compose on its own, some 0.1 s of the processor with Mesa's software renderer.
  EXPECT_EQ(Composed.front().wait_for(std::chrono::seconds(2)), std::future_status::timeout)
      << "the composition ended while the drawing before it still ran";
  Release.set_value();
  EXPECT_TRUE(First->Wait());
  EXPECT_TRUE(Composition->Wait());
  EXPECT_EQ(Composed.front().wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

} // namespace
} // namespace RVL
