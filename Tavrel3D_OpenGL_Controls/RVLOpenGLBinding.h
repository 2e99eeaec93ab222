#pragma once

// The OpenGL binding of the views: Qt makes the contexts, this layer keeps the rules the views rely
// on. A thread activates a context with a counted, nestable activation; a context active on one
// thread can be neither activated nor destroyed on another (a locked list of active contexts
// guards that); and each activation with a new pixel format reads the context's version and
// extension strings into flags.
//
// A device context is the surface a context draws on, a rendering context the Qt context; the
// few window-system calls the rules need (make current, current context and surface, delete) are
// the small layer below, built on QOpenGLContext.

#include <map>
#include <stdexcept>
#include <string>

class QOpenGLContext;
class QSurface;

namespace RVL {

using HGLDC = QSurface *;
using HGLRC = QOpenGLContext *;

// The generic failure of the view controls, carrying its text.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string &Message) : std::runtime_error(Message) {}
};

// The binding's own failures (activation, release and deletion of contexts).
class EOpenGLException : public Exception {
public:
  explicit EOpenGLException(const std::string &Message) : Exception(Message) {}
};

// Options of a context's pixel format (bits of TRCOptions).
enum TRCOption : unsigned { opDoubleBuffered = 1u << 0, opGDI = 1u << 1, opStereo = 1u << 2 };
using TRCOptions = unsigned;

// Version flags and the extension flags of the last context read on any thread. The names of
// the extension flags are those of the extensions ("GL_ARB_multisample"); only those the
// system asks for are kept.
struct TOpenGLProperties {
  bool Version_1_0 = false;
  bool Version_1_1 = false;
  bool Version_1_2 = false;
  bool Version_1_3 = false;
  bool Version_1_4 = false;
  bool Version_1_5 = false;
  bool Version_2_0 = false;
  bool GLUVersion_1_1 = false;
  bool GLUVersion_1_2 = false;
  bool GLUVersion_1_3 = false;
  std::map<std::string, bool> Extensions;

  bool HasExtension(const std::string &Name) const;
};

TOpenGLProperties &OpenGLProperties();

// Creates a context for the surface with a compatibility profile, a depth buffer and the
// options' double buffering, so that fixed-function drawing, display lists and selection work.
// Throws Exception when Qt cannot create it. The calling thread reads extensions again at its
// next activation. Stencil bits are honoured; accumulation and auxiliary buffers, layers and a
// chosen pixel format have no counterpart here.
HGLRC CreateRenderingContext(HGLDC DC, TRCOptions Options, int ColorBits, int StencilBits,
                             int AccumBits, int AuxBuffers, int Layer, int PixelFormat);
// Makes the pair current on the calling thread, or counts a nested activation of the current
// pair. Checks "DC must not be 0", "RC must not be 0", "Incoherent DC/RC pair."; throws
// EOpenGLException "Rendering context already active in another thread." and
// "wglMakeCurrent failed".
void ActivateRenderingContext(HGLDC DC, HGLRC RC);
// Undoes one activation; the last releases the context. Checks "Unbalanced deactivation.".
void DeactivateRenderingContext();
// Deletes a context that no thread holds. Checks "Active contexts cannot be deleted." (the
// calling thread holds one); throws "Cannot delete rendering context. It is still in use by
// another thread.".
void DestroyRenderingContext(HGLRC RC);
// The calling thread's activation count is above 0.
bool HasActiveContext();
// The calling thread's current surface, null when none.
HGLDC CurrentDC();
// Reads the version and extension flags of the current context.
void ReadImplementationProperties();
// Makes the calling thread's next activation read the flags again.
void ClearExtensions();

// The window-system layer.
bool wglMakeCurrent(HGLDC DC, HGLRC RC);
HGLDC wglGetCurrentDC();
HGLRC wglGetCurrentContext();
bool wglDeleteContext(HGLRC RC);

// Major and minor number of a version string ("1.5.0 Vendor" gives 1 and 5); 0 and 0 when the
// text has no usable "<digits>.<digits>".
void ParseOpenGLVersion(const std::string &Version, int &Major, int &Minor);
// The name is present when its first occurrence in the text ends the text or is followed by
// something other than a letter or an underscore.
bool ExtensionInText(const std::string &Name, const std::string &Text);

} // namespace RVL
