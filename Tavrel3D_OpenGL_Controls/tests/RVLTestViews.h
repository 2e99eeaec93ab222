#pragma once

// Helpers of the tests that draw in real contexts: a current context on an off-screen surface,
// a viewer holding one view on the screen, and pixel readers.

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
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

// How long a view may take to show: a window's first paint takes seconds on a loaded machine with
// the software renderer.
inline constexpr int ShowMilliseconds = 20000;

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
