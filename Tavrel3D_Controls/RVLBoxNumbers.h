#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QString>

class QLineEdit;

#include <string>

namespace RVL {

// Whether the user's locale writes decimals with a comma; the number boxes then read a comma
// between digits as a decimal point too.
TAVREL3D_CONTROLS_API bool UserWritesDecimalComma();

// Reads the text of a number box: a plain number directly, anything else through a fresh
// expression evaluator made for this one reading. The whole text must be one expression: text
// after it (other than blanks and comments) is refused as an invalid expression is. False on
// refusal, leaving `Value` unchanged; the value given is always finite.
// With Why, a refusal also says why, in the user's words ("1/0" cannot be read: division by zero).
TAVREL3D_CONTROLS_API bool ReadBoxNumber(const QString &Text, double &Value,
                                         QString *Why = nullptr);

// Why a number box took the value Taken for the number Typed, when a bound of the box moved it
// (empty when Taken is Typed).
TAVREL3D_CONTROLS_API QString BoundedNumberNote(const std::string &Pattern, double Typed,
                                                double Taken);

// Tells the user why a box refused or changed what was typed: the reason becomes the box's tool
// tip and is shown beside it at once. An empty reason gives the box its own tool tip back.
TAVREL3D_CONTROLS_API void TellBoxInput(QLineEdit &Box, const QString &Why);

// `Value` in a FormatFloat pattern, as the boxes show it.
TAVREL3D_CONTROLS_API QString ShowNumber(const std::string &Pattern, double Value);

} // namespace RVL
