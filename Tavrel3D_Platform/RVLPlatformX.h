#pragma once

// What the program and the renderer host ask of the X server beyond Qt: its own view of a window
// (its place in the stacking, a request for the user's attention), and a window of the host's own
// that povray draws its preview into, over a connection of its own, read back with the screen's
// size. A library of its own, apart from RVLPlatform.h, so that only what shows windows links an
// X library. No Qt here: callers that have a toolkit hand over its X connection.

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace RVL {
namespace Platform {

// Where a top-level window stands as the X server and its window manager have it.
enum class PXWindowFront {
  // No X server or no window manager that publishes its stacking: nothing to ask of.
  Unknown,
  // The active window, or under nothing but windows of OwnWindows and windows the window manager
  // keeps above all others (a modal message box of another program).
  InFront,
  // Minimised, or under a window that the user may work in.
  Behind
};
PXWindowFront XWindowFront(xcb_connection_t *Connection, std::uint32_t Window,
                           const std::vector<std::uint32_t> &OwnWindows);

// Asks the window manager to mark the window as wanting the user's attention
// (_NET_WM_STATE_DEMANDS_ATTENTION: its entry flashes), sent at once; false where there is no
// X server to ask.
bool XDemandAttention(xcb_connection_t *Connection, std::uint32_t Window);

// Hands the requests the connection holds (a window's new title, say) to the server at once,
// for a caller whose thread goes on working before its toolkit's next turn would send them; false
// where there is no X server.
bool XFlush(xcb_connection_t *Connection);

// Whether Event, an event read from Connection, is the window manager's request to close Window
// (a WM_PROTOCOLS message carrying WM_DELETE_WINDOW, as a close box sends it); false for any other
// event and where there is no X server.
bool XIsCloseRequest(xcb_connection_t *Connection, const void *Event, std::uint32_t Window);

// A window of this process's own on the X server, over a connection of its own, that another
// program draws into (povray, through SDL 1.2 and SDL_WINDOWID) and whose contents are read back.
// It is never on the screen: unmanaged (no window manager sees it) and redirected (Composite keeps
// its contents in a pixmap of its own), so what was drawn can be read whatever covers, minimises
// or closes the caller's windows. Damage tells when it was drawn in. Used by one thread at a time.
class PXDrawnWindow {
public:
  PXDrawnWindow() = default;
  PXDrawnWindow(const PXDrawnWindow &) = delete;
  PXDrawnWindow &operator=(const PXDrawnWindow &) = delete;
  ~PXDrawnWindow();

  // Opens the display and makes the window, Width by Height, black; false (and nothing held) when
  // there is no display or it lacks Composite or Damage, or its pixels are not 32-bit true colour.
  // Why goes to ErrorText.
  bool Open(int Width, int Height);
  void Close();
  bool IsOpen() const { return FDisplay != nullptr; }
  // The window's id, for SDL_WINDOWID.
  unsigned long Id() const { return FWindow; }
  const std::string &ErrorText() const { return FErrorText; }
  // The size of the window's screen, in pixels.
  int ScreenWidth() const { return FScreenWidth; }
  int ScreenHeight() const { return FScreenHeight; }

  // Reads what the server told since the last call: true when the window was drawn in.
  bool Drawn();
  // Forgets what was drawn so far, as a read is about to take it: what is drawn during the read is
  // told again. It waits for the server, so a drawing told after it is a new one.
  void ForgetDrawn();
  // Paints the whole window in its background, black, and waits for the server.
  void Clear();
  // The window's top-left Width by Height pixels, 32 bits each (blue, green, red, unused, as
  // QImage::Format_RGB32 holds them) in rows of Stride bytes; null when the read failed. Valid
  // until the next Read or Close. The first read sets up memory shared with a local server, so
  // Width and Height stay the same for every read of one Open.
  const unsigned char *Read(int Width, int Height, int &Stride);

private:
  void OpenSharedImage(int Width, int Height);
  void CloseSharedImage();
  void ReleaseImage();

  void *FDisplay = nullptr; // Display *
  unsigned long FWindow = 0;
  unsigned long FDamage = 0;
  int FDamageEvent = 0;
  // No Damage extension: nothing tells when the window was drawn, so every look counts as drawn.
  bool FPolled = false;
  // The pixmap Composite keeps the window's contents in (named anew for each read).
  unsigned long FPixmap = 0;
  int FScreenWidth = 0, FScreenHeight = 0;
  // The image read into, in memory shared with the server (an XImage and its segment), or null.
  void *FSharedImage = nullptr;
  void *FSharedInfo = nullptr;
  bool FSharedTried = false;
  // The last read's image when it came through the socket (an XImage), freed at the next.
  void *FSocketImage = nullptr;
  std::string FErrorText;
};

} // namespace Platform
} // namespace RVL
