// Platform::PXDrawnWindow, apart from the rest of RVLPlatformX.cpp: Xlib's macros (None, Status,
// Bool) stay out of the other files of a unity build.
#include "Tavrel3D_Platform/RVLPlatformX.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace RVL {
namespace Platform {

namespace {

Display *DisplayOf(void *display) { return static_cast<Display *>(display); }

// An X error on our own connection (a window gone with a server that is ending) must not end
// the process, as Xlib's default handler would: the window then shows nothing more.
int IgnoreXError(Display *, XErrorEvent *) { return 0; }

} // namespace

PXDrawnWindow::~PXDrawnWindow() { Close(); }

bool PXDrawnWindow::Open(int Width, int Height) {
  Close();
  FErrorText.clear();
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    FErrorText = "cannot open the X display";
    return false;
  }
  XSetErrorHandler(IgnoreXError);
  int damageEvent = 0, damageError = 0, compositeEvent = 0, compositeError = 0;
  int major = 0, minor = 2;
  const int screen = DefaultScreen(display);
  Visual *visual = DefaultVisual(display, screen);
  // Without Damage nothing tells when the window was drawn: it is read at every look instead,
  // and what changed is found by comparing reads.
  const bool damage = XDamageQueryExtension(display, &damageEvent, &damageError);
  if (!XCompositeQueryExtension(display, &compositeEvent, &compositeError) ||
      !XCompositeQueryVersion(display, &major, &minor) || (major == 0 && minor < 2)) {
    FErrorText = "the X server has no Composite extension";
  } else if (DefaultDepth(display, screen) < 24 || visual->c_class != TrueColor ||
             visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 ||
             visual->blue_mask != 0xff) {
    FErrorText = "the X screen has no 24-bit true colour";
  }
  if (!FErrorText.empty()) {
    XCloseDisplay(display);
    return false;
  }
  // Unmanaged (override-redirect) and redirected: mapped, as SDL needs, yet never drawn on the
  // screen, and its contents are kept whatever lies over it. It lies wholly outside the screen
  // (above and left of it), so that no read of the screen's pixels (a capture of the root window
  // or of a window under it, as screen recorders and VNC servers take) ever holds it; its
  // contents are read from the pixmap Composite keeps them in.
  XSetWindowAttributes attributes;
  std::memset(&attributes, 0, sizeof(attributes));
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, screen);
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), -Width - 16, -Height - 16,
                    static_cast<unsigned>(Width), static_cast<unsigned>(Height), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XCompositeRedirectWindow(display, window, CompositeRedirectManual);
  XMapWindow(display, window);
  FDamage = damage ? XDamageCreate(display, window, XDamageReportRawRectangles) : 0;
  XSync(display, False);
  FDisplay = display;
  FWindow = window;
  FDamageEvent = damageEvent;
  FPolled = !damage;
  FScreenWidth = DisplayWidth(display, screen);
  FScreenHeight = DisplayHeight(display, screen);
  FSharedTried = false;
  return true;
}

void PXDrawnWindow::OpenSharedImage(int Width, int Height) {
  // A read through the socket copies the whole window (15 ms for 640 by 480): read into memory
  // shared with a local server instead, where it can. A server that cannot attach the memory
  // (a remote one) fails the first read, which then goes through the socket.
  Display *display = DisplayOf(FDisplay);
  if (!XShmQueryExtension(display))
    return;
  const int screen = DefaultScreen(display);
  auto *info = new XShmSegmentInfo;
  std::memset(info, 0, sizeof(*info));
  XImage *image = XShmCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, nullptr, info, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
  if (image == nullptr) {
    delete info;
    return;
  }
  info->shmid = shmget(IPC_PRIVATE,
                       static_cast<std::size_t>(image->bytes_per_line) *
                           static_cast<std::size_t>(image->height),
                       IPC_CREAT | 0600);
  if (info->shmid < 0) {
    XDestroyImage(image);
    delete info;
    return;
  }
  info->shmaddr = image->data = static_cast<char *>(shmat(info->shmid, nullptr, 0));
  info->readOnly = False;
  const bool attached = info->shmaddr != reinterpret_cast<char *>(-1) && XShmAttach(display, info);
  XSync(display, False);
  // Marked for removal at once: it goes with the last detach, or with the process.
  shmctl(info->shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (info->shmaddr != reinterpret_cast<char *>(-1))
      shmdt(info->shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    delete info;
    return;
  }
  FSharedImage = image;
  FSharedInfo = info;
}

void PXDrawnWindow::CloseSharedImage() {
  if (FSharedImage == nullptr)
    return;
  auto *info = static_cast<XShmSegmentInfo *>(FSharedInfo);
  auto *image = static_cast<XImage *>(FSharedImage);
  XShmDetach(DisplayOf(FDisplay), info);
  XSync(DisplayOf(FDisplay), False);
  shmdt(info->shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
  delete info;
  FSharedImage = nullptr;
  FSharedInfo = nullptr;
}

void PXDrawnWindow::ReleaseImage() {
  if (FSocketImage != nullptr)
    XDestroyImage(static_cast<XImage *>(FSocketImage));
  FSocketImage = nullptr;
}

void PXDrawnWindow::Close() {
  Display *display = DisplayOf(FDisplay);
  if (display == nullptr)
    return;
  ReleaseImage();
  CloseSharedImage();
  if (FPixmap != 0)
    XFreePixmap(display, FPixmap);
  FPixmap = 0;
  if (FDamage != 0)
    XDamageDestroy(display, FDamage);
  XDestroyWindow(display, FWindow);
  XCloseDisplay(display);
  FDisplay = nullptr;
  FWindow = 0;
  FDamage = 0;
}

bool PXDrawnWindow::Drawn() {
  Display *display = DisplayOf(FDisplay);
  bool drawn = false;
  if (display == nullptr)
    return drawn;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (!FPolled && event.type == FDamageEvent + XDamageNotify)
      drawn = true;
  }
  return drawn || FPolled;
}

void PXDrawnWindow::ForgetDrawn() {
  Display *display = DisplayOf(FDisplay);
  if (display == nullptr)
    return;
  if (FDamage != 0)
    XDamageSubtract(display, FDamage, None, None);
  XSync(display, False);
}

void PXDrawnWindow::Clear() {
  Display *display = DisplayOf(FDisplay);
  if (display == nullptr)
    return;
  XClearWindow(display, FWindow);
  XSync(display, False);
}

const unsigned char *PXDrawnWindow::Read(int Width, int Height, int &Stride) {
  Display *display = DisplayOf(FDisplay);
  ReleaseImage();
  if (display == nullptr)
    return nullptr;
  // Made at the first read, while the drawing program starts, rather than before it can.
  if (!FSharedTried) {
    FSharedTried = true;
    OpenSharedImage(Width, Height);
  }
  // The window's own pixmap: the window lies outside the screen, where a read of the window
  // itself would fail. Named anew for each read, since a window that was resized has a new one.
  if (FPixmap != 0)
    XFreePixmap(display, FPixmap);
  FPixmap = XCompositeNameWindowPixmap(display, FWindow);
  const Drawable source = FPixmap != 0 ? FPixmap : FWindow;
  XImage *image = static_cast<XImage *>(FSharedImage);
  if (image != nullptr && !XShmGetImage(display, source, image, 0, 0, AllPlanes)) {
    CloseSharedImage();
    image = nullptr;
  }
  if (image == nullptr) {
    image = XGetImage(display, source, 0, 0, static_cast<unsigned>(Width),
                      static_cast<unsigned>(Height), AllPlanes, ZPixmap);
    FSocketImage = image;
  }
  if (image == nullptr || image->bits_per_pixel != 32 || image->byte_order != LSBFirst)
    return nullptr;
  Stride = image->bytes_per_line;
  return reinterpret_cast<const unsigned char *>(image->data);
}

} // namespace Platform
} // namespace RVL
