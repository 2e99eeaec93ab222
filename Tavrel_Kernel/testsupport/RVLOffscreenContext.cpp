/*
 * Sets up an OpenGL context that draws into a byte buffer held by the object, then reads back what
 * drawing code did. The static members act on whichever context is current, so an object has to be
 * constructed before they are called. Selection and feedback passes share one pattern: hand OpenGL
 * a buffer, switch the render mode, run the callback, switch back to obtain a count, and decode
 * the raw records into structs.
 */
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <GL/glext.h>
#include <GL/osmesa.h>

#include <stdexcept>

namespace RVL {
namespace Testing {

struct POffscreenContext::PImpl {
  OSMesaContext Context = nullptr;
};

// The sizes are widened before multiplying, so the product is not computed in int; the default 64
// by 64 gives 64 * 64 * 4 = 16384 bytes.
POffscreenContext::POffscreenContext(int Width, int Height)
    : FWidth(Width), FHeight(Height),
      FBuffer(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4),
      FImpl(new PImpl) {
  // Asks for 16 depth bits, no stencil or accumulation bits, and no context to share objects with.
  FImpl->Context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  if (FImpl->Context == nullptr)
    throw std::runtime_error("OSMesaCreateContextExt failed");
  // Mesa keeps this pointer and draws straight into the vector, so FBuffer must not be resized
  // while the context lives.
  if (!OSMesaMakeCurrent(FImpl->Context, FBuffer.data(), GL_UNSIGNED_BYTE, Width, Height)) {
    // The destructor does not run when a constructor throws, so the context is released here;
    // FImpl frees its own struct.
    OSMesaDestroyContext(FImpl->Context);
    throw std::runtime_error("OSMesaMakeCurrent failed");
  }
  glViewport(0, 0, Width, Height);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Drains errors left by the set-up, so that a later call reports only what came after.
  Error();
}

// This body runs before the members are destroyed, so the pixel buffer outlives the context
// drawing into it.
POffscreenContext::~POffscreenContext() { OSMesaDestroyContext(FImpl->Context); }

std::array<GLdouble, 16> POffscreenContext::ModelViewMatrix() {
  std::array<GLdouble, 16> Matrix;
  glGetDoublev(GL_MODELVIEW_MATRIX, Matrix.data());
  return Matrix;
}

std::array<GLdouble, 16> POffscreenContext::ProjectionMatrix() {
  std::array<GLdouble, 16> Matrix;
  glGetDoublev(GL_PROJECTION_MATRIX, Matrix.data());
  return Matrix;
}

GLint POffscreenContext::ModelViewStackDepth() {
  GLint Depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &Depth);
  return Depth;
}

GLint POffscreenContext::MaxModelViewStackDepth() {
  GLint Depth = 0;
  glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &Depth);
  return Depth;
}

std::array<GLfloat, 4> POffscreenContext::CurrentColor() {
  std::array<GLfloat, 4> Color;
  glGetFloatv(GL_CURRENT_COLOR, Color.data());
  return Color;
}

GLenum POffscreenContext::FrontFace() {
  GLint Face = 0;
  glGetIntegerv(GL_FRONT_FACE, &Face);
  return static_cast<GLenum>(Face);
}

bool POffscreenContext::IsEnabled(GLenum Capability) { return glIsEnabled(Capability) == GL_TRUE; }

GLint POffscreenContext::NameStackDepth() {
  GLint Depth = 0;
  glGetIntegerv(GL_NAME_STACK_DEPTH, &Depth);
  return Depth;
}

GLenum POffscreenContext::Error() {
  const GLenum First = glGetError();
  // OpenGL may hold several error flags and each call clears just one, so the rest are discarded
  // here.
  while (glGetError() != GL_NO_ERROR) {
  }
  return First;
}

std::vector<PSelectionHit> POffscreenContext::Select(const std::function<void()> &Draw) {
  std::vector<GLuint> Buffer(1 << 16);
  // The buffer must be given before selection mode is entered, and glInitNames is ignored outside
  // that mode, hence the order of these calls.
  glSelectBuffer(static_cast<GLsizei>(Buffer.size()), Buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  Draw();
  // Leaving selection mode returns the number of hit records, or a negative value if they did not
  // fit.
  const GLint Count = glRenderMode(GL_RENDER);
  if (Count < 0)
    throw std::runtime_error("selection buffer overflow");

  std::vector<PSelectionHit> Hits;
  std::size_t At = 0;
  for (GLint Hit = 0; Hit < Count; ++Hit) {
    // A record is the name count, the two depths, then the names: with two names it fills 5
    // entries, so the next starts at At + 5.
    const GLuint NameCount = Buffer[At];
    PSelectionHit Record;
    // Depths come scaled to the full unsigned range; dividing maps 0 to 0.0 and 0xFFFFFFFF to 1.0.
    Record.MinDepth = static_cast<double>(Buffer[At + 1]) / 0xFFFFFFFFu;
    Record.MaxDepth = static_cast<double>(Buffer[At + 2]) / 0xFFFFFFFFu;
    Record.Names.assign(Buffer.begin() + static_cast<std::ptrdiff_t>(At + 3),
                        Buffer.begin() + static_cast<std::ptrdiff_t>(At + 3 + NameCount));
    Hits.push_back(Record);
    At += 3 + NameCount;
  }
  return Hits;
}

std::vector<PFeedbackPrimitive> POffscreenContext::Feedback(const std::function<void()> &Draw) {
  std::vector<GLfloat> Buffer(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(Buffer.size()), GL_3D, Buffer.data());
  glRenderMode(GL_FEEDBACK);
  Draw();
  // Here the count is of floats written, not of primitives, so the loop below runs on the buffer
  // position.
  const GLint Count = glRenderMode(GL_RENDER);
  if (Count < 0)
    throw std::runtime_error("feedback buffer overflow");

  std::vector<PFeedbackPrimitive> Primitives;
  // Takes the position by reference and moves it past the three floats that GL_3D writes per
  // vertex.
  auto Vertex = [&](GLint &At) {
    std::array<GLfloat, 3> V{Buffer[At], Buffer[At + 1], Buffer[At + 2]};
    At += 3;
    return V;
  };
  for (GLint At = 0; At < Count;) {
    PFeedbackPrimitive Primitive;
    Primitive.Token = static_cast<GLenum>(Buffer[At++]);
    switch (Primitive.Token) {
    case GL_POLYGON_TOKEN: {
      // The vertex count precedes the vertices, so a triangle takes 1 + 1 + 9 = 11 floats.
      const GLint N = static_cast<GLint>(Buffer[At++]);
      for (GLint i = 0; i < N; ++i)
        Primitive.Vertices.push_back(Vertex(At));
      break;
    }
    case GL_LINE_TOKEN:
    case GL_LINE_RESET_TOKEN:
      Primitive.Vertices.push_back(Vertex(At));
      Primitive.Vertices.push_back(Vertex(At));
      break;
    case GL_POINT_TOKEN:
    case GL_BITMAP_TOKEN:
    case GL_DRAW_PIXEL_TOKEN:
    case GL_COPY_PIXEL_TOKEN:
      Primitive.Vertices.push_back(Vertex(At));
      break;
    // The marker's single value is skipped, and the primitive is still recorded, without vertices.
    case GL_PASS_THROUGH_TOKEN:
      ++At;
      break;
    default:
      // The length of an unknown record cannot be told, so decoding cannot go on past it.
      throw std::runtime_error("unknown feedback token");
    }
    Primitives.push_back(Primitive);
  }
  return Primitives;
}

GLuint POffscreenContext::PrimitivesSent(const std::function<void()> &Draw) {
  // Past OpenGL 1.1 the entry points are looked up, as the library declares no prototypes of them.
  const auto GenQueries =
      reinterpret_cast<PFNGLGENQUERIESPROC>(OSMesaGetProcAddress("glGenQueries"));
  const auto DeleteQueries =
      reinterpret_cast<PFNGLDELETEQUERIESPROC>(OSMesaGetProcAddress("glDeleteQueries"));
  const auto BeginQuery =
      reinterpret_cast<PFNGLBEGINQUERYPROC>(OSMesaGetProcAddress("glBeginQuery"));
  const auto EndQuery = reinterpret_cast<PFNGLENDQUERYPROC>(OSMesaGetProcAddress("glEndQuery"));
  const auto QueryResult =
      reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(OSMesaGetProcAddress("glGetQueryObjectuiv"));
  if (GenQueries == nullptr || DeleteQueries == nullptr || BeginQuery == nullptr ||
      EndQuery == nullptr || QueryResult == nullptr)
    throw std::runtime_error("no primitive queries");
  GLuint Query = 0;
  GenQueries(1, &Query);
  BeginQuery(GL_PRIMITIVES_GENERATED, Query);
  Draw();
  EndQuery(GL_PRIMITIVES_GENERATED);
  GLuint Count = 0;
  // Asking for GL_QUERY_RESULT waits until the count is ready, so it can be read straight after
  // the query ends.
  QueryResult(Query, GL_QUERY_RESULT, &Count);
  DeleteQueries(1, &Query);
  return Count;
}

std::vector<unsigned char> POffscreenContext::Pixels() const {
  // Completes pending drawing first, so that the returned copy holds it.
  glFinish();
  return FBuffer;
}

} // namespace Testing
} // namespace RVL
