#pragma once

// The base of every OpenGL view: a QOpenGLWidget that turns each paint into a fixed sequence of
// drawing hooks under the binding's activation rules, calls an after-paint hook from the event
// loop once the paint is over, renders the same drawing off-screen into an image, and prints
// text with a small bitmap font of display lists.

#include "Tavrel3D_OpenGL_Controls/RVLOpenGLBinding.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <array>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QOffscreenSurface;

namespace RVL {

class TGLControl : public QOpenGLWidget {
public:
  explicit TGLControl(QWidget *Owner = nullptr);
  ~TGLControl() override;

  // The format every view and off-screen render asks for: compatibility profile (fixed-function
  // drawing, display lists and selection), a depth buffer and double buffering.
  static QSurfaceFormat DefaultFormat();
  // How many vertices the shapes' drawings may hand a renderer of this name (GL_RENDERER)
  // before they make it take the work over (glFlush); 0 when the end of the frame is soon enough.
  static std::size_t VerticesPerFlush(const std::string &Renderer);

  // A drawing on a thread of its own (DrawAside); it is waited for when this goes.
  class PAside {
  public:
    PAside();
    ~PAside();
    PAside(const PAside &) = delete;
    PAside &operator=(const PAside &) = delete;
    // Waits for the drawing; answers whether it ran, in a context of its own, to its end and
    // without an OpenGL error (each of them, for drawings made side by side).
    bool Wait();
    // Whether the drawing (each of them) has been waited for.
    bool Waited() const;
    // Runs Draw beside the drawings so far (DrawAside), waited for with them; nothing where no
    // drawing runs aside (none was made, or contexts cannot be used on another thread).
    void DrawBeside(int Width, int Height, std::function<void()> Draw);
    // What a drawing beside this one may wait for before it draws: ready once the drawing has
    // drawn a part of it that it marks (SetPart), or has ended without; none where it marks none.
    const std::shared_future<void> &Part() const { return FPart; }
    void SetPart(std::shared_future<void> Part) { FPart = std::move(Part); }
    // What another thread may wait for until the drawing and those beside it have ended, run or
    // not; the window's thread waits with Wait.
    std::vector<std::shared_future<void>> Ends() const;

  private:
    friend class TGLControl;
    std::shared_future<void> FPart;
    // Ready once the drawing's thread has ended; none where no thread was started.
    std::shared_future<void> FEnd;
    std::unique_ptr<QOffscreenSurface> FSurface;
    std::thread FThread;
    bool FDrawn = false;
    // The drawings made beside this one.
    std::vector<std::unique_ptr<PAside>> FBeside;
  };
  // Runs Draw on a thread of its own, in a context of its own made current with a frame buffer
  // of Width x Height pixels like a view's (colour with depth and stencil), which nothing
  // shows; the window's contexts are not touched. Where contexts cannot be used on another
  // thread, or none is made, nothing is drawn. To be called from the window's thread.
  static std::unique_ptr<PAside> DrawAside(int Width, int Height, std::function<void()> Draw);
  // The same with the surface and context of Format instead of a view's.
  static std::unique_ptr<PAside> DrawAside(int Width, int Height, std::function<void()> Draw,
                                           const QSurfaceFormat &Format);
  // Runs each of Draws so, side by side: each on a thread and in a context of its own.
  static std::unique_ptr<PAside> DrawAside(int Width, int Height,
                                           std::vector<std::function<void()>> Draws);
  // Draws aside what Qt draws as a window holding views first shows them: the window's
  // widgets and views are composed by a program of Qt's own, which Mesa's software renderer
  // compiles on the window's thread at the window's first paint; drawn aside in the window's
  // pixel format, that program is found in Mesa's cache then. Nothing where Qt's program cannot
  // be read. It is drawn once each of After is ready: it is only needed at the window's first
  // composition, after the views have painted, and until then it would take processor time (and
  // the heap's lock) from the drawings that the views' first paint waits for.
  static std::unique_ptr<PAside>
  DrawWindowCompositionAside(std::vector<std::shared_future<void>> After = {});

  // One frame: activation, OnDoRender, the control layer with the depth test off, the rubber
  // band while FDrawRubberBand is set, glFinish, then always OnDoAfterRender and the release.
  // An exception of a hook propagates after the release. Checks "Context Deactivation Failed"
  // when the context is still current afterwards.
  void Render();
  // Renders one frame of Width x Height pixels through OnDoRenderToBitmap in a context of its
  // own and returns it as a 24-bit image; the window's context is not touched. A size without
  // pixels gives a null image and renders nothing.
  QImage RenderToBitmap(int Width, int Height);

  // The 96 display lists of the characters 32 to 127 (with the window's context active).
  void BuildFont();
  // How often this process drew the views' font from its file: once, whatever the views.
  static int ViewFontsDrawn();
  void DestroyFont();
  // Draws the text at the current raster position; characters outside 32 to 127 are skipped.
  void Print(const std::string &Text);
  // The pixel width of the text as Print advances the raster position, and the font's height
  // (11). Needs a valid raster position and the window's context active; draws nothing.
  void TextExtent(const std::string &Text, int &Width, int &Height);

  // When set, each paint draws the rubber band after the control layer.
  bool FDrawRubberBand = false;
  HGLRC FRC = nullptr;
  HGLDC FDC = nullptr;
  // The first of the font's 96 display lists; -1 while no font exists.
  int FFontBase = -1;

protected:
  virtual void OnDoSetup() = 0;
  virtual void OnDoRender() = 0;
  virtual void OnDoRenderRubberBand() = 0;
  virtual void OnDoRenderControlLayer() = 0;
  virtual void OnDoAfterRender() = 0;
  virtual void OnDoAfterPaint() = 0;
  virtual void OnDoRenderToBitmap(int Width, int Height) = 0;

  // The window's context exists: the font, then OnDoSetup, with the context active. Throws
  // Exception "Diese OpenGL version ist veraltet." for an OpenGL older than 1.1.
  void CreateWnd();

  void initializeGL() override;
  void paintGL() override;
  // No double clicks: a second click arrives as a second press.
  void mouseDoubleClickEvent(QMouseEvent *Event) override;

private:
  // How far each character's glyph advances the raster position, as its display list does.
  std::array<int, 96> FAdvances{};

  // Hands an exception that reached a Qt handler to the program's report (standard error).
  static void ReportException(const char *Where, const std::exception &Error);
};

} // namespace RVL
