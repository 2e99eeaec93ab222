#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QSize>

class QAbstractItemView;
class QWidget;

namespace RVL {

// Grows Window, not yet shown, so that View shows every row of its list (as far as they are laid
// out: a tree's open branches) and every column whole, its header's caption and its cells, as
// far as the work area of Window's screen leaves room; a window is never made smaller. The
// columns that were too narrow take the width they need. For a window's first size: a size the
// user gave it and that is restored later wins.
TAVREL3D_CONTROLS_API void FitWindowToList(QWidget &Window, QAbstractItemView &View);

// Grows Window by Extra, as far as the work area of its screen leaves room for it and for the
// frame the window manager adds (its own, once it has one; else a title bar and borders); a
// window is never made smaller.
TAVREL3D_CONTROLS_API void GrowWindow(QWidget &Window, const QSize &Extra);

// Lays out Window, being shown, as it shows: what the showing of its children changed (a status
// bar takes room for its size grip then) is laid out now rather than once the window is on the
// screen, so that the window has the size it keeps (its layout may make it larger).
TAVREL3D_CONTROLS_API void LayOutAsShown(QWidget &Window);

} // namespace RVL
