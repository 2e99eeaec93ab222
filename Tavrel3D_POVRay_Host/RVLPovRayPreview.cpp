#include "Tavrel3D_POVRay_Host/RVLPovRayPreview.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace RVL {

namespace {

Display *DisplayOf(void *display) { return static_cast<Display *>(display); }

// An X error on our own connection (a window gone with a server that is ending) must not end
// the host, as Xlib's default handler would: the preview then shows nothing more.
int IgnoreXError(Display *, XErrorEvent *) { return 0; }

} // namespace

TRVLPovRayPreview::~TRVLPovRayPreview() { Close(); }

bool TRVLPovRayPreview::DisplayAvailable() {
  const char *display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    return false;
  // An offscreen (or other non-X) Qt means the user sees no window: povray need draw nothing.
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  return platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
}

QSize TRVLPovRayPreview::PreviewSize(int width, int height, int screenWidth, int screenHeight) {
  const std::int64_t roomWidth = screenWidth - 10, roomHeight = screenHeight - 80;
  if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0 ||
      (width <= roomWidth && height <= roomHeight))
    return QSize(width, height);
  // The side that reaches furthest past its room fills it exactly; the other keeps the
  // picture's proportion, cut down to whole pixels. Worked out in whole numbers, as povray drew
  // it (a scale in floating point lands a hair under the room, a pixel short).
  if (width * roomHeight > height * roomWidth)
    return QSize(static_cast<int>(roomWidth),
                 std::max(1, static_cast<int>(height * roomWidth / width)));
  return QSize(std::max(1, static_cast<int>(width * roomHeight / height)),
               static_cast<int>(roomHeight));
}

bool TRVLPovRayPreview::Open(int width, int height) {
  Close();
  FErrorText.clear();
  if (width <= 0 || height <= 0) {
    FErrorText = "no picture size";
    return false;
  }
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
  // Without Damage nothing tells when povray drew: the window is read at every interval
  // instead, and its tiles compared with the last read find what changed.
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
      XCreateWindow(display, RootWindow(display, screen), -width - 16, -height - 16,
                    static_cast<unsigned>(width), static_cast<unsigned>(height), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XCompositeRedirectWindow(display, window, CompositeRedirectManual);
  XMapWindow(display, window);
  FDamage = damage ? XDamageCreate(display, window, XDamageReportRawRectangles) : 0;
  XSync(display, False);
  FDisplay = display;
  FWindow = window;
  FDamageEvent = damageEvent;
  FPolled = !damage;
  FWidth = width;
  FHeight = height;
  const QSize drawn =
      PreviewSize(width, height, DisplayWidth(display, screen), DisplayHeight(display, screen));
  FDrawnWidth = std::clamp(drawn.width(), 1, width);
  FDrawnHeight = std::clamp(drawn.height(), 1, height);
  FLast = QImage(FDrawnWidth, FDrawnHeight, QImage::Format_RGB32);
  FLast.fill(0u);
  FDamaged = false;
  FSharedTried = false;
  FWhole = false;
  FStarted = false;
  FLastRead = std::chrono::steady_clock::time_point{};
  FReadCost = std::chrono::steady_clock::duration{};
  return true;
}

void TRVLPovRayPreview::OpenSharedImage(void *visual, int depth) {
  // A read through the socket copies the whole window (15 ms for 640 by 480): read into memory
  // shared with a local server instead, where it can. A server that cannot attach the memory
  // (a remote one) fails the first read, which then goes through the socket.
  Display *display = DisplayOf(FDisplay);
  if (!XShmQueryExtension(display))
    return;
  auto *info = new XShmSegmentInfo;
  std::memset(info, 0, sizeof(*info));
  XImage *image = XShmCreateImage(display, static_cast<Visual *>(visual),
                                  static_cast<unsigned>(depth), ZPixmap, nullptr, info,
                                  static_cast<unsigned>(FDrawnWidth),
                                  static_cast<unsigned>(FDrawnHeight));
  if (image == nullptr) {
    delete info;
    return;
  }
  info->shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) *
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

void TRVLPovRayPreview::CloseSharedImage() {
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

void TRVLPovRayPreview::Close() {
  Display *display = DisplayOf(FDisplay);
  if (display == nullptr)
    return;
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
  FLast = QImage();
}

void TRVLPovRayPreview::PictureStarts() {
  if (FDisplay == nullptr)
    return;
  FStarted = true;
  FWhole = true;
  FDamaged = true;
}

std::vector<TRVLPovRayPreview::TRegion> TRVLPovRayPreview::Take(bool force) {
  std::vector<TRegion> regions;
  Display *display = DisplayOf(FDisplay);
  if (display == nullptr)
    return regions;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (!FPolled && event.type == FDamageEvent + XDamageNotify)
      FDamaged = true;
  }
  if (FPolled)
    FDamaged = true;
  // Before povray renders, its window holds nothing of the picture.
  if (!FStarted)
    return regions;
  const auto now = std::chrono::steady_clock::now();
  // A read costs in proportion to the window: it is taken at most every interval, and never
  // more often than ten times its own cost, so that a large picture does not slow povray down.
  const auto interval =
      std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(ReadIntervalMs),
                                                    10 * FReadCost);
  if (!FDamaged || (!force && now - FLastRead < interval))
    return regions;
  // The damage is taken before the read, so that what povray draws during the read is told
  // again.
  if (FDamage != 0)
    XDamageSubtract(display, FDamage, None, None);
  XSync(display, False);
  FDamaged = false;
  // Made at the first read, while povray starts, rather than before povray can.
  if (!FSharedTried) {
    FSharedTried = true;
    const int screen = DefaultScreen(display);
    OpenSharedImage(DefaultVisual(display, screen), DefaultDepth(display, screen));
  }
  // The window's own pixmap: the window lies outside the screen, where a read of it would fail.
  // Named anew for each read, since a window that was resized has a new one.
  if (FPixmap != 0)
    XFreePixmap(display, FPixmap);
  FPixmap = XCompositeNameWindowPixmap(display, FWindow);
  const Drawable source = FPixmap != 0 ? FPixmap : FWindow;
  XImage *image = static_cast<XImage *>(FSharedImage);
  if (image != nullptr && !XShmGetImage(display, source, image, 0, 0, AllPlanes)) {
    CloseSharedImage();
    image = nullptr;
  }
  const bool shared = image != nullptr;
  if (!shared)
    image = XGetImage(display, source, 0, 0, static_cast<unsigned>(FDrawnWidth),
                      static_cast<unsigned>(FDrawnHeight), AllPlanes, ZPixmap);
  FLastRead = std::chrono::steady_clock::now();
  FReadCost = FLastRead - now;
  if (image == nullptr)
    return regions;
  const auto release = [&] {
    if (!shared)
      XDestroyImage(image);
  };
  if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
    release();
    return regions;
  }
  // The X image's rows, as a picture of its own (no copy): blue, green, red, unused.
  const QImage drawn(reinterpret_cast<const uchar *>(image->data), FDrawnWidth, FDrawnHeight,
                    image->bytes_per_line, QImage::Format_RGB32);
  const double scaleX = static_cast<double>(FWidth) / FDrawnWidth;
  const double scaleY = static_cast<double>(FHeight) / FDrawnHeight;
  const bool scaled = FDrawnWidth != FWidth || FDrawnHeight != FHeight;
  // One region per run of changed tiles along a row of tiles.
  const auto add = [&](int x, int y, int w, int h) {
    const QImage part = drawn.copy(x, y, w, h);
    for (int row = 0; row < h; ++row)
      std::memcpy(FLast.scanLine(y + row) + 4 * x, part.constScanLine(row),
                  static_cast<std::size_t>(4 * w));
    TRegion region;
    if (!scaled) {
      region.X = x;
      region.Y = y;
      region.Pixels = part;
    } else {
      // The preview's pixels stand in, enlarged, for the picture's until povray's file comes.
      region.X = static_cast<int>(std::floor(x * scaleX));
      region.Y = static_cast<int>(std::floor(y * scaleY));
      const int right = std::min(FWidth, static_cast<int>(std::ceil((x + w) * scaleX)));
      const int bottom = std::min(FHeight, static_cast<int>(std::ceil((y + h) * scaleY)));
      region.Pixels = part.scaled(right - region.X, bottom - region.Y);
    }
    regions.push_back(std::move(region));
  };
  for (int y = 0; y < FDrawnHeight; y += Tile) {
    const int h = std::min(Tile, FDrawnHeight - y);
    int runStart = -1;
    for (int x = 0; x < FDrawnWidth; x += Tile) {
      const int w = std::min(Tile, FDrawnWidth - x);
      bool changed = FWhole;
      for (int row = 0; row < h && !changed; ++row)
        changed = std::memcmp(drawn.constScanLine(y + row) + 4 * x,
                              FLast.constScanLine(y + row) + 4 * x,
                              static_cast<std::size_t>(4 * w)) != 0;
      if (changed && runStart < 0)
        runStart = x;
      if (!changed && runStart >= 0) {
        add(runStart, y, x - runStart, h);
        runStart = -1;
      }
    }
    if (runStart >= 0)
      add(runStart, y, FDrawnWidth - runStart, h);
  }
  FWhole = false;
  release();
  return regions;
}

} // namespace RVL
