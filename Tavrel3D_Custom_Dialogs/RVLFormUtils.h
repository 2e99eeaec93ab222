#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QPoint>
#include <QRect>
#include <Qt>

class QAction;
class QToolButton;
class QWidget;

namespace RVL {

// The owner for the modal windows that the main window's actions open: the active window's
// topmost parent window, or the active window itself. Without an active window fails the check
// "ActiveForm != NULL".
TAVREL3D_CONTROLS_API QWidget *GetTopParentForm();

// Lets the control that has the focus in the active window (unless that is Form) run its exit
// handling, so that an edit box commits the text typed into it.
TAVREL3D_CONTROLS_API void HandlePendingInputs(QWidget *Form);

// The rectangle moved inside the work area, right and left edge first, then bottom and top; it
// is never resized, so a rectangle larger than the work area ends at the area's left or top edge.
TAVREL3D_CONTROLS_API QRect AdjustBoundsRect(const QRect &Bounds, const QRect &WorkArea);
// Moves the window inside the work area of its screen. A null form fails the precondition
// "AForm != NULL".
TAVREL3D_CONTROLS_API void AdjustBoundsRect(QWidget *AForm);

// Scrolls the control under the mouse cursor, or its nearest parent that can still scroll that
// way, by the system's lines per notch; only the sign of WheelDelta counts. Returns whether the
// wheel was handled (always, when the system scrolls no lines per notch).
// Replaces the source of the lines per notch (null: the system's setting), for the tests of a
// setting the toolkit cannot express: the system's "no lines".
using TWheelScrollLinesSource = int (*)();
TAVREL3D_CONTROLS_API void SetWheelScrollLinesSource(TWheelScrollLinesSource Source);

TAVREL3D_CONTROLS_API bool HandleMouseWheel(QWidget *Form, Qt::KeyboardModifiers Shift,
                                            int WheelDelta, const QPoint &MousePos);

// Lets a tool button run and show Action from now on. The button drops the action it ran before:
// a button holding more than one action offers them all in a drop-down menu.
TAVREL3D_CONTROLS_API void SetToolButtonAction(QToolButton *Button, QAction *Action);

} // namespace RVL
