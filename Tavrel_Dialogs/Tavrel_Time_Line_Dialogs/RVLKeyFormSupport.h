#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <functional>
#include <string>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace RVL {

class TRVLEdit;

// What the small modal windows of the time lines share: fixed-size windows with the system menu
// only, controls placed where the window's design puts them, and handlers that never let an
// exception out into the event loop.

// A window of that client size that cannot be resized, with only the close box in its title.
TAVREL3D_CONTROLS_API void SetFixedDialogFrame(QDialog &Form, int Width, int Height);
TAVREL3D_CONTROLS_API QLabel *PlaceDialogLabel(QWidget *Parent, const char *Name,
                                               const char *Caption, int Left, int Top);
// A button that is never pressed by Enter: the handlers decide the modal result.
TAVREL3D_CONTROLS_API QPushButton *PlaceDialogButton(QWidget *Parent, const char *Name,
                                                     const char *Caption, int Left, int Top);
TAVREL3D_CONTROLS_API TRVLEdit *PlaceDialogEdit(QWidget *Parent, const char *Name, int Left,
                                                int Top, int Width, double Min, double Max,
                                                const std::string &FormatStr);
// The form sees every key before its controls: Handler gets the key code (F1 is 112, as the
// forms' FormKeyDown expects) and sets it to 0 to take the key. Install once all controls exist.
TAVREL3D_CONTROLS_API void PreviewDialogKeys(QWidget &Form,
                                             const std::function<void(int &)> &Handler);
// Runs a handler; an exception it throws is shown through the prompt service instead of
// leaving the event loop.
TAVREL3D_CONTROLS_API void RunDialogHandler(const std::function<void()> &Handler);

} // namespace RVL
