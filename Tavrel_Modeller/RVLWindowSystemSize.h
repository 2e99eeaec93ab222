#pragma once

class QSize;
class QWidget;

namespace RVL {

// The size that the window system gives a shown top-level window now, in the window's own units:
// what the window will be told once its events are handled again. Asked of the window system
// itself, so it holds in the middle of a long operation that handles no event. False where the
// platform cannot tell (only X11 can), and for a window not shown.
bool WindowSystemSizeOf(const QWidget &Window, QSize &Size);

} // namespace RVL
