#pragma once

// What the view and the viewer both do with a Qt input event; private to this library.

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"

#include <Qt>

#include <cstdio>
#include <exception>

namespace RVL {
namespace ViewEvents {

inline constexpr double Pi = 3.14159265358979323846;

// The keys and buttons held, as the mouse and wheel handlers take them.
inline TShiftState ShiftOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons) {
  TShiftState Shift = 0;
  if (Keys & Qt::ShiftModifier)
    Shift |= ssShift;
  if (Keys & Qt::AltModifier)
    Shift |= ssAlt;
  if (Keys & Qt::ControlModifier)
    Shift |= ssCtrl;
  if (Buttons & Qt::LeftButton)
    Shift |= ssLeft;
  if (Buttons & Qt::RightButton)
    Shift |= ssRight;
  if (Buttons & Qt::MiddleButton)
    Shift |= ssMiddle;
  return Shift;
}

// Runs a handler of a Qt event; an exception is reported and goes no further than the event,
// since Qt cannot pass it on.
template <typename Handler> void Guarded(const char *Where, const Handler &Handle) {
  try {
    Handle();
  } catch (const std::exception &Error) {
    std::fprintf(stderr, "%s: %s\n", Where, Error.what());
  } catch (const char *Text) {
    std::fprintf(stderr, "%s: %s", Where, Text);
  }
}

} // namespace ViewEvents
} // namespace RVL
