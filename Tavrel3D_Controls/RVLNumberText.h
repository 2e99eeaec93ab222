#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <string>

namespace RVL {

// Number text of the boxes, always with '.' as the decimal point and independent of the process
// locale.

// `Value` in the pattern "0" (no decimals) or "0." followed by any '0' (decimals always shown)
// and then any '#' (decimals shown unless they are trailing zeros), at least one of the two; with
// no decimal left to show the point is left out too ("1" for 1.0 in "0.###"). The value is rounded
// half away from zero on its shortest text that reads back as the same double, so 1.0005 shows
// as "1.001" in "0.0##"; a zero is shown without a minus sign. Another pattern, or a value that is
// infinite or not a number, fails a check.
TAVREL3D_CONTROLS_API std::string FormatFloat(const std::string &Pattern, double Value);

// Reads a plain number: blanks around an optional sign, digits with an optional '.', and an
// optional exponent ('e' or 'E', an optional sign, digits). Anything else ("inf", "nan", hex
// numbers, a ',') and a number beyond the range of doubles are refused with false, leaving
// `Value` unchanged.
TAVREL3D_CONTROLS_API bool TryStrToFloat(const std::string &Text, double &Value);

} // namespace RVL
