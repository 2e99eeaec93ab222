#pragma once

#include <Qt>

namespace RVL {

// The green in which the forms write a vector's y (and a colour's green channel) beside x in
// red and z in blue. Qt's pure green is unreadable on an edit's white (a contrast of 1.37 to 1);
// this is the darker green (0, 128, 0).
inline constexpr Qt::GlobalColor RVLAxisYGreen = Qt::darkGreen;

} // namespace RVL
