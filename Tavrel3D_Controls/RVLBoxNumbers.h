#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QString>

#include <string>

namespace RVL {

// Whether the user's locale writes decimals with a comma; the number boxes then read a comma
// between digits as a decimal point too.
TAVREL3D_CONTROLS_API bool UserWritesDecimalComma();

// Reads the text of a number box: a plain number directly, anything else through a fresh
// expression evaluator made for this one reading. The whole text must be one expression: text
// after it (other than blanks and comments) is refused as an invalid expression is. False on
// refusal, leaving `Value` unchanged; the value given is always finite.
TAVREL3D_CONTROLS_API bool ReadBoxNumber(const QString &Text, double &Value);

// `Value` in a FormatFloat pattern, as the boxes show it.
TAVREL3D_CONTROLS_API QString ShowNumber(const std::string &Pattern, double Value);

} // namespace RVL
