/*
 * Gives Qt's OpenGL contexts nested activation per thread and keeps one process-wide record of the
 * version and extensions found. The outermost ActivateRenderingContext makes the context current,
 * enters it in a locked list shared by the threads and, when the pixel format differs from the one
 * the thread read last, refreshes the record. Inner activations only count, and the deactivation
 * that brings the count back to zero takes the context off the list and releases it. A context
 * therefore has to be created, activated and deactivated in balance, and destroyed only once no
 * thread has it active.
 */
#include "Tavrel3D_OpenGL_Controls/RVLOpenGLBinding.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QOpenGLContext>
#include <QSurface>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>
#include <vector>

namespace RVL {
namespace {

// The extensions whose flags the system reads or may read.
const char *const KnownExtensions[] = {"GL_ARB_imaging",
                                       "GL_ARB_multisample",
                                       "GL_ARB_multitexture",
                                       "GL_ARB_texture_compression",
                                       "GL_ARB_texture_cube_map",
                                       "GL_ARB_transpose_matrix",
                                       "GL_ARB_vertex_blend",
                                       "WGL_EXT_swap_control",
                                       "WGL_ARB_extensions_string",
                                       "WGL_ARB_pixel_format"};
const char *const KnownGLUExtensions[] = {"GLU_EXT_TEXTURE", "GLU_EXT_object_space_tess",
                                          "GLU_EXT_nurbs_tessellator"};

// How deep the calling thread's activations are nested. Only the steps from 0 to 1 and from 1 to 0
// change the current context.
thread_local int ActivationCount = 0;
// The pixel format whose flags the thread read last; 0 none.
thread_local int LastPixelFormat = 0;

// The contexts now activated, by whichever thread. Contexts is read and changed only while Lock is
// held.
struct PContextList {
  std::mutex Lock;
  std::vector<HGLRC> Contexts;
};

// Made on first use and kept to the end, so that no thread finds it gone.
PContextList &ActiveContexts() {
  static PContextList *List = new PContextList;
  return *List;
}

// The caller holds List.Lock.
bool InList(const PContextList &List, HGLRC RC) {
  return std::find(List.Contexts.begin(), List.Contexts.end(), RC) != List.Contexts.end();
}

// A number standing for the context's pixel format: equal formats give equal numbers, never 0.
int PixelFormatOf(HGLRC RC) {
  const QSurfaceFormat Format = RC->format();
  std::size_t Key = 17;
  // Adding 1 turns Qt's -1 for an unset size into 0. The order of the values counts: a red size of
  // 8 makes the first step 17 * 31 + 9 = 536, and the next value is mixed into that.
  for (int Value : {Format.redBufferSize(), Format.greenBufferSize(), Format.blueBufferSize(),
                    Format.alphaBufferSize(), Format.depthBufferSize(), Format.stencilBufferSize(),
                    Format.samples(), static_cast<int>(Format.swapBehavior()),
                    static_cast<int>(Format.profile()), Format.majorVersion(),
                    Format.minorVersion(), Format.stereo() ? 1 : 0})
    Key = Key * 31 + static_cast<std::size_t>(Value + 1);
  // The mask keeps the low 31 bits, so the number fits a non-negative int.
  const int Result = static_cast<int>(Key & 0x7fffffff);
  return Result == 0 ? 1 : Result;
}

// glGetString gives null on an error, and a std::string must not be built from null; callers get
// an empty text instead.
std::string GLString(GLenum Name) {
  const GLubyte *Text = glGetString(Name);
  return Text ? reinterpret_cast<const char *>(Text) : std::string();
}

std::string GLUString(GLenum Name) {
  const GLubyte *Text = gluGetString(Name);
  return Text ? reinterpret_cast<const char *>(Text) : std::string();
}

// Expects digits only. Nine of them, at most 999999999, still fit an int, so std::stoi cannot
// throw for its range.
bool ToNumber(const std::string &Digits, int &Value) {
  if (Digits.empty() || Digits.size() > 9)
    return false;
  Value = std::stoi(Digits);
  return true;
}

} // namespace

// Looks up with find, so asking for an unknown name answers false and adds no entry.
bool TOpenGLProperties::HasExtension(const std::string &Name) const {
  const auto Found = Extensions.find(Name);
  return Found != Extensions.end() && Found->second;
}

TOpenGLProperties &OpenGLProperties() {
  static TOpenGLProperties *Properties = new TOpenGLProperties;
  return *Properties;
}

// Reads the digits on both sides of the first point: "1.4.2" gives 1 and 4, as the second point
// ends the minor number. Text without a digit on each side of that point gives 0 and 0.
void ParseOpenGLVersion(const std::string &Version, int &Major, int &Minor) {
  Major = 0;
  Minor = 0;
  const std::size_t Point = Version.find('.');
  if (Point == std::string::npos || Point == 0 || Point + 1 >= Version.size())
    return;
  auto IsDigit = [](char C) { return std::isdigit(static_cast<unsigned char>(C)) != 0; };
  if (!IsDigit(Version[Point - 1]) || !IsDigit(Version[Point + 1]))
    return;
  std::size_t Start = Point;
  while (Start > 0 && IsDigit(Version[Start - 1]))
    --Start;
  std::size_t End = Point + 1;
  while (End < Version.size() && IsDigit(Version[End]))
    ++End;
  int MajorValue = 0;
  int MinorValue = 0;
  // Both numbers go to locals first, so a failure in either leaves the results at 0 and 0 rather
  // than half set.
  if (!ToNumber(Version.substr(Start, Point - Start), MajorValue) ||
      !ToNumber(Version.substr(Point + 1, End - Point - 1), MinorValue))
    return;
  Major = MajorValue;
  Minor = MinorValue;
}

bool ExtensionInText(const std::string &Name, const std::string &Text) {
  if (Name.empty())
    return false;
  const std::size_t At = Text.find(Name);
  if (At == std::string::npos)
    return false;
  const std::size_t After = At + Name.size();
  if (After >= Text.size())
    return true;
  // A letter or underscore behind the match means a longer name: "GL_ARB_texture" is not found in
  // "GL_ARB_texture_compression".
  const char C = Text[After];
  return !(std::isalpha(static_cast<unsigned char>(C)) || C == '_');
}

// A null RC releases whatever is current and succeeds even when nothing is.
bool wglMakeCurrent(HGLDC DC, HGLRC RC) {
  if (RC == nullptr) {
    if (QOpenGLContext *Current = QOpenGLContext::currentContext())
      Current->doneCurrent();
    return true;
  }
  return DC != nullptr && RC->makeCurrent(DC);
}

HGLDC wglGetCurrentDC() {
  QOpenGLContext *Current = QOpenGLContext::currentContext();
  return Current ? Current->surface() : nullptr;
}

HGLRC wglGetCurrentContext() { return QOpenGLContext::currentContext(); }

bool wglDeleteContext(HGLRC RC) {
  if (RC == nullptr)
    return false;
  delete RC;
  return true;
}

// The caller owns the context and gives it back through DestroyRenderingContext. The unnamed
// parameters have no effect, and the depth size is 24 whatever is passed.
HGLRC CreateRenderingContext(HGLDC DC, TRCOptions Options, int ColorBits, int StencilBits,
                             int /*AccumBits*/, int /*AuxBuffers*/, int /*Layer*/,
                             int /*PixelFormat*/) {
  if (DC == nullptr)
    throw Exception("The surface of the rendering context is missing.");
  QSurfaceFormat Format;
  Format.setRenderableType(QSurfaceFormat::OpenGL);
  Format.setProfile(QSurfaceFormat::CompatibilityProfile);
  Format.setDepthBufferSize(24);
  Format.setStencilBufferSize(StencilBits);
  Format.setSwapBehavior((Options & opDoubleBuffered) ? QSurfaceFormat::DoubleBuffer
                                                      : QSurfaceFormat::SingleBuffer);
  Format.setStereo((Options & opStereo) != 0);
  // 24 bits or more ask for 8 per channel, 15 to 23 for 5; fewer leave the choice to Qt with -1.
  const int Channel = ColorBits >= 24 ? 8 : ColorBits >= 15 ? 5 : -1;
  Format.setRedBufferSize(Channel);
  Format.setGreenBufferSize(Channel);
  Format.setBlueBufferSize(Channel);
  Format.setAlphaBufferSize(ColorBits >= 32 ? 8 : -1);
  auto *Context = new QOpenGLContext;
  // Qt applies the format only in create, so it has to be set before.
  Context->setFormat(Format);
  if (!Context->create()) {
    delete Context;
    throw Exception("The rendering context could not be created.");
  }
  // Makes this thread's next outermost activation read the properties again, even for an equal
  // format.
  LastPixelFormat = 0;
  return Context;
}

void ActivateRenderingContext(HGLDC DC, HGLRC RC) {
  RVL_CHECK_TEXT(DC != nullptr, "DC must not be 0");
  RVL_CHECK_TEXT(RC != nullptr, "RC must not be 0");
  if (ActivationCount == 0) {
    {
      // The lock spans the search, the switch and the entry, so two threads cannot both find the
      // same context free.
      PContextList &List = ActiveContexts();
      std::lock_guard<std::mutex> Guard(List.Lock);
      if (InList(List, RC))
        throw EOpenGLException("Rendering context already active in another thread.");
      if (!wglMakeCurrent(DC, RC))
        throw EOpenGLException("wglMakeCurrent failed");
      List.Contexts.push_back(RC);
    }
    ActivationCount = 1;
    const int PixelFormat = PixelFormatOf(RC);
    // Needs the context current, since the strings are read from it.
    if (PixelFormat != LastPixelFormat) {
      ReadImplementationProperties();
      LastPixelFormat = PixelFormat;
    }
    return;
  }
  // A nested activation must name the pair that is already current; it cannot switch to another.
  RVL_CHECK_TEXT(wglGetCurrentDC() == DC && wglGetCurrentContext() == RC, "Incoherent DC/RC pair.");
  ++ActivationCount;
}

void DeactivateRenderingContext() {
  RVL_CHECK_TEXT(ActivationCount > 0, "Unbalanced deactivation.");
  // After two activations the first call leaves 1 and returns; the second reaches 0 and releases.
  if (--ActivationCount > 0)
    return;
  PContextList &List = ActiveContexts();
  std::lock_guard<std::mutex> Guard(List.Lock);
  // Taken before the release: afterwards the current context is null, the entry would stay, and
  // the next activation would be refused.
  const HGLRC Current = wglGetCurrentContext();
  List.Contexts.erase(std::remove(List.Contexts.begin(), List.Contexts.end(), Current),
                      List.Contexts.end());
  if (!wglMakeCurrent(nullptr, nullptr))
    throw EOpenGLException("wglMakeCurrent failed");
}

void DestroyRenderingContext(HGLRC RC) {
  // Covers the calling thread, whatever context it has active; the list below covers the others.
  // The lock is kept through the deletion so that no thread can activate the context in between.
  RVL_CHECK_TEXT(ActivationCount == 0, "Active contexts cannot be deleted.");
  PContextList &List = ActiveContexts();
  std::lock_guard<std::mutex> Guard(List.Lock);
  if (InList(List, RC))
    throw EOpenGLException(
        "Cannot delete rendering context. It is still in use by another thread.");
  if (!wglDeleteContext(RC))
    throw EOpenGLException("wglDeleteContext failed");
}

bool HasActiveContext() { return ActivationCount > 0; }

HGLDC CurrentDC() { return wglGetCurrentDC(); }

// Leaves the flags as they are until the next outermost activation on this thread reads them anew.
void ClearExtensions() { LastPixelFormat = 0; }

void ReadImplementationProperties() {
  TOpenGLProperties &P = OpenGLProperties();
  int Major = 0;
  int Minor = 0;
  ParseOpenGLVersion(GLString(GL_VERSION), Major, Minor);
  P.Version_1_0 = true;
  // A major number above 1 includes every 1.x, so "2.0" sets all of these despite its minor 0,
  // while "1.4" sets them up to Version_1_4.
  P.Version_1_1 = Minor >= 1 || Major > 1;
  P.Version_1_2 = Minor >= 2 || Major > 1;
  P.Version_1_3 = Minor >= 3 || Major > 1;
  P.Version_1_4 = Minor >= 4 || Major > 1;
  P.Version_1_5 = Minor >= 5 || Major > 1;
  P.Version_2_0 = Major > 1;

  // Reset first, because the record is shared and may hold flags of an earlier read.
  P.GLUVersion_1_1 = false;
  P.GLUVersion_1_2 = false;
  P.GLUVersion_1_3 = false;
  const std::string GLUVersion = GLUString(GLU_VERSION);
  if (!GLUVersion.empty()) {
    int GLUMajor = 0;
    int GLUMinor = 0;
    ParseOpenGLVersion(GLUVersion, GLUMajor, GLUMinor);
    // Any GLU version text counts as at least 1.1.
    P.GLUVersion_1_1 = true;
    P.GLUVersion_1_2 = GLUMinor > 1;
    P.GLUVersion_1_3 = GLUMinor > 2;
  }

  // No window-system extension string exists here, so the two flags read from it stay false.
  const std::string Text = GLString(GL_EXTENSIONS);
  for (const char *Name : KnownExtensions)
    P.Extensions[Name] = ExtensionInText(Name, Text);
  const std::string GLUText = GLUString(GLU_EXTENSIONS);
  for (const char *Name : KnownGLUExtensions)
    P.Extensions[Name] = ExtensionInText(Name, GLUText);
  // Has to follow the loop, which has entered a search result for these two names as well.
  P.Extensions["WGL_ARB_extensions_string"] = false;
  P.Extensions["WGL_ARB_pixel_format"] = false;
}

} // namespace RVL
