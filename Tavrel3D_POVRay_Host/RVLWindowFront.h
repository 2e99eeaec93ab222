#pragma once

class QWidget;

namespace RVL {

// Where a top-level window stands as the X server and its window manager have it.
enum class TRVLWindowFront {
  // No X server or no window manager that publishes its stacking: nothing to ask of.
  Unknown,
  // The active window, or under nothing but windows of this program and windows the window
  // manager keeps above all others (a modal message box of another program).
  InFront,
  // Minimised, or under a window that the user may work in.
  Behind
};

// The X server's own view of the window, asked of it now: Qt's idea of the active window follows
// the focus events only, and says nothing of the stacking.
TRVLWindowFront WindowFront(const QWidget &window);

// Asks the window manager to mark the window as wanting the user's attention
// (_NET_WM_STATE_DEMANDS_ATTENTION: its entry flashes), sent at once. Qt's own alert is kept
// unsent until an event next reaches the program, which never comes to an idle window behind
// others. False where there is no X server to ask.
bool DemandAttention(const QWidget &window);

} // namespace RVL
