#pragma once

// What the program and the renderer host ask of the X server beyond Qt: its own view of a window
// (its place in the stacking, a request for the user's attention). A library of its own, apart from RVLPlatform.h, so that only what shows windows links an
// X library. No Qt here: callers that have a toolkit hand over its X connection.

#include <cstdint>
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

} // namespace Platform
} // namespace RVL
