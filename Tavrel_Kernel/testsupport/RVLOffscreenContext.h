#pragma once

// An off-screen Mesa (OSMesa) OpenGL context for the tests of drawing code, with readers of the
// state that drawing leaves behind: matrices, colour, front face, enabled switches, the names
// pushed for selection and the primitives drawn.

#include <GL/gl.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace RVL {
namespace Testing {

// One hit of a selection pass: the depth range of what was drawn and the name stack then.
struct PSelectionHit {
  double MinDepth;
  double MaxDepth;
  std::vector<GLuint> Names;
};

// One polygon, line or point of a feedback pass, its vertices in window coordinates (x and y in
// pixels, z in [0, 1]).
struct PFeedbackPrimitive {
  GLenum Token; // GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_POINT_TOKEN, ...
  std::vector<std::array<GLfloat, 3>> Vertices;
};

// Creates an RGBA context with a depth buffer over a small pixel buffer and makes it current;
// the destructor releases it. Contexts are not nested: create one per test. Throws
// std::runtime_error when Mesa cannot create the context.
//
// The test executable links OSMesa ahead of the system's GL dispatch library, so the kernel's
// OpenGL calls reach this context.
class POffscreenContext {
public:
  explicit POffscreenContext(int Width = 64, int Height = 64);
  POffscreenContext(const POffscreenContext &) = delete;
  POffscreenContext &operator=(const POffscreenContext &) = delete;
  ~POffscreenContext();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Column-major, as OpenGL returns them.
  static std::array<GLdouble, 16> ModelViewMatrix();
  static std::array<GLdouble, 16> ProjectionMatrix();
  static GLint ModelViewStackDepth();
  static GLint MaxModelViewStackDepth();
  static std::array<GLfloat, 4> CurrentColor();
  static GLenum FrontFace();
  static bool IsEnabled(GLenum Capability);
  static GLint NameStackDepth();
  // The first error OpenGL recorded since the last call, GL_NO_ERROR when none.
  static GLenum Error();

  // Runs Draw in selection mode with an initialised, empty name stack, over the whole view
  // volume, and returns the hits in the order OpenGL recorded them.
  static std::vector<PSelectionHit> Select(const std::function<void()> &Draw);
  // Runs Draw in 3D feedback mode and returns what reached the window.
  static std::vector<PFeedbackPrimitive> Feedback(const std::function<void()> &Draw);
  // Runs Draw and returns how many primitives OpenGL assembled from what it was sent, before any
  // was clipped away: what a drawing cost, whether or not it reached the window.
  static GLuint PrimitivesSent(const std::function<void()> &Draw);
  // The colour buffer, row after row from the bottom, four bytes a pixel.
  std::vector<unsigned char> Pixels() const;

private:
  int FWidth;
  int FHeight;
  std::vector<unsigned char> FBuffer;
  struct PImpl;
  std::unique_ptr<PImpl> FImpl;
};

} // namespace Testing
} // namespace RVL
