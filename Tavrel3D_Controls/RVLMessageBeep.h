#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <functional>

namespace RVL {

// Sounds the default beep with which a control refuses input, or calls the installed hook
// instead (tests count the beeps).
TAVREL3D_CONTROLS_API void MessageBeep();
// An empty hook restores the system's beep.
TAVREL3D_CONTROLS_API void SetMessageBeepHook(std::function<void()> Hook);

} // namespace RVL
