#pragma once

// Helpers of the tests that draw in real contexts: a current context on an off-screen surface,
// a viewer holding one view on the screen, and pixel readers.

#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>
#include <string>

namespace RVL {
namespace Testing {

// A compatibility context made current on an off-screen surface for the life of the object.
class PCurrentContext {
public:
  PCurrentContext();
  ~PCurrentContext();
  QOpenGLContext &Context() { return FContext; }
  QOffscreenSurface &Surface() { return FSurface; }

private:
  QOffscreenSurface FSurface;
  QOpenGLContext FContext;
};

// Processes events until the predicate holds or twenty seconds pass; returns the predicate. A
// window's first paint takes seconds on a loaded machine with the software renderer.
template <typename Predicate> bool WaitFor(const Predicate &Done) {
  QElapsedTimer Timer;
  Timer.start();
  while (!Done() && Timer.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

// A viewer of Width x Height pixels holding one view that fills it, shown on the screen with
// its window and context made.
struct PShownView {
  PShownView(int Width, int Height);
  ~PShownView();
  TRVLTavrelViewer Viewer;
  TRVLTavrelView *View;
};

// Saves the image into the screenshot folder of the build, when one is given.
void SaveScreenshot(const QImage &Image, const std::string &Name);

} // namespace Testing
} // namespace RVL
