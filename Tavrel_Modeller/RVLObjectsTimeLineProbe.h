#pragma once

#include <QString>

#include <functional>
#include <string>

namespace RVL {

class TForm_Main;

// Test builds only: shows the objects time-line window of a shown main window and logs the
// objects its tree lists, in tree order. On a scene whose objects "Outer", "Inner" and "Free" are
// spheres with animated radii (Free's radius without track), it then edits through the window's
// operations: a new key at frame 15 of Outer's radius, Inner's radius track moved to Free, and
// Free's keys at 0 and 5 deleted; it saves the scene over its file, saves a picture of the window
// to Picture (when given) and closes the main window.
void RunObjectsTimeLineProbe(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                             const QString &Picture);

} // namespace RVL
