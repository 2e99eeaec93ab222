#pragma once

#include <string>
#include <vector>

class QWidget;

namespace RVL {
namespace TestSupport {

// What keeps a user from seeing or reaching a control of Form, one line each, named
// "Name/control: what": a visible control that lies (partly) outside its container where nothing
// scrolls to it; a control above the bottom of a roll-up form's title strip; two controls of one
// container over each other; a caption narrower than its text or a label's text under a control;
// a spin button reaching past its number box. A top-level window is also judged by its lists: a
// first size that hides rows or cuts columns that the screen has room for, and yes/no values
// written as words where a check box belongs.
std::vector<std::string> GeometryFaults(QWidget *Form, const std::string &Name);

} // namespace TestSupport
} // namespace RVL
